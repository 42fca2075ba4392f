#include "delivery/FtpUpload.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "base/App.h"
#include "delivery/CurlTransferControl.h"
#include "support/FakeHost.h"
#include "support/FtpServer.h"
#include "support/NullLink.h"
#include "support/RecordingControls.h"
#include "support/RunCells.h"
#include "support/TempDir.h"
#include "support/VsftpdServer.h"

namespace vz {
namespace {

const char* const kPassword = "Ftp-Geh3im";
using U = test::FtpServer::User;

struct FileRow {
  const char* name;
  const char* saved;
  const char* received;
};

class FtpUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.ftp = &ftp;
    app.AutoMode = false;
    app.LocationFolder = local.path() + "/";
    app.programFolder = prog.path();
    app.location(1).naam = "Loc A";
    app.location(1).FTPactive = OnOff::On;
    app.location(1).FTPUSER = "up";
    app.location(1).FTPPWD = kPassword;
    // The waits run on the virtual clock; a few real milliseconds per event round let
    // the real transfer go on meanwhile.
    host.onProcessEvents = [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };
  }

  void addRows(std::initializer_list<FileRow> rows) {
    for (const FileRow& r : rows) {
      app.run.current.files.push_back({.listed = r.name, .stored = r.saved, .mark = r.received});
      if (std::string(r.received) == "V" && std::string(r.saved).size() > 2)
        local.write(r.saved, std::string("data of ") + r.saved + "\r\n");
    }
  }

  std::vector<std::string> ftpColumn() {
    std::vector<std::string> out;
    for (const vz::FileRow& r : app.run.current.files) out.push_back(r.uploaded);
    return out;
  }

  std::vector<std::string> logLines() { return test::logTexts(app.run); }

  test::FakeHost host;
  test::NullLink link;
  App app{host, link};
  std::vector<std::string> errorLog() { return test::readLines(prog.file("veruzudive.log")); }

  CurlTransferControl ftp;
  test::TempDir local;
  test::TempDir prog;
};

// Ends each PUT in the state a test scripts: a reason fails it (state 11), an empty one
// completes it.
class ScriptedTransfer : public TransferControl {
 public:
  std::vector<std::string> commands;
  std::vector<std::string> outcomes;

  bool Execute(const std::string& command, std::string&) override {
    commands.push_back(command);
    if (command.rfind("PUT", 0) == 0) {
      m_info = m_next < outcomes.size() ? outcomes[m_next++] : "";
      m_busy = true;
    }
    return true;
  }
  bool StillExecuting() override {
    if (m_busy) {
      m_busy = false;
      if (onStateChanged) onStateChanged(m_info.empty() ? kStateResponseCompleted : kStateError);
    }
    return false;
  }
  std::string GetChunk(size_t) override { return {}; }
  void Cancel() override { m_busy = false; }
  std::string ResponseInfo() const override { return m_info; }

 private:
  bool m_busy = false;
  size_t m_next = 0;
  std::string m_info;
};

TEST_F(FtpUploadTest, UploadsReceivedDataFilesIntoTheRemoteFolder) {
  test::FtpServer server({U{"up", kPassword}});
  ASSERT_TRUE(server.ok()) << server.error();
  app.location(1).FTPURL = server.address() + "/data/in";
  addRows({{"D0001.DAT", "DF230511.012", "V"},
           {"EVENT.FIL", "EVENT.123", "V"},
           {"D0002.DAT", "df230512.012", "V"},
           {"D0003.DAT", "-", "-"},
           {"D0004.DAT", "Failed", "-"},
           {"D0005.DAT", "", ""},
           {"D0006.DAT", " ", ""},
           {"D0007.DAT", "DF230513.012", "-"}});

  EXPECT_TRUE(FtpUpload(app, 1));

  EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"V", "-", "V", "-", "-", "", "", "-"}));
  const std::string remote = server.home("up") + "/data/in/";
  EXPECT_EQ(test::readBytes(remote + "DF230511.012"), "data of DF230511.012\r\n");
  EXPECT_EQ(test::readBytes(remote + "df230512.012"), "data of df230512.012\r\n");
  EXPECT_FALSE(std::filesystem::exists(remote + "EVENT.123"));
  EXPECT_TRUE(local.exists("DF230511.012"));  // FTPDELETE is off
  EXPECT_EQ(logLines(), std::vector<std::string>{"File(s) send with FTP to " + app.location(1).FTPURL});
  EXPECT_TRUE(app.run.statusVisible);
  EXPECT_EQ(app.run.statusLine, " FTP upload completed with all data ");
  EXPECT_EQ(app.FtpState, 0);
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
  const Case cases[] = {{"", ""}, {"/", ""}, {"/data/", "data/"}, {"/a/b", "a/b/"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    const std::string name = "DF00000" + std::to_string(++n) + ".012";
    app.run.current.files.clear();
    addRows({{"D.DAT", name.c_str(), "V"}});
    app.location(1).FTPURL = server.address() + c.suffix;
    EXPECT_TRUE(FtpUpload(app, 1));
    EXPECT_TRUE(std::filesystem::exists(server.home("up") + "/" + c.folder + name));
  }
}

TEST_F(FtpUploadTest, DeletesTheLocalFileOnlyAfterAConfirmedUpload) {
  test::FtpServer server({U{"up", kPassword}});
  ASSERT_TRUE(server.ok()) << server.error();
  app.location(1).FTPURL = server.address() + "/data";
  app.location(1).FTPDELETE = OnOff::On;
  addRows({{"D1.DAT", "DF230511.012", "V"}});
  EXPECT_TRUE(FtpUpload(app, 1));
  EXPECT_FALSE(local.exists("DF230511.012"));
  EXPECT_TRUE(std::filesystem::exists(server.home("up") + "/data/DF230511.012"));

  app.run.current.files.clear();
  addRows({{"D2.DAT", "DF230512.012", "V"}});
  app.location(1).FTPPWD = "wrong";
  EXPECT_FALSE(FtpUpload(app, 1));
  EXPECT_TRUE(local.exists("DF230512.012"));
}

TEST_F(FtpUploadTest, FailuresMarkTheRowsAndTheRunGoesOn) {
  test::FtpServer server({U{"up", kPassword}, U{"reader", kPassword, "elr"}});
  ASSERT_TRUE(server.ok()) << server.error();
  test::FtpServer stopped({U{"up", kPassword}});
  ASSERT_TRUE(stopped.ok()) << stopped.error();
  const std::string downAddress = stopped.address();
  stopped.stop();

  struct Case {
    std::string what;
    std::string address;
    std::string user;
    std::string password;
  };
  const Case cases[] = {
      {"server down", downAddress, "up", kPassword},
      {"wrong password", server.address(), "up", std::string(kPassword) + "x"},
      {"refused upload", server.address(), "reader", kPassword},
      {"bad address", "ftp host", "up", kPassword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.run.current.files.clear();
    app.run.current.log.clear();
    addRows(
        {{"D1.DAT", "DF230511.012", "V"}, {"EVENT.FIL", "EVENT.1", "V"}, {"D2.DAT", "DF230512.012", "V"}});
    app.location(1).FTPURL = c.address + "/data";
    app.location(1).FTPUSER = c.user;
    app.location(1).FTPPWD = c.password;
    app.location(1).FTPDELETE = OnOff::On;

    EXPECT_FALSE(FtpUpload(app, 1));

    EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"X", "-", "X"}));
    EXPECT_EQ(app.run.statusLine, "Upload DF230512.012 to " + app.location(1).FTPURL + " failed!");
    // Each file: a failed try, a failed second try with the reason, then the summary.
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 5u);
    for (int f = 0; f < 2; ++f) {
      const std::string prefix =
          "Upload DF23051" + std::to_string(f + 1) + ".012 to " + app.location(1).FTPURL;
      EXPECT_EQ(lines[2 * f].rfind(prefix + " failed: ", 0), 0u) << lines[2 * f];
      EXPECT_NE(lines[2 * f].find(", trying again"), std::string::npos) << lines[2 * f];
      EXPECT_EQ(lines[2 * f + 1].rfind(prefix + " failed: ", 0), 0u) << lines[2 * f + 1];
      EXPECT_GT(lines[2 * f + 1].size(), (prefix + " failed: ").size());
      EXPECT_EQ(lines[2 * f + 1].find(kPassword), std::string::npos);
    }
    EXPECT_EQ(lines.back(), "File(s) send with FTP to " + app.location(1).FTPURL + " failed!");
    EXPECT_TRUE(local.exists("DF230511.012"));
    EXPECT_TRUE(host.boxes.empty());
  }
  // The error log keeps every file that stayed behind (two per case).
  EXPECT_EQ(errorLog().size(), 2 * std::size(cases));
  EXPECT_FALSE(std::filesystem::exists(server.home("reader") + "/data/DF230511.012"));
}

TEST_F(FtpUploadTest, OneFileLeftBehindFailsTheWholeUpload) {
  test::FtpServer server({U{"up", kPassword}});
  ASSERT_TRUE(server.ok()) << server.error();
  app.location(1).FTPURL = server.address();
  app.AutoMode = true;
  addRows({{"D1.DAT", "DF230511.012", "V"}, {"D2.DAT", "DF230512.012", "V"}});
  std::filesystem::remove(local.file("DF230511.012"));  // gone before the upload
  EXPECT_FALSE(FtpUpload(app, 1));
  EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"X", "V"}));
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "Upload DF230511.012 to " + server.address() + " failed: Cannot read " +
                          local.file("DF230511.012") + ": No such file or directory");
  EXPECT_EQ(lines[2], "File(s) send with FTP to " + server.address() + " failed!");
  const auto errors = errorLog();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(
      errors[0].find("FrmComm.FtpUpload  Upload DF230511.012 to " + server.address() + ": Cannot read "),
      std::string::npos)
      << errors[0];
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FtpUploadTest, AFailedFileIsTriedOnceMoreOnAFreshConnection) {
  ScriptedTransfer scripted;
  app.ftp = &scripted;
  app.location(1).FTPURL = "ftp.example.nl/data";
  scripted.outcomes = {"522 SSL connection failed", "", "550 Denied", "550 Still denied", ""};
  addRows(
      {{"D1.DAT", "DF230511.012", "V"}, {"D2.DAT", "DF230512.012", "V"}, {"D3.DAT", "DF230513.012", "V"}});

  EXPECT_FALSE(FtpUpload(app, 1));

  const std::string put = "PUT " + local.path() + "/DF23051";
  EXPECT_EQ(scripted.commands, (std::vector<std::string>{
                                   put + "1.012 data/DF230511.012", "CLOSE", put + "1.012 data/DF230511.012",
                                   put + "2.012 data/DF230512.012", "CLOSE", put + "2.012 data/DF230512.012",
                                   put + "3.012 data/DF230513.012", "CLOSE"}));
  EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"V", "X", "V"}));
  const std::string to = " to ftp.example.nl/data failed: ";
  EXPECT_EQ(logLines(),
            (std::vector<std::string>{"Upload DF230511.012" + to + "522 SSL connection failed, trying again",
                                      "Upload DF230512.012" + to + "550 Denied, trying again",
                                      "Upload DF230512.012" + to + "550 Still denied",
                                      "File(s) send with FTP to ftp.example.nl/data failed!"}));
  const auto errors = errorLog();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("FrmComm.FtpUpload  Upload DF230512.012 to ftp.example.nl/data: 550 Still denied"),
            std::string::npos)
      << errors[0];
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FtpUploadTest, UsesExplicitTlsWhenTheServerOffersIt) {
  test::FtpServer server({U{"up", kPassword}}, true);
  ASSERT_TRUE(server.ok()) << server.error();
  app.location(1).FTPURL = server.address() + "/secure";
  addRows({{"D1.DAT", "DF230511.012", "V"}});
  // The server insists on TLS: the upload only works when the control speaks it, and
  // only with a certificate it can trust.
  EXPECT_FALSE(FtpUpload(app, 1));
  EXPECT_EQ(ftpColumn(), std::vector<std::string>{"X"});
  ftp.caFile = server.caFile();
  EXPECT_TRUE(FtpUpload(app, 1)) << ftp.ResponseInfo();
  EXPECT_EQ(ftpColumn(), std::vector<std::string>{"V"});
  EXPECT_EQ(test::readBytes(server.home("up") + "/secure/DF230511.012"), "data of DF230511.012\r\n");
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
    app.location(1).FTPURL = server.address() + "/in";
    app.location(1).FTPPWD = c.password;

    EXPECT_EQ(FtpUpload(app, 1), c.uploaded);

    EXPECT_EQ(std::filesystem::exists(server.home("up") + "/in/DF230511.012"), c.uploaded);
    if (!c.uploaded) {
      EXPECT_TRUE(server.logins().empty()) << "the server saw " << server.logins().front();
      EXPECT_EQ(logLines().at(1), "Upload DF230511.012 to " + app.location(1).FTPURL +
                                      " failed: FTP server " + address +
                                      " offers no TLS: the password is not sent without encryption");
    }
  }
}

TEST_F(FtpUploadTest, EveryFileArrivesWholeAtAVsftpdThatRequiresTls) {
  test::VsftpdServer server;
  if (!server.ok()) GTEST_SKIP() << "vsftpd could not be started here: " << server.error();
  ftp.caFile = server.caFile();
  app.location(1).FTPURL = server.address() + "/in";
  app.location(1).FTPUSER = "anonymous";
  app.location(1).FTPPWD = "vz@example.nl";
  // Its default rule (the data connection resumes the control connection's TLS session)
  // failed now and then, so one clean upload proves little: ten rounds of five files.
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE(round);
    app.run.current.files.clear();
    app.run.current.log.clear();
    std::vector<std::string> names;
    for (int f = 1; f <= 5; ++f) {
      names.push_back("DF" + std::to_string(100000 + round * 10 + f) + ".012");
      addRows({{"D.DAT", names.back().c_str(), "V"}});
    }
    EXPECT_TRUE(FtpUpload(app, 1));
    EXPECT_EQ(ftpColumn(), std::vector<std::string>(5, "V"));
    for (const std::string& name : names)
      EXPECT_EQ(test::readBytes(server.root() + "/in/" + name), "data of " + name + "\r\n") << name;
    EXPECT_EQ(logLines(), std::vector<std::string>{"File(s) send with FTP to " + app.location(1).FTPURL});
  }
  EXPECT_EQ(server.log().find("522 "), std::string::npos) << server.log();
}

TEST_F(FtpUploadTest, AHangingServerDoesNotBlockTheNextFile) {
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
  host.onProcessEvents = nullptr;
  app.location(1).FTPURL = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  addRows({{"D1.DAT", "DF230511.012", "V"}, {"D2.DAT", "DF230512.012", "V"}});

  EXPECT_FALSE(FtpUpload(app, 1));

  EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"X", "X"}));
  EXPECT_TRUE(host.boxes.empty());
  // A server that never answers is not asked again: three waits per file, no more.
  EXPECT_GE(host.waitedSeconds, 2 * 3 * 15.0 - 0.5);
  EXPECT_LT(host.waitedSeconds, 3 * 3 * 15.0);
  EXPECT_EQ(logLines(),
            (std::vector<std::string>{
                "Upload DF230511.012 to " + app.location(1).FTPURL + " failed: no answer within 45 seconds",
                "Upload DF230512.012 to " + app.location(1).FTPURL + " failed: no answer within 45 seconds",
                "File(s) send with FTP to " + app.location(1).FTPURL + " failed!"}));
  close(sock);
}

TEST_F(FtpUploadTest, CommandsAndTheRowsThatGiveThem) {
  test::RecordingTransfer scripted;
  app.ftp = &scripted;
  app.location(1).FTPURL = "ftp.example.nl/data";
  addRows({{"D1.DAT", "DF230511.012", "V"}, {"EVENT.FIL", "EVENT.1", "V"}});
  EXPECT_TRUE(FtpUpload(app, 1));
  EXPECT_EQ(scripted.commands,
            (std::vector<std::string>{"PUT " + local.path() + "/DF230511.012 data/DF230511.012", "CLOSE"}));
  EXPECT_EQ(scripted.URL, "ftp.example.nl");
  EXPECT_EQ(scripted.RemotePort, 21);
  EXPECT_EQ(scripted.RequestTimeout, 60);
  EXPECT_EQ(scripted.UserName, "up");
  EXPECT_TRUE(scripted.Password.empty());  // not kept once the upload is over

  // Only event files: nothing to send, still a success; no rows at all: failure line.
  struct Case {
    std::initializer_list<FileRow> rows;
    bool outcome;
    std::string line;
  };
  const Case cases[] = {
      {{{"EVENT.FIL", "EVENT.1", "V"}, {"EVENT.LOG", "EVENTLOG.1", "V"}}, true, ""},
      {{}, true, " failed!"},
  };
  for (const Case& c : cases) {
    scripted.commands.clear();
    app.run.current.files.clear();
    app.run.current.log.clear();
    addRows(c.rows);
    EXPECT_EQ(FtpUpload(app, 1), c.outcome);
    EXPECT_EQ(scripted.commands, std::vector<std::string>{"CLOSE"});
    EXPECT_EQ(logLines(), std::vector<std::string>{"File(s) send with FTP to ftp.example.nl/data" + c.line});
  }
}

TEST_F(FtpUploadTest, NoAddressAndARefusingControl) {
  test::RecordingTransfer scripted;
  app.ftp = &scripted;
  addRows({{"D1.DAT", "DF230511.012", "V"}, {"D2.DAT", "DF230512.012", "V"}});
  app.location(1).FTPURL = "";
  EXPECT_FALSE(FtpUpload(app, 1));
  EXPECT_EQ(logLines(), std::vector<std::string>{"No FTP url configured"});
  EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(scripted.commands.empty());
  EXPECT_TRUE(app.run.statusVisible);

  // The control refuses the command itself: the rest and CLOSE are skipped, nothing is
  // logged, the operator sees why (not in automatic mode).
  app.run.current.log.clear();
  app.location(1).FTPURL = "ftp.example.nl";
  scripted.refusePut = "Still executing last request";
  EXPECT_TRUE(FtpUpload(app, 1));
  EXPECT_EQ(scripted.commands.size(), 1u);
  EXPECT_TRUE(logLines().empty());
  EXPECT_EQ(host.boxTexts(), std::vector<std::string>{"Still executing last request"});
  app.AutoMode = true;
  FtpUpload(app, 1);
  EXPECT_EQ(host.boxes.size(), 1u);
}

}  // namespace
}  // namespace vz
