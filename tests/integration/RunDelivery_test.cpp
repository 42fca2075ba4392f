// Whole runs against the logger simulator, with result mails and uploads going to real
// SMTP and FTP servers on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <utility>

#include "base/App.h"
#include "collect/RunOutcome.h"
#include "delivery/CurlMailer.h"
#include "delivery/CurlUploader.h"
#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "history/SessionRecording.h"
#include "session/StopRun.h"
#include "session/link/AsioLoggerLink.h"
#include "status/OverviewWords.h"
#include "support/AppFixture.h"
#include "support/ConfigFiles.h"
#include "support/FakeHost.h"
#include "support/FtpServer.h"
#include "support/MailServer.h"
#include "support/ProgramProcess.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"

namespace vz::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using U = FtpServer::User;

// Both passwords configure the servers and the locations, and the tests then check that neither
// appears in a mail body, the raw SMTP stream, an event file or the program's error output.
const char* const kSmtpPassword = "Smtp-Geh3im";
const char* const kFtpPassword = "Ftp-Geh3im";

// Channels 1 and 2 both count: a file in order.
const std::string kClean =
    "\"12\",\"TREND\",\"MONITOR\",\"x\",\"10-12-26\"\r\nh1\r\nh2\r\nh3\r\n00:15,5,7\r\n00:30,1,2\r\n\x1a\x1a";
// Channel 1 stays at zero while channel 2 counts 70: an alarm that fails the location.
const std::string kZeroChannel =
    "7,TREND,MONITOR,x,09-12-26\r\nh1\r\nh2\r\nh3\r\n00:15,0,40\r\n00:30,0,30\r\n\r\n";

// Tells a test when the run's five-second pause between two locations begins, and when
// the wait before a retry round does.
class PauseHost : public FakeHost {
 public:
  // Called when a wait of exactly 5.0 seconds starts; the comparison is exact, so no other
  // duration triggers it.
  std::function<void()> onPause;
  // Called with the duration of every wait of 60 seconds or more, which this host treats as a
  // retry wait.
  std::function<void(double)> onRetryWait;
  void wait(double seconds, const std::function<bool()>& stop = {}) override {
    if (seconds == 5.0 && onPause) onPause();
    // Shorter waits, the pause included, run as the base host runs them, with the 3 ms sleep per
    // event round, so the servers and simulator can answer.
    if (seconds < 60.0) return FakeHost::wait(seconds, stop);
    if (onRetryWait) onRetryWait(seconds);
    // Nothing answers during a retry wait: the virtual clock need not leave the servers time.
    const auto events = std::exchange(onProcessEvents, nullptr);
    FakeHost::wait(seconds, stop);
    onProcessEvents = events;
  }
};

// Fixture for the in-process tests: one application with its window, a real curl mailer and
// uploader, and one simulator process shared by all locations set up with setUp.
class RunDelivery : public ::testing::Test {
 public:
  TempDir prog;
  TempDir loggers;
  PauseHost host;
  // Members are built in declaration order, so host exists before link, and both before app, which
  // takes them by reference.
  AsioLoggerLink link{host};
  App app{host, link};
  // Created in setUp, after the location rows exist, so the lists fill from them.
  std::unique_ptr<MainWindow> window;
  CurlMailer mail;
  CurlUploader ftp;
  // Created by setUp; stays null in a test that never calls it.
  std::unique_ptr<SimulatorProcess> sim;

  RunDelivery() {
    // Not unattended and one repeat; a test turns on autoMode itself when it needs the automatic
    // run.
    prepareApp(app, prog,
               {.backupFolder = "backup/", .createDataFolder = true, .repeats = 1, .unattended = false});
    SystemSettings& s = app.settings;
    s.mailFrom = "vrq@example.nl";
    s.mailSubject = "Telling";
    s.smtpUser = "vz";
    s.smtpPassword = kSmtpPassword;
    // The app holds plain pointers to these members, so they must outlive every run of the app.
    app.mailer = &mail;
    app.uploader = &ftp;
    // The virtual clock runs the waits; a few real milliseconds per event round let the
    // servers and the simulator answer meanwhile.
    host.onProcessEvents = [] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); };
  }

  // One simulated logger: its location name and code, the files placed in its VRQ_DATA folder as
  // (file name, bytes), and the fault list passed unchanged to the simulator.
  struct Logger {
    std::string name;
    std::string code;
    std::vector<std::pair<std::string, std::string>> files;
    // Empty by default, so a logger answers normally unless a test gives faults.
    json faults = json::array();
  };

  // Starts one simulated logger per location and builds the location rows, all ticked
  // for the automatic run.
  void setUp(const std::vector<Logger>& list) {
    json cfgs = json::array();
    for (const Logger& l : list) {
      fs::create_directories(loggers.file(l.name + "/VRQ_DATA"));
      for (const auto& [file, bytes] : l.files) loggers.write(l.name + "/VRQ_DATA/" + file, bytes);
      // Port 0 in the tcp address; the port actually used is read back with tcpPort when the
      // location row is built.
      cfgs.push_back(
          {{"name", l.name}, {"root", loggers.file(l.name)}, {"tcp", "127.0.0.1:0"}, {"faults", l.faults}});
    }
    // One process serves every logger in the list, each under its own name and folder.
    sim = std::make_unique<SimulatorProcess>(json{{"loggers", cfgs}});
    ASSERT_TRUE(sim->running()) << sim->error();
    int i = 0;
    for (const Logger& l : list) {
      // Locations are numbered from 1 in list order, so the first Logger becomes app.location(1)
      // and row 1 of the location list.
      LocationRecord& r = prepareLanLocation(app, ++i,
                                             {.name = l.name,
                                              .code = l.code,
                                              .subfolder = l.name,
                                              .port = std::to_string(sim->tcpPort(l.name)),
                                              .fileExt = "*"});
      // Sensor sets are given as "1", and each location is ticked for the automatic run and
      // selected.
      r.sensorSets = "1";
      r.autoStart = Choice<YesNo>::parse("YES");
      r.selected = Choice<YesNo>::parse("YES");
    }
    // The location count must match the rows just prepared, or the window would list a different
    // number of them.
    app.locationCount = static_cast<int16_t>(list.size());
    window = std::make_unique<MainWindow>(app);
    window->fillLocationList();
    window->fillLocationTabs();
  }

  MainWindow& mainWindow() { return *window; }
  // Column 8 of the location list; the tests compare it with "V" and "X". Row numbers match
  // location numbers.
  std::string status(int row) { return mainWindow().locationList.cell(row, 8); }
  // Column 9, the result text such as "Served" or "Served at retry 2".
  std::string result(int row) { return mainWindow().locationList.cell(row, 9); }
  std::string eventFile(const std::string& name, const std::string& code) {
    // The event file of a location lies in data/<name>/ZAZEZADA.<code> under the program folder;
    // Brug with code 012 reads data/Brug/ZAZEZADA.012.
    return readBytes(prog.file("data/" + name + "/ZAZEZADA." + code));
  }
  // The FTP column of the file rows on display, by listed name.
  std::map<std::string, std::string> ftpMarks() {
    std::map<std::string, std::string> out;
    // Column 9 of each displayed file row holds its FTP mark, "V", "X" or "-" in the tests.
    for (const auto& r : mainWindow().fileList.rows()) out[r.cell(1)] = r.cell(9);
    return out;
  }
  bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  void retryTwiceMailingTo(const MailServer& smtp);
  // The search resumes one character past each match, so overlapping matches count: "aa" occurs
  // twice in "aaa".
  static size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

// Dijk's logger drops the line at its first command twice: the main pass and the first
// retry round fail, the second serves it.
// An automatic run with two retry rounds whose report mails go to `smtp`.
void RunDelivery::retryTwiceMailingTo(const MailServer& smtp) {
  app.settings.smtpServer = smtp.address();
  // A stale-days value of 0, the setting this file uses so the years-old sample data raises no
  // stale alerts.
  app.settings.staleDays = 0;
  app.settings.retryRounds = 2;
  app.autoMode = true;
}

// A logger with one clean file whose connection the simulator drops at command 1, twice; a third
// call gets through.
RunDelivery::Logger droppingTwice(const std::string& name, const std::string& code) {
  return {name,
          code,
          {{"D1210.PTM", kClean}},
          json::array({{{"fault", "disconnect"}, {"cmd", 1}, {"times", 2}}})};
}

TEST_F(RunDelivery, ARetryRoundServesAFailedLocationWithOneMailForAllItsAttempts) {
  // The server accepts only user "vz" with the configured password, so a successful mail is also
  // an authenticated one.
  MailServer smtp({"vz", kSmtpPassword});
  ASSERT_TRUE(smtp.ok()) << smtp.error();
  retryTwiceMailingTo(smtp);
  // Three locations, with only Dijk faulty; Brug and Sluis are served in the main pass.
  setUp({{"Brug", "012", {{"D1210.PTM", kClean}}},
         droppingTwice("Dijk", "013"),
         {"Sluis", "014", {{"D1209.PTM", kClean}}}});
  app.location(2).reportAddress1 = "dijk@example.nl";
  app.location(2).reportWhen1 = MailWhen::Always;
  std::vector<double> retryWaits;
  std::vector<std::string> servedBeforeRetry;
  // At each retry wait, records its length and Sluis's status; Sluis is the last location, so a
  // "V" there shows the main pass had ended before the wait began.
  host.onRetryWait = [&](double seconds) {
    retryWaits.push_back(seconds);
    servedBeforeRetry.push_back(status(3));
  };

  mainWindow().activate();

  EXPECT_EQ(host.exitCode, 0) << "served at the second retry";
  // Two rounds, each preceded by one 300-second wait: Dijk fails the main pass and round 1, and is
  // served in round 2.
  EXPECT_EQ(retryWaits, (std::vector<double>{300.0, 300.0}));
  EXPECT_EQ(servedBeforeRetry.front(), "V") << "a retry round follows the main pass";
  EXPECT_EQ(result(2), "Served at retry 2");
  EXPECT_EQ(result(1), "Served");
  // Dijk was served at last, so the run lists no failed location.
  EXPECT_TRUE(app.run.outcome.failed.empty());

  const auto mails = smtp.mails();
  // With reportWhen1 Always, Dijk still gets one mail, sent only after its final attempt.
  ASSERT_EQ(mails.size(), 1u) << "one mail, after the last attempt";
  // Three connection logs, one for each of Dijk's three attempts, in a single mail.
  EXPECT_EQ(count(mails[0].body, "----------------CONNECTION LOG!----------------"), 3u);
  EXPECT_TRUE(contains(mails[0].body, "Retry 1 of 2"));
  EXPECT_TRUE(contains(mails[0].body, "Retry 2 of 2"));
  // The retry headings appear in the order of the rounds.
  EXPECT_LT(mails[0].body.find("Retry 1 of 2"), mails[0].body.find("Retry 2 of 2"));
  EXPECT_TRUE(contains(mails[0].body, "File DF101226.012 saved!"));

  const std::string events = eventFile("Dijk", "013");
  EXPECT_EQ(count(events, "Connect LAN with IPnumber 127.0.0.1 to Dijk"), 3u) << events;
  EXPECT_LT(events.find("Retry 1 of 2"), events.find("Retry 2 of 2"));
  // Brug was served the first time, so the retry rounds call only the failed location.
  EXPECT_EQ(count(eventFile("Brug", "012"), "Connect LAN with IPnumber 127.0.0.1 to Brug"), 1u);

  HistoryDb* db = openHistory(app);
  ASSERT_NE(db, nullptr);
  // Up to 10 recent calls of code 013; exactly three exist, listed oldest first as the checks
  // below read them.
  const auto calls = lastCalls(*db, "013", 10);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].result, SessionResult::Failed);
  EXPECT_EQ(calls[1].result, SessionResult::Failed);
  EXPECT_EQ(calls[2].result, SessionResult::Served);
  const auto rows = overviewRows(db, overviewLocations(app, db), 0, host.now().dayNumber(), 0);
  ASSERT_EQ(rows.size(), 3u);
  // Row 1 is Dijk, the second location; cell 4 holds the result text in the language asked for,
  // here English and then German.
  EXPECT_EQ(overviewCells(rows[1], "UK")[4], "Served at retry 2");
  EXPECT_EQ(overviewCells(rows[1], "DL")[4], "Bedient bei Wiederholung 2");
}

// Stopping while the run waits before its first retry round ends the run and sends the report with
// the attempts made so far.
TEST_F(RunDelivery, AStopDuringTheRetryWaitEndsTheRunAndMailsWhatItHas) {
  MailServer smtp({"vz", kSmtpPassword});
  ASSERT_TRUE(smtp.ok()) << smtp.error();
  retryTwiceMailingTo(smtp);
  setUp({droppingTwice("Dijk", "013"), {"Sluis", "014", {{"D1209.PTM", kClean}}}});
  app.location(1).reportAddress1 = "dijk@example.nl";
  // OnError: Dijk's failed attempt makes it qualify for a report.
  app.location(1).reportWhen1 = MailWhen::OnError;
  int waits = 0;
  // Runs at the start of the first retry wait, before any report is sent, then asks the run to
  // stop.
  host.onRetryWait = [&](double) {
    ++waits;
    EXPECT_TRUE(smtp.mails().empty()) << "the report waits for the last attempt";
    StopRun(app, "Stopped by operator!");
  };

  mainWindow().activate();

  // Only one wait: the stop ends the run before a second.
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(host.exitCode, 3);
  ASSERT_EQ(app.run.outcome.failed.size(), 1u);
  // The failed entry begins with the location name, here "Dijk: ".
  EXPECT_EQ(app.run.outcome.failed[0].rfind("Dijk: ", 0), 0u) << app.run.outcome.failed[0];
  // Dijk (row 1) failed and Sluis (row 2) was served in the main pass, which finished before the
  // wait.
  EXPECT_EQ(status(1), "X");
  EXPECT_EQ(status(2), "V");
  const auto mails = smtp.mails();
  ASSERT_EQ(mails.size(), 1u);
  // A single connection log: only the main-pass attempt was made.
  EXPECT_EQ(count(mails[0].body, "----------------CONNECTION LOG!----------------"), 1u);
  EXPECT_EQ(count(eventFile("Dijk", "013"), "Connect LAN with IPnumber 127.0.0.1 to Dijk"), 1u);
}

// retryRounds is not set here, unlike in retryTwiceMailingTo; no retry wait occurs and the single
// failed attempt sets exit code 3.
TEST_F(RunDelivery, WithoutRetryRoundsAFailedLocationIsCalledOnce) {
  app.settings.staleDays = 0;
  app.autoMode = true;
  setUp({droppingTwice("Dijk", "013")});
  int waits = 0;
  host.onRetryWait = [&](double) { ++waits; };

  mainWindow().activate();

  EXPECT_EQ(waits, 0);
  EXPECT_EQ(host.exitCode, 3);
  EXPECT_EQ(count(eventFile("Dijk", "013"), "Connect LAN with IPnumber 127.0.0.1 to Dijk"), 1u);
  // No retry heading reaches the event file when no round runs.
  EXPECT_FALSE(contains(eventFile("Dijk", "013"), "Retry"));
}

// Each location chooses, per address, when to mail (Always or OnError) and where to upload; the
// outcomes differ by location.
TEST_F(RunDelivery, AutomaticRunMailsAndUploadsByEachLocationsRules) {
  MailServer smtp({"vz", kSmtpPassword});
  ASSERT_TRUE(smtp.ok()) << smtp.error();
  FtpServer ftpServer({U{"up", kFtpPassword}});
  ASSERT_TRUE(ftpServer.ok()) << ftpServer.error();
  app.settings.smtpServer = smtp.address();
  app.settings.staleDays = 0;  // the fixture's data is years old: no stale alerts beside the reports
  app.autoMode = true;
  setUp(
      {{"Brug", "012", {{"D1210.PTM", kClean}, {"NOTES.TXT", "alpha\r\n"}}},
       {"Dijk", "013", {{"D1210.PTM", kClean}}, json::array({{{"fault", "nak"}, {"cmd", 1}, {"times", 2}}})},
       {"Sluis", "014", {{"D1209.PTM", kZeroChannel}}}});
  auto& brug = app.location(1);
  // Brug has an OnError address and an Always address; as Brug succeeds, only the second gets a
  // mail.
  brug.reportAddress1 = "brug-errors@example.nl";
  brug.reportWhen1 = MailWhen::OnError;
  brug.reportAddress2 = "brug-all@example.nl";
  brug.reportWhen2 = MailWhen::Always;
  brug.uploadOn = OnOff::On;
  // Each location's upload URL names its own folder on the server; Sluis uploads into the
  // account's home itself.
  brug.uploadUrl = ftpServer.address() + "/brug/in";
  brug.uploadUser = "up";
  brug.uploadPassword = kFtpPassword;
  // Only Brug deletes its local copy after a successful upload.
  brug.deleteAfterUpload = OnOff::On;
  auto& dijk = app.location(2);
  dijk.reportAddress1 = "dijk-errors@example.nl";
  dijk.reportWhen1 = MailWhen::OnError;
  dijk.uploadOn = OnOff::On;
  dijk.uploadUrl = ftpServer.address() + "/dijk";
  dijk.uploadUser = "up";
  dijk.uploadPassword = kFtpPassword;
  auto& sluis = app.location(3);
  sluis.reportAddress2 = "sluis-errors@example.nl";
  sluis.reportWhen2 = MailWhen::OnError;
  sluis.uploadOn = OnOff::On;
  sluis.uploadUrl = ftpServer.address();
  sluis.uploadUser = "up";
  sluis.uploadPassword = kFtpPassword;

  std::map<int, std::map<std::string, std::string>> marksAtPause;
  // In the pause after a location its FTP marks are still on display. (The link may wait
  // as long for a reply; the pause is the last such wait of the location.)
  host.onPause = [&] { marksAtPause[app.run.location] = ftpMarks(); };

  mainWindow().activate();

  EXPECT_TRUE(host.ending());
  EXPECT_EQ(host.exitCode, 3) << "Dijk's session failed";
  // The streamed message, and with it front(), is evaluated only when the expectation fails, that
  // is when a box exists.
  EXPECT_TRUE(host.boxes.empty()) << host.boxes.front().text;
  EXPECT_EQ(status(1), "V");
  EXPECT_EQ(status(2), "X");
  EXPECT_EQ(status(3), "V");
  EXPECT_TRUE(app.locationError) << "the zero channel fails the last location";

  // Mails: "0" always, "1" only for a location with errors (a failed session, or an
  // alarm of the analysis).
  const auto mails = smtp.mails();
  // Mails arrive in location order: Brug through its Always address, Dijk for its failed session,
  // Sluis for its zero-channel alarm.
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_EQ(mails[0].rcpt, std::vector<std::string>{"brug-all@example.nl"});
  EXPECT_EQ(mails[1].rcpt, std::vector<std::string>{"dijk-errors@example.nl"});
  EXPECT_EQ(mails[2].rcpt, std::vector<std::string>{"sluis-errors@example.nl"});
  // Two spaces separate the subject from the location name.
  EXPECT_EQ(mails[0].subject, "Telling  Brug");
  EXPECT_EQ(mails[1].subject, "Telling  Dijk");
  EXPECT_EQ(mails[2].subject, "Telling  Sluis");
  for (const auto& m : mails) {
    EXPECT_TRUE(m.authenticated);
    EXPECT_EQ(m.from, "vrq@example.nl");
    // rfind with position 0 tests for a prefix: the body begins with the connection log heading
    // and a blank line.
    EXPECT_EQ(m.body.rfind("----------------CONNECTION LOG!----------------\r\n\r\n", 0), 0u);
    EXPECT_TRUE(contains(m.body, "\r\nTotal connectiontime: "));
    EXPECT_TRUE(contains(m.body, "\r\nFiles failed:          "));
    EXPECT_TRUE(contains(m.body, "----------------SESSION LOG!---------------"));
    EXPECT_TRUE(contains(m.body, "-- Legend of sessionlog -----\r\nTS = Total number of sensorsets\r\n"));
    const std::string closing = "This e-mail is automatic generated by QUORIN VIZodova!!\r\n";
    EXPECT_EQ(m.body.substr(m.body.size() - closing.size()), closing);
    // raw is the whole SMTP exchange, so the password may not appear even in the AUTH step in
    // readable form.
    EXPECT_FALSE(contains(m.raw, kSmtpPassword));
  }
  EXPECT_TRUE(contains(mails[0].body, "File DF101226.012 saved!"));
  EXPECT_TRUE(contains(mails[0].body, "Start session: Brug"));
  EXPECT_TRUE(contains(mails[1].body, "No response on receive time from Datalogger!"));
  EXPECT_FALSE(contains(mails[1].body, "DF101226.012"));
  EXPECT_TRUE(contains(mails[2].body, "Channels with 0 Counts: 1"));

  // Uploads: into each location's folder on the server, never for the failed one.
  const std::string home = ftpServer.home("up");
  // Brug's file as saved in the backup folder, which must equal the copy on the server.
  const std::string stored = readBytes(prog.file("backup/DF101226.012"));
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(readBytes(home + "/brug/in/DF101226.012"), stored);
  // NOTES.TXT stays unsent, both on the server and, below, by its "-" mark.
  EXPECT_FALSE(fs::exists(home + "/brug/in/NOTES.TXT"));
  EXPECT_FALSE(fs::exists(home + "/dijk"));
  // Sluis, which uploads to the server root, keeps its local copy, and the two are compared byte
  // for byte.
  EXPECT_EQ(readBytes(home + "/DF091226.007"), readBytes(prog.file("data/Sluis/DF091226.007")));
  EXPECT_FALSE(fs::exists(prog.file("data/Brug/DF101226.012"))) << "FTPDELETE removes the uploaded file";
  EXPECT_TRUE(fs::exists(prog.file("data/Brug/NOTES.TXT")));
  // These marks come from the pause after location 1; Sluis's mark is read after the run, while
  // its files are still on display.
  EXPECT_EQ(marksAtPause[1]["D1210.PTM"], "V");
  EXPECT_EQ(marksAtPause[1]["NOTES.TXT"], "-");
  EXPECT_EQ(ftpMarks()["D1209.PTM"], "V");

  // What the mail and the upload reported reaches the event files, not the reports.
  const std::string brugEvents = eventFile("Brug", "012");
  EXPECT_TRUE(contains(brugEvents, "File send to brug-all@example.nl"));
  // The line must end right after the URL, with no "failed!" suffix.
  EXPECT_TRUE(contains(brugEvents, "File(s) send with FTP to " + brug.uploadUrl + "\r\n"));
  EXPECT_FALSE(contains(mails[0].body, "File send to"));
  EXPECT_TRUE(contains(eventFile("Dijk", "013"), "File send to dijk-errors@example.nl"));
  // Dijk failed, so its event file carries no FTP line at all.
  EXPECT_FALSE(contains(eventFile("Dijk", "013"), "FTP"));
  for (const auto& e : {brugEvents, eventFile("Dijk", "013"), eventFile("Sluis", "014")}) {
    EXPECT_FALSE(contains(e, kSmtpPassword));
    EXPECT_FALSE(contains(e, kFtpPassword));
  }
}

// Both deliveries fail for every location, yet the data is collected and the run carries on to the
// next location.
TEST_F(RunDelivery, FailingServersAreLoggedAndTheRunGoesOn) {
  MailServer smtp({"vz", kSmtpPassword});
  ASSERT_TRUE(smtp.ok()) << smtp.error();
  // The second account gets an extra argument; with it, Sluis's upload fails at CWD with 550 as
  // checked below.
  FtpServer ftpServer({U{"up", kFtpPassword}, U{"reader", kFtpPassword, "elr"}});
  ASSERT_TRUE(ftpServer.ok()) << ftpServer.error();
  FtpServer stopped({U{"up", kFtpPassword}});
  ASSERT_TRUE(stopped.ok()) << stopped.error();
  const std::string downAddress = stopped.address();
  // The address is taken while the server runs; after stop() an upload to it finds nothing to
  // connect to.
  stopped.stop();

  app.settings.smtpServer = smtp.address();
  // A wrong password makes the mail server refuse the login with 535.
  app.settings.smtpPassword = std::string(kSmtpPassword) + "-wrong";
  setUp({{"Brug", "012", {{"D1210.PTM", kClean}}}, {"Sluis", "014", {{"D1210.PTM", kClean}}}});
  for (int i = 1; i <= 2; ++i) {
    auto& l = app.location(i);
    l.reportAddress1 = "ops@example.nl";
    l.reportWhen1 = MailWhen::Always;
    l.uploadOn = OnOff::On;
    // Location 1 logs in as "up" against the stopped server, location 2 as "reader" against the
    // running one.
    l.uploadUser = i == 1 ? "up" : "reader";
    l.uploadPassword = kFtpPassword;
    l.deleteAfterUpload = OnOff::On;
  }
  app.location(1).uploadUrl = downAddress + "/in";
  app.location(2).uploadUrl = ftpServer.address() + "/in";

  // Started through the start button rather than activate, without autoMode.
  mainWindow().startOrStop();

  EXPECT_EQ(status(1), "V");
  EXPECT_EQ(status(2), "V");
  EXPECT_TRUE(smtp.mails().empty());
  // Both locations list D1210.PTM, so the map holds the mark of the last listed row, which is "X".
  EXPECT_EQ(ftpMarks()["D1210.PTM"], "X");
  // Each tuple holds a location name, its code and its upload URL; the URL is copied as the list
  // is built.
  for (const auto& [name, code, url] : {std::tuple{"Brug", "012", app.location(1).uploadUrl},
                                        std::tuple{"Sluis", "014", app.location(2).uploadUrl}}) {
    SCOPED_TRACE(name);
    const std::string events = eventFile(name, code);
    EXPECT_TRUE(contains(events, "E-mail: [535] Login denied")) << events;
    EXPECT_FALSE(contains(events, "File send to"));
    EXPECT_TRUE(contains(events, "File(s) send with FTP to " + url + " failed!"));
    // Which file stayed behind, and why: in the event file and the error log.
    EXPECT_TRUE(contains(events, "Upload DF101226.012 to " + url + " failed: ")) << events;
    EXPECT_TRUE(
        contains(prog.read("veruzudive.log"), "FrmComm.FtpUpload  Upload DF101226.012 to " + url + ": "));
    EXPECT_FALSE(contains(events, kSmtpPassword));
    // deleteAfterUpload is on, yet the file stays because its upload failed.
    EXPECT_TRUE(fs::exists(prog.file(std::string("data/") + name + "/DF101226.012")))
        << "a file that did not go up is kept";
  }
  // The running server received no file for "reader".
  EXPECT_FALSE(fs::exists(ftpServer.home("reader") + "/in/DF101226.012"));
  // Collected, but not delivered: the run's status and the Result column say so.
  EXPECT_EQ(runExitStatus(app), kExitDeliveryFailed);
  // Two entries per location, the report mail and then the upload, in location order; index 3 is
  // Sluis's upload.
  ASSERT_EQ(app.run.outcome.failedDeliveries.size(), 4u);
  EXPECT_EQ(app.run.outcome.failedDeliveries[0].rfind("Brug: report mail not sent: ", 0), 0u)
      << app.run.outcome.failedDeliveries[0];
  EXPECT_EQ(app.run.outcome.failedDeliveries[1].rfind("Brug: upload failed: ", 0), 0u)
      << app.run.outcome.failedDeliveries[1];
  EXPECT_EQ(app.run.outcome.failedDeliveries[3],
            "Sluis: upload failed: CWD in: 550 No such file or directory.");
  // Tally 1 is Brug's, with both delivery flags set.
  EXPECT_TRUE(app.run.tally(1).uploadFailed && app.run.tally(1).mailFailed);
  // The Overview and the status site read the history: served, but not delivered.
  HistoryDb* db = openHistory(app);
  ASSERT_NE(db, nullptr);
  const auto rows = overviewRows(db, overviewLocations(app, db), 0, host.now().dayNumber(), 0);
  ASSERT_EQ(rows.size(), 2u);
  // Row 0 is Brug, row 1 Sluis; the same result is written in English and in Dutch.
  EXPECT_EQ(overviewCells(rows[0], "UK")[4], "Served, upload failed, report mail not sent");
  EXPECT_EQ(overviewCells(rows[1], "NL")[4], "Bediend, upload mislukt, rapportmail niet verzonden");
  // A served location whose deliveries failed is shown with a warning.
  EXPECT_EQ(healthOf(rows[0]), Health::Warn);
  EXPECT_FALSE(app.run.busy);
  // After the run the button offers Start again and the run is no longer busy.
  EXPECT_EQ(mainWindow().startButton.caption, "Start");
  EXPECT_TRUE(host.boxes.empty()) << host.boxes.front().text;
}

// The program itself, started with "A": it mails and uploads through its real controls
// on its own event loop, then ends.
TEST(RunDeliveryProgram, AutomaticStartMailsUploadsAndEnds) {
  MailServer smtp({"vz", kSmtpPassword});
  ASSERT_TRUE(smtp.ok()) << smtp.error();
  FtpServer ftpServer({U{"up", kFtpPassword}});
  ASSERT_TRUE(ftpServer.ok()) << ftpServer.error();
  TempDir loggers;
  fs::create_directories(loggers.file("brug/VRQ_DATA"));
  loggers.write("brug/VRQ_DATA/D1210.PTM", kClean);
  SimulatorProcess sim(
      json{{"loggers", {{{"name", "brug"}, {"root", loggers.file("brug")}, {"tcp", "127.0.0.1:0"}}}}});
  ASSERT_TRUE(sim.running()) << sim.error();

  TempDir home;
  // The settings file points the data and backup folders into the temporary home; slashes are
  // appended because the settings hold folder paths ending in "/".
  home.write("VERuzudive.ini", settingsIni({.dataFolder = home.file("data") + "/",
                                            .backupPath = home.file("backup") + "/",
                                            .smtpServer = smtp.address(),
                                            .smtpUser = "vz",
                                            .smtpPassword = kSmtpPassword,
                                            .mailFrom = "vrq@example.nl",
                                            .mailSubject = "Telling",
                                            .staleDays = "0"}));
  // One location, Brug, on the simulator's port, mailing ops and uploading to /brug.
  home.write("DODuveda.ini", locationsIni({{.name = "Brug",
                                            .code = "012",
                                            .port = std::to_string(sim.tcpPort("brug")),
                                            .autoStart = "YES",
                                            .subfolder = "brug",
                                            .email1 = "ops@example.nl",
                                            .ftpActive = "1",
                                            .ftpUrl = ftpServer.address() + "/brug",
                                            .ftpUser = "up",
                                            .ftpPassword = kFtpPassword}}));

  TempDir scratch;
  const ProgramOutcome out =
      runProgram({"/A"}, {"QT_QPA_PLATFORM=offscreen", "VERUZUDIVE_HOME=" + home.path()}, scratch);
  // On failure the message also shows the program's log from the home folder.
  ASSERT_EQ(out.status, 0) << out.err << home.read("veruzudive.log");
  EXPECT_EQ(out.err, "");

  const auto mails = smtp.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].rcpt, std::vector<std::string>{"ops@example.nl"});
  EXPECT_EQ(mails[0].subject, "Telling  Brug");
  EXPECT_TRUE(mails[0].authenticated);
  EXPECT_NE(mails[0].body.find("File DF101226.012 saved!"), std::string::npos);
  // No delete-after-upload here, so the kept data file can be compared with the uploaded one.
  EXPECT_EQ(readBytes(ftpServer.home("up") + "/brug/DF101226.012"), home.read("data/brug/DF101226.012"));
  const std::string events = home.read("data/brug/ZAZEZADA.012");
  EXPECT_NE(events.find("File send to ops@example.nl"), std::string::npos);
  EXPECT_NE(events.find("File(s) send with FTP to " + ftpServer.address() + "/brug\r\n"), std::string::npos);

  // The FTP password turns wrong: the data is still collected, the scheduler hears of it.
  std::string list = home.read("DODuveda.ini");
  const std::string pwd = std::string("FTPPWD=") + kFtpPassword;
  // find must succeed: on npos, replace throws std::out_of_range; the written list must contain
  // "FTPPWD=" followed by the password.
  list.replace(list.find(pwd), pwd.size(), pwd + "-wrong");
  home.write("DODuveda.ini", list);
  // The same home is used again, now with the changed password.
  const ProgramOutcome failed =
      runProgram({"/A"}, {"QT_QPA_PLATFORM=offscreen", "VERUZUDIVE_HOME=" + home.path()}, scratch);
  // Exit status 6 tells the scheduler that collection worked but the upload did not.
  EXPECT_EQ(failed.status, 6) << failed.err;
  // The error output shows the password only as ****.
  EXPECT_EQ(failed.err, "veruzudive: Brug: upload failed: PASS ****: 530 Authentication failed.\n");
  EXPECT_NE(home.read("veruzudive.log").find("FrmComm.FtpUpload  Upload DF"), std::string::npos);
}

}  // namespace
}  // namespace vz::test
