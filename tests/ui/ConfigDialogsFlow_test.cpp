// The configuration dialogs as the operator reaches them: from the main window's toolbar,
// through the dialogs' own handlers, to the files and the rebuilt main window.
#include <gtest/gtest.h>

#include "base/App.h"
#include "startup/Main.h"
#include "support/ConfigFiles.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "ui/LocationDialog.h"
#include "ui/LocationsDialog.h"
#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"

namespace vz::test {
namespace {

// A shell whose show and close hooks do nothing; the tests reach the current main window through
// shell.mainWindow().
class QuietShell : public WindowShell {
 public:
  void showSplash(Splash&) override {}
  void closeSplash(Splash&) override {}
  void showMainWindow(MainWindow&) override {}
  void closeMainWindow(MainWindow&) override {}
};

class ConfigDialogsFlow : public testing::Test {
 protected:
  ConfigDialogsFlow() {
    folder.write(northAndSouth(), "UK");
    // The file as first written, compared later against the backup and against a run that must
    // change nothing.
    before = folder.dir.read("DODuveda.ini");
    app.programFolder = folder.dir.path();
    app.shell = &shell;
    // After Main returns, shell.mainWindow() is the window each test drives.
    Main(app);
  }

  MainWindow& mainWindow() { return (*shell.mainWindow()); }

  ProgramFolder folder;
  std::string before;
  FakeHost host;
  NullLink link;
  // Declared after host and link, which it takes, so those are built first.
  App app{host, link};
  QuietShell shell;
};

TEST_F(ConfigDialogsFlow, NewLocationThroughTheToolbarIsWrittenAndListed) {
  ASSERT_EQ(mainWindow().locationList.rowCount(), 2);
  // The toolbar opens the locations list, and its addLocation opens the location dialog; both
  // modals pass through this one handler, the inner one while the list is still open.
  host.onShowModal = [](ModalWindow& w) {
    if (auto* sub = dynamic_cast<LocationDialog*>(&w)) {
      sub->edit(sub->name, "East");
      sub->edit(sub->locationCode, "E3");
      sub->edit(sub->fileExtension, "vrq");
      // Leaving the field makes the extension upper case, as the "File_ext=VRQ" check below shows.
      sub->leaveFileExtension();
      sub->chooseLinkType(3);
      sub->edit(sub->ipAddress, "127.0.0.1");
      sub->edit(sub->networkPort, "7000");
      sub->click(sub->selectAtStart, true);
      sub->saveLocation();
    } else if (auto* list = dynamic_cast<LocationsDialog*>(&w)) {
      list->addLocation();
      EXPECT_EQ(list->locationList.rowCount(), 3);
      list->close();
    }
  };
  mainWindow().runToolbarCommand("Lokaties");

  const std::string written = folder.dir.read("DODuveda.ini");
  // The file is written with CRLF line ends.
  EXPECT_NE(written.find("\r\nnaam=East\r\nlocatiecode=E3\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\r\nFile_ext=VRQ\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nverbinding=3\r\n"), std::string::npos);
  // The previous file is kept as DODuveda.bak.
  EXPECT_EQ(folder.dir.read("DODuveda.bak"), before);
  ASSERT_EQ(mainWindow().locationList.rowCount(), 3);
  // Rows are counted from 1.
  EXPECT_EQ(mainWindow().locationList.row(3).text(), "East (E3)");
  EXPECT_TRUE(mainWindow().locationList.checked(3)) << "selected at every start";
  EXPECT_EQ(mainWindow().locationTabs.tabs.size(), 3u);
  // No message box came up along the way.
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ConfigDialogsFlow, DeletedLocationIsGoneAfterCloseAndTheOthersMoveUp) {
  host.onShowModal = [](ModalWindow& w) {
    auto& list = dynamic_cast<LocationsDialog&>(w);
    list.selectRow(1);
    list.deleteLocation();  // answered Yes
    list.close();
  };
  mainWindow().runToolbarCommand("Lokaties");
  EXPECT_EQ(folder.dir.read("DODuveda.ini").find("North"), std::string::npos);
  // North was location 1, so South moves up to location 1.
  ASSERT_EQ(app.locationCount, 1);
  EXPECT_EQ(app.location(1).name, "South");
  ASSERT_EQ(mainWindow().locationList.rowCount(), 1);
  EXPECT_EQ(mainWindow().locationList.row(1).text(), "South (S2)");
}

TEST_F(ConfigDialogsFlow, LocationsClosedByTheCloseBoxWithoutSavingChangeNothing) {
  // Answers are handed out in order: the first to the delete question, the second to the close
  // box's save question.
  host.answers = {MsgAnswer::Yes, MsgAnswer::No};  // delete it; do not save
  host.onShowModal = [](ModalWindow& w) {
    auto& list = dynamic_cast<LocationsDialog&>(w);
    list.selectRow(2);
    list.deleteLocation();
    list.queryClose();
  };
  mainWindow().runToolbarCommand("Lokaties");
  EXPECT_EQ(folder.dir.read("DODuveda.ini"), before);
  EXPECT_EQ(mainWindow().locationList.rowCount(), 2);
  EXPECT_EQ(mainWindow().locationList.row(2).text(), "South (S2)");
}

TEST_F(ConfigDialogsFlow, SavedSettingsAreReadAgainByTheRestart) {
  MainWindow* old = shell.mainWindow();
  host.onShowModal = [](ModalWindow& w) {
    auto& dlg = dynamic_cast<SettingsDialog&>(w);
    EXPECT_EQ(dlg.language.text, "UK");
    dlg.pick(dlg.language, 2);  // DL
    dlg.edit(dlg.smtpServer, "smtp.example.org");
    dlg.save();
    dlg.close();
    EXPECT_TRUE(dlg.closed);
  };
  old->runToolbarCommand("Instellingen");
  EXPECT_TRUE(host.boxes.empty());
  // Saved settings rebuild the main window, so the pointer taken before differs and the new
  // captions are German.
  EXPECT_NE(shell.mainWindow(), old) << "a fresh main window";
  EXPECT_EQ(app.settings.language, "DL");
  EXPECT_EQ(app.settings.smtpServer, "smtp.example.org");
  EXPECT_EQ(mainWindow().closeButton.caption, "Schließen");
  EXPECT_EQ(mainWindow().locationList.rowCount(), 2);
}

TEST_F(ConfigDialogsFlow, SettingsChangedAndClosedWithYesAreWrittenBeforeTheRestart) {
  host.answers = {MsgAnswer::Yes};
  host.onShowModal = [](ModalWindow& w) {
    auto& dlg = dynamic_cast<SettingsDialog&>(w);
    // Item 4 of the list stands for five passes, as the check at the end shows.
    dlg.pick(dlg.fetchPasses, 4);
    dlg.close();
  };
  mainWindow().runToolbarCommand("Instellingen");
  ASSERT_EQ(host.boxes.size(), 1u);
  // Closing with unsaved changes asks first, and Yes writes them before the restart.
  EXPECT_EQ(host.boxes[0].text, "Data has changed\r\nSave first?");
  EXPECT_EQ(app.settings.fetchPasses, 5);
}

}  // namespace
}  // namespace vz::test
