/*
 * Checks the main window's run control: runs over ticked rows, the 5-second pause between
 * locations, Stop and close during a run, folder checks on activation in interactive and automatic
 * mode, exit codes and standard-error lines of automatic runs, and the lock on the program folder.
 * RunHost records each wait together with the virtual time it took. The RunControl fixture sets up
 * three LAN locations on one scripted link. goodSession and failedSession queue the link's replies
 * in the order the run uses them, so a test queues one session for each row it expects to be
 * called, top to bottom, before startOrStop. Cases that need a fresh host, with no boxes shown and
 * the program not ended, build an OwnProgram on the same folder and settings.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "base/App.h"
#include "collect/RunOutcome.h"
#include "history/HistoryDb.h"
#include "platform/RunLock.h"
#include "session/SessionFixture.h"
#include "support/AppFixture.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/RecordingControls.h"
#include "support/ScriptedLink.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"

namespace vz::test {
namespace {

// Records every wait with the virtual time it took; `onWait` sees each one begin.
class RunHost : public FakeHost {
 public:
  // asked is what the caller requested and took is the virtual time that actually passed. A pause
  // cut short by Stop shows took well under asked.
  struct Wait {
    double asked;
    double took;
  };
  std::vector<Wait> waits;
  std::function<void(double)> onWait;

  // onWait runs before the wait begins, so a hook can press Stop or close at the start of a pause.
  // took is the change in waitedSeconds across the base wait, so a stop callback that ends the
  // wait early records less than asked.
  void wait(double seconds, const std::function<bool()>& stop = {}) override {
    if (onWait) onWait(seconds);
    const double before = waitedSeconds;
    FakeHost::wait(seconds, stop);
    waits.push_back({seconds, waitedSeconds - before});
  }
};

// Three locations on one scripted link: Brug (012), Dijk (013), Sluis (014), started
// interactively; mails and uploads go to recording controls.
class RunControl : public ::testing::Test {
 public:
  // The declaration order builds the host before the link, the link before the App, and the App
  // before the window.
  TempDir dir;
  RunHost runHost;
  ScriptedLink runLink{runHost};
  App runApp{runHost, runLink};
  MainWindow window{runApp};
  RecordingMail mail;
  RecordingUpload ftp;

  RunControl() {
    prepareApp(runApp, dir,
               {.backupFolder = "backup/", .createDataFolder = true, .repeats = 1, .unattended = false});
    SystemSettings& s = runApp.settings;
    s.redials = "3";
    s.speakerVolume = "2";
    s.smtpServer = "mail.example.nl";
    s.mailFrom = "vrq@example.nl";
    s.staleDays = 0;  // the fixture's data is years old: no stale alerts beside the reports
    const char* names[] = {"Brug", "Dijk", "Sluis"};
    for (int i = 1; i <= 3; ++i) {
      // Codes are built from the slot number: slot 1 gives "012", slot 2 gives "013", slot 3 gives
      // "014".
      LocationRecord& l = prepareLanLocation(runApp, i,
                                             {.name = names[i - 1],
                                              .code = "01" + std::to_string(i + 1),
                                              .subfolder = names[i - 1],
                                              .port = "5000"});
      l.sensorSets = "1";
      // Every row starts unticked; each test ticks the rows it wants served.
      l.selected = YesNo::No;
    }
    // The count is set after the slots are filled, and the list and tabs are then built from it.
    runApp.locationCount = 3;
    f().fillLocationList();
    f().fillLocationTabs();
    // The window sends mails and uploads through these recorders, which the tests then read.
    runApp.mailer = &mail;
    runApp.uploader = &ftp;
  }

  MainWindow& f() { return window; }
  LocationRecord& at(int i) { return runApp.location(i); }
  // Rows are numbered from 1, matching the location slots.
  void tick(std::initializer_list<int> rows) {
    for (int r : rows) f().locationList.setChecked(r, true);
  }
  // Column 8 holds a row's mark: "V", "X", "-" or empty.
  std::string status(int row) { return f().locationList.cell(row, 8); }

  // What the logger of a served location answers.
  void goodSession(const std::string& station) {
    // Seven replies in order: the acknowledge with a time, a listing size header, the listing, an
    // empty end of listing, a file size header, the file data and an empty end of file. The
    // station goes into the trend data that forms the file.
    runLink.reply(ReceiveStatus::Ok, ReplyType::Ack, "10:30:05");
    std::string list = "D1210.PTM\r\n";
    runLink.reply(ReceiveStatus::Ok, ReplyType::Listing, std::to_string(list.size()), "1");
    runLink.reply(ReceiveStatus::Ok, ReplyType::Listing, list);
    runLink.reply(ReceiveStatus::Ok, ReplyType::Listing, "");
    const std::string data = SessionFixture::trend(station, "10-12-26");
    runLink.reply(ReceiveStatus::Ok, ReplyType::File, std::to_string(data.size()), "1");
    runLink.reply(ReceiveStatus::Ok, ReplyType::File, data);
    runLink.reply(ReceiveStatus::Ok, ReplyType::File, "");
  }
  // Two NAK replies make the session fail. The report then reads "No response on receive time from
  // Datalogger!".
  void failedSession() {
    runLink.reply(ReceiveStatus::Ok, ReplyType::Nak, "NAK");
    runLink.reply(ReceiveStatus::Ok, ReplyType::Nak, "NAK");
  }

  // A program of its own on the fixture's folder and settings, for a case that needs a fresh
  // host: no box shown yet, the program not ended.
  struct OwnProgram {
    RunHost host;
    ScriptedLink link{host};
    App app{host, link};
  };
  // Only the folder, the settings and the mode are copied; the location slots stay empty until a
  // test fills them.
  std::unique_ptr<OwnProgram> ownProgram(bool automatic) {
    auto p = std::make_unique<OwnProgram>();
    p->app.programFolder = dir.path();
    p->app.settings = runApp.settings;
    p->app.autoMode = automatic;
    return p;
  }
  // Brug and Dijk, both started automatically, in an own program whose link serves Brug and
  // then Dijk, or fails Dijk.
  void autostartBrugAndDijk(OwnProgram& p, bool dijkFails) {
    for (int i = 1; i <= 2; ++i) p.app.location(i) = runApp.location(i);
    p.app.location(1).autoStart = p.app.location(2).autoStart = YesNo::Yes;
    p.app.locationCount = 2;
    runLink.script.clear();
    goodSession("12");
    if (dijkFails) {
      failedSession();
    } else {
      goodSession("13");
    }
    p.link.script = runLink.script;
  }

  // Only the waits of exactly 5 seconds count; these are the pauses between locations.
  std::vector<RunHost::Wait> pauses() const {
    std::vector<RunHost::Wait> out;
    for (const auto& w : runHost.waits)
      if (w.asked == 5.0) out.push_back(w);
    return out;
  }
  // Column 2 of each row in the window's run log.
  std::vector<std::string> shownLog() {
    std::vector<std::string> out;
    for (const auto& r : f().runLog.rows()) out.push_back(r.cell(2));
    return out;
  }
  // The error_code overload turns a missing SesLog folder into an empty list instead of an
  // exception.
  std::vector<std::string> sessionLogFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("data") + "/SesLog", ec))
      out.push_back(e.path().filename().string());
    return out;
  }
};

// Rows 1 and 3 are ticked; row 2 is skipped and uses none of the queued replies.
TEST_F(RunControl, ServesTheTickedRowsWithMailsAndUploadsByTheirRules) {
  tick({1, 3});
  at(1).reportAddress1 = "only-errors@example.nl";
  at(1).reportWhen1 = MailWhen::OnError;
  at(1).reportAddress2 = "always@example.nl";
  at(1).reportWhen2 = MailWhen::Always;
  at(1).uploadOn = OnOff::On;
  at(1).uploadUrl = "ftp.example.nl/in";
  at(3).reportAddress1 = "errors-3@example.nl";
  at(3).reportWhen1 = MailWhen::OnError;
  at(3).reportAddress2 = "never@example.nl";
  // "2" parses to a MailWhen that is neither on-error nor always, so it never mails.
  at(3).reportWhen2 = Choice<MailWhen>::parse("2");
  at(3).uploadOn = OnOff::On;
  at(3).uploadUrl = "ftp.example.nl/in";
  // Row 1 uses the good session and row 3 the failed one.
  goodSession("12");
  failedSession();
  struct During {
    bool runBusy, tabsEnabled, startEnabled, mayClose;
    std::string caption;
  };
  std::vector<During> during;
  // Records the window's state at the start of each 5-second pause.
  runHost.onWait = [&](double s) {
    if (s == 5.0)
      during.push_back({runApp.run.busy, f().locationTabs.enabled, f().startButton.enabled, f().mayClose(),
                        f().startButton.caption});
  };

  f().startOrStop();

  EXPECT_EQ(status(1), "V");
  EXPECT_EQ(status(2), "");
  EXPECT_EQ(status(3), "X");
  // The run asked the link for nothing beyond the queued replies.
  EXPECT_EQ(runLink.receivesBeyondScript, 0);

  // One pause, between the two rows, with Stop available and the close refused.
  ASSERT_EQ(pauses().size(), 1u);
  EXPECT_NEAR(pauses()[0].took, 5.0, 1e-6);
  ASSERT_EQ(during.size(), 1u);
  EXPECT_TRUE(during[0].runBusy);
  EXPECT_FALSE(during[0].tabsEnabled);
  EXPECT_TRUE(during[0].startEnabled);
  EXPECT_FALSE(during[0].mayClose);
  EXPECT_EQ(during[0].caption, "Stop");
  EXPECT_FALSE(runHost.ending());

  // "1" mails only a location with errors; "0" always; any other state never.
  EXPECT_EQ(mail.recipients(), (std::vector<std::string>{"always@example.nl", "errors-3@example.nl"}));
  EXPECT_EQ(mail.sent[0].subject, "E-mail from VRQ-Total  Brug");
  EXPECT_EQ(mail.sent[1].subject, "E-mail from VRQ-Total  Sluis");
  const std::string& body1 = mail.sent[0].body;
  EXPECT_EQ(body1.rfind("----------------CONNECTION LOG!----------------\r\n", 0), 0u);
  EXPECT_NE(body1.find("File DF101226.012 saved!"), std::string::npos);
  EXPECT_NE(body1.find("----------------SESSION LOG!---------------"), std::string::npos);
  EXPECT_NE(body1.find("Start session: Brug"), std::string::npos);
  EXPECT_NE(body1.find("This e-mail is automatic generated by QUORIN VIZodova!!"), std::string::npos);
  const std::string& body3 = mail.sent[1].body;
  EXPECT_NE(body3.find("No response on receive time from Datalogger!"), std::string::npos);
  EXPECT_EQ(body3.find("DF101226.012"), std::string::npos) << "each report holds its own location only";

  // Only the location without "X" uploads.
  EXPECT_EQ(ftp.commands,
            (std::vector<std::string>{
                "upload " + dir.file("data") + "/Brug/DF101226.012 to ftp.example.nl/in as DF101226.012",
                "close"}));

  // Event files of both locations, one session log for the run, backup of the data file.
  EXPECT_TRUE(std::filesystem::exists(dir.file("data") + "/Brug/ZAZEZADA.012"));
  EXPECT_TRUE(std::filesystem::exists(dir.file("data") + "/Sluis/ZAZEZADA.014"));
  EXPECT_EQ(sessionLogFiles().size(), 1u);

  EXPECT_FALSE(runApp.run.busy);
  EXPECT_EQ(f().startButton.caption, "Start");
  EXPECT_TRUE(f().startButton.enabled);
  EXPECT_TRUE(f().errorLogButton.enabled);
  EXPECT_TRUE(f().locationTabs.enabled);
  // After the run, the shown location and the run's location both stay on the last row served (3),
  // and the list selection goes back to 0.
  EXPECT_EQ(f().shownLocation, 3);
  EXPECT_EQ(runApp.run.location, 3);
  EXPECT_EQ(f().locationList.selectedRow(), 0);
  EXPECT_TRUE(runHost.boxes.empty());
}

// Rows 2 and 3 both fail, so the frame counts 2 failed locations out of 3 called.
TEST_F(RunControl, TheLocationFrameCountsTheFailedLocations) {
  tick({1, 2, 3});
  goodSession("12");
  failedSession();
  failedSession();
  f().showTexts();
  EXPECT_EQ(f().locationFrame.caption, "Location") << "nothing to count before a run";

  f().startOrStop();

  ASSERT_EQ(status(1), "V");
  ASSERT_EQ(status(3), "X");
  EXPECT_EQ(f().locationFrame.caption, "Location \xE2\x80\x94 2 of 3 failed");
  // The rows' own Failed column still counts the files that failed.
  EXPECT_EQ(f().locationList.cell(3, 6), "0");
  // Only showTexts runs here, with no new run, so the caption keeps the last run's counts in each
  // language.
  for (const auto& [language, caption] : std::vector<std::pair<std::string, std::string>>{
           {"NL", "Lokatie \xE2\x80\x94 2 van 3 mislukt"},
           {"DL", "Ablageort \xE2\x80\x94 2 von 3 fehlgeschlagen"},
           {"FR",
            "Location \xE2\x80\x94 2 sur 3 en \xC3\xA9"
            "chec"},
           {"IT", "Posizione \xE2\x80\x94 2 di 3 fallite"}}) {
    runApp.settings.language = language;
    f().showTexts();
    EXPECT_EQ(f().locationFrame.caption, caption);
  }
}

// The history says Dijk has sent nothing for ten days; Brug, the one called, is unknown to it.
TEST_F(RunControl, EveryRunEndsWithOneJudgementOfStaleLocations) {
  {
    // Dijk's last data is seeded ten days before the host clock's day; Brug is not seeded at all.
    std::string setAside;
    HistoryDb::openForWriting(dir.file(HistoryDb::kFileName), "test", setAside)
        ->seed("013", "Dijk", runHost.clock.dayNumber() - 10);
  }
  // With a limit of 2 days, Dijk's ten days make it stale.
  runApp.settings.staleDays = 2;
  at(2).reportAddress1 = "dijk@example.nl";
  auto alerts = [&] {
    std::vector<std::string> out;
    for (const auto& m : mail.sent)
      if (m.subject.rfind("Alert:", 0) == 0) out.push_back(m.to + " " + m.subject);
    return out;
  };
  // Two runs each call only Brug. The single expected alert shows that Dijk is reported once, not
  // once per run.
  for (int run = 0; run < 2; ++run) {
    tick({1});
    goodSession("12");
    f().startOrStop();
  }
  EXPECT_EQ(alerts(), std::vector<std::string>{"dijk@example.nl Alert: no new data from 013 Dijk for 10 days "
                                               "(last data 01-12-2026)"});
}

TEST_F(RunControl, StopDuringThePauseEndsTheRun) {
  runApp.settings.language = "DL";
  tick({1, 2, 3});
  // A tally left from an earlier run on row 2 must be cleared when the new run starts.
  runApp.run.tally(2) = {.files = 4, .stored = 4, .mark = LocationMark::Served};  // an earlier run's
  failedSession();
  failedSession();
  bool inPause = false;
  std::string captionAfterStop;
  bool enabledAfterStop = true;
  // inPause is true only while the latest wait is a 5-second pause.
  runHost.onWait = [&](double s) { inPause = s == 5.0; };
  // Presses Stop once, inside the pause, and records the button right after the press: its caption
  // changes and it stays disabled until the run has ended.
  runHost.onProcessEvents = [&] {
    if (!inPause || !captionAfterStop.empty()) return;
    EXPECT_EQ(f().startButton.caption, "Anschlag");
    f().startOrStop();
    captionAfterStop = f().startButton.caption;
    enabledAfterStop = f().startButton.enabled;
  };

  f().startOrStop();

  EXPECT_EQ(captionAfterStop, "Anfang");
  EXPECT_FALSE(enabledAfterStop);
  ASSERT_EQ(pauses().size(), 1u);
  // Stop cuts the 5-second pause short.
  EXPECT_LT(pauses()[0].took, 0.5);
  EXPECT_EQ(status(1), "X");
  // The rows the stop left out say so, in the window's language.
  EXPECT_EQ(status(2), "-");
  EXPECT_EQ(status(3), "-");
  EXPECT_EQ(f().locationList.cell(2, 9), "Nicht angerufen");
  EXPECT_EQ(f().locationList.cell(2, 4), "0") << "nothing of an earlier run stays";
  EXPECT_EQ(shownLog().back(), "Stopt by hand!");
  EXPECT_EQ(f().startButton.caption, "Start");
  EXPECT_FALSE(runApp.run.busy);
  EXPECT_EQ(sessionLogFiles().size(), 1u);
}

// Row 2 is the only row ticked at the start. Rows 1 and 3 are ticked while row 2 is being served.
TEST_F(RunControl, ARowTickedDuringTheRunIsServedOnlyBelowTheCurrentOne) {
  tick({2});
  failedSession();
  failedSession();
  runHost.onProcessEvents = [&] {
    if (runApp.run.location == 2) {
      f().locationList.setChecked(1, true);
      f().locationList.setChecked(3, true);
    }
  };
  f().startOrStop();
  // Row 1 lies above the current row and is not served; row 3 lies below and is. That gives one
  // pause, between rows 2 and 3.
  EXPECT_EQ(status(1), "");
  EXPECT_EQ(status(2), "X");
  EXPECT_EQ(status(3), "X");
  EXPECT_EQ(pauses().size(), 1u);
}

// A close at the start of the pause ends the program: row 2 is never called, its report address
// gets no mail, and no session log is written.
TEST_F(RunControl, TheCloseButtonDuringThePauseEndsEverything) {
  tick({1, 2});
  at(2).reportAddress1 = "ops@example.nl";
  failedSession();
  failedSession();
  runHost.onWait = [&](double s) {
    if (s == 5.0) f().close();
  };
  f().startOrStop();
  EXPECT_TRUE(runHost.ending());
  EXPECT_EQ(status(2), "");
  EXPECT_TRUE(mail.sent.empty());
  EXPECT_FALSE(runApp.run.busy);
  EXPECT_TRUE(sessionLogFiles().empty()) << "nothing further runs";
}

// The host's answers are used in order: No for the first close and Yes for the second.
TEST_F(RunControl, CloseDuringARunOverSeveralLinesAsksThenStopsAndClosesAfterTheRun) {
  // The lines are busy elsewhere; the window only sees a busy run.
  runApp.settings.linesAtOnce = 3;
  runApp.run.busy = true;
  runHost.answers = {MsgAnswer::No, MsgAnswer::Yes};

  f().close();
  EXPECT_TRUE(runApp.run.busy) << "No leaves the run alone";
  EXPECT_FALSE(runHost.ending());
  f().close();
  EXPECT_FALSE(runApp.run.busy) << "Yes stops it as Stop does";
  EXPECT_EQ(runApp.run.stopText, "Stopped by the operator!");
  EXPECT_FALSE(runHost.ending()) << "the window waits for the locations to close";
  ASSERT_EQ(runHost.boxes.size(), 2u);
  EXPECT_EQ(runHost.boxes[0].text, "A run is busy. Stop it and close once the locations have closed?");
  EXPECT_EQ(runHost.boxes[0].buttons, MsgButtons::YesNo);
}

// During the pause the list shrinks to one row, so ticked row 3 no longer exists. The run ends
// without an error-log line and without asking the link for more.
TEST_F(RunControl, RowsRebuiltDuringThePauseEndTheRunQuietly) {
  tick({1, 3});
  failedSession();
  runHost.onWait = [&](double s) {
    if (s != 5.0) return;
    runApp.locationCount = 1;
    f().fillLocationList();  // as the Locations command does
    f().fillLocationTabs();
  };
  f().startOrStop();
  EXPECT_FALSE(runApp.run.busy);
  EXPECT_EQ(f().startButton.caption, "Start");
  EXPECT_FALSE(std::filesystem::exists(dir.file("veruzudive.log")));
  EXPECT_EQ(runLink.receivesBeyondScript, 0);
}

// An unknown language falls back to the English text. In automatic mode no box is shown and the
// focus is left alone.
TEST_F(RunControl, NoTickedRowGivesTheLanguagesMessageOnlyInteractively) {
  struct Case {
    std::string language;
    bool automatic;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"NL", false, {"Geen lokatie geselecteerd!"}},
      {"DL", false, {"Keine Reihe vorgew\xC3\xA4hlt!"}},
      {"FR",
       false,
       {"Aucune rang\xC3\xA9"
        "e choisie!"}},
      {"IT", false, {"Nessuna fila ha selezionato!"}},
      {"UK", false, {"No row selected!"}},
      {"XX", false, {"No row selected!"}},
      {"UK", true, {}},
  };
  // The boxes and the focus flag are reset for each case, so each case judges its own call.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    runHost.boxes.clear();
    runApp.settings.language = c.language;
    runApp.autoMode = c.automatic;
    f().focusLocationList = false;
    f().startOrStop();
    EXPECT_EQ(runHost.boxTexts(), c.boxes);
    EXPECT_EQ(f().focusLocationList, !c.automatic) << "the focus goes to the location list";
    EXPECT_EQ(f().startButton.caption, "Start");
    EXPECT_TRUE(f().errorLogButton.enabled);
  }
  EXPECT_TRUE(runLink.calls.empty());
  EXPECT_FALSE(sessionLogFiles().empty()) << "the run's session log is written all the same";
}

// While a run is busy, the close is refused. With no run busy, the close is allowed. The host ends
// the program only when no restart is pending as well.
TEST_F(RunControl, CloseRequest) {
  struct Case {
    bool busy;
    bool restart;
    bool mayClose;
    bool ends;
  };
  for (const Case& c : {Case{true, false, false, false}, Case{true, true, false, false},
                        Case{false, true, true, false}, Case{false, false, true, true}}) {
    runApp.run.busy = c.busy;
    f().restartPending = c.restart;
    EXPECT_EQ(f().mayClose(), c.mayClose);
    EXPECT_EQ(runHost.ending(), c.ends);
  }
  EXPECT_EQ(runHost.exitCode, 0);
}

// In either mode, activation sets analyse to "1" and clears a pending restart. Only service mode
// turns on the traffic timer and shows the access-time label and field.
TEST_F(RunControl, InteractiveActivationChecksFoldersAndSetsTheServiceFacilities) {
  for (bool service : {false, true}) {
    runApp.serviceMode = service;
    runApp.settings.analyse = OnOff::Off;
    f().restartPending = true;
    f().activate();
    EXPECT_EQ(runApp.settings.analyse.text(), "1");
    EXPECT_FALSE(f().restartPending);
    EXPECT_EQ(f().trafficTimerOn, service);
    EXPECT_EQ(f().accessTimeLabel.visible, service);
    EXPECT_EQ(f().accessTime.visible, service);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("backup"))) << "a missing folder is made";
  EXPECT_TRUE(runLink.calls.empty()) << "no run starts";
  EXPECT_TRUE(runHost.boxes.empty());
  EXPECT_FALSE(runHost.ending());
}

// In automatic mode a folder that cannot be used gives one error box, exit code 1 and no send on
// the link.
TEST_F(RunControl, AutomaticActivationWithAFolderThatCannotBeUsedEndsTheProgram) {
  dir.write("plain-file", "x");
  // A path under a plain file cannot exist as a folder.
  const std::string unreachable = dir.file("plain-file") + "/sub/";
  // Exists for everyone and takes no new file, not even from root.
  const std::string readOnly = "/sys";
  const std::string denied = "/sys/ cannot be written: Permission denied";
  struct Case {
    bool backup;
    std::string folder;
    std::string box;
  };
  const Case cases[] = {
      {false, unreachable, unreachable + " not found!\nApplication will be closed!"},
      {true, unreachable, unreachable + " not found!\nApplication will be closed!"},
      {true, readOnly, denied + "\nApplication will be closed!"},
      {false, "", "DATAPATH is not set in VERuzudive.ini!\nApplication will be closed!"},
      {true, "", "BACKUPDATAPATH is not set in VERuzudive.ini!\nApplication will be closed!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    // A fresh program for each case, so the host's boxes and its ending state start empty.
    const auto own = ownProgram(true);
    RunHost& h = own->host;
    App& a = own->app;
    (c.backup ? a.settings.backupDataFolder : a.settings.dataFolder) = c.folder;
    MainWindow w(a);
    w.activate();
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, c.box);
    EXPECT_EQ(h.boxes[0].icon, MsgIcon::Error);
    EXPECT_TRUE(h.ending());
    EXPECT_EQ(h.exitCode, 1);
    EXPECT_EQ(own->link.count("send"), 0);
  }
  // The error log gets the activation routine's line and the folder check's reason.
  const std::string log = readBytes(dir.file("veruzudive.log"));
  EXPECT_NE(log.find("FrmComm.Form_Activate "), std::string::npos);
  EXPECT_NE(log.find("MainTotal.CheckDataPath  " + denied), std::string::npos) << log;
}

// Interactively, the box offers the settings. Yes shows the settings dialog and then restarts; No
// ends the program with exit code 0.
TEST_F(RunControl, WindowActivationWithAFolderThatCannotBeUsedOffersTheSettings) {
  // Ending here at every start would leave only a hand edit of the settings file.
  dir.write("plain-file", "x");
  const std::string file = dir.file("plain-file") + "/";
  struct Case {
    const char* lang;
    bool backup;
    std::string folder;
    MsgAnswer answer;
    std::string box;
  };
  const Case cases[] = {
      {"UK", false, "/proc/counts/", MsgAnswer::Yes,
       "This folder cannot be used:\r\n\r\n- Folder for received files /proc/counts/: no folder can be made "
       "in "
       "/proc\r\n\r\nOpen the system configuration now? No ends the program."},
      {"UK", true, "/sys/", MsgAnswer::No,
       "This folder cannot be used:\r\n\r\n- Folder for backup copies /sys/: Permission denied\r\n\r\nOpen "
       "the "
       "system configuration now? No ends the program."},
      {"NL", false, "", MsgAnswer::Yes,
       "Deze map kan niet gebruikt worden:\r\n\r\n- Map voor ontvangen bestanden: niet "
       "ingevuld\r\n\r\nSysteem "
       "instellingen nu openen? Nee beëindigt het programma."},
      {"IT", false, file, MsgAnswer::No,
       "Questa cartella non può essere usata:\r\n\r\n- Cartella dei file ricevuti " + file +
           ": not a folder\r\n\r\nAprire ora la configurazione di sistema? No chiude il programma."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    const auto own = ownProgram(false);
    RunHost& h = own->host;
    App& a = own->app;
    a.settings.language = c.lang;
    (c.backup ? a.settings.backupDataFolder : a.settings.dataFolder) = c.folder;
    bool restarted = false;
    // Stands in for the restart, which the test only records.
    a.restart = [&restarted] { restarted = true; };
    h.answers = {c.answer};
    bool settingsShown = false;
    // The dynamic_cast tells the settings dialog apart from any other modal window.
    h.onShowModal = [&settingsShown](ModalWindow& shown) {
      settingsShown = settingsShown || dynamic_cast<SettingsDialog*>(&shown) != nullptr;
    };
    MainWindow w(a);
    w.activate();
    ASSERT_GE(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, c.box);
    EXPECT_EQ(h.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(settingsShown, c.answer == MsgAnswer::Yes);
    EXPECT_EQ(restarted, c.answer == MsgAnswer::Yes) << "the start-up reads the saved settings";
    EXPECT_EQ(h.ending(), c.answer == MsgAnswer::No);
    if (c.answer == MsgAnswer::No) {
      EXPECT_EQ(h.exitCode, 0);
    }
    EXPECT_EQ(own->link.count("send"), 0);
  }
}

// Only Dijk (row 2) starts automatically, and its session fails.
TEST_F(RunControl, AutomaticActivationRunsTheAutostartRowsAndEndsTheProgram) {
  runApp.autoMode = true;
  at(2).autoStart = Choice<YesNo>::parse("yes");
  f().fillLocationList();
  f().trafficTimerOn = true;
  failedSession();
  f().activate();
  ASSERT_FALSE(runLink.calls.empty());
  // The run's first call on the link is a 1-second pause.
  EXPECT_EQ(runLink.calls.front().op, "pause");
  EXPECT_EQ(runLink.calls.front().seconds, 1.0);
  EXPECT_FALSE(f().trafficTimerOn);
  EXPECT_EQ(status(1), "");
  EXPECT_EQ(status(2), "X");
  EXPECT_TRUE(runHost.ending());
  // One failed location gives exit code 3, one standard-error line and no box.
  EXPECT_EQ(runHost.exitCode, 3) << "a location failed";
  ASSERT_EQ(runHost.errorLines.size(), 1u);
  EXPECT_EQ(runHost.errorLines[0], "Dijk: No response on receive time from Datalogger!");
  EXPECT_TRUE(runHost.boxes.empty());
}

// Exit codes 0, 3 and 5 for all served, one failed, and a signal. A signal marks the current
// location stopped and each location not yet called as not called.
TEST_F(RunControl, AutomaticRunExitStatusAndStandardErrorTellWhatHappened) {
  struct Case {
    const char* what;
    bool fail;           // the second location's session fails
    const char* signal;  // arrives while the first location is served
    int exitCode;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"all served", false, nullptr, 0, {}},
      {"one failed", true, nullptr, 3, {"Dijk: No response on receive time from Datalogger!"}},
      {"a signal",
       false,
       "SIGTERM",
       5,
       {"Brug: Stopped by signal SIGTERM!", "Dijk: not called: Stopped by signal SIGTERM!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto own = ownProgram(true);
    RunHost& h = own->host;
    App& a = own->app;
    autostartBrugAndDijk(*own, c.fail);
    MainWindow w(a);
    w.fillLocationList();
    w.fillLocationTabs();
    bool sent = false;
    // The signal is sent once, while Brug (location 1) is being served.
    h.onProcessEvents = [&] {
      if (c.signal && !sent && a.run.busy && a.run.location == 1) {
        sent = true;
        StopBySignal(a, c.signal);
      }
    };
    w.activate();
    EXPECT_EQ(h.exitCode, c.exitCode);
    EXPECT_EQ(h.errorLines, c.lines);
    // A new lock can be taken after the run, so the run let go of the program folder.
    RunLock after;  // the run let go of the program folder
    std::string holder;
    std::error_code ec;
    EXPECT_EQ(after.take(dir.path(), holder, ec), RunLock::Result::Taken);
  }
}

TEST_F(RunControl, ASecondRunOnTheSameProgramFolderIsRefused) {
  // The other lock is held within this process, so the message names this process's id.
  RunLock other;  // another process's run, as far as the lock can tell
  std::string holder;
  std::error_code ec;
  ASSERT_EQ(other.take(dir.path(), holder, ec), RunLock::Result::Taken) << ec.message();

  tick({1});
  f().startOrStop();
  EXPECT_TRUE(runLink.calls.empty());
  ASSERT_EQ(runHost.boxes.size(), 1u);
  EXPECT_EQ(runHost.boxes[0].text,
            "Another run is busy in this program folder! (process " + std::to_string(::getpid()) + ")");

  // In automatic mode the refused run gives exit code 4 and one standard-error line naming the
  // folder.
  runApp.autoMode = true;
  at(1).autoStart = YesNo::Yes;
  f().fillLocationList();
  f().activate();
  EXPECT_EQ(runHost.exitCode, 4);
  ASSERT_EQ(runHost.errorLines.size(), 1u);
  EXPECT_NE(runHost.errorLines[0].find("Another run is busy in " + dir.path()), std::string::npos);
  EXPECT_EQ(runLink.count("send"), 0);

  other.release();
  // The exit code is reset so the 3 checked below comes from this activation alone. The queued
  // failed session is what gives 3.
  runHost.exitCode = -1;
  failedSession();
  f().activate();
  EXPECT_EQ(runHost.exitCode, 3) << "runs once the other has ended";
}

// The lock file is removed while Brug is being served. If nobody else takes the folder, the run
// locks it again and serves Dijk (exit code 0). If another run takes it, Dijk is marked "-" and
// the exit code is 3.
TEST_F(RunControl, ALockFileDeletedDuringTheRunIsLockedAgainOrStopsTheRun) {
  struct Case {
    const char* what;
    bool otherRunTakesIt;  // a second run starts on the folder once the file is gone
    int exitCode;
    const char* secondStatus;
  };
  const std::string pid = std::to_string(::getpid());
  for (const Case& c : {Case{"nobody else", false, 0, "V"}, Case{"another run", true, 3, "-"}}) {
    SCOPED_TRACE(c.what);
    const auto own = ownProgram(true);
    RunHost& h = own->host;
    App& a = own->app;
    autostartBrugAndDijk(*own, false);
    MainWindow w(a);
    w.fillLocationList();
    w.fillLocationTabs();
    RunLock other;
    bool removed = false;
    h.onProcessEvents = [&] {
      if (removed || !a.run.busy || a.run.location != 1) return;
      removed = true;
      std::filesystem::remove(dir.file("veruzudive.lock"));
      std::string holder;
      std::error_code ec;
      if (c.otherRunTakesIt) {
        ASSERT_EQ(other.take(dir.path(), holder, ec), RunLock::Result::Taken);
      }
    };
    w.activate();
    EXPECT_TRUE(removed);
    EXPECT_EQ(h.exitCode, c.exitCode);
    EXPECT_EQ(w.locationList.cell(1, 8), "V");
    EXPECT_EQ(w.locationList.cell(2, 8), c.secondStatus);
    if (c.otherRunTakesIt) {
      EXPECT_EQ(h.errorLines,
                std::vector<std::string>{"Dijk: not called: Stopped: another run has the program "
                                         "folder (process " +
                                         pid + ")!"});
    } else {
      EXPECT_TRUE(h.errorLines.empty());
    }
    const std::vector<std::string> log = errorLogLines(dir);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(
        log.back().find(c.otherRunTakesIt ? "cannot be locked again: another run holds it" : "locked again"),
        std::string::npos)
        << log.back();
    // The other lock is released and the error log deleted, so the next case starts free and its
    // last log line is its own.
    other.release();
    std::filesystem::remove(dir.file("veruzudive.log"));
  }
}

// A mask holding a backslash sets the path to everything up to and including the last backslash. A
// mask without one, or an empty mask, leaves the path as it was.
TEST_F(RunControl, MaskBoxes) {
  struct Case {
    std::string mask;
    std::string filePath;
  };
  for (const Case& c : {Case{"\\VRQ_Data\\D04*.bak", "\\VRQ_Data\\"}, Case{"D04*.bak", "\\KEEP\\"},
                        Case{"", "\\KEEP\\"}, Case{"\\", "\\"}, Case{"\\A\\B\\", "\\A\\B\\"}}) {
    f().filePath.text = "\\KEEP\\";
    f().fileMask.text = c.mask;
    f().takePathFromMask();
    EXPECT_EQ(f().filePath.text, c.filePath) << c.mask;
  }
  EXPECT_FALSE(runApp.maskTyped);
  f().noteMaskTyped();
  EXPECT_TRUE(runApp.maskTyped);
}

// Gives fixed frame texts, so the copy into the window can be seen.
class TextLink : public NullLink {
 public:
  std::string lastSentFrame() override { return "tx frame"; }
  std::string lastReceivedFrame() override { return "rx frame"; }
};

// showTraffic copies the link's last frames only when page 2 is shown; on page 0 the texts stay
// empty.
TEST(RunControlTimer, CopiesTheLinkTextsOnlyOnTheServicePage) {
  FakeHost host;
  TextLink link;
  App app{host, link};
  MainWindow f(app);
  f.currentPage = 0;
  f.showTraffic();
  EXPECT_EQ(f.sentText.text, "");
  f.currentPage = 2;
  f.showTraffic();
  EXPECT_EQ(f.sentText.text, "tx frame");
  EXPECT_EQ(f.receivedText.text, "rx frame");
}

}  // namespace
}  // namespace vz::test
