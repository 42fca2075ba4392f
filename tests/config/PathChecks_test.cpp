/*
 * Tests the path helpers. Three key filters each pass only their own set of key codes. MakePath
 * creates every missing level of a folder path, and CheckDataPath uses it for the data folder and
 * logs failures. MakePath returns false on success and then appends a slash to the given text; on
 * failure it returns true and leaves the text as given. The dir, app, host and logLines members
 * come from ConfigFixture, and a sync observer records each parent folder flushed after a new
 * level is made.
 */
#include "config/PathChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "platform/FileSync.h"

namespace fs = std::filesystem;

namespace vz {
namespace {

TEST(KeyFilters, PassControlKeysAndTheirOwnSetOnly) {
  struct Case {
    uint16_t code;
    uint16_t phone;
    uint16_t ip;
    uint16_t digits;
  };
  // Each row gives a key code and what the phone, IP and digits filters return for it, where 0
  // means rejected. Digits pass all three filters, W and w pass only the phone filter, and the
  // full stop passes phone and IP. Codes 8, 22 and 26 pass all three, while 27 passes none. Codes
  // above 255 are rejected, even 0x2E + 256 whose low byte is the full stop, so the filters
  // compare the whole 16-bit code.
  const Case cases[] = {
      {'5', '5', '5', '5'}, {'0', '0', '0', '0'}, {'W', 'W', 0, 0},      {'w', 'w', 0, 0},
      {'.', '.', '.', 0},   {',', 0, 0, 0},       {'-', 0, 0, 0},        {'a', 0, 0, 0},
      {' ', 0, 0, 0},       {8, 8, 8, 8},         {22, 22, 22, 22},      {26, 26, 26, 26},
      {27, 0, 0, 0},        {0x157, 0, 0, 0},     {0x2E + 256, 0, 0, 0}, {'9', '9', '9', '9'}};
  for (const auto& c : cases) {
    EXPECT_EQ(KeyFilterPhone(c.code), c.phone) << c.code;
    EXPECT_EQ(KeyFilterIP(c.code), c.ip) << c.code;
    EXPECT_EQ(KeyFilterDigits(c.code), c.digits) << c.code;
  }
}

class PathChecks : public test::ConfigFixture {};

TEST_F(PathChecks, MakePathCreatesTheMissingLevels) {
  fs::create_directory(dir.file("Data"));
  const std::string before = fs::current_path().string();
  std::string folder = dir.file("Data/2024/North");
  EXPECT_FALSE(MakePath(folder));
  EXPECT_EQ(folder, dir.file("Data/2024/North/"));
  EXPECT_TRUE(fs::is_directory(dir.file("Data/2024/North")));
  // Making the levels must not leave the working folder changed.
  EXPECT_EQ(fs::current_path().string(), before);

  // An existing folder that already ends in a slash succeeds with its text unchanged, without a
  // second slash.
  std::string existing = dir.file("Data/");
  EXPECT_FALSE(MakePath(existing));
  EXPECT_EQ(existing, dir.file("Data/"));
}

TEST_F(PathChecks, EachNewFolderIsForcedOntoTheDiskInItsParent) {
  fs::create_directory(dir.file("Data"));
  std::vector<std::string> synced;
  setSyncObserver([&](const std::string& path) { synced.push_back(path); });
  std::string folder = dir.file("Data/2024/North");
  EXPECT_FALSE(MakePath(folder));
  std::string existing = dir.file("Data/2024");
  EXPECT_FALSE(MakePath(existing));
  // Clearing the observer before the check stops later code from calling a lambda that holds a
  // reference to this test's vector.
  setSyncObserver({});
  // Making 2024 flushes Data/ and making North flushes Data/2024/. The second call finds Data/2024
  // present, makes nothing and flushes nothing, so exactly two entries are recorded.
  EXPECT_EQ(synced, (std::vector<std::string>{dir.file("Data/"), dir.file("Data/2024/")}));
}

TEST_F(PathChecks, MakePathWorksOnRelativePaths) {
  // A relative path is made against the working folder and gains its slash just like an absolute
  // one.
  std::string folder = fs::relative(dir.file("rel/a"), fs::current_path()).string();
  ASSERT_FALSE(folder.starts_with("/"));
  EXPECT_FALSE(MakePath(folder));
  EXPECT_TRUE(fs::is_directory(dir.file("rel/a")));
  EXPECT_EQ(folder.back(), '/');
}

TEST_F(PathChecks, MakePathFailuresLeaveTheTextAsGiven) {
  dir.write("file", "x");
  // The random seed gives a relative root name that does not exist. Its absence at the end shows
  // that a failing call does not create even the first level.
  const std::string missingRoot =
      "vz-no-such-root-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
  // Every case fails: empty text, the bare root, a single relative name, a missing relative root,
  // unreachable or incomplete network paths, and a path running through a regular file.
  const std::string cases[] = {"",
                               "/",
                               "a",
                               missingRoot + "/sub",
                               "//vz-no-such-server/share/sub",
                               "//vz-no-such-server",
                               "//vz-no-such-server/",
                               dir.file("file/sub")};
  for (const auto& given : cases) {
    std::string folder = given;
    EXPECT_TRUE(MakePath(folder)) << given;
    EXPECT_EQ(folder, given);
  }
  EXPECT_FALSE(fs::exists(missingRoot));
}

TEST_F(PathChecks, LevelsMadeBeforeAFailureStay) {
  dir.write("a/b/file", "x");
  // The walk goes level by level. a/new is made, then .. returns to a, and b/file is a regular
  // file, so deeper fails. The level already made is not removed.
  std::string folder = dir.file("a/new/../b/file/deeper");
  EXPECT_TRUE(MakePath(folder));
  EXPECT_TRUE(fs::is_directory(dir.file("a/new")));
}

TEST_F(PathChecks, NetworkRootMustExistAndIsNeverMade) {
  // On this platform "//x/y" names the same folder as "/x/y".
  fs::create_directories(dir.file("share"));
  // The extra leading slash gives the network form. Its root exists because it was created above,
  // so only sub is made.
  std::string folder = "/" + dir.file("share/sub");
  EXPECT_FALSE(MakePath(folder));
  EXPECT_TRUE(fs::is_directory(dir.file("share/sub")));
}

TEST_F(PathChecks, CheckDataPath) {
  // On success the folder is returned with one trailing slash, whether or not the input had one.
  EXPECT_EQ(CheckDataPath(app, dir.file("Counts")), dir.file("Counts/"));
  EXPECT_TRUE(fs::is_directory(dir.file("Counts")));
  EXPECT_EQ(CheckDataPath(app, dir.file("Counts/")), dir.file("Counts/"));
  EXPECT_TRUE(logLines().empty());

  // Failure returns "-1". An empty path logs one line naming the method, a regular file logs its
  // slashed path followed by not found!, and neither shows a box.
  EXPECT_EQ(CheckDataPath(app, ""), "-1");
  dir.write("plain", "x");
  EXPECT_EQ(CheckDataPath(app, dir.file("plain")), "-1");
  const auto log = logLines();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("  MainTotal.CheckDataPath  "), std::string::npos) << log[0];
  EXPECT_TRUE(log[1].ends_with("  MainTotal.CheckDataPath  " + dir.file("plain/") + " not found!")) << log[1];
  EXPECT_TRUE(host.boxes.empty());
}

}  // namespace
}  // namespace vz
