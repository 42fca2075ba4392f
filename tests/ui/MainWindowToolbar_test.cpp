/*
 * Tests the toolbar commands of a MainWindow created by a full start-up through Main, using a
 * program folder with English settings and two locations. CountingShell records the shell calls,
 * so a restart can be checked as an exact sequence. ShownWindows hooks FakeHost's modal display to
 * record the type of each modal window. Its optional callback lets a test act while a dialog is
 * open, for example by writing a config file as if the operator had saved. Commands that need no
 * dialog must leave the window, the host's modal list and the message boxes untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/App.h"
#include "startup/Main.h"
#include "startup/Splash.h"
#include "support/ConfigFiles.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "ui/LocationsDialog.h"
#include "ui/MainWindow.h"
#include "ui/SessionLogViewer.h"
#include "ui/SettingsDialog.h"

namespace vz::test {
namespace {

// Shows nothing; it only appends the name of each call, in order.
class CountingShell : public WindowShell {
 public:
  std::vector<std::string> calls;
  void showSplash(Splash&) override { calls.push_back("showSplash"); }
  void closeSplash(Splash&) override { calls.push_back("closeSplash"); }
  void showMainWindow(MainWindow&) override { calls.push_back("showMainWindow"); }
  void closeMainWindow(MainWindow&) override { calls.push_back("closeMainWindow"); }
};

// The windows shown, by type: they are gone once the command returns.
struct ShownWindows {
  std::vector<std::string> types;
  // Called while the modal window is still open, which is the only time its fields can be read or
  // the files changed on the dialog's behalf.
  std::function<void(ModalWindow&)> also;

  void install(FakeHost& host) {
    host.onShowModal = [this](ModalWindow& w) {
      // typeid on a reference to a polymorphic type yields the dynamic type, so a Splash is
      // recorded as Splash. name() is implementation-defined, but it is the same within one run,
      // which is all count() needs.
      types.push_back(typeid(w).name());
      if (also) also(w);
    };
  }
  template <typename W>
  int count() const {
    return static_cast<int>(std::count(types.begin(), types.end(), std::string(typeid(W).name())));
  }
};

class MainWindowToolbar : public testing::Test {
 protected:
  MainWindowToolbar() {
    // The fixture's settings file holds LANGUAGE=UK, which the language test relies on at its end.
    folder.write(northAndSouth(), "UK");
    app.programFolder = folder.dir.path();
    app.shell = &shell;
    Main(app);
    // Calls made during start-up are cleared, so each test sees only the calls caused by its own
    // command.
    shell.calls.clear();
    // The hook is installed after Main, so modals shown during start-up are not counted.
    shown.install(host);
  }

  // Read afresh on each use because the settings command replaces the window the shell holds.
  MainWindow& mainWindow() { return (*shell.mainWindow()); }

  ProgramFolder folder;
  FakeHost host;
  NullLink link;
  App app{host, link};
  CountingShell shell;
  ShownWindows shown;
};

TEST_F(MainWindowToolbar, LanguageMenuSetsPictureAndLanguageAndShowsTheTexts) {
  const std::vector<std::tuple<std::string, int, std::string, std::string>> cases = {
      {"NL", 1, "NL", "Sluiten"}, {"DL", 3, "DL", "Schließen"}, {"FR", 4, "FR", "Close"},
      {"IT", 11, "IT", "Fin"},    {"UK", 2, "UK", "Close"},     {"??", 2, "UK", "Close"}};
  for (const auto& [key, picture, language, close] : cases) {
    SCOPED_TRACE(key);
    mainWindow().chooseLanguage(key);
    EXPECT_EQ(mainWindow().toolbar.find("Taal")->picture, picture);
    EXPECT_EQ(mainWindow().languageButtonPicture, picture);
    EXPECT_EQ(app.settings.language, language);
    EXPECT_EQ(mainWindow().closeButton.caption, close);
  }
  // The choice is not written to the settings file.
  EXPECT_NE(folder.dir.read("VERuzudive.ini").find("LANGUAGE=UK"), std::string::npos);
}

TEST_F(MainWindowToolbar, SmallCommandsChangeNothingInTheWindow) {
  // Clicking the language button itself, rather than one of its menu entries, only beeps.
  mainWindow().runToolbarCommand("Taal");
  EXPECT_EQ(host.beeps, 1);

  for (int page : {0, 1, 2}) {
    mainWindow().currentPage = page;
    // Busy is set before each Print so the test can tell whether the command cleared it: only page
    // 2 clears it.
    host.busyPointer = true;
    mainWindow().runToolbarCommand("Print");
    // Nothing is printed; the pointer goes back to normal on the pages that print.
    EXPECT_EQ(host.busyPointer, page == 2) << page;
  }
  mainWindow().runToolbarCommand("Help");
  mainWindow().runToolbarCommand("");
  mainWindow().runToolbarCommand("Unknown");
  EXPECT_TRUE(host.modalsShown.empty());
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_FALSE(host.ending());
}

TEST_F(MainWindowToolbar, InfoShowsTheSplashModallyAndSessionLogTheViewer) {
  std::string version;
  shown.also = [&](ModalWindow& w) {
    if (auto* s = dynamic_cast<Splash*>(&w)) version = s->version.caption;
  };
  mainWindow().runToolbarCommand("Info");
  EXPECT_EQ(shown.count<Splash>(), 1);
  EXPECT_EQ(version, app.version.text());

  mainWindow().runToolbarCommand("SessionLog");
  EXPECT_EQ(shown.count<SessionLogViewer>(), 1);
}

// Location 1 is unticked and 2 ticked, then one file row is buffered for location 1 by the swap.
// While the dialog is open, a three-location file is written with East selected. Afterwards only
// row 3 is ticked, so the ticks come from the new file. Swapping back with an empty current run
// shows no rows, which proves the buffers were dropped. No shell calls show that no restart took
// place.
TEST_F(MainWindowToolbar, LocationsCommandRebuildsRowsTicksTabsAndDropsTheBuffers) {
  mainWindow().locationList.setChecked(1, false);
  mainWindow().locationList.setChecked(2, true);
  app.run.current.files.push_back({.listed = "D0401.VRQ"});
  int from = 1, to = 2;
  mainWindow().swapShownLocation(from, to);  // location 1's file row goes into its buffer

  LocationSpec east{"East", "E3"};
  east.selecteren = "YES";
  shown.also = [&](ModalWindow& w) {
    if (dynamic_cast<LocationsDialog*>(&w))
      folder.dir.write("DODuveda.ini", locationsIni({{"North", "N1"}, {"South", "S2"}, east}));
  };
  mainWindow().runToolbarCommand("Lokaties");

  EXPECT_EQ(shown.count<LocationsDialog>(), 1);
  ASSERT_EQ(mainWindow().locationList.rowCount(), 3);
  EXPECT_FALSE(mainWindow().locationList.checked(1));
  EXPECT_FALSE(mainWindow().locationList.checked(2));
  EXPECT_TRUE(mainWindow().locationList.checked(3));
  EXPECT_EQ(mainWindow().locationTabs.tabs.size(), 3u);
  int back = 2, first = 1;
  app.run.current.files.clear();
  mainWindow().swapShownLocation(back, first);
  EXPECT_EQ(mainWindow().fileList.rowCount(), 0);  // the buffered row is gone
  EXPECT_TRUE(shell.calls.empty());
}

TEST_F(MainWindowToolbar, SettingsCommandRestartsStartUpWithAFreshWindowAndTheNewSettings) {
  MainWindow* old = shell.mainWindow();
  // Writing a DL settings file while the dialog is open stands for the operator saving another
  // language.
  shown.also = [&](ModalWindow& w) {
    // The operator closes the dialog after saving another language.
    if (dynamic_cast<SettingsDialog*>(&w))
      folder.dir.write("VERuzudive.ini", settingsIni(folder.data(), folder.backup(), "DL"));
  };
  old->runToolbarCommand("Instellingen");

  EXPECT_EQ(shown.count<SettingsDialog>(), 1);
  EXPECT_FALSE(host.ending());
  EXPECT_TRUE(old->restartPending);
  EXPECT_NE(shell.mainWindow(), old);
  EXPECT_EQ(app.settings.language, "DL");
  EXPECT_EQ(mainWindow().closeButton.caption, "Schließen");
  EXPECT_EQ(mainWindow().locationList.rowCount(), 2);
  // A restart first closes the old window, then runs the splash and shows a new window, all
  // without ending the host.
  EXPECT_EQ(shell.calls,
            (std::vector<std::string>{"closeMainWindow", "showSplash", "closeSplash", "showMainWindow"}));
}

// Even with nothing written, a new window is built, and it keeps the UK settings already on disk.
TEST_F(MainWindowToolbar, SettingsDialogClosedWithoutSavingStillRestarts) {
  MainWindow* old = shell.mainWindow();
  old->runToolbarCommand("Instellingen");
  EXPECT_NE(shell.mainWindow(), old);
  EXPECT_EQ(app.settings.language, "UK");
  EXPECT_FALSE(host.ending());
}

}  // namespace
}  // namespace vz::test
