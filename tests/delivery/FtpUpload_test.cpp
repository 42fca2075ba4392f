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

#include "delivery/CurlTransferControl.h"
#include "startup/App.h"
#include "support/FakeHost.h"
#include "support/FtpServer.h"
#include "support/NullLink.h"
#include "support/RecordingControls.h"
#include "support/TempDir.h"
#include "ui/FrmComm.h"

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
    app.mainWindow = std::make_unique<FrmComm>(app);
    app.ftp = &ftp;
    app.AutoMode = false;
    app.LocationFolder = local.path() + "/";
    app.location(1).naam = "Loc A";
    app.location(1).FTPactive = "1";
    app.location(1).FTPUSER = "up";
    app.location(1).FTPPWD = kPassword;
    // The waits run on the virtual clock; a few real milliseconds per event round let
    // the real transfer go on meanwhile.
    host.onProcessEvents = [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };
  }

  void addRows(std::initializer_list<FileRow> rows) {
    ListView& list = app.frm().LsvFileList;
    for (const FileRow& r : rows) {
      const int i = list.addRow(r.name);
      list.setCell(i, 2, r.saved);
      list.setCell(i, 3, r.received);
      if (std::string(r.received) == "V" && std::string(r.saved).size() > 2)
        local.write(r.saved, std::string("data of ") + r.saved + "\r\n");
    }
  }

  std::vector<std::string> ftpColumn() {
    std::vector<std::string> out;
    for (const ListRow& r : app.frm().LsvFileList.rows()) out.push_back(r.cell(9));
    return out;
  }

  std::vector<std::string> logLines() {
    std::vector<std::string> out;
    for (const ListRow& r : app.frm().LsvLog.rows()) out.push_back(r.cell(2));
    return out;
  }

  test::FakeHost host;
  test::NullLink link;
  App app{host, link};
  CurlTransferControl ftp;
  test::TempDir local;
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
  EXPECT_TRUE(app.frm().lblKopie.visible);
  EXPECT_EQ(app.frm().lblKopie.caption, " FTP upload completed with all data ");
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
    app.frm().LsvFileList.clearRows();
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
  app.location(1).FTPDELETE = "1";
  addRows({{"D1.DAT", "DF230511.012", "V"}});
  EXPECT_TRUE(FtpUpload(app, 1));
  EXPECT_FALSE(local.exists("DF230511.012"));
  EXPECT_TRUE(std::filesystem::exists(server.home("up") + "/data/DF230511.012"));

  app.frm().LsvFileList.clearRows();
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
    app.frm().LsvFileList.clearRows();
    app.frm().LsvLog.clearRows();
    addRows(
        {{"D1.DAT", "DF230511.012", "V"}, {"EVENT.FIL", "EVENT.1", "V"}, {"D2.DAT", "DF230512.012", "V"}});
    app.location(1).FTPURL = c.address + "/data";
    app.location(1).FTPUSER = c.user;
    app.location(1).FTPPWD = c.password;
    app.location(1).FTPDELETE = "1";

    EXPECT_FALSE(FtpUpload(app, 1));

    EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"X", "-", "X"}));
    EXPECT_EQ(app.frm().lblKopie.caption, "Upload DF230512.012 to " + app.location(1).FTPURL + " failed!");
    EXPECT_EQ(logLines(),
              std::vector<std::string>{"File(s) send with FTP to " + app.location(1).FTPURL + " failed!"});
    EXPECT_TRUE(local.exists("DF230511.012"));
    EXPECT_TRUE(host.boxes.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(server.home("reader") + "/data/DF230511.012"));
}

TEST_F(FtpUploadTest, OutcomeFollowsTheLastCandidate) {
  test::FtpServer server({U{"up", kPassword}});
  ASSERT_TRUE(server.ok()) << server.error();
  app.location(1).FTPURL = server.address();
  addRows({{"D1.DAT", "DF230511.012", "V"}, {"D2.DAT", "DF230512.012", "V"}});
  std::filesystem::remove(local.file("DF230511.012"));  // gone before the upload
  EXPECT_TRUE(FtpUpload(app, 1));
  EXPECT_EQ(ftpColumn(), (std::vector<std::string>{"X", "V"}));
  EXPECT_EQ(logLines(), std::vector<std::string>{"File(s) send with FTP to " + server.address()});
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
  EXPECT_GE(host.waitedSeconds, 2 * 3 * 15.0 - 0.5);
  EXPECT_EQ(logLines().back(), "File(s) send with FTP to " + app.location(1).FTPURL + " failed!");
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
    app.frm().LsvFileList.clearRows();
    app.frm().LsvLog.clearRows();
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
  EXPECT_TRUE(app.frm().lblKopie.visible);

  // The control refuses the command itself: the rest and CLOSE are skipped, nothing is
  // logged, the operator sees why (not in automatic mode).
  app.frm().LsvLog.clearRows();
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
