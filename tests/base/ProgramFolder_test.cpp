#include "base/ProgramFolder.h"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

TEST(ProgramFolder, ChoosesInTheDocumentedOrder) {
  struct Case {
    const char* what;
    FolderClues clues;
    const char* folder;
  };
  const Case cases[] = {
      {"the variable wins", {"/srv/vz/", "/opt/vz", true, "/x", "/home/op"}, "/srv/vz"},
      {"a portable install", {"", "/opt/vz", true, "/x", "/home/op"}, "/opt/vz"},
      {"installed: the XDG data folder",
       {"", "/usr/bin", false, "/data/op/", "/home/op"},
       "/data/op/veruzudive"},
      {"installed: its default", {"", "/usr/bin", false, "", "/home/op"}, "/home/op/.local/share/veruzudive"},
      {"a relative XDG folder is ignored",
       {"", "/usr/bin", false, "rel", "/home/op"},
       "/home/op/.local/share/veruzudive"},
      {"no home at all", {"", "/usr/bin", false, "", ""}, "/usr/bin"},
  };
  for (const Case& c : cases) EXPECT_EQ(chooseProgramFolder(c.clues), c.folder) << c.what;
}

}  // namespace
}  // namespace vz::test
