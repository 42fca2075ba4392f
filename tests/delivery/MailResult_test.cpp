/*
 * Runs MailResult end to end against a local test SMTP server, through the CurlMailer or a
 * scripted mailer, and checks what the server received and what the run log holds. The fixture
 * gives every test a temporary program folder, a location name, a sender, a subject and a CR LF
 * report text, which tests then overwrite as needed. A delivered mail logs one "File send to"
 * line. A failure logs one "E-mail: [code] reason" line that never holds the password, except a
 * code-0 failure, which shows a message box outside automatic mode instead. Other cases cover
 * STARTTLS with and without a known certificate, a password refused over plain text to a host
 * elsewhere, and bounded waits on a silent server.
 */
#include "delivery/MailResult.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "base/App.h"
#include "delivery/CurlMailer.h"
#include "support/FakeHost.h"
#include "support/MailServer.h"
#include "support/NullLink.h"
#include "support/RecordingControls.h"
#include "support/RunCells.h"
#include "support/TempDir.h"

namespace vz {
namespace {

// Searched for in the raw SMTP traffic and in every log line to show the password is never exposed
// there.
const char* const kPassword = "Geh3im!pw";

class MailResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real mailer unless a test swaps in a scripted one; every send goes through app.mailer.
    app.mailer = &smtp;
    app.programFolder = prog.path();
    app.location(1).name = "Loc A";
    app.settings.mailFrom = "vrq@example.nl";
    app.settings.mailSubject = "Telling";
    app.reportText = "----------------CONNECTION LOG!----------------\r\n\r\nline 1\r\n";
  }

  std::vector<std::string> logLines() { return test::logTexts(app.run); }

  test::FakeHost host;
  test::NullLink link;
  // Members are built in declaration order, so host and link exist before app takes them.
  App app{host, link};
  CurlMailer smtp;
  test::TempDir prog;
};

TEST_F(MailResultTest, MailArrivesWithSubjectRecipientBodyAndLogin) {
  test::MailServer server({"vz", kPassword});
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.smtpServer = server.address();
  app.settings.smtpUser = "vz";
  app.settings.smtpPassword = kPassword;
  // Multi-byte UTF-8 and a bare LF with no final line end: the body must keep the bytes, turn the
  // LF into CR LF and end with one more CR LF.
  app.reportText += "Z\xC3\xBCrich \xE2\x82\xAC\nlast";

  MailResult(app, 1, "ops@example.nl");

  const auto mails = server.mails();
  ASSERT_EQ(mails.size(), 1u);
  const auto& m = mails[0];
  // Subject setting, two spaces, then the location name.
  EXPECT_EQ(m.subject, "Telling  Loc A");
  EXPECT_EQ(m.rcpt, std::vector<std::string>{"ops@example.nl"});
  EXPECT_EQ(m.to, "ops@example.nl");
  EXPECT_EQ(m.from, "vrq@example.nl");
  // UTF-8 body, every line ending in CR LF.
  EXPECT_EQ(m.body,
            "----------------CONNECTION LOG!----------------\r\n\r\nline 1\r\nZ\xC3\xBCrich "
            "\xE2\x82\xAC\r\nlast\r\n");
  EXPECT_TRUE(m.authenticated);
  EXPECT_EQ(m.login, "vz");
  EXPECT_FALSE(m.tls);  // a server on this machine may take the password without TLS
  for (const char* h : {"Date", "Message-ID", "From", "To", "Subject", "MIME-Version", "Content-Type"})
    EXPECT_NE(std::find(m.headers.begin(), m.headers.end(), h), m.headers.end()) << h;
  // Even with a login over plain text on this machine, the password text itself never appears in
  // the session.
  EXPECT_EQ(m.raw.find(kPassword), std::string::npos);
  EXPECT_EQ(logLines(), std::vector<std::string>{"File send to ops@example.nl"});
  // The send keeps the host's events running and leaves the busy pointer off afterwards.
  EXPECT_GT(host.processEventsCalls, 0);
  EXPECT_FALSE(host.busyPointer);
}

TEST_F(MailResultTest, EmptySubjectSettingAndNoUserName) {
  test::MailServer server({"vz", kPassword});
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.smtpServer = server.address();
  app.settings.mailSubject = "";
  app.location(1).name = "Z\xC3\xBCrich Noord";

  MailResult(app, 1, "a@example.nl");
  MailResult(app, 1, "b@example.nl");

  const auto mails = server.mails();
  ASSERT_EQ(mails.size(), 2u);
  for (const auto& m : mails) {
    // An empty subject setting falls back to this fixed text, still followed by two spaces and the
    // location name.
    EXPECT_EQ(m.subject, "E-mail from VRQ-Total  Z\xC3\xBCrich Noord");
    EXPECT_FALSE(m.authenticated);  // no user name set: no login attempted
    EXPECT_EQ(m.body, app.reportText);
  }
  EXPECT_EQ(mails[0].rcpt, std::vector<std::string>{"a@example.nl"});
  EXPECT_EQ(mails[1].rcpt, std::vector<std::string>{"b@example.nl"});
  EXPECT_EQ(logLines(), (std::vector<std::string>{"File send to a@example.nl", "File send to b@example.nl"}));
}

TEST_F(MailResultTest, MissingServerOrSenderSendsNothing) {
  struct Case {
    const char* server;
    const char* from;
    const char* line;
  };
  // Only the sender's line is expected in the second case, so the missing sender stops the send
  // before any connection to port 1 is tried.
  for (const Case& c : {Case{"", "vrq@example.nl", "No SMTPserver configured"},
                        Case{"127.0.0.1:1", "", "No replay address configured"}}) {
    app.run.current.log.clear();
    app.settings.smtpServer = c.server;
    app.settings.mailFrom = c.from;
    MailResult(app, 1, "ops@example.nl");
    EXPECT_EQ(logLines(), std::vector<std::string>{c.line});
  }
}

TEST_F(MailResultTest, FailuresComeBackAsNumberedLinesWithoutThePassword) {
  test::MailServer server({"vz", kPassword, false, false, "nobody@example.nl"});
  ASSERT_TRUE(server.ok()) << server.error();
  // Started and stopped again to get an address where nothing listens any more.
  test::MailServer stopped;
  ASSERT_TRUE(stopped.ok()) << stopped.error();
  const std::string downAddress = stopped.address();
  stopped.stop();

  struct Case {
    std::string what;
    std::string server;
    std::string password;
    std::string recipient;
    std::string prefix;
  };
  // 7 and 3 are libcurl's could-not-connect and malformed-URL codes (a space in the host); 535 and
  // 550 are the server's own SMTP replies.
  const Case cases[] = {
      {"server down", downAddress, kPassword, "ops@example.nl", "E-mail: [7] "},
      {"wrong password", server.address(), std::string(kPassword) + "x", "ops@example.nl", "E-mail: [535] "},
      {"refused recipient", server.address(), kPassword, "nobody@example.nl", "E-mail: [550] "},
      {"bad server setting", "mail host:25", kPassword, "ops@example.nl", "E-mail: [3] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.run.current.log.clear();
    app.settings.smtpServer = c.server;
    app.settings.smtpUser = "vz";
    app.settings.smtpPassword = c.password;
    // Outside automatic mode a code-0 failure would show a box, so the empty box list shows these
    // failures are only logged.
    app.autoMode = false;
    MailResult(app, 1, c.recipient);
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(c.prefix, 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), c.prefix.size());
    EXPECT_EQ(lines[0].find(kPassword), std::string::npos) << lines[0];
    EXPECT_TRUE(host.boxes.empty());
  }
  EXPECT_TRUE(server.mails().empty());
}

TEST_F(MailResultTest, UsesStartTlsWhenOffered) {
  test::MailServer server({"vz", kPassword, true, true});
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.smtpServer = server.address();
  app.settings.smtpUser = "vz";
  app.settings.smtpPassword = kPassword;

  // An unknown certificate is a failure, never a reason to fall back to plain text.
  MailResult(app, 1, "ops@example.nl");
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_EQ(logLines()[0].rfind("E-mail: [", 0), 0u) << logLines()[0];
  EXPECT_TRUE(server.mails().empty());

  app.run.current.log.clear();
  // With the server's CA file the certificate checks out, and the same send now goes over TLS with
  // the login.
  smtp.caFile = server.caFile();
  MailResult(app, 1, "ops@example.nl");
  const auto mails = server.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_TRUE(mails[0].tls);
  EXPECT_TRUE(mails[0].authenticated);
  EXPECT_EQ(logLines(), std::vector<std::string>{"File send to ops@example.nl"});
}

TEST_F(MailResultTest, APasswordGoesToAServerElsewhereOnlyOverTls) {
  const std::string address = test::nonLoopbackAddress();
  if (address.empty()) GTEST_SKIP() << "this machine has no address outside 127.0.0.0/8 to test with";
  struct Case {
    std::string what;
    bool startTls;
    std::string user;
    bool delivered;
  };
  // Only a password login without STARTTLS is held back; without a user name the mail goes out in
  // plain text.
  const Case cases[] = {
      {"no STARTTLS, a login with a password", false, "vz", false},
      {"no STARTTLS, no login", false, "", true},
      {"STARTTLS, a login with a password", true, "vz", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::MailServer server({"vz", kPassword, c.startTls, false, "", address});
    ASSERT_TRUE(server.ok()) << server.error();
    app.run.current.log.clear();
    app.settings.smtpServer = server.address();
    app.settings.smtpUser = c.user;
    app.settings.smtpPassword = kPassword;
    smtp.caFile = server.caFile();

    MailResult(app, 1, "ops@example.nl");

    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), c.delivered ? 1u : 0u);
    if (c.delivered) {
      EXPECT_EQ(logLines(), std::vector<std::string>{"File send to ops@example.nl"});
      EXPECT_EQ(mails[0].authenticated, !c.user.empty());
      EXPECT_EQ(mails[0].tls, c.startTls);
    } else {
      // The refusal comes before any login, with libcurl's code 64 for a TLS requirement that
      // cannot be met.
      EXPECT_TRUE(server.logins().empty()) << "the server saw a login attempt";
      EXPECT_EQ(logLines(), std::vector<std::string>{"E-mail: [64] SMTP server " + server.address() +
                                                     " offers no STARTTLS: the password is not sent without "
                                                     "encryption"});
    }
  }
}

TEST_F(MailResultTest, AFailureIsLoggedWithItsNumberAndAMailNobodyTookIsShown) {
  test::RecordingMail scripted;
  // Returns a set answer instead of talking to a server, so codes and reasons can be chosen
  // freely.
  app.mailer = &scripted;
  app.settings.smtpServer = "mail.example.nl";
  scripted.answer.ok = false;
  scripted.answer.code = 421;
  scripted.answer.reason = "Service not available";
  EXPECT_FALSE(MailResult(app, 1, "ops@example.nl").ok);
  EXPECT_EQ(logLines(), std::vector<std::string>{"E-mail: [421] Service not available"});
  EXPECT_TRUE(host.boxes.empty());

  // Nothing could take the mail at all: a message box, nothing logged; none in automatic
  // mode. The error log keeps every failed mail.
  app.run.current.log.clear();
  // Code 0 stands for a mailer that could not take the mail at all, which is shown rather than
  // logged.
  scripted.answer.code = 0;
  scripted.answer.reason = "The mail library could not be started";
  EXPECT_FALSE(MailResult(app, 1, "ops@example.nl").ok);
  EXPECT_TRUE(logLines().empty());
  EXPECT_EQ(host.boxTexts(), std::vector<std::string>{"The mail library could not be started"});
  EXPECT_FALSE(host.busyPointer);
  app.autoMode = true;
  MailResult(app, 1, "ops@example.nl");
  EXPECT_EQ(host.boxes.size(), 1u);
  // Three sends give three idle calls and three error-log lines; the last, in automatic mode, adds
  // no second box.
  EXPECT_EQ(scripted.idleCalls, 3);
  EXPECT_EQ(test::readLines(app.programFolder + "/veruzudive.log").size(), 3u);
}

TEST_F(MailResultTest, ASilentServerCostsOneBoundedWaitAndAStopSignalEndsIt) {
  // A server that takes connections and never says a word.
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(sock, 8), 0);
  socklen_t len = sizeof addr;
  // Binding to port 0 lets the system pick a free port, read back here to build the server
  // setting.
  getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  app.settings.smtpServer = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  app.autoMode = true;

  struct Case {
    std::string what;
    double answerSeconds;
    double mailSeconds;
    bool signal;
    std::string line;
  };
  // Each case ends the wait one way, all with libcurl's timeout code 28: the answer timeout, the
  // whole mail's time, or a stop signal with the other two limits at 60 seconds.
  const Case cases[] = {
      {"the server's silence", 1, 60, false, "E-mail: [28] "},
      {"the mail's time", 60, 0.5, false, "E-mail: [28] time for the mail is up"},
      {"a stop signal", 60, 60, true, "E-mail: [28] stopped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.run.current.log.clear();
    app.run.outcome.stopSignal.clear();
    smtp.answerSeconds = c.answerSeconds;
    smtp.mailSeconds = c.mailSeconds;
    int rounds = 0;
    // Sets the stop signal on the tenth event round, so the send must check it between rounds to
    // end well inside three seconds.
    host.onProcessEvents = [&] {
      if (c.signal && ++rounds == 10) app.run.outcome.stopSignal = "SIGTERM";
    };
    const auto start = std::chrono::steady_clock::now();

    EXPECT_FALSE(MailResult(app, 1, "ops@example.nl").ok);

    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 3.0) << logLines().at(0);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0].rfind(c.line, 0), 0u) << logLines()[0];
  }
  close(sock);
}

}  // namespace
}  // namespace vz
