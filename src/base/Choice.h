#pragma once

#include <cstdint>
#include <string>

namespace vz {

// How a location is reached ("linkType": "0".."4", in this order).
enum class LinkType : uint8_t { AnalogueModem, Direct, GsmAnalogue, Lan, GsmDigital, Other };

// A "1"/"0" switch.
enum class OnOff : uint8_t { Off, On, Other };

// When an address gets the result mail: "0" after every run, "1" only after a run with
// errors. Any other value sends none.
enum class MailWhen : uint8_t { Always, OnError, Other };

// A Yes/No field. Older lists hold the Dutch words, which the writer puts in English.
enum class YesNo : uint8_t { Yes, No, Ja, Nee, Other };

// A value of a configuration file, read once into what it means. A text outside the
// program's own spellings (empty, hand-edited, from another version) is Other and keeps
// its text, so it shows and writes back as it stood.
template <typename Code>
class Choice {
 public:
  Choice() = default;
  // Not explicit: the program sets a field to a code as it once set it to the code's text.
  Choice(Code code) : m_code(code) {}
  static Choice parse(const std::string& text);

  Code code() const { return m_code; }
  // The text as read (or as the program spells the code).
  std::string text() const;

  bool operator==(Code code) const { return m_code == code; }
  bool operator==(const Choice&) const = default;

 private:
  Code m_code = Code::Other;
  std::string m_odd;
};

// "Yes" or "Ja" in any case: ticked in the location dialogs, and a remote delete asked.
bool isYes(const Choice<YesNo>& flag);

// "YES" or "NO" in any case: an answer the main list shows in its own spelling.
bool isEnglish(const Choice<YesNo>& flag);

// "YES" in any case: ticked in the main list.
bool isEnglishYes(const Choice<YesNo>& flag);

// The spelling the writer puts: the Dutch words in English, anything else as it stands.
std::string writtenText(const Choice<YesNo>& flag);

}  // namespace vz
