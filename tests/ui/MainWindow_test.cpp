/*
 * Tests MainWindow::load on a window built after readSettings has read a program folder holding
 * two locations, a language and an analyse value. The load helper rewrites the folder and rebuilds
 * the window on each call, so one test can compare several settings. The tests cover the twelve
 * toolbar buttons, how the stored language is normalised and which picture the language button
 * gets, the service page, the session log button, the state after loading and the Close button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/App.h"
#include "config/SettingsFile.h"
#include "support/ConfigFiles.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "ui/MainWindow.h"

namespace vz::test {
namespace {

class MainWindowLoad : public testing::Test {
 protected:
  MainWindow& load(const std::string& language = "UK", const std::string& analyse = "1",
                   bool service = false) {
    // The folder is rewritten on every call, so a second call within one test reads the new
    // language and analyse values.
    folder.write({{"North", "N1"}, {"South", "S2"}}, language, analyse);
    app.programFolder = folder.dir.path();
    app.serviceMode = service;
    // EXPECT rather than ASSERT: a failed read is reported, yet the window is still built and
    // checked.
    EXPECT_TRUE(readSettings(app));
    // Replacing the window destroys the previous one, so a reference from an earlier load must not
    // be used afterwards.
    window = std::make_unique<MainWindow>(app);
    window->load();
    return *window;
  }

  ProgramFolder folder;
  FakeHost host;
  NullLink link;
  App app{host, link};
  std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowLoad, ToolbarHasTwelveButtonsWithKeysPicturesAndTooltips) {
  MainWindow& f = load();
  struct Expected {
    std::string key;
    int picture;
    std::string tip;
    bool separator;
  };
  // Separators have an empty key and picture 0. Entry 11 is not a separator but a placeholder,
  // checked separately below.
  const std::vector<Expected> expected = {
      {"", 0, "", true},
      {"Instellingen", 5, "System configuration", false},
      {"Lokaties", 6, "Location Configuration", false},
      {"", 0, "", true},
      {"Print", 7, "Print", false},
      {"Help", 8, "Help", false},
      {"", 0, "", true},
      {"Taal", 2, "Select Language", false},
      {"", 0, "", true},
      {"Info", 12, "About", false},
      {"", 0, "", false},
      {"SessionLog", 10, "View SessionLog", false},
  };
  ASSERT_EQ(f.toolbar.buttons.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const ToolButton& b = f.toolbar.buttons[i];
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(b.key, expected[i].key);
    EXPECT_EQ(b.picture, expected[i].picture);
    EXPECT_EQ(b.toolTip, expected[i].tip);
    EXPECT_EQ(b.separator, expected[i].separator);
  }
  EXPECT_TRUE(f.toolbar.buttons[10].placeholder);
  EXPECT_FALSE(f.toolbar.find("Help")->enabled);
  // The menu order NL, UK, DL, FR, IT is the order the language choices are offered in.
  EXPECT_EQ(f.toolbar.find("Taal")->menu, (std::vector<std::string>{"NL", "UK", "DL", "FR", "IT"}));
}

TEST_F(MainWindowLoad, LanguageIsNormalisedToEnglishUnlessItIsOneOfTheOthers) {
  const std::vector<std::tuple<std::string, std::string, int>> cases = {
      {"NL", "NL", 1},  {"UK", "UK", 2}, {"DL", "DL", 3}, {"FR", "FR", 4},
      {"IT", "IT", 11}, {"", "UK", 2},   {"EN", "UK", 2}, {"nl", "UK", 2}};
  for (const auto& [stored, language, picture] : cases) {
    SCOPED_TRACE(stored);
    MainWindow& f = load(stored);
    EXPECT_EQ(app.settings.language, language);
    EXPECT_EQ(f.languageButtonPicture, picture);
    EXPECT_EQ(f.toolbar.find("Taal")->picture, picture);
  }
}

TEST_F(MainWindowLoad, ServicePageOnlyInAServiceRun) {
  EXPECT_FALSE(load("UK", "1", false).servicePageVisible);
  EXPECT_TRUE(load("UK", "1", true).servicePageVisible);
}

TEST_F(MainWindowLoad, SessionLogButtonHiddenWhenAnalyseIsZero) {
  EXPECT_FALSE(load("UK", "0").toolbar.find("SessionLog")->visible);
  EXPECT_TRUE(load("UK", "1").toolbar.find("SessionLog")->visible);
  // An empty analyse value hides the button just as "0" does.
  EXPECT_FALSE(load("UK", "").toolbar.find("SessionLog")->visible);  // empty reads as "0"
}

TEST_F(MainWindowLoad, LoadBuildsRowsTabsAndResetsTheWindowState) {
  MainWindow& f = load("NL");
  // Location rows and shownLocation count from 1, so 1 is the first location, North.
  EXPECT_EQ(f.shownLocation, 1);
  EXPECT_FALSE(f.keepLoggerNames.checked);
  EXPECT_EQ(f.fileMask.text, "");
  EXPECT_TRUE(f.logChoices[0].checked);
  EXPECT_FALSE(f.logChoices[1].checked);
  EXPECT_EQ(f.title, "VERuzudive");
  EXPECT_EQ(f.progressBar.value, 0);
  ASSERT_EQ(f.locationList.rowCount(), 2);
  EXPECT_EQ(f.locationList.row(1).text(), "North (N1)");
  EXPECT_EQ(f.locationTabs.tabs, (std::vector<std::string>{"North (N1)", "South (S2)"}));
  EXPECT_EQ(f.logLocation.items, (std::vector<std::string>{"North (N1)", "South (S2)"}));
  EXPECT_EQ(f.locationFrame.caption, "Lokatie");
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MainWindowLoad, CloseButtonEndsTheProgramAtOnce) {
  MainWindow& f = load();
  // Close ends the host at once with exit code 0 and asks nothing first.
  f.close();
  EXPECT_TRUE(host.ending());
  EXPECT_EQ(host.exitCode, 0);
}

}  // namespace
}  // namespace vz::test
