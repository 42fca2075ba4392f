/*
 * Integration tests for FtpUpload, which sends a location's received data files through the App's
 * uploader and records the outcome per file row, in the run log, the status line and the program's
 * error log. The fixture wires an App to a fake host, a null link and a real CurlUploader, with
 * temporary local and program folders. Each test fills the run's rows with addRows, points
 * location 1 at a server (an in-process FTP server, vsftpd, proftpd, sshd, a silent socket or a
 * scripted RecordingUpload), calls FtpUpload and checks the rows' FTP column, the files on the
 * server and the logged lines. Tests that need an outside daemon skip when it cannot be started.
 */
#include "delivery/FtpUpload.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "base/App.h"
#include "delivery/CurlUploader.h"
#include "support/FakeHost.h"
#include "support/FtpServer.h"
#include "support/NullLink.h"
#include "support/ProftpdServer.h"
#include "support/RecordingControls.h"
#include "support/RunCells.h"
#include "support/SshdServer.h"
#include "support/TempDir.h"
#include "support/VsftpdServer.h"

namespace vz {
namespace {

// Every failure case scans all log lines for this text, so it must never reach any output;
// wrong-password cases append "x" to it.
const char* const kPassword = "Ftp-Geh3im";
using U = test::FtpServer::User;

// One run row: the listed name, the stored local name and the received mark, where "V" means
// received.
struct FileRow {
  const char* name;
  const char* saved;
  const char* received;
};

class FtpUploadTest : public ::testing::Test {
 protected:
  // Location 1 uploads as user "up" with the test password; locationFolder ends in a slash so a
  // stored name can be appended directly. With autoMode off message boxes may appear, which most
  // tests check stay empty.
  void SetUp() override {
    app.uploader = &ftp;
    app.autoMode = false;
    app.locationFolder = local.path() + "/";
    app.programFolder = prog.path();
    app.location(1).name = "Loc A";
    app.location(1).uploadOn = OnOff::On;
    app.location(1).uploadUser = "up";
    app.location(1).uploadPassword = kPassword;
    // The waits run on the virtual clock; a few real milliseconds per event round let
    // the real transfer go on meanwhile.
    host.onProcessEvents = [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };
  }

  // Writes a local file only for rows marked "V" whose stored name is longer than two characters,
  // so "-", " " and "" get none. The content "data of <name>\r\n" is what later checks compare
  // byte for byte, and calling it again for a name overwrites an earlier, larger file.
  void addRows(std::initializer_list<FileRow> rows) {
    for (const FileRow& r : rows) {
      app.run.current.files.push_back({.listed = r.name, .stored = r.saved, .mark = r.received});
      if (std::string(r.received) == "V" && std::string(r.saved).size() > 2)
        local.write(r.saved, std::string("data of ") + r.saved + "\r\n");
    }
  }

  // The uploaded mark of each row in order: "V" once sent, "X" once failed, otherwise the row's
  // mark as it was.
  std::vector<std::string> ftpColumn() {
    std::vector<std::string> out;
    for (const vz::FileRow& r : app.run.current.files) out.push_back(r.uploaded);
    return out;
  }

  std::vector<std::string> logLines() { return test::logTexts(app.run); }

  // Three files with a wrong password: the login is refused, no file goes and the other two
  // wait without another try.
  DeliveryResult uploadThreeWithWrongPassword(const std::string& password) {
    app.location(1).uploadPassword = password;
    app.run.current.files.clear();
    app.run.current.log.clear();
    addRows(
        {{"D1.DAT", "DF230513.012", "V"}, {"D2.DAT", "DF230514.012", "V"}, {"D3.DAT", "DF230515.012", "V"}});
    const DeliveryResult r = FtpUpload(app, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ftpColumn(), (std::vector<std::string>(3, "X")));
    EXPECT_EQ(logLines().at(1), "2 more file(s) not sent to " + app.location(1).uploadUrl + ": " + r.reason);
    return r;
  }

  test::FakeHost host;
  test::NullLink link;
  App app{host, link};
  // Lines of the error log in the program folder; failure cases count them to see how many entries
  // each upload adds.
  std::vector<std::string> errorLog() { return test::readLines(prog.file("veruzudive.log")); }

  CurlUploader ftp;
  test::TempDir local;
  test::TempDir prog;
};

// Builds a non-ok result with a kind, code and reason, for scripting the answers of
// RecordingUpload.
DeliveryResult failure(DeliveryFailure kind, int code, const std::string& reason) {
  DeliveryResult r;
  r.failure = kind;
  r.code = code;
  r.reason = reason;
  return r;
}

// Sorted so comparisons do not depend on directory order; the directory_iterator throws when the
// folder does not exist.
std::vector<std::string> folderNames(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(FtpUploadTest, UploadsReceivedDataFilesIntoTheRemoteFolder) {
  test::FtpServer server({U{"up", kPassword}});
  ASSERT_TRUE(server.ok()) << server.error();
  app.location(1).uploadUrl = server.address() + "/data/in";
  // The rows cover every mark: only "V" rows with a real stored name are data to send, and the
  // event file is not one of them.
  addRows({{"D0001.DAT", "DF230511.012", "V"},
           {"EVENT.FIL", "EVENT.123", "V"},
           {"D0002.DAT", "df230512.012", "V"},
           {"D0003.DAT", "-", "-"},
           {"D0004.DAT", "Failed", "-"},
           {"D0005.DAT", "", ""},
           {"D0006.DAT", " ", ""},
           {"D0007.DAT", "DF230513.012", "-"}});

  EXPECT_TRUE(FtpUpload(app, 1).ok);

  // The event row comes out as "-" and is not sent; rows that were not received keep their mark,
  // "-" or "", unchanged.
  EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"V", "-", "V", "-", "-", "", "", "-"}));
  const std::string remote = server.home("up") + "/data/in/";
  EXPECT_EQ(test::readBytes(remote + "DF230511.012"), "data of DF230511.012\r\n");
  // A lower-case stored name arrives under exactly that name.
  EXPECT_EQ(test::readBytes(remote + "df230512.012"), "data of df230512.012\r\n");
  EXPECT_FALSE(std::filesystem::exists(remote + "EVENT.123"));
  EXPECT_TRUE(local.exists("DF230511.012"));  // FTPDELETE is off
  EXPECT_EQ(logLines(), std::vector<std::string>{"File(s) send with FTP to " + app.location(1).uploadUrl});
  EXPECT_TRUE(app.run.statusVisible);
  EXPECT_EQ(app.run.statusLine, " FTP upload completed with all data ");
  // Nothing under a temporary name is left behind.
  EXPECT_EQ(folderNames(remote), (std::vector<std::string>{"DF230511.012", "df230512.012"}));
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_FALSE(host.busyPointer);
}

TEST_F(FtpUploadTest, RemoteFolderFollowsTheAddress) {
  test::FtpServer server({U{"up", kPassword}});
  ASSERT_TRUE(server.ok()) << server.error();
  struct Case {
    std::string suffix;
    std::string folder;
  };
  // An empty path or "/" puts the file in the login's home; any other path becomes a folder ending
  // in a slash, e.g. "/a/b" becomes "a/b/".
  const Case cases[] = {{"", ""}, {"/", ""}, {"/data/", "data/"}, {"/a/b", "a/b/"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    // A new stored name per case, e.g. DF000001.012 then DF000002.012, so a file from an earlier
    // case cannot satisfy the existence check.
    const std::string name = "DF00000" + std::to_string(++n) + ".012";
    app.run.current.files.clear();
    addRows({{"D.DAT", name.c_str(), "V"}});
    app.location(1).uploadUrl = server.address() + c.suffix;
    EXPECT_TRUE(FtpUpload(app, 1).ok);
    EXPECT_TRUE(std::filesystem::exists(server.home("up") + "/" + c.folder + name));
  }
}

TEST_F(FtpUploadTest, DeletesTheLocalFileOnlyAfterAConfirmedUpload) {
  test::FtpServer server({U{"up", kPassword}});
  ASSERT_TRUE(server.ok()) << server.error();
  app.location(1).uploadUrl = server.address() + "/data";
  app.location(1).deleteAfterUpload = OnOff::On;
  addRows({{"D1.DAT", "DF230511.012", "V"}});
  EXPECT_TRUE(FtpUpload(app, 1).ok);
  EXPECT_FALSE(local.exists("DF230511.012"));
  EXPECT_TRUE(std::filesystem::exists(server.home("up") + "/data/DF230511.012"));

  app.run.current.files.clear();
  addRows({{"D2.DAT", "DF230512.012", "V"}});
  // With a wrong password the upload is not confirmed, so the local file must stay.
  app.location(1).uploadPassword = "wrong";
  EXPECT_FALSE(FtpUpload(app, 1).ok);
  EXPECT_TRUE(local.exists("DF230512.012"));
}

TEST_F(FtpUploadTest, FailuresMarkTheRowsAndTheRunGoesOn) {
  test::FtpServer server({U{"up", kPassword}, U{"reader", kPassword, "elr"}});
  ASSERT_TRUE(server.ok()) << server.error();
  test::FtpServer stopped({U{"up", kPassword}});
  ASSERT_TRUE(stopped.ok()) << stopped.error();
  // The address of a server that was started and then stopped: a real port with nothing behind it
  // any more.
  const std::string downAddress = stopped.address();
  stopped.stop();

  // A server that cannot be used (down, login refused, no such address) is asked once: the
  // second file waits for the next run. A file the server refuses does not stop the next.
  struct Case {
    std::string what;
    std::string address;
    std::string user;
    std::string password;
    bool secondTried;
    std::string reason;  // in the first file's line, when the server gave one
  };
  // Only the "reader" login gets in but is refused the folder, so only that case goes on to the
  // second file; the others stop after the first.
  const Case cases[] = {
      {"server down", downAddress, "up", kPassword, false, ""},
      {"wrong password", server.address(), "up", std::string(kPassword) + "x", false,
       "PASS ****: 530 Authentication failed."},
      {"refused upload", server.address(), "reader", kPassword, true,
       "CWD data: 550 No such file or directory."},
      {"bad address", "ftp host", "up", kPassword, false, ""},
  };
  size_t errorLines = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.run.current.files.clear();
    app.run.current.log.clear();
    addRows(
        {{"D1.DAT", "DF230511.012", "V"}, {"EVENT.FIL", "EVENT.1", "V"}, {"D2.DAT", "DF230512.012", "V"}});
    app.location(1).uploadUrl = c.address + "/data";
    app.location(1).uploadUser = c.user;
    app.location(1).uploadPassword = c.password;
    app.location(1).deleteAfterUpload = OnOff::On;
    // Logins are counted before each case so the check below sees only this case's logins.
    const size_t loginsBefore = server.logins().size();

    const DeliveryResult r = FtpUpload(app, 1);

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"X", "-", "X"}));
    // The status line names the last failed row, DF230512.012, even in the cases where that file
    // was never tried.
    EXPECT_EQ(app.run.statusLine, "Upload DF230512.012 to " + app.location(1).uploadUrl + " failed!");
    const std::string url = app.location(1).uploadUrl;
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("Upload DF230511.012 to " + url + " failed: ", 0), 0u) << lines[0];
    if (!c.reason.empty()) {
      EXPECT_EQ(lines[0], "Upload DF230511.012 to " + url + " failed: " + c.reason);
    }
    // The result's reason is exactly the text after "failed: " in the first file's line.
    EXPECT_EQ(r.reason, lines[0].substr(("Upload DF230511.012 to " + url + " failed: ").size()));
    if (c.secondTried) {
      EXPECT_EQ(lines[1].rfind("Upload DF230512.012 to " + url + " failed: ", 0), 0u) << lines[1];
    } else {
      EXPECT_EQ(lines[1], "1 more file(s) not sent to " + url + ": " + r.reason);
    }
    EXPECT_EQ(lines.back(), "File(s) send with FTP to " + url + " failed!");
    for (const std::string& line : lines) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    EXPECT_TRUE(local.exists("DF230511.012"));
    EXPECT_TRUE(host.boxes.empty());
    // A server that cannot be used sees one login at most, however many files wait.
    if (!c.secondTried) {
      EXPECT_LE(server.logins().size() - loginsBefore, 2u);
    }
    // Every case here adds two lines to the error log.
    errorLines += 2;
    EXPECT_EQ(errorLog().size(), errorLines);
  }
  EXPECT_FALSE(std::filesystem::exists(server.home("reader") + "/data/DF230511.012"));
}

TEST_F(FtpUploadTest, AFileCutShortNeverLiesUnderItsRealName) {
  // The server's disk fills after 45 056 bytes of a 57 333-byte file.
  test::FtpServer server({U{"up", kPassword}}, false, "127.0.0.1", 45056);
  ASSERT_TRUE(server.ok()) << server.error();
  app.location(1).uploadUrl = server.address() + "/in";
  addRows({{"D1.DAT", "DF230511.012", "V"}});
  local.write("DF230511.012", std::string(57333, 'x'));
  std::filesystem::create_directories(server.home("up") + "/in");

  const DeliveryResult r = FtpUpload(app, 1);

  EXPECT_FALSE(r.ok);
  EXPECT_EQ(ftpColumn(), std::vector<std::string>{"X"});
  // Neither the cut file under its name nor its temporary copy stays on the server.
  EXPECT_TRUE(folderNames(server.home("up") + "/in").empty());
  // The refused command is STOR of the temporary ".part" name, answered with 426, so the cut
  // transfer never had the real name.
  EXPECT_EQ(r.reason.rfind("STOR DF230511.012.part: 426 ", 0), 0u) << r.reason;

  // Another file of the same name that fits takes the place of nothing but itself.
  app.run.current.files.clear();
  // addRows rewrites the local file with its short default content, which fits under the server's
  // limit.
  addRows({{"D1.DAT", "DF230511.012", "V"}});
  EXPECT_TRUE(FtpUpload(app, 1).ok);
  EXPECT_EQ(folderNames(server.home("up") + "/in"), std::vector<std::string>{"DF230511.012"});
}

TEST_F(FtpUploadTest, OneFileLeftBehindFailsTheWholeUpload) {
  test::FtpServer server({U{"up", kPassword}});
  ASSERT_TRUE(server.ok()) << server.error();
  app.location(1).uploadUrl = server.address();
  // Automatic mode: the failure must still show no message box.
  app.autoMode = true;
  addRows({{"D1.DAT", "DF230511.012", "V"}, {"D2.DAT", "DF230512.012", "V"}});
  // The first row's file is gone, so that row fails while the second still goes up and the whole
  // upload reports failure.
  std::filesystem::remove(local.file("DF230511.012"));  // gone before the upload
  EXPECT_FALSE(FtpUpload(app, 1).ok);
  EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"X", "V"}));
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Upload DF230511.012 to " + server.address() + " failed: Cannot read " +
                          local.file("DF230511.012") + ": No such file or directory");
  EXPECT_EQ(lines[1], "File(s) send with FTP to " + server.address() + " failed!");
  const auto errors = errorLog();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(
      errors[0].find("FrmComm.FtpUpload  Upload DF230511.012 to " + server.address() + ": Cannot read "),
      std::string::npos)
      << errors[0];
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FtpUploadTest, OnlyARefusedDataConnectionIsTriedAgain) {
  // The scripted answers are used in order, one per upload command, so the list fixes which file
  // gets which reply.
  test::RecordingUpload scripted;
  app.uploader = &scripted;
  app.location(1).uploadUrl = "ftp.example.nl/data";
  scripted.answers = {
      failure(DeliveryFailure::File, 522, "STOR DF230511.012.part: 522 SSL connection failed"),
      {.ok = true},
      failure(DeliveryFailure::File, 550, "STOR DF230512.012.part: 550 Denied"),
      {.ok = true},
      failure(DeliveryFailure::TimedOut, 28, "time for the upload is up during STOR DF230514.012.part")};
  addRows({{"D1.DAT", "DF230511.012", "V"},
           {"D2.DAT", "DF230512.012", "V"},
           {"D3.DAT", "DF230513.012", "V"},
           {"D4.DAT", "DF230514.012", "V"},
           {"D5.DAT", "DF230515.012", "V"}});

  // D1's 522 is retried once and then succeeds, D2's 550 is final and the run goes on, D3
  // succeeds, and D4's time-out stops the run, so D5 is never tried.
  const DeliveryResult r = FtpUpload(app, 1);

  EXPECT_FALSE(r.ok);
  // The reason kept is the first failure that stood: not the 522 that was retried, nor the later
  // time-out.
  EXPECT_EQ(r.reason, "STOR DF230512.012.part: 550 Denied");
  const std::string put = "upload " + local.path() + "/DF23051";
  EXPECT_EQ(scripted.commands,
            (std::vector<std::string>{put + "1.012 to ftp.example.nl/data as DF230511.012",
                                      put + "1.012 to ftp.example.nl/data as DF230511.012",
                                      put + "2.012 to ftp.example.nl/data as DF230512.012",
                                      put + "3.012 to ftp.example.nl/data as DF230513.012",
                                      put + "4.012 to ftp.example.nl/data as DF230514.012", "close"}));
  EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"V", "X", "V", "X", "X"}));
  const std::string to = " to ftp.example.nl/data failed: ";
  EXPECT_EQ(
      logLines(),
      (std::vector<std::string>{
          "Upload DF230511.012" + to + "STOR DF230511.012.part: 522 SSL connection failed, trying again",
          "Upload DF230512.012" + to + "STOR DF230512.012.part: 550 Denied",
          "Upload DF230514.012" + to + "time for the upload is up during STOR DF230514.012.part",
          "1 more file(s) not sent to ftp.example.nl/data: time for the upload is up during STOR "
          "DF230514.012.part",
          "File(s) send with FTP to ftp.example.nl/data failed!"}));
  EXPECT_EQ(errorLog().size(), 3u);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FtpUploadTest, UsesExplicitTlsWhenTheServerOffersIt) {
  test::FtpServer server({U{"up", kPassword}}, true);
  ASSERT_TRUE(server.ok()) << server.error();
  app.location(1).uploadUrl = server.address() + "/secure";
  addRows({{"D1.DAT", "DF230511.012", "V"}});
  // The server insists on TLS: the upload only works when the control speaks it, and
  // only with a certificate it can trust.
  EXPECT_FALSE(FtpUpload(app, 1).ok);
  EXPECT_EQ(ftpColumn(), std::vector<std::string>{"X"});
  ftp.caFile = server.caFile();
  EXPECT_TRUE(FtpUpload(app, 1).ok);
  EXPECT_EQ(ftpColumn(), std::vector<std::string>{"V"});
  EXPECT_EQ(test::readBytes(server.home("up") + "/secure/DF230511.012"), "data of DF230511.012\r\n");
}

TEST_F(FtpUploadTest, AServerThatSpeaksOnlyTls13GetsIt) {
  // The fifth argument makes this server take TLS 1.3 only.
  test::FtpServer server({U{"up", kPassword}}, true, "127.0.0.1", -1, true);
  ASSERT_TRUE(server.ok()) << server.error();
  ftp.caFile = server.caFile();
  app.location(1).uploadUrl = server.address() + "/secure";
  addRows({{"D1.DAT", "DF230511.012", "V"}, {"D2.DAT", "DF230512.012", "V"}});
  const DeliveryResult r = FtpUpload(app, 1);
  EXPECT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"V", "V"}));
  for (const char* name : {"DF230511.012", "DF230512.012"})
    EXPECT_EQ(test::readBytes(server.home("up") + "/secure/" + name),
              std::string("data of ") + name + "\r\n");
}

TEST_F(FtpUploadTest, APasswordGoesToAServerElsewhereOnlyOverTls) {
  const std::string address = test::nonLoopbackAddress();
  if (address.empty()) GTEST_SKIP() << "this machine has no address outside 127.0.0.0/8 to test with";
  struct Case {
    std::string what;
    bool tls;
    std::string password;
    bool uploaded;
  };
  // A password over plain FTP is refused before any login; plain FTP without a password, and
  // explicit FTPS with one, both go through.
  const Case cases[] = {
      {"plain FTP, a password", false, kPassword, false},
      {"plain FTP, no password", false, "", true},
      {"explicit FTPS, a password", true, kPassword, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::FtpServer server({U{"up", c.password}}, c.tls, address);
    ASSERT_TRUE(server.ok()) << server.error();
    ftp.caFile = server.caFile();
    app.run.current.files.clear();
    app.run.current.log.clear();
    addRows({{"D1.DAT", "DF230511.012", "V"}});
    app.location(1).uploadUrl = server.address() + "/in";
    app.location(1).uploadPassword = c.password;

    EXPECT_EQ(FtpUpload(app, 1).ok, c.uploaded);

    EXPECT_EQ(std::filesystem::exists(server.home("up") + "/in/DF230511.012"), c.uploaded);
    if (!c.uploaded) {
      // No login at all proves the password never reached the server; gtest evaluates the streamed
      // front() only when the check fails, so the list is not empty then.
      EXPECT_TRUE(server.logins().empty()) << "the server saw " << server.logins().front();
      EXPECT_EQ(logLines().at(0), "Upload DF230511.012 to " + app.location(1).uploadUrl +
                                      " failed: FTP server " + address +
                                      " offers no TLS: the password is not sent without encryption");
    }
  }
}

TEST_F(FtpUploadTest, EveryFileArrivesWholeAtAVsftpdThatRequiresTls) {
  test::VsftpdServer server;
  if (!server.ok()) GTEST_SKIP() << "vsftpd could not be started here: " << server.error();
  ftp.caFile = server.caFile();
  app.location(1).uploadUrl = server.address() + "/in";
  app.location(1).uploadUser = "anonymous";
  app.location(1).uploadPassword = "vz@example.nl";
  // Its default rule (the data connection resumes the control connection's TLS session)
  // failed now and then, so one clean upload proves little: ten rounds of five files.
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE(round);
    app.run.current.files.clear();
    app.run.current.log.clear();
    std::vector<std::string> names;
    for (int f = 1; f <= 5; ++f) {
      // Round 1 gives DF100011.012 to DF100015.012, so names never repeat across the ten rounds.
      names.push_back("DF" + std::to_string(100000 + round * 10 + f) + ".012");
      addRows({{"D.DAT", names.back().c_str(), "V"}});
    }
    EXPECT_TRUE(FtpUpload(app, 1).ok);
    EXPECT_EQ(ftpColumn(), std::vector<std::string>(5, "V"));
    for (const std::string& name : names)
      EXPECT_EQ(test::readBytes(server.root() + "/in/" + name), "data of " + name + "\r\n") << name;
    EXPECT_EQ(logLines(), std::vector<std::string>{"File(s) send with FTP to " + app.location(1).uploadUrl});
  }
  // Across all fifty transfers the server never replied 522.
  EXPECT_EQ(server.log().find("522 "), std::string::npos) << server.log();

  // A folder the server may not write to: the failure names the command and the
  // server's own words.
  // (A folder in the way of the temporary name: file modes alone do not stop root.)
  std::filesystem::create_directories(server.root() + "/ro/DF100001.012.part");
  app.location(1).uploadUrl = server.address() + "/ro";
  app.run.current.files.clear();
  addRows({{"D.DAT", "DF100001.012", "V"}});
  const DeliveryResult r = FtpUpload(app, 1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "STOR DF100001.012.part: 553 Could not create file.");
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search resumes one character past each hit, so overlapping matches are counted too.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Every byte value, so a transfer in text mode or one cut short shows.
std::string allBytes(size_t size) {
  std::string out(size, '\0');
  // Byte i is (i*7 + i/256) & 0xff: since 7 is odd, each block of 256 bytes holds every value
  // once, and i/256 shifts the pattern per block, e.g. i=1 gives 7 and i=256 gives 1.
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
  return out;
}

TEST_F(FtpUploadTest, ProftpdGetsEveryByteAndItsRefusalsAreNamed) {
  test::ProftpdServer server(kPassword);
  if (!server.ok()) GTEST_SKIP() << "proftpd could not be started here: " << server.error();
  app.location(1).uploadUrl = server.address() + "/in";
  addRows({{"D1.DAT", "DF230511.012", "V"}, {"D2.DAT", "DF230512.012", "V"}});
  local.write("DF230512.012", allBytes(300000));

  EXPECT_TRUE(FtpUpload(app, 1).ok);
  EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"V", "V"}));
  EXPECT_EQ(folderNames(server.root() + "/in"), (std::vector<std::string>{"DF230511.012", "DF230512.012"}));
  EXPECT_EQ(test::readBytes(server.root() + "/in/DF230511.012"), "data of DF230511.012\r\n");
  EXPECT_EQ(test::readBytes(server.root() + "/in/DF230512.012"), allBytes(300000));
  // Each went up under its temporary name and took its own once the server confirmed it.
  const std::string commands = server.commands();
  for (const std::string& name : {std::string("DF230511.012"), std::string("DF230512.012")}) {
    SCOPED_TRACE(name);
    // proftpd logs each command with its argument and reply code; STOR 226 before RNFR 350 before
    // RNTO 250 shows the rename follows only a confirmed store.
    const size_t stored = commands.find("STOR " + name + ".part 226 ");
    const size_t from = commands.find("RNFR " + name + ".part 350 ");
    const size_t to = commands.find("RNTO " + name + " 250 ");
    EXPECT_NE(stored, std::string::npos) << commands;
    EXPECT_LT(stored, from);
    EXPECT_LT(from, to);
    EXPECT_NE(to, std::string::npos) << commands;
  }

  // A folder the server may not write to: the reason is the refused command and proftpd's
  // own reply, not a complaint about the passive mode that came before it.
  app.location(1).uploadUrl = server.address() + "/ro";
  app.run.current.files.clear();
  app.run.current.log.clear();
  addRows({{"D1.DAT", "DF230511.012", "V"}});
  DeliveryResult r = FtpUpload(app, 1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "STOR DF230511.012.part: 550 DF230511.012.part: Permission denied");
  EXPECT_EQ(logLines().at(0), "Upload DF230511.012 to " + app.location(1).uploadUrl + " failed: " + r.reason);
  // After the refusal nothing, not even a partial ".part" file, is left in the folder.
  EXPECT_TRUE(folderNames(server.root() + "/ro").empty());

  // A wrong password is tried once, however many files wait.
  app.location(1).uploadUrl = server.address() + "/in";
  EXPECT_EQ(uploadThreeWithWrongPassword(std::string(kPassword) + "x").reason,
            "PASS ****: 530 Login incorrect.");
  // proftpd logs the password as "(hidden)"; exactly one refused PASS proves the server was asked
  // once for three waiting files.
  EXPECT_EQ(occurrences(server.commands(), "PASS (hidden) 530 "), 1u) << server.commands();
}

TEST_F(FtpUploadTest, AProftpdThatTakesOnlyTls13AndResumedSessionsGetsEveryFile) {
  test::ProftpdServer server(kPassword, true);
  if (!server.ok()) GTEST_SKIP() << "proftpd with TLS could not be started here: " << server.error();
  ftp.caFile = server.caFile();
  app.location(1).uploadUrl = server.address() + "/in";
  std::vector<std::string> names;
  for (int f = 1; f <= 6; ++f) {
    // Names run from DF230511.012 to DF230516.012; the last gets 200000 bytes of every value so a
    // cut or altered transfer shows.
    names.push_back("DF2305" + std::to_string(10 + f) + ".012");
    addRows({{"D.DAT", names.back().c_str(), "V"}});
  }
  local.write(names.back(), allBytes(200000));

  const DeliveryResult r = FtpUpload(app, 1);

  EXPECT_TRUE(r.ok) << r.reason << "\n" << server.tlsLog();
  EXPECT_EQ(ftpColumn(), std::vector<std::string>(6, "V"));
  for (const std::string& name : names)
    EXPECT_TRUE(test::readBytes(server.root() + "/in/" + name) ==
                (name == names.back() ? allBytes(200000) : "data of " + name + "\r\n"))
        << name;
  // The names were made in ascending order, so they equal the sorted folder listing when every
  // file arrived and no temporary name is left.
  EXPECT_EQ(folderNames(server.root() + "/in"), names);
  EXPECT_EQ(logLines(), std::vector<std::string>{"File(s) send with FTP to " + app.location(1).uploadUrl});
  const std::string tls = server.tlsLog();
  EXPECT_NE(tls.find("TLSv1.3 data connection accepted"), std::string::npos) << tls;
  // No "did not reuse" line means every data connection resumed the control connection's TLS
  // session.
  EXPECT_EQ(tls.find("did not reuse"), std::string::npos) << tls;
}

TEST_F(FtpUploadTest, SftpTrustsOnlyAKnownHostKeyAndSendsEveryByte) {
  test::SshdServer server;
  if (!server.ok()) GTEST_SKIP() << "sshd could not be started here: " << server.error();
  // The SFTP login is the account running the tests.
  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr);
  app.location(1).uploadUrl = "sftp://" + server.address() + "/in";
  app.location(1).uploadUser = me->pw_name;
  app.location(1).uploadPassword = "";
  app.location(1).uploadKeyFile = server.clientKey();
  const std::string fingerprint = server.fingerprint();
  ASSERT_FALSE(fingerprint.empty());
  test::SshdServer other;  // its host key stands for a server whose key changed
  if (!other.ok()) GTEST_SKIP() << "a second sshd could not be started here: " << other.error();
  std::string changed = other.knownHostsLine();
  changed.replace(0, changed.find(' '), "[127.0.0.1]:" + server.address().substr(10));

  struct Case {
    std::string what;
    std::string knownHosts;  // "-": no file
    std::string keyFile;
    std::string reason;  // the start of the first file's reason; empty: both files go up
    bool secondTried;
  };
  const Case cases[] = {
      {"unknown host key", "-", server.clientKey(), "the server's host key " + fingerprint + " is not in ",
       false},
      {"changed host key", changed, server.clientKey(),
       "the server's host key " + fingerprint + " (CHANGED) is not in ", false},
      {"a key the server does not know", server.knownHostsLine(), server.strangerKey(), "", false},
      {"known host and key", server.knownHostsLine(), server.clientKey(), "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The known_hosts file in the program folder is removed before each case and written again
    // unless the case says "-".
    std::filesystem::remove(prog.file("known_hosts"));
    if (c.knownHosts != "-") prog.write("known_hosts", c.knownHosts);
    app.location(1).uploadKeyFile = c.keyFile;
    app.run.current.files.clear();
    app.run.current.log.clear();
    addRows({{"D1.DAT", "DF230511.012", "V"}, {"D2.DAT", "DF230512.012", "V"}});
    local.write("DF230512.012", std::string(70000, 'y'));

    const DeliveryResult r = FtpUpload(app, 1);

    const bool uploaded = c.secondTried;
    EXPECT_EQ(r.ok, uploaded) << r.reason;
    // An empty expected reason always matches, since rfind of "" at position 0 returns 0.
    EXPECT_EQ(r.reason.rfind(c.reason, 0), 0u) << r.reason;
    EXPECT_EQ(ftpColumn(), (std::vector<std::string>(2, uploaded ? "V" : "X")));
    if (uploaded) {
      EXPECT_EQ(folderNames(server.root() + "/in"),
                (std::vector<std::string>{"DF230511.012", "DF230512.012"}));
      EXPECT_EQ(test::readBytes(server.root() + "/in/DF230511.012"), "data of DF230511.012\r\n");
      EXPECT_EQ(test::readBytes(server.root() + "/in/DF230512.012"), std::string(70000, 'y'));
    } else {
      // When the host key or login fails, the remote folder is never made.
      EXPECT_FALSE(std::filesystem::exists(server.root() + "/in"));
      EXPECT_EQ(logLines().at(1),
                "1 more file(s) not sent to " + app.location(1).uploadUrl + ": " + r.reason);
    }
  }

  // A folder the server cannot write to, and a server that is gone.
  std::filesystem::create_directories(server.root() + "/ro/DF230511.012.part");
  app.location(1).uploadUrl = "sftp://" + server.address() + "/ro";
  app.run.current.files.clear();
  addRows({{"D1.DAT", "DF230511.012", "V"}});
  EXPECT_FALSE(FtpUpload(app, 1).ok);
  EXPECT_EQ(folderNames(server.root() + "/ro"), std::vector<std::string>{"DF230511.012.part"});
  server.stop();
  // Once the server is stopped, the failure is classed as Unreachable.
  EXPECT_EQ(FtpUpload(app, 1).failure, DeliveryFailure::Unreachable);
}

TEST_F(FtpUploadTest, SftpLogsInWithAPasswordAndTriesAWrongOneOnce) {
  const std::string password = "Sftp-Geh3im";
  test::SshdServer server(password);
  if (!server.ok()) GTEST_SKIP() << "sshd with passwords could not be started here: " << server.error();
  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr);
  prog.write("known_hosts", server.knownHostsLine());
  app.location(1).uploadUrl = "sftp://" + server.address() + "/in";
  app.location(1).uploadUser = me->pw_name;
  app.location(1).uploadPassword = password;
  app.location(1).uploadKeyFile = "";
  addRows({{"D1.DAT", "DF230511.012", "V"}, {"D2.DAT", "DF230512.012", "V"}});
  local.write("DF230512.012", allBytes(100000));

  DeliveryResult r = FtpUpload(app, 1);
  EXPECT_TRUE(r.ok) << r.reason << "\n" << server.log();
  EXPECT_EQ(folderNames(server.root() + "/in"), (std::vector<std::string>{"DF230511.012", "DF230512.012"}));
  EXPECT_TRUE(test::readBytes(server.root() + "/in/DF230512.012") == allBytes(100000));
  EXPECT_NE(server.log().find("Accepted password for " + std::string(me->pw_name)), std::string::npos);

  r = uploadThreeWithWrongPassword(password + "x");
  EXPECT_EQ(r.reason.find(password), std::string::npos) << r.reason;
  // A wrong password costs exactly one authentication session at the server, however many files
  // wait.
  EXPECT_EQ(occurrences(server.log(), "Connection closed by authenticating user"), 1u) << server.log();
  EXPECT_EQ(folderNames(server.root() + "/in"), (std::vector<std::string>{"DF230511.012", "DF230512.012"}));
}

TEST_F(FtpUploadTest, AHangingServerCostsOneBoundedWaitAndAStopSignalEndsIt) {
  // A server that takes connections and never says a word.
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(sock, 8), 0);
  socklen_t len = sizeof addr;
  getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  app.location(1).uploadUrl = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  const std::string url = app.location(1).uploadUrl;

  struct Case {
    std::string what;
    double answerSeconds;
    double locationSeconds;
    bool signal;
    std::string reason;
  };
  // In each case a different limit is the shortest: the 1-second answer wait, the location's 0.5
  // seconds, or a stop signal set during event processing.
  const Case cases[] = {
      {"the server's silence", 1, 300, false, "no answer within 1 seconds"},
      {"the location's time", 60, 0.5, false, "time for the upload is up"},
      {"a stop signal", 60, 300, true, "stopped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.run.current.files.clear();
    app.run.current.log.clear();
    app.run.outcome.stopSignal.clear();
    addRows({{"D1.DAT", "DF230511.012", "V"}, {"D2.DAT", "DF230512.012", "V"}});
    ftp.answerSeconds = c.answerSeconds;
    ftp.locationSeconds = c.locationSeconds;
    int rounds = 0;
    // Replaces the 5 ms sleep from SetUp; in the signal case it sets the stop signal on the tenth
    // round of event processing.
    host.onProcessEvents = [&] {
      if (c.signal && ++rounds == 10) app.run.outcome.stopSignal = "SIGTERM";
    };
    const auto start = std::chrono::steady_clock::now();

    const DeliveryResult r = FtpUpload(app, 1);

    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The call must end within three real seconds, so neither file waits out the 60 or 300 seconds
    // of the other limits.
    EXPECT_LT(took, 3.0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason.rfind(c.reason, 0), 0u) << r.reason;
    EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"X", "X"}));
    EXPECT_TRUE(host.boxes.empty());
    // A time-out is not asked again, and the next file does not wait as long once more.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Upload DF230511.012 to " + url + " failed: " + r.reason,
                                                    "1 more file(s) not sent to " + url + ": " + r.reason,
                                                    "File(s) send with FTP to " + url + " failed!"}));
  }
  close(sock);
}

TEST_F(FtpUploadTest, TheFilesAndTheLoginTheRowsGive) {
  test::RecordingUpload scripted;
  app.uploader = &scripted;
  app.location(1).uploadUrl = "ftp.example.nl/data";
  addRows({{"D1.DAT", "DF230511.012", "V"}, {"EVENT.FIL", "EVENT.1", "V"}});
  EXPECT_TRUE(FtpUpload(app, 1).ok);
  // Only the data file goes up, under its stored name, and the session ends with "close".
  EXPECT_EQ(scripted.commands,
            (std::vector<std::string>{
                "upload " + local.path() + "/DF230511.012 to ftp.example.nl/data as DF230511.012", "close"}));
  ASSERT_EQ(scripted.targets.size(), 1u);
  EXPECT_EQ(scripted.targets[0].user, "up");
  EXPECT_EQ(scripted.targets[0].password, kPassword);
  // The uploader is given the known_hosts file in the program folder.
  EXPECT_EQ(scripted.knownHostsFile, prog.file("known_hosts"));

  // Nothing to send (only event files, or no rows at all): no upload, and no line that
  // claims a success or a failure.
  for (std::initializer_list<FileRow> rows :
       {std::initializer_list<FileRow>{{"EVENT.FIL", "EVENT.1", "V"}, {"EVENT.LOG", "EVENTLOG.1", "V"}},
        std::initializer_list<FileRow>{}}) {
    scripted.commands.clear();
    app.run.current.files.clear();
    app.run.current.log.clear();
    addRows(rows);
    EXPECT_TRUE(FtpUpload(app, 1).ok);
    // Even with nothing to send, the uploader still gets "close" and nothing else.
    EXPECT_EQ(scripted.commands, std::vector<std::string>{"close"});
    EXPECT_TRUE(logLines().empty());
  }
}

TEST_F(FtpUploadTest, NoAddressAndNoUploader) {
  test::RecordingUpload scripted;
  app.uploader = &scripted;
  addRows({{"D1.DAT", "DF230511.012", "V"}, {"D2.DAT", "DF230512.012", "V"}});
  app.location(1).uploadUrl = "";
  const DeliveryResult r = FtpUpload(app, 1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "No FTP url configured");
  EXPECT_EQ(logLines(), std::vector<std::string>{"No FTP url configured"});
  // Without an address the rows keep their empty mark and the uploader is never called.
  EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(scripted.commands.empty());
  EXPECT_TRUE(app.run.statusVisible);

  // No uploader at all: nothing is logged, the operator sees why (not in automatic mode).
  app.run.current.log.clear();
  app.location(1).uploadUrl = "ftp.example.nl";
  app.uploader = nullptr;
  EXPECT_FALSE(FtpUpload(app, 1).ok);
  EXPECT_TRUE(logLines().empty());
  // The box appears only outside automatic mode: the run that follows in automatic mode adds none.
  EXPECT_EQ(host.boxTexts(), std::vector<std::string>{"No transfer control available"});
  app.autoMode = true;
  FtpUpload(app, 1);
  EXPECT_EQ(host.boxes.size(), 1u);
}

}  // namespace
}  // namespace vz
