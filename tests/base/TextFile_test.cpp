/*
 * Checks the Windows-1252 text file layer: conversion to and from UTF-8, reading back, and
 * splitting text at line ends. It also checks that atomic writes leave the old file whole when
 * they fail. Each test works in its own temporary folder. Failures are forced by a folder in the
 * temporary file's place or by a read-only folder.
 */
#include "base/TextFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Cp1252.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace vz {
namespace {

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // Every single byte maps to UTF-8 and back unchanged.
  EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Cp1252, ConvertsTheTableAndReplacesWhatItCannotHold) {
  EXPECT_EQ(cp1252ToUtf8("\x80\x9F\xE9"), "\xE2\x82\xAC\xC5\xB8\xC3\xA9");  // Euro, Y diaeresis, e acute
  EXPECT_EQ(utf8ToCp1252("\xE2\x82\xAC\xC3\xA9"), "\x80\xE9");
  // Each character it cannot hold and each bad byte sequence becomes one question mark.
  EXPECT_EQ(utf8ToCp1252("\xE4\xB8\xAD|\xF0\x9F\x98\x80|\xFF|\xC3"), "?|?|?|?");  // CJK, emoji, bad bytes
}

TEST(TextFile, ReadsAndWritesWindows1252) {
  test::TempDir dir;
  std::error_code ec;
  ASSERT_TRUE(writeTextFileAtomic(dir.file("t.txt"), "caf\xC3\xA9\r\n", ec, true)) << ec.message();
  EXPECT_EQ(dir.read("t.txt"), "caf\xE9\r\n");
  // After this write, the file is readable by owner and group and writable only by its owner.
  EXPECT_EQ(fs::status(dir.file("t.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string text;
  ASSERT_TRUE(readTextFile(dir.file("t.txt"), text, ec));
  EXPECT_EQ(text, "caf\xC3\xA9\r\n");
  EXPECT_FALSE(readTextFile(dir.file("missing"), text, ec));
  EXPECT_TRUE(ec);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(TextFile, AFailedWriteLeavesTheOldFileWhole) {
  test::TempDir dir;
  dir.write("t.txt", "old\r\n");
  std::error_code ec;
  // A folder in the temporary file's place stops the write for any user, root included.
  fs::create_directory(dir.file("t.txt.~tmp"));
  EXPECT_FALSE(writeTextFileAtomic(dir.file("t.txt"), "new\r\n", ec));
  EXPECT_TRUE(ec);
  EXPECT_EQ(dir.read("t.txt"), "old\r\n");
  // A copy from a missing source also leaves the target as it was.
  EXPECT_FALSE(copyFileAtomic(dir.file("missing"), dir.file("t.txt"), ec));
  EXPECT_EQ(dir.read("t.txt"), "old\r\n");
}

TEST(TextFile, AReadOnlyFolderLeavesTheOldFileWhole) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from writing";
  test::TempDir dir;
  dir.write("t.txt", "old\r\n");
  // Without write permission on the folder, no temporary file can be made beside the target.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  std::error_code ec;
  EXPECT_FALSE(writeTextFileAtomic(dir.file("t.txt"), "new\r\n", ec));
  EXPECT_TRUE(ec);
  EXPECT_EQ(dir.read("t.txt"), "old\r\n");
}

TEST(TextFile, SplitsLinesAtEveryKindOfLineEnd) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\nb\r\n\r\n", {"a", "", "b", ""}},
      {"\n\r", {"", ""}},  // LF CR is two ends, not one
      {"\r\r\n", {"", ""}},
  };
  // A CR LF pair is one line end, and a final line end adds no empty line.
  for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace vz
