#include "base/Choice.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

// A Yes/No field as each of its readers takes it, and what the writer puts back.
TEST(Choice, YesNoSpellingsKeepTheirOwnMeaningEverywhere) {
  struct Case {
    std::string text;
    YesNo code;
    bool yes;         // ticked in the location dialogs; a remote delete asked
    bool english;     // the main list shows the text itself
    bool englishYes;  // ticked in the main list
    std::string written;
  };
  const Case cases[] = {
      {"Yes", YesNo::Yes, true, true, true, "Yes"},
      {"No", YesNo::No, false, true, false, "No"},
      {"Ja", YesNo::Ja, true, false, false, "Yes"},
      {"Nee", YesNo::Nee, false, false, false, "No"},
      {"YES", YesNo::Other, true, true, true, "YES"},
      {"yes", YesNo::Other, true, true, true, "yes"},
      {"ja", YesNo::Other, true, false, false, "ja"},
      {"NEE", YesNo::Other, false, false, false, "NEE"},
      {"no", YesNo::Other, false, true, false, "no"},
      {"", YesNo::Other, false, false, false, ""},
      {"maybe", YesNo::Other, false, false, false, "maybe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto flag = Choice<YesNo>::parse(c.text);
    EXPECT_EQ(flag.code(), c.code);
    EXPECT_EQ(flag.text(), c.text);
    EXPECT_EQ(isYes(flag), c.yes);
    EXPECT_EQ(isEnglish(flag), c.english);
    EXPECT_EQ(isEnglishYes(flag), c.englishYes);
    EXPECT_EQ(writtenText(flag), c.written);
  }
}

// Only the exact digits the program writes mean something; any other text keeps its
// spelling and means none of the choices.
TEST(Choice, DigitFieldsKnowOnlyTheirOwnDigits) {
  const std::pair<std::string, LinkType> links[] = {
      {"0", LinkType::AnalogueModem}, {"1", LinkType::Direct},     {"2", LinkType::GsmAnalogue},
      {"3", LinkType::Lan},           {"4", LinkType::GsmDigital}, {"5", LinkType::Other},
      {"03", LinkType::Other},        {"", LinkType::Other},       {"3 ", LinkType::Other}};
  for (const auto& [text, code] : links) {
    const auto link = Choice<LinkType>::parse(text);
    EXPECT_EQ(link.code(), code) << text;
    EXPECT_EQ(link.text(), text);
  }
  const std::pair<std::string, OnOff> switches[] = {
      {"0", OnOff::Off}, {"1", OnOff::On}, {"", OnOff::Other}, {"2", OnOff::Other}, {"Yes", OnOff::Other}};
  for (const auto& [text, code] : switches) {
    const auto flag = Choice<OnOff>::parse(text);
    EXPECT_EQ(flag.code(), code) << text;
    EXPECT_EQ(flag.text(), text);
  }
  const std::pair<std::string, MailWhen> mails[] = {
      {"0", MailWhen::Always}, {"1", MailWhen::OnError}, {"", MailWhen::Other}, {"-1", MailWhen::Other}};
  for (const auto& [text, code] : mails) {
    const auto when = Choice<MailWhen>::parse(text);
    EXPECT_EQ(when.code(), code) << text;
    EXPECT_EQ(when.text(), text);
  }
  // A code set by the program spells itself.
  EXPECT_EQ(Choice<LinkType>(LinkType::GsmDigital).text(), "4");
  EXPECT_EQ(Choice<MailWhen>(MailWhen::OnError).text(), "1");
}

}  // namespace
}  // namespace vz
