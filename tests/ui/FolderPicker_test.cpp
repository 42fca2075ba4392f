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
  std::string home() const { return homeDir.path(); }
  FolderPicker picker{app};
};

TEST_F(FolderPickerTest, StartsOnAFolderItCreatesWhenMissing) {
  fs::create_directories(home() + "/Counts/North");
  fs::create_directories(home() + "/Counts/.hidden");
  fs::create_directories(home() + "/Counts/alpha");
  picker.NewPath = home() + "/Counts/";
  picker.Form_Load();
  EXPECT_EQ(picker.txtPathNu.text, home() + "/Counts");
  EXPECT_EQ(picker.Dir1.path, home() + "/Counts");
  EXPECT_EQ(picker.Drive1.text, home()) << "the home folder is the closest drive";

  // The open folders from the root down, then the visible sub-folders in reading order.
  const auto& e = picker.Dir1.entries;
  ASSERT_GE(e.size(), 3u);
  EXPECT_EQ(e.front().path, "/");
  EXPECT_TRUE(e.front().open);
  const auto current =
      std::find_if(e.begin(), e.end(), [&](const FolderEntry& x) { return x.path == home() + "/Counts"; });
  ASSERT_NE(current, e.end());
  EXPECT_TRUE(current->open);
  ASSERT_EQ(e.end() - current, 3) << "two sub-folders after the current one";
  EXPECT_EQ(current[1].name, "alpha");
  EXPECT_EQ(current[2].name, "North");
  EXPECT_EQ(current[1].depth, current->depth + 1);
  EXPECT_FALSE(current[1].open);

  // A folder that does not exist yet is made at opening.
  FolderPicker second(app);
  second.NewPath = home() + "/New/Deeper";
  second.Form_Load();
  EXPECT_TRUE(fs::is_directory(home() + "/New/Deeper"));
  EXPECT_EQ(second.txtPathNu.text, home() + "/New/Deeper");
}

TEST_F(FolderPickerTest, AFolderThatCannotBeMadeFallsBackToHome) {
  dir.write("plainfile", "x");
  picker.NewPath = dir.file("plainfile") + "/sub";
  picker.Form_Load();
  EXPECT_EQ(picker.Dir1.path, home());
  EXPECT_EQ(picker.txtPathNu.text, home());
  picker.CmdSluiten_Click();
  EXPECT_EQ(picker.NewPath, home());
}

TEST_F(FolderPickerTest, EmptyStartShowsNothingUntilAPick) {
  picker.Form_Load();
  EXPECT_EQ(picker.txtPathNu.text, "");
  EXPECT_FALSE(picker.Dir1.path.empty()) << "the list starts in the current folder";
  picker.CmdSluiten_Click();
  EXPECT_EQ(picker.NewPath, "") << "the caller keeps its own folder";
  EXPECT_TRUE(picker.Closed);
}

TEST_F(FolderPickerTest, ChoosingADriveOrAFolderShowsIt) {
  fs::create_directory(home() + "/Data");
  picker.NewPath = home() + "/Data";
  picker.Form_Load();
  const auto root = std::find(picker.Drive1.items.begin(), picker.Drive1.items.end(), "/");
  ASSERT_NE(root, picker.Drive1.items.end());
  picker.Drive1_Change(static_cast<int>(root - picker.Drive1.items.begin()));
  EXPECT_EQ(picker.Dir1.path, "/");
  EXPECT_EQ(picker.txtPathNu.text, "/");
  picker.Dir1_Change(home() + "/Data");
  EXPECT_EQ(picker.txtPathNu.text, home() + "/Data");
  EXPECT_EQ(picker.Drive1.text, home());

  picker.Dir1_Change(home() + "/missing");
  EXPECT_EQ(picker.txtPathNu.text, home() + "/Data") << "a folder that vanished is not taken";
  EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(FolderPickerTest, BackAndTheCloseBoxLeaveNewPathAlone) {
  fs::create_directory(home() + "/Data");
  for (int closeBox = 0; closeBox < 2; ++closeBox) {
    FolderPicker p(app);
    p.NewPath = home() + "/Data/";
    p.Form_Load();
    p.Dir1_Change(home());
    if (closeBox)
      p.Form_QueryUnload();
    else
      p.CmdTerug_Click();
    EXPECT_TRUE(p.Closed);
    EXPECT_EQ(p.NewPath, home() + "/Data/");
  }
}

TEST_F(FolderPickerTest, ButtonTextsFollowTheLanguage) {
  struct Case {
    const char* lang;
    const char* sluiten;
    const char* nieuw;
    const char* terug;
  };
  // The take and cancel buttons say what they do.
  const Case cases[] = {
      {"NL", "Deze map kiezen", "Nieuw", "Annuleren"},    {"DL", "Diesen Ordner nehmen", "Neu", "Abbrechen"},
      {"FR", "Choisir ce dossier", "Nouveau", "Annuler"}, {"IT", "Usa questa cartella", "Nuovo", "Annulla"},
      {"UK", "Use this folder", "New", "Cancel"},         {"XX", "Use this folder", "New", "Cancel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    app.settings.language = c.lang;
    FolderPicker p(app);
    p.Form_Load();
    EXPECT_EQ(p.Caption, "Dirlist");
    EXPECT_EQ(p.CmdSluiten.caption, c.sluiten);
    EXPECT_EQ(p.CmdNieuw.caption, c.nieuw);
    EXPECT_EQ(p.CmdTerug.caption, c.terug);
    // The New button returns to its own language's text after the OK press.
    p.CmdNieuw_Click();
    EXPECT_EQ(p.CmdNieuw.caption, "OK");
    p.CmdNieuw_Click();
    EXPECT_EQ(p.CmdNieuw.caption, c.nieuw);
  }
}

TEST_F(FolderPickerTest, NewFolderIsMadeInsideTheCurrentFolder) {
  picker.NewPath = home();
  picker.Form_Load();
  picker.CmdNieuw_Click();
  EXPECT_TRUE(picker.NewFolderMode);
  EXPECT_TRUE(picker.txtPath.visible);
  EXPECT_EQ(picker.txtPath.text, "");
  picker.Change(picker.txtPath, "2024");
  picker.CmdNieuw_Click();
  EXPECT_TRUE(fs::is_directory(home() + "/2024"));
  EXPECT_EQ(picker.Dir1.path, home() + "/2024");
  EXPECT_EQ(picker.txtPathNu.text, home() + "/2024");
  EXPECT_FALSE(picker.NewFolderMode);
  EXPECT_FALSE(picker.txtPath.visible);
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.boxes.clear();
    FolderPicker p(app);
    p.NewPath = home();
    p.Form_Load();
    p.CmdNieuw_Click();
    p.Change(p.txtPath, c.name);
    p.CmdNieuw_Click();
    EXPECT_EQ(host.boxes.size(), c.message ? 1u : 0u);
    EXPECT_EQ(p.Dir1.path, home());
    EXPECT_FALSE(p.NewFolderMode);
    EXPECT_EQ(p.CmdNieuw.caption, "New");
  }
  EXPECT_FALSE(fs::exists(home() + "/a"));
  EXPECT_EQ(std::distance(fs::directory_iterator(home()), fs::directory_iterator()), 1);
}

TEST_F(FolderPickerTest, NewFolderFailureNamesTheFolderAndTheSystemsReason) {
  picker.NewPath = home();
  picker.Form_Load();
  picker.CmdNieuw_Click();
  picker.Change(picker.txtPath, std::string(300, 'x'));  // longer than any file system allows
  picker.CmdNieuw_Click();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, home() + "/" + std::string(300, 'x') + ": " +
                                    std::make_error_code(std::errc::filename_too_long).message());
  EXPECT_EQ(picker.Dir1.path, home());
  EXPECT_FALSE(picker.NewFolderMode);
}

TEST_F(FolderPickerTest, DrivesAreTheRootHomeAndMountedVolumes) {
  test::TempDir mounts;
  fs::create_directories(mounts.path() + "/media/anna/USB STICK");
  fs::create_directories(mounts.path() + "/media/cdrom");
  fs::create_directories(mounts.path() + "/mnt/nas");
  const std::vector<std::string> bases{mounts.path() + "/media", mounts.path() + "/media/anna",
                                       mounts.path() + "/mnt", mounts.path() + "/run/media/anna"};
  const auto roots = DriveRoots("/home/anna/", "anna", bases);
  const std::vector<std::string> expected{"/", "/home/anna", mounts.path() + "/media/cdrom",
                                          mounts.path() + "/media/anna/USB STICK",
                                          mounts.path() + "/mnt/nas"};
  EXPECT_EQ(roots, expected);
}

}  // namespace
}  // namespace vz
