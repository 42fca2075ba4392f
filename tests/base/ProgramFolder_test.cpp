/*
 * Checks the order in which the program folder is chosen from its clues. Also checks how a
 * folder's set-group-id bit widens the umask for files this process makes, with each case using a
 * fresh folder.
 */
#include "base/ProgramFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace vz::test {
namespace {

TEST(ProgramFolder, ChoosesInTheDocumentedOrder) {
  struct Case {
    const char* what;
    FolderClues clues;
    const char* folder;
  };
  // The variable's trailing slash is dropped. With no XDG folder and no home, the second clue, the
  // one a portable install uses, is chosen.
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

// Only a folder with the set-group-id bit opens what this process makes to its group; what
// the umask keeps from others stays kept.
TEST(ProgramFolder, ASharedFolderMakesNewFilesWritableByItsGroup) {
  struct Case {
    mode_t umaskBefore;
    mode_t folderMode;  // 0: no folder
    bool shared;
    mode_t umaskAfter;
  };
  // A shared folder clears only the group bits of the umask: 077 and 027 both become 007, while
  // 002 stays 002.
  const Case cases[] = {{027, 0750, false, 027},
                        {022, 0, false, 022},
                        {077, 02770, true, 007},
                        {027, 02750, true, 007},
                        {002, 02775, true, 002}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::string folder = dir.file("home");
    if (c.folderMode != 0) {
      ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
      // chmod sets the exact mode, set-group-id included, since mkdir's mode is cut by the umask.
      ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    }
    const mode_t saved = ::umask(c.umaskBefore);
    const bool shared = shareWithFolderGroup(folder);
    // Setting the saved umask back also returns the one shareWithFolderGroup left.
    const mode_t after = ::umask(saved);
    EXPECT_EQ(shared, c.shared) << std::oct << c.folderMode;
    EXPECT_EQ(after, c.umaskAfter) << std::oct << c.umaskBefore << " " << c.folderMode;
  }
}

}  // namespace
}  // namespace vz::test
