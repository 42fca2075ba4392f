#include "data/SaveData.h"

#include <filesystem>

#include "data/DataFixture.h"

namespace vz::test {
namespace {

using SaveDataTest = DataFixture;

TEST_F(SaveDataTest, AppliesTheLineEndRuleAndClosesWithCrLf) {
  struct Case {
    std::string content;
    std::string stored;
  };
  const Case cases[] = {
      {"a\nb\n", "a\r\nb\r\n\r\n"},
      {"a\n\n", "a\r\n\r\n\r\n"},
      {"a\r\nb\nc", "a\r\nb\nc\r\n"},  // one CR LF pair: lone LFs stay
      {"a\rb", "a\rb\r\n"},
      {"", "\r\n"},
      {std::string("\xE9\x81\x00z", 4), std::string("\xE9\x81\x00z\r\n", 6)},  // bytes as they came
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(SaveData(app, "F.DF", c.content, dir.path()));
    EXPECT_EQ(dir.read("F.DF"), c.stored) << c.content;
  }
  EXPECT_FALSE(dir.exists("veruzudive.log"));
}

TEST_F(SaveDataTest, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
  dir.write("sub/X.DF", std::string(5000, 'o'));
  EXPECT_FALSE(SaveData(app, "X.DF", "new", dir.path() + "/sub/"));
  EXPECT_EQ(dir.read("sub/X.DF"), "new\r\n");
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.file("sub"))) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(SaveDataTest, EmptyNameOrFolderFailsWithoutALogLine) {
  EXPECT_TRUE(SaveData(app, "", "x", dir.path()));
  EXPECT_TRUE(SaveData(app, "A", "x", ""));
  EXPECT_FALSE(dir.exists("veruzudive.log"));
}

TEST_F(SaveDataTest, MissingFolderFailsWithTheSystemsReason) {
  EXPECT_TRUE(SaveData(app, "A.DF", "x", dir.path() + "/nothere"));
  EXPECT_NE(errorLog().find("MainLogger.SaveData  No such file or directory\r\n"), std::string::npos)
      << errorLog();
}

TEST_F(SaveDataTest, RefusesNamesThatWouldLeaveTheFolder) {
  dir.write("in/keep", "");
  const std::string names[] = {
      "../out", "a/b", "a\\b", "C:x", ".hidden", "..", "a..b", std::string("a\x01z"), std::string("a\nb")};
  for (const auto& name : names) {
    std::filesystem::remove(dir.file("veruzudive.log"));
    EXPECT_TRUE(SaveData(app, name, "x", dir.file("in"))) << name;
    EXPECT_NE(errorLog().find("MainLogger.SaveData  Refused to store a received file: file name"),
              std::string::npos)
        << name;
  }
  EXPECT_FALSE(dir.exists("out"));
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.file("in"))) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace vz::test
