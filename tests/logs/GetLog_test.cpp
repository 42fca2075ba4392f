/*
 * Tests the main window's log view. The chosen location and one of three checked options pick that
 * location's connection log, EVENT file or EVENTLOG file, and its text fills the box with the last
 * character selected. The error log opens in a modal file viewer, and a missing error log is
 * reported in a message box.
 */
#include "logs/LogsFixture.h"
#include "ui/FileViewer.h"
#include "ui/MainWindow.h"

namespace vz::test {
namespace {

struct GetLogTest : LogsFixture {
  MainWindow window{app};
  MainWindow& frm() { return window; }

  GetLogTest() {
    frm().logLocation.items = {"Bridge"};
    // The last byte is not ASCII; the box shows it as two bytes.
    dir.write("data/LOC/ZAZEZADA.017", "connect\r\nlog\xE9");
    dir.write("data/LOC/EVENT.017", "event");
    dir.write("data/LOC/EVENTLOG.017", "eventlog");
  }

  // location is 1-based. An option outside 0 to 2 leaves all three unchecked.
  void choose(int location, int option) {
    frm().logLocation.listIndex = location - 1;
    for (int k = 0; k < 3; ++k) frm().logChoices[static_cast<size_t>(k)].checked = k == option;
    frm().showLogFile();
  }
};

TEST_F(GetLogTest, ShowsTheChosenFileWithItsEndSelected) {
  struct Case {
    int option;
    std::string text;
    int selStart;
  };
  // selStart is one less than the character count. The é counts once, so the 13 characters of the
  // first text give 12.
  const Case cases[] = {{0, "connect\r\nlog\xC3\xA9", 12}, {1, "event", 4}, {2, "eventlog", 7}};
  for (const auto& c : cases) {
    choose(1, c.option);
    EXPECT_EQ(frm().logText.text, c.text);
    EXPECT_EQ(frm().logText.selStart, c.selStart);
    EXPECT_EQ(frm().logText.selLength, 1);
  }
}

TEST_F(GetLogTest, LeavesTheBoxEmptyWhenThereIsNothingToShow) {
  app.location(2).name = "Canal";
  app.location(2).locationCode = "018";
  const std::pair<int, int> choices[] = {{2, 0}, {1, -1}, {0, 0}};  // missing file, no option, no location
  for (const auto& [location, option] : choices) {
    // The box is filled first, so an empty box afterwards shows it was cleared.
    choose(1, 1);
    choose(location, option);
    EXPECT_EQ(frm().logText.text, "");
    EXPECT_EQ(frm().logText.selLength, 0);
  }
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(GetLogTest, ErrorLogOpensInTheFileViewer) {
  dir.write("veruzudive.log", "11-12-26  10:30:00:00  Something  failed\r\n");
  std::string shownText;
  std::string shownName;
  host.onShowModal = [&](ModalWindow& w) {
    auto& viewer = dynamic_cast<FileViewer&>(w);
    shownText = viewer.content.text;
    shownName = viewer.fileName.text;
  };
  frm().viewErrorLog();
  EXPECT_EQ(shownText, "11-12-26  10:30:00:00  Something  failed\r\n");
  EXPECT_EQ(shownName, "Veruzudive.log");
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(GetLogTest, AMissingErrorLogIsReported) {
  frm().viewErrorLog();
  EXPECT_TRUE(host.modalsShown.empty());
  EXPECT_EQ(host.boxTexts(), std::vector<std::string>{"No such file or directory"});
}

}  // namespace
}  // namespace vz::test
