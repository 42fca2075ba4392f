/*
 * Tests for the toolbar commands of the main window. The fixture writes a program folder with two
 * locations and English settings, points the app at a counting shell and runs Main, so a live main
 * window exists before each test. It then clears the shell's call log and hooks the fake host.
 * From then on every modal window is recorded by its type and can be handed to a test callback
 * while it is still open. Each test presses a toolbar button or menu item and checks controls,
 * settings, the files and the shell calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/App.h"
#include "startup/FrmSplash.h"
#include "startup/Main.h"
#include "support/ConfigFiles.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "ui/FrmComm.h"
#include "ui/FrmConnectInstellingen.h"
#include "ui/FrmLokatieINI.h"
#include "ui/FrmSessionLog.h"

namespace vz::test {
namespace {

// Records splash and main-window calls by name instead of showing anything, so a test can compare
// their exact order.
class CountingShell : public WindowShell {
 public:
  std::vector<std::string> calls;
  void showSplash(FrmSplash&) override { calls.push_back("showSplash"); }
  void closeSplash(FrmSplash&) override { calls.push_back("closeSplash"); }
  void showMainWindow(FrmComm&) override { calls.push_back("showMainWindow"); }
  void closeMainWindow(FrmComm&) override { calls.push_back("closeMainWindow"); }
};

// The windows shown, by type: they are gone once the command returns.
struct ShownWindows {
  std::vector<std::string> types;
  // Runs inside the show call, the only time a test can read or act on a modal window, because it
  // is gone once the command returns.
  std::function<void(ModalWindow&)> also;

  void install(FakeHost& host) {
    host.onShowModal = [this](ModalWindow& w) {
      // typeid on a polymorphic reference gives the most derived type, so a splash is recorded as
      // FrmSplash and not as ModalWindow.
      types.push_back(typeid(w).name());
      if (also) also(w);
    };
  }
  template <typename W>
  int count() const {
    // Both sides come from typeid(...).name(), so the compiler-specific names match without
    // demangling.
    return static_cast<int>(std::count(types.begin(), types.end(), std::string(typeid(W).name())));
  }
};

class FrmCommToolbar : public testing::Test {
 protected:
  FrmCommToolbar() {
    folder.write(northAndSouth(), "UK");
    app.programFolder = folder.dir.path();
    app.shell = &shell;
    // Main runs the normal start-up through the shell; clearing the calls afterwards leaves only
    // the calls a test causes.
    Main(app);
    shell.calls.clear();
    shown.install(host);
  }

  // Read anew each time, because the Settings command replaces the main window.
  FrmComm& frm() { return (*shell.mainWindow()); }

  ProgramFolder folder;
  FakeHost host;
  NullLink link;
  App app{host, link};
  CountingShell shell;
  ShownWindows shown;
};

TEST_F(FrmCommToolbar, LanguageMenuSetsPictureAndLanguageAndRunsInitScherm) {
  // Each case gives the menu key, the expected picture number, the language stored in the settings
  // and the Close caption; the unknown key gets the same values as UK.
  const std::vector<std::tuple<std::string, int, std::string, std::string>> cases = {
      {"NL", 1, "NL", "Sluiten"}, {"DL", 3, "DL", "Schließen"}, {"FR", 4, "FR", "Close"},
      {"IT", 11, "IT", "Fin"},    {"UK", 2, "UK", "Close"},     {"??", 2, "UK", "Close"}};
  for (const auto& [key, picture, language, close] : cases) {
    SCOPED_TRACE(key);
    frm().Toolbar1_ButtonMenuClick(key);
    EXPECT_EQ(frm().Toolbar1.find("Taal")->picture, picture);
    EXPECT_EQ(frm().TaalPicture, picture);
    EXPECT_EQ(app.settings.Language, language);
    EXPECT_EQ(frm().CmdSluiten.caption, close);
  }
  // The choice is not written to the settings file.
  EXPECT_NE(folder.dir.read("VERuzudive.ini").find("LANGUAGE=UK"), std::string::npos);
}

TEST_F(FrmCommToolbar, SmallCommandsChangeNothingInTheWindow) {
  // Pressing the Taal button itself, rather than a menu item, only beeps.
  frm().Toolbar1_ButtonClick("Taal");
  EXPECT_EQ(host.beeps, 1);

  // busyPointer is set before each press so the check shows whether Print turns it off; only page
  // 2 does.
  for (int page : {0, 1, 2}) {
    frm().SSTab1 = page;
    host.busyPointer = true;
    frm().Toolbar1_ButtonClick("Print");
    // Nothing is printed; the pointer goes back to normal on the pages that print.
    EXPECT_EQ(host.busyPointer, page == 2) << page;
  }
  // Help, an empty key and an unknown key are ignored: no modal, no message, and the program keeps
  // running.
  frm().Toolbar1_ButtonClick("Help");
  frm().Toolbar1_ButtonClick("");
  frm().Toolbar1_ButtonClick("Unknown");
  EXPECT_TRUE(host.modalsShown.empty());
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_FALSE(host.ending());
}

TEST_F(FrmCommToolbar, InfoShowsTheSplashModallyAndSessionLogTheViewer) {
  std::string version;
  shown.also = [&](ModalWindow& w) {
    // The version caption is read while the splash is still shown.
    if (auto* s = dynamic_cast<FrmSplash*>(&w)) version = s->lblVersion1.caption;
  };
  frm().Toolbar1_ButtonClick("Info");
  EXPECT_EQ(shown.count<FrmSplash>(), 1);
  EXPECT_EQ(version, app.version.text());

  frm().Toolbar1_ButtonClick("SessionLog");
  EXPECT_EQ(shown.count<FrmSessionLog>(), 1);
}

TEST_F(FrmCommToolbar, LocationsCommandRebuildsRowsTicksTabsAndDropsTheBuffers) {
  // The ticks are reversed before the command, so the ticks afterwards can only come from the
  // rewritten file.
  frm().LsvLokatie.setChecked(1, false);
  frm().LsvLokatie.setChecked(2, true);
  app.run.current.files.push_back({.listed = "D0401.VRQ"});
  int16_t from = 1, to = 2;
  frm().SetTabInfo(from, to);  // location 1's file row goes into its buffer

  LocationSpec east{"East", "E3"};
  east.selecteren = "YES";
  shown.also = [&](ModalWindow& w) {
    // The open dialog is stood in for by rewriting the locations file; only East has selecteren
    // set to YES, so only row 3 ends ticked.
    if (dynamic_cast<FrmLokatieINI*>(&w))
      folder.dir.write("DODuveda.ini", locationsIni({{"North", "N1"}, {"South", "S2"}, east}));
  };
  frm().Toolbar1_ButtonClick("Lokaties");

  EXPECT_EQ(shown.count<FrmLokatieINI>(), 1);
  ASSERT_EQ(frm().LsvLokatie.rowCount(), 3);
  EXPECT_FALSE(frm().LsvLokatie.checked(1));
  EXPECT_FALSE(frm().LsvLokatie.checked(2));
  EXPECT_TRUE(frm().LsvLokatie.checked(3));
  EXPECT_EQ(frm().TabLokatie.tabs.size(), 3u);
  // Switching from tab 2 back to tab 1 with an empty current list would bring back location 1's
  // buffered row if the buffer had survived.
  int16_t back = 2, first = 1;
  app.run.current.files.clear();
  frm().SetTabInfo(back, first);
  EXPECT_EQ(frm().LsvFileList.rowCount(), 0);  // the buffered row is gone
  // No shell calls: the Locations command keeps the same main window.
  EXPECT_TRUE(shell.calls.empty());
}

TEST_F(FrmCommToolbar, SettingsCommandRestartsStartUpWithAFreshWindowAndTheNewSettings) {
  // Kept to show that a new window replaces it; RestartPending is still read on it afterwards.
  FrmComm* old = shell.mainWindow();
  shown.also = [&](ModalWindow& w) {
    // The operator closes the dialog after saving another language.
    if (dynamic_cast<FrmConnectInstellingen*>(&w))
      folder.dir.write("VERuzudive.ini", settingsIni(folder.data(), folder.backup(), "DL"));
  };
  old->Toolbar1_ButtonClick("Instellingen");

  EXPECT_EQ(shown.count<FrmConnectInstellingen>(), 1);
  EXPECT_FALSE(host.ending());
  EXPECT_TRUE(old->RestartPending);
  EXPECT_NE(shell.mainWindow(), old);
  EXPECT_EQ(app.settings.Language, "DL");
  EXPECT_EQ(frm().CmdSluiten.caption, "Schließen");
  EXPECT_EQ(frm().LsvLokatie.rowCount(), 2);
  // The old window is closed, the splash is shown and closed, then the new window is shown, in
  // that order.
  EXPECT_EQ(shell.calls,
            (std::vector<std::string>{"closeMainWindow", "showSplash", "closeSplash", "showMainWindow"}));
}

TEST_F(FrmCommToolbar, SettingsDialogClosedWithoutSavingStillRestarts) {
  FrmComm* old = shell.mainWindow();
  // No callback rewrites the settings file, so the language stays English, yet the window is still
  // replaced.
  old->Toolbar1_ButtonClick("Instellingen");
  EXPECT_NE(shell.mainWindow(), old);
  EXPECT_EQ(app.settings.Language, "UK");
  EXPECT_FALSE(host.ending());
}

}  // namespace
}  // namespace vz::test
