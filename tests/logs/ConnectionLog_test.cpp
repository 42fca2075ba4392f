/*
 * Tests the connection log. Rows are stamped with the link's time of day plus the time the host
 * clock has moved since startConnectionLogClock. The rows, together with the run's times and file
 * totals, form a report section that replaces the report text, and an event block appended to the
 * location's event file. That file takes the current location code as its extension and is cut
 * back to a block header once it grows past a limit; failures are written to the error log.
 */
#include "logs/ConnectionLog.h"

#include <filesystem>

#include "logs/LogsFixture.h"

namespace vz::test {
namespace {

// The empty keep file makes data/LOC exist. The texts and totals set here reappear in every
// expected section and block.
struct ConnectionLogTest : LogsFixture {
  ConnectionLogTest() {
    dir.write("data/LOC/keep", "");
    app.run.texts.totalTime = "00:01:02:03";
    app.run.texts.systemTime = "10:30:00";
    app.run.texts.loggerTime = "10:29:58";
    app.filesTotal = 3;
    app.filesOk = 2;
    app.filesFailed = 1;
  }

  // The link reads 10 h, 36,000,000 ms. 1.234 s later the stamp is 10:00:01:23, its last field in
  // hundredths, and 60 s after that it is 10:01:01:23. The gap row has neither stamp nor text.
  void addRows() {
    link.timeOfDay = 10 * 3600000;
    startConnectionLogClock(app);
    host.advance(1.234);
    addConnectionLogRow(app, "Connected");
    addConnectionLogGap(app);
    host.advance(60);
    addConnectionLogRow(app, "Closed");
  }

  // from is 1-based; each row gives stamp|text followed by a newline.
  std::string rowsOf(int from) const {
    std::string out;
    const std::vector<LogEntry>& log = app.run.current.log;
    for (size_t r = static_cast<size_t>(from); r <= log.size(); ++r)
      out += log[r - 1].stamp + "|" + log[r - 1].text + "\n";
    return out;
  }
};

TEST_F(ConnectionLogTest, RowsCarryTheLinkClockAdvancedByTheHostClock) {
  addRows();
  EXPECT_EQ(rowsOf(1), "10:00:01:23|Connected\n|\n10:01:01:23|Closed\n");
}

// 86,399,000 ms is 23:59:59. Two seconds on, the hour runs on to 24 instead of wrapping. Setting
// the host clock back an hour never lowers a stamp below the base 23:59:59:00.
TEST_F(ConnectionLogTest, StampsRunOnPastMidnightAndNeverFallBelowTheBase) {
  host.clock = {2026, 12, 11, 23, 59, 59, 0};
  link.timeOfDay = 86399000;
  startConnectionLogClock(app);
  host.advance(2);
  addConnectionLogRow(app, "after midnight");
  host.clock = {2026, 12, 11, 23, 0, 0, 0};  // clock set back before the base
  addConnectionLogRow(app, "clock back");
  EXPECT_EQ(rowsOf(1), "24:00:01:00|after midnight\n23:59:59:00|clock back\n");
}

TEST_F(ConnectionLogTest, ReportSectionReplacesTheReportText) {
  addRows();
  app.reportText = "old";
  beginReportWithConnectionLog(app);
  const std::string english =
      "----------------CONNECTION LOG!----------------\r\n"
      "\r\n"
      "10:00:01:23   Connected\r\n"
      "   \r\n"
      "10:01:01:23   Closed\r\n"
      "\r\n"
      "Total connectiontime: 00:01:02:03\r\n"
      "Time of system:          10:30:00\r\n"
      "Time on logger:          10:29:58\r\n"
      "Total files:           3\r\n"
      "Files OK:              2\r\n"
      "Files failed:          1\r\n";
  EXPECT_EQ(app.reportText, english);
  // A second call gives the same text, so the section replaces the report text instead of adding
  // to it.
  beginReportWithConnectionLog(app);
  EXPECT_EQ(app.reportText, english);

  app.settings.language = "NL";
  beginReportWithConnectionLog(app);
  EXPECT_NE(app.reportText.find("\r\n\r\n"
                                "Totaal tijd verbonden:  00:01:02:03\r\n"
                                "Tijd van systeem:         10:30:00\r\n"
                                "Tijd van logger:          10:29:58\r\n"
                                "Totaal aantal bestanden:    3\r\n"
                                "Aantal bestanden goed:      2\r\n"
                                "Aantal bestanden mislukt:    1\r\n"),
            std::string::npos)
      << app.reportText;
}

// The event block appended for the given row lines, with the fixture's totals.
std::string block(const std::string& rowLines) {
  return "Logfile VERuzudive Date: 11-12-2026   V:4.2.9\r\n"
         "\r\n" +
         rowLines +
         "\r\n"
         "Total connectiontime: 00:01:02:03\r\n"
         "\r\n"
         "Time of system:          10:30:00\r\n"
         "Time on logger:          10:29:58\r\n"
         "\r\n"
         "Total files:           3\r\n"
         "Files OK:              2\r\n"
         "Files failed:          1\r\n"
         "\r\n"
         "------------------\r\n"
         "\r\n";
}

// Two appends leave two identical blocks. With no current code the file takes .999, and Dutch
// turns Date into Datum.
TEST_F(ConnectionLogTest, EventBlockIsAppended) {
  addRows();
  const std::string expected = block("10:00:01:23   Connected\r\n   \r\n10:01:01:23   Closed\r\n");
  appendConnectionLogToEventFile(app);
  appendConnectionLogToEventFile(app);
  EXPECT_EQ(dir.read("data/LOC/ZAZEZADA.017"), expected + expected);

  app.currentCode.clear();
  app.settings.language = "NL";
  appendConnectionLogToEventFile(app);
  EXPECT_EQ(dir.read("data/LOC/ZAZEZADA.999").substr(0, 48),
            "Logfile VERuzudive Datum: 11-12-2026   V:4.2.9\r\n");
  EXPECT_FALSE(dir.exists("veruzudive.log"));
}

// Lines of 100 bytes; a line starting at one of `marks` is a block header.
std::string filler(size_t size, std::initializer_list<size_t> marks = {}) {
  std::string out;
  while (out.size() < size) {
    bool mark = false;
    for (size_t m : marks) mark = mark || m == out.size();
    std::string line = mark ? "Logfile old block" : "x";
    line.resize(98, '.');
    out += line + "\r\n";
  }
  return out;
}

// Each case writes its old text and appends one block of rows. The file must then equal the old
// text plus the block taken from keepFrom, followed by a closing CR LF, or the uncut whole when
// keepFrom is npos.
TEST_F(ConnectionLogTest, EventFileIsCutWhenItReachesTheLimit) {
  struct Case {
    const char* name;
    std::string old;
    int rows;         // rows added to the block
    size_t rowChars;  // characters per row
    size_t keepFrom;  // where the kept text begins; npos: no cut
  };
  const Case cases[] = {
      // 24 000 bytes plus a block of about 2000: cut at once, back to the newest old header.
      {"HeaderFurtherIn", filler(24000, {0, 12000}), 17, 100, 12000 - 4},
      // The first header after the cut lies only one character in: the cut stays after character 4999.
      {"HeaderTooCloseToTheCut", std::string(4998, 'y') + "\r\nLogfile old" + std::string(20000, 'z'), 0, 0,
       4999},
      // A block larger than the limit on its own: nothing after the cut holds "Logfile".
      {"NoHeaderInTheRest", "", 26, 1000, 4999},
      {"StaysBelowTheLimit", filler(22000, {0}), 17, 100, std::string::npos},
  };
  link.timeOfDay = 10 * 3600000;
  startConnectionLogClock(app);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock is started once and the host is not advanced, so every row is stamped 10:00:00:00.
    // Clearing the log keeps each block to its own rows.
    app.run.current.log.clear();
    std::string rowLines;
    for (int r = 0; r < c.rows; ++r) {
      const std::string text(c.rowChars, static_cast<char>('a' + r % 26));
      addConnectionLogRow(app, text);
      rowLines += "10:00:00:00   " + text + "\r\n";
    }
    // Removing the file lets the case with empty old text start without one.
    std::filesystem::remove(dir.file("data/LOC/ZAZEZADA.017"));
    if (!c.old.empty()) dir.write("data/LOC/ZAZEZADA.017", c.old);
    appendConnectionLogToEventFile(app);
    const std::string whole = c.old + block(rowLines);
    const std::string expected = c.keepFrom == std::string::npos ? whole : whole.substr(c.keepFrom) + "\r\n";
    EXPECT_EQ(dir.read("data/LOC/ZAZEZADA.017"), expected);
  }
  EXPECT_FALSE(dir.exists("veruzudive.log"));
}

// A directory at the temporary file's path makes the cut fail. The file then keeps the old text
// with the new block after it, past the size that would have been cut.
TEST_F(ConnectionLogTest, AFailedCutLeavesTheFileWhole) {
  addRows();
  const std::string old = filler(24000, {0, 12000});
  dir.write("data/LOC/ZAZEZADA.017", old);
  dir.write("data/LOC/ZAZEZADA.017.~tmp/blocker", "");  // the temporary file cannot be made
  for (int r = 0; r < 17; ++r) addConnectionLogRow(app, std::string(100, 'r'));
  appendConnectionLogToEventFile(app);
  const std::string stored = dir.read("data/LOC/ZAZEZADA.017");
  EXPECT_GT(stored.size(), 25001u);
  EXPECT_EQ(stored.substr(0, old.size()), old);
  EXPECT_FALSE(dir.exists("veruzudive.log"));
}

// A missing location folder and a code holding a path both end in error log lines, and nothing is
// written outside the folder.
TEST_F(ConnectionLogTest, FailuresGoToTheErrorLog) {
  app.locationFolder = dir.path() + "/nothere/";
  appendConnectionLogToEventFile(app);
  app.locationFolder = dir.path() + "/data/LOC/";
  app.currentCode = "../../x";
  appendConnectionLogToEventFile(app);
  const std::string log = errorLog();
  EXPECT_NE(log.find("  MainLogger.SetLog  No such file or directory\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  MainLogger.SetLog  file name holds a path separator: ZAZEZADA.../../x\r\n"),
            std::string::npos)
      << log;
  EXPECT_FALSE(dir.exists("x"));
}

}  // namespace
}  // namespace vz::test
