/*
 * Tests for the folder picker dialog, built on the shared dialog fixture with a temporary home
 * folder. Each test sets pickedFolder, then calls load() to fill the drive list, the folder list
 * and the chosen-folder box. It then drives chooseDrive, enterFolder, newFolder, chooseFolder,
 * cancel or queryClose and checks the dialog's fields, the file system and the message boxes the
 * fake host records. chooseFolder writes the shown folder back into pickedFolder, while cancel and
 * the close box leave pickedFolder as it came in. The last test calls driveRoots directly with its
 * own base folders.
 */
#include "ui/FolderPicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "config/DialogFixture.h"

namespace fs = std::filesystem;

namespace vz {
namespace {

class FolderPickerTest : public test::DialogFixture {
 protected:
  // The fixture's temporary home folder; the picker lists it as a drive of its own.
  std::string home() const { return homeDir.path(); }
  // Built with the fixture's app before the test body runs, so each test sets pickedFolder first
  // and only then calls load().
  FolderPicker picker{app};
};

TEST_F(FolderPickerTest, StartsOnAFolderItCreatesWhenMissing) {
  fs::create_directories(home() + "/Counts/North");
  fs::create_directories(home() + "/Counts/.hidden");
  fs::create_directories(home() + "/Counts/alpha");
  // The trailing slash is dropped: both the chosen-folder box and the list path are expected
  // without it.
  picker.pickedFolder = home() + "/Counts/";
  picker.load();
  EXPECT_EQ(picker.chosenFolder.text, home() + "/Counts");
  EXPECT_EQ(picker.folders.path, home() + "/Counts");
  EXPECT_EQ(picker.drives.text, home()) << "the home folder is the closest drive";

  // The open folders from the root down, then the visible sub-folders in reading order.
  const auto& e = picker.folders.entries;
  // Checked before any element is read, so an empty or short list stops the test instead of
  // reading past its end.
  ASSERT_GE(e.size(), 3u);
  EXPECT_EQ(e.front().path, "/");
  EXPECT_TRUE(e.front().open);
  // How many entries lie between the root and the current folder depends on where the temporary
  // home sits, so the current folder is found by path and not by position.
  const auto current =
      std::find_if(e.begin(), e.end(), [&](const FolderEntry& x) { return x.path == home() + "/Counts"; });
  ASSERT_NE(current, e.end());
  EXPECT_TRUE(current->open);
  // Three entries from the current folder to the end: the current folder, alpha and North. The
  // dot-named folder is not shown. In byte order 'N' (78) sorts before 'a' (97), so alpha coming
  // first shows that case is ignored.
  ASSERT_EQ(e.end() - current, 3) << "two sub-folders after the current one";
  EXPECT_EQ(current[1].name, "alpha");
  EXPECT_EQ(current[2].name, "North");
  // Sub-folders sit one level deeper than the current folder and are listed closed.
  EXPECT_EQ(current[1].depth, current->depth + 1);
  EXPECT_FALSE(current[1].open);

  // A folder that does not exist yet is made at opening.
  FolderPicker second(app);
  // Neither New nor Deeper exists yet; load() makes the whole chain.
  second.pickedFolder = home() + "/New/Deeper";
  second.load();
  EXPECT_TRUE(fs::is_directory(home() + "/New/Deeper"));
  EXPECT_EQ(second.chosenFolder.text, home() + "/New/Deeper");
}

TEST_F(FolderPickerTest, AFolderThatCannotBeMadeFallsBackToHome) {
  // A regular file stands where a folder would have to be, so nothing below it can be created and
  // load() falls back to home.
  dir.write("plainfile", "x");
  picker.pickedFolder = dir.file("plainfile") + "/sub";
  picker.load();
  EXPECT_EQ(picker.folders.path, home());
  EXPECT_EQ(picker.chosenFolder.text, home());
  // chooseFolder takes what is shown, so the home fallback replaces the pick that could not be
  // made.
  picker.chooseFolder();
  EXPECT_EQ(picker.pickedFolder, home());
}

TEST_F(FolderPickerTest, EmptyStartShowsNothingUntilAPick) {
  // pickedFolder is left empty, so the box stays empty while the list still opens on a folder.
  picker.load();
  EXPECT_EQ(picker.chosenFolder.text, "");
  EXPECT_FALSE(picker.folders.path.empty()) << "the list starts in the current folder";
  picker.chooseFolder();
  EXPECT_EQ(picker.pickedFolder, "") << "the caller keeps its own folder";
  EXPECT_TRUE(picker.closed);
}

TEST_F(FolderPickerTest, ChoosingADriveOrAFolderShowsIt) {
  fs::create_directory(home() + "/Data");
  picker.pickedFolder = home() + "/Data";
  picker.load();
  // chooseDrive takes an index into drives.items, so the root's position is looked up first.
  const auto root = std::find(picker.drives.items.begin(), picker.drives.items.end(), "/");
  ASSERT_NE(root, picker.drives.items.end());
  picker.chooseDrive(static_cast<int>(root - picker.drives.items.begin()));
  EXPECT_EQ(picker.folders.path, "/");
  EXPECT_EQ(picker.chosenFolder.text, "/");
  // Entering a folder under home moves the drive box back to the home drive, even after the root
  // was chosen.
  picker.enterFolder(home() + "/Data");
  EXPECT_EQ(picker.chosenFolder.text, home() + "/Data");
  EXPECT_EQ(picker.drives.text, home());

  // Entering a folder that no longer exists leaves the chosen folder as it was and shows exactly
  // one message box.
  picker.enterFolder(home() + "/missing");
  EXPECT_EQ(picker.chosenFolder.text, home() + "/Data") << "a folder that vanished is not taken";
  EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(FolderPickerTest, BackAndTheCloseBoxLeaveNewPathAlone) {
  fs::create_directory(home() + "/Data");
  // One pass uses cancel and one uses the close box; each pass builds its own picker, so the first
  // pass leaves no state behind.
  for (int closeBox = 0; closeBox < 2; ++closeBox) {
    FolderPicker p(app);
    p.pickedFolder = home() + "/Data/";
    p.load();
    // Moving to another folder changes what is shown; pickedFolder keeping its trailing slash then
    // shows that leaving without choosing takes nothing.
    p.enterFolder(home());
    if (closeBox)
      p.queryClose();
    else
      p.cancel();
    EXPECT_TRUE(p.closed);
    EXPECT_EQ(p.pickedFolder, home() + "/Data/");
  }
}

TEST_F(FolderPickerTest, ButtonTextsFollowTheLanguage) {
  struct Case {
    const char* lang;
    const char* close;
    const char* nieuw;
    const char* terug;
  };
  // The take and cancel buttons say what they do.
  const Case cases[] = {
      {"NL", "Deze map kiezen", "Nieuw", "Annuleren"},    {"DL", "Diesen Ordner nehmen", "Neu", "Abbrechen"},
      {"FR", "Choisir ce dossier", "Nouveau", "Annuler"}, {"IT", "Usa questa cartella", "Nuovo", "Annulla"},
      {"UK", "Use this folder", "New", "Cancel"},         {"XX", "Use this folder", "New", "Cancel"}};
  // XX is not a known language and gets the English texts; the window caption is the same in every
  // language.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    app.settings.language = c.lang;
    FolderPicker p(app);
    p.load();
    EXPECT_EQ(p.caption, "Dirlist");
    EXPECT_EQ(p.chooseButton.caption, c.close);
    EXPECT_EQ(p.newFolderButton.caption, c.nieuw);
    EXPECT_EQ(p.cancelButton.caption, c.terug);
    // The New button returns to its own language's text after the OK press.
    p.newFolder();
    EXPECT_EQ(p.newFolderButton.caption, "OK");
    p.newFolder();
    EXPECT_EQ(p.newFolderButton.caption, c.nieuw);
  }
}

TEST_F(FolderPickerTest, NewFolderIsMadeInsideTheCurrentFolder) {
  picker.pickedFolder = home();
  picker.load();
  // The first press opens the name box empty; the second press creates the folder inside the
  // current one and moves the list into it.
  picker.newFolder();
  EXPECT_TRUE(picker.newFolderMode);
  EXPECT_TRUE(picker.newFolderName.visible);
  EXPECT_EQ(picker.newFolderName.text, "");
  picker.edit(picker.newFolderName, "2024");
  picker.newFolder();
  EXPECT_TRUE(fs::is_directory(home() + "/2024"));
  EXPECT_EQ(picker.folders.path, home() + "/2024");
  EXPECT_EQ(picker.chosenFolder.text, home() + "/2024");
  EXPECT_FALSE(picker.newFolderMode);
  EXPECT_FALSE(picker.newFolderName.visible);
  // A successful creation shows no message box.
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FolderPickerTest, NewFolderRefusals) {
  fs::create_directory(home() + "/Exists");
  struct Case {
    const char* name;
    bool message;
  };
  // An empty name makes nothing and says nothing; a path or an existing folder is refused aloud.
  const Case cases[] = {{"", false}, {"a/b", true}, {"..", true}, {"Exists", true}};
  // Each case starts from a fresh picker in home, and the recorded boxes are cleared so the count
  // belongs to that case alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.boxes.clear();
    FolderPicker p(app);
    p.pickedFolder = home();
    p.load();
    p.newFolder();
    p.edit(p.newFolderName, c.name);
    p.newFolder();
    // After any refusal the list stays in home, entry mode ends and the button reads New again.
    EXPECT_EQ(host.boxes.size(), c.message ? 1u : 0u);
    EXPECT_EQ(p.folders.path, home());
    EXPECT_FALSE(p.newFolderMode);
    EXPECT_EQ(p.newFolderButton.caption, "New");
  }
  // The a/b case must not have made a folder a; home holds only Exists afterwards.
  EXPECT_FALSE(fs::exists(home() + "/a"));
  EXPECT_EQ(std::distance(fs::directory_iterator(home()), fs::directory_iterator()), 1);
}

TEST_F(FolderPickerTest, NewFolderFailureNamesTheFolderAndTheSystemsReason) {
  picker.pickedFolder = home();
  picker.load();
  picker.newFolder();
  picker.edit(picker.newFolderName, std::string(300, 'x'));  // longer than any file system allows
  picker.newFolder();
  ASSERT_EQ(host.boxes.size(), 1u);
  // The message is the full target path, a colon and a space, then the system's text for
  // filename_too_long.
  EXPECT_EQ(host.boxes[0].text, home() + "/" + std::string(300, 'x') + ": " +
                                    std::make_error_code(std::errc::filename_too_long).message());
  EXPECT_EQ(picker.folders.path, home());
  EXPECT_FALSE(picker.newFolderMode);
}

TEST_F(FolderPickerTest, DrivesAreTheRootHomeAndMountedVolumes) {
  // driveRoots gets its own base folders, so the real mounts of the test machine do not affect the
  // result.
  test::TempDir mounts;
  fs::create_directories(mounts.path() + "/media/anna/USB STICK");
  fs::create_directories(mounts.path() + "/media/cdrom");
  fs::create_directories(mounts.path() + "/mnt/nas");
  const std::vector<std::string> bases{mounts.path() + "/media", mounts.path() + "/media/anna",
                                       mounts.path() + "/mnt", mounts.path() + "/run/media/anna"};
  // The home folder passed with a trailing slash comes back without it. The root and home come
  // first, then the sub-folders of each base in the order the bases are given. Under media, the
  // folder named for the user (the second argument) is not listed, while its child USB STICK,
  // space included, is listed from the next base. The base under run does not exist and adds
  // nothing.
  const auto roots = driveRoots("/home/anna/", "anna", bases);
  const std::vector<std::string> expected{"/", "/home/anna", mounts.path() + "/media/cdrom",
                                          mounts.path() + "/media/anna/USB STICK",
                                          mounts.path() + "/mnt/nas"};
  EXPECT_EQ(roots, expected);
}

}  // namespace
}  // namespace vz
