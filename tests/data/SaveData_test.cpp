/*
 * Checks SaveData, which writes received text under a name in a folder, ends it with CR LF and
 * reports success. An earlier file under that name is replaced when the new text extends it.
 * Otherwise the earlier file is kept aside under a kept- name returned through the last argument.
 * Names that could leave the folder or match the program's own files are refused and logged.
 */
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
  // When the text holds no CR LF, each LF becomes CR LF. Once one pair is present, lone LFs and
  // CRs stay as they are. A CR LF always ends the file, so empty text stores just CR LF.
  const Case cases[] = {
      {"a\nb\n", "a\r\nb\r\n\r\n"},
      {"a\n\n", "a\r\n\r\n\r\n"},
      {"a\r\nb\nc", "a\r\nb\nc\r\n"},  // one CR LF pair: lone LFs stay
      {"a\rb", "a\rb\r\n"},
      {"", "\r\n"},
      {std::string("\xE9\x81\x00z", 4), std::string("\xE9\x81\x00z\r\n", 6)},  // bytes as they came
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SaveData(app, "F.DF", c.content, dir.path()));
    EXPECT_EQ(dir.read("F.DF"), c.stored) << c.content;
  }
  EXPECT_FALSE(dir.exists("veruzudive.log"));
}

TEST_F(SaveDataTest, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
  dir.write("sub/X.DF", std::string(5000, 'o') + "\r\n");  // the new text extends it
  EXPECT_TRUE(SaveData(app, "X.DF", std::string(5000, 'o') + "new", dir.path() + "/sub/"));
  EXPECT_EQ(dir.read("sub/X.DF"), std::string(5000, 'o') + "new\r\n");
  int files = 0;
  // Only the stored file remains in the folder, with no temporary copy beside it.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.file("sub"))) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(SaveDataTest, AnotherFileUnderAStoredNameKeepsTheEarlierOneAside) {
  host.clock = DateTime{2026, 12, 13, 2, 15, 0, 0};
  struct Case {
    std::string stored, next;
    bool kept;
  };
  // Files beyond one block of the comparison, differing only past the first block.
  const std::string big = "a\r\n" + std::string(150000, 'b');
  std::string changed = big;
  changed[70000] = 'c';
  // A stored file that the new text extends or repeats is simply replaced. Any other change, or a
  // shorter text, keeps the earlier file aside, except a file holding only the closing CR LF.
  const Case cases[] = {
      {big, big + "\r\nmore", false},
      {big, changed + "\r\nmore", true},
      {"", "x", false},
      {"a\r\nb", "a\r\nb", false},           // the same file again
      {"a\r\nb", "a\r\nb\r\nc\r\n", false},  // the day's file, now complete
      {"a\r\nb", "a\r\nX", true},
      {"a\r\nb", "a", true},  // shorter: the tail would be lost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.substr(0, 10) + " -> " + c.next.substr(0, 10));
    std::filesystem::remove_all(dir.file("f"));
    std::filesystem::create_directories(dir.file("f"));
    std::string kept = "stale";
    // kept starts as "stale" to show that SaveData sets it to empty when nothing is kept aside.
    ASSERT_TRUE(SaveData(app, "DF131226.017", c.stored, dir.file("f"), &kept));
    EXPECT_EQ(kept, "");
    const std::string first = dir.read("f/DF131226.017");
    ASSERT_TRUE(SaveData(app, "DF131226.017", c.next, dir.file("f"), &kept));
    EXPECT_TRUE(dir.read("f/DF131226.017") == c.next + "\r\n");
    if (c.kept) {
      EXPECT_EQ(kept, "kept-DF131226.017-20261213-021500");
      EXPECT_TRUE(dir.read("f/" + kept) == first);
    } else {
      EXPECT_EQ(kept, "");
    }
  }
  // A third version in the same second gets a name of its own.
  std::string kept;
  // The last case left "a" stored and the plain kept name is already taken, so this copy gets the
  // -2 suffix.
  ASSERT_TRUE(SaveData(app, "DF131226.017", "other", dir.file("f"), &kept));
  EXPECT_EQ(kept, "kept-DF131226.017-20261213-021500-2");
  EXPECT_EQ(dir.read("f/" + kept), "a\r\n");
  EXPECT_EQ(dir.read("f/kept-DF131226.017-20261213-021500"), "a\r\nb\r\n");
}

TEST_F(SaveDataTest, EmptyNameOrFolderFailsWithoutALogLine) {
  EXPECT_FALSE(SaveData(app, "", "x", dir.path()));
  // An empty name or folder fails without writing anything.
  EXPECT_FALSE(SaveData(app, "A", "x", ""));
  EXPECT_FALSE(dir.exists("veruzudive.log"));
}

TEST_F(SaveDataTest, MissingFolderFailsWithTheSystemsReason) {
  EXPECT_FALSE(SaveData(app, "A.DF", "x", dir.path() + "/nothere"));
  EXPECT_NE(errorLog().find("MainLogger.SaveData  No such file or directory\r\n"), std::string::npos)
      << errorLog();
}

TEST_F(SaveDataTest, RefusesNamesThatWouldLeaveTheFolder) {
  dir.write("in/keep", "");
  // Refused names include path parts, a drive letter, a leading dot, two dots and control
  // characters. So are the location's own file kinds, in any letter case.
  const std::string names[] = {
      "../out", "a/b", "a\\b", "C:x", ".hidden", "..", "a..b", std::string("a\x01z"), std::string("a\nb"),
      // the program's own files in a location folder
      "ZAZEZADA.017", "zazezada.999", "kept-DF010126.017-20260101-000000", "KEPT-x", "DF010126.017.~tmp"};
  for (const auto& name : names) {
    std::filesystem::remove(dir.file("veruzudive.log"));
    EXPECT_FALSE(SaveData(app, name, "x", dir.file("in"))) << name;
    EXPECT_NE(errorLog().find("MainLogger.SaveData  Refused to store a received file: file name"),
              std::string::npos)
        << name;
  }
  EXPECT_FALSE(dir.exists("out"));
  // Only the file written before the loop is left, so no refused name created anything.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.file("in"))) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace vz::test
