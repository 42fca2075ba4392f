/*
 * Spells the configuration codes and builds Choice's parse and text on fixed tables, one per code
 * type, picked by overloading on a default-built Code. parse turns an exact spelling into its
 * code, and any other text into Other with the text kept. text() does the reverse lookup, so a
 * value read and written back keeps its text. The template is instantiated here for the four code
 * types, because its member definitions exist only in this file. The YesNo helpers work on the
 * text, not the code.
 */
#include "base/Choice.h"

#include <span>

#include "base/Ascii.h"

namespace vz {
namespace {

template <typename Code>
struct Spelling {
  Code code;
  const char* text;
};

constexpr Spelling<LinkType> kLinkTypes[] = {{LinkType::AnalogueModem, "0"},
                                             {LinkType::Direct, "1"},
                                             {LinkType::GsmAnalogue, "2"},
                                             {LinkType::Lan, "3"},
                                             {LinkType::GsmDigital, "4"}};
constexpr Spelling<OnOff> kOnOff[] = {{OnOff::Off, "0"}, {OnOff::On, "1"}};
constexpr Spelling<MailWhen> kMailWhen[] = {{MailWhen::Always, "0"}, {MailWhen::OnError, "1"}};
constexpr Spelling<YesNo> kYesNo[] = {
    {YesNo::Yes, "Yes"}, {YesNo::No, "No"}, {YesNo::Ja, "Ja"}, {YesNo::Nee, "Nee"}};

std::span<const Spelling<LinkType>> spellings(LinkType) {
  return kLinkTypes;
}
std::span<const Spelling<OnOff>> spellings(OnOff) {
  return kOnOff;
}
std::span<const Spelling<MailWhen>> spellings(MailWhen) {
  return kMailWhen;
}
std::span<const Spelling<YesNo>> spellings(YesNo) {
  return kYesNo;
}

}  // namespace

template <typename Code>
Choice<Code> Choice<Code>::parse(const std::string& text) {
  // The match is exact and case-sensitive, so "yes" parses as Other and keeps "yes", while "Yes"
  // parses as YesNo::Yes.
  for (const auto& s : spellings(Code{}))
    if (text == s.text) return Choice(s.code);
  Choice odd;
  odd.m_odd = text;
  return odd;
}

template <typename Code>
std::string Choice<Code>::text() const {
  // Other has no table entry, so it falls through to the kept text. A Choice built straight from
  // Other therefore gives "".
  for (const auto& s : spellings(Code{}))
    if (m_code == s.code) return s.text;
  return m_odd;
}

template class Choice<LinkType>;
template class Choice<OnOff>;
template class Choice<MailWhen>;
template class Choice<YesNo>;

bool isYes(const Choice<YesNo>& flag) {
  // Comparing the upper-cased text lets Other values such as "yes" or "JA" count as well as the
  // codes.
  const std::string u = upperAscii(flag.text());
  return u == "YES" || u == "JA";
}

bool isEnglish(const Choice<YesNo>& flag) {
  const std::string u = upperAscii(flag.text());
  return u == "YES" || u == "NO";
}

bool isEnglishYes(const Choice<YesNo>& flag) {
  return upperAscii(flag.text()) == "YES";
}

std::string writtenText(const Choice<YesNo>& flag) {
  // Ja writes as "Yes" and Nee as "No". Yes, No and Other keep their text.
  if (flag == YesNo::Ja) return "Yes";
  if (flag == YesNo::Nee) return "No";
  return flag.text();
}

}  // namespace vz
