#include "delivery/MailResult.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/App.h"
#include "delivery/CurlMailControl.h"
#include "support/FakeHost.h"
#include "support/MailServer.h"
#include "support/NullLink.h"
#include "support/RecordingControls.h"
#include "support/RunCells.h"

namespace vz {
namespace {

const char* const kPassword = "Geh3im!pw";

class MailResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.mail = &smtp;
    app.location(1).naam = "Loc A";
    app.settings.SmtpFrom = "vrq@example.nl";
    app.settings.SmtpSubject = "Telling";
    app.ReportText = "----------------CONNECTION LOG!----------------\r\n\r\nline 1\r\n";
  }

  std::vector<std::string> logLines() { return test::logTexts(app.run); }

  test::FakeHost host;
  test::NullLink link;
  App app{host, link};
  CurlMailControl smtp;
};

TEST_F(MailResultTest, MailArrivesWithSubjectRecipientBodyAndLogin) {
  test::MailServer server({"vz", kPassword});
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.SmtpServer = server.address();
  app.settings.SmtpId = "vz";
  app.settings.SmtpWw = kPassword;
  app.ReportText += "Z\xC3\xBCrich \xE2\x82\xAC\nlast";

  MailResult(app, 1, "ops@example.nl");

  const auto mails = server.mails();
  ASSERT_EQ(mails.size(), 1u);
  const auto& m = mails[0];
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
  EXPECT_EQ(m.raw.find(kPassword), std::string::npos);
  EXPECT_EQ(logLines(), std::vector<std::string>{"File send to ops@example.nl"});
  EXPECT_GT(host.processEventsCalls, 0);
  EXPECT_FALSE(host.busyPointer);
}

TEST_F(MailResultTest, EmptySubjectSettingAndNoUserName) {
  test::MailServer server({"vz", kPassword});
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.SmtpServer = server.address();
  app.settings.SmtpSubject = "";
  app.location(1).naam = "Z\xC3\xBCrich Noord";

  MailResult(app, 1, "a@example.nl");
  MailResult(app, 1, "b@example.nl");

  const auto mails = server.mails();
  ASSERT_EQ(mails.size(), 2u);
  for (const auto& m : mails) {
    EXPECT_EQ(m.subject, "E-mail from VRQ-Total  Z\xC3\xBCrich Noord");
    EXPECT_FALSE(m.authenticated);  // no user name set: no login attempted
    EXPECT_EQ(m.body, app.ReportText);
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
  for (const Case& c : {Case{"", "vrq@example.nl", "No SMTPserver configured"},
                        Case{"127.0.0.1:1", "", "No replay address configured"}}) {
    app.run.current.log.clear();
    app.settings.SmtpServer = c.server;
    app.settings.SmtpFrom = c.from;
    MailResult(app, 1, "ops@example.nl");
    EXPECT_EQ(logLines(), std::vector<std::string>{c.line});
  }
}

TEST_F(MailResultTest, FailuresComeBackAsNumberedLinesWithoutThePassword) {
  test::MailServer server({"vz", kPassword, false, false, "nobody@example.nl"});
  ASSERT_TRUE(server.ok()) << server.error();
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
  const Case cases[] = {
      {"server down", downAddress, kPassword, "ops@example.nl", "E-mail: [7] "},
      {"wrong password", server.address(), std::string(kPassword) + "x", "ops@example.nl", "E-mail: [535] "},
      {"refused recipient", server.address(), kPassword, "nobody@example.nl", "E-mail: [550] "},
      {"bad server setting", "mail host:25", kPassword, "ops@example.nl", "E-mail: [3] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.run.current.log.clear();
    app.settings.SmtpServer = c.server;
    app.settings.SmtpId = "vz";
    app.settings.SmtpWw = c.password;
    app.AutoMode = false;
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
  app.settings.SmtpServer = server.address();
  app.settings.SmtpId = "vz";
  app.settings.SmtpWw = kPassword;

  // An unknown certificate is a failure, never a reason to fall back to plain text.
  MailResult(app, 1, "ops@example.nl");
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_EQ(logLines()[0].rfind("E-mail: [", 0), 0u) << logLines()[0];
  EXPECT_TRUE(server.mails().empty());

  app.run.current.log.clear();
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
    app.settings.SmtpServer = server.address();
    app.settings.SmtpId = c.user;
    app.settings.SmtpWw = kPassword;
    smtp.caFile = server.caFile();

    MailResult(app, 1, "ops@example.nl");

    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), c.delivered ? 1u : 0u);
    if (c.delivered) {
      EXPECT_EQ(logLines(), std::vector<std::string>{"File send to ops@example.nl"});
      EXPECT_EQ(mails[0].authenticated, !c.user.empty());
      EXPECT_EQ(mails[0].tls, c.startTls);
    } else {
      EXPECT_TRUE(server.logins().empty()) << "the server saw a login attempt";
      EXPECT_EQ(logLines(), std::vector<std::string>{"E-mail: [64] SMTP server " + server.address() +
                                                     " offers no STARTTLS: the password is not sent without "
                                                     "encryption"});
    }
  }
}

TEST_F(MailResultTest, SeveralErrorEventsAndARefusingControl) {
  test::RecordingMail scripted;
  app.mail = &scripted;
  app.settings.SmtpServer = "mail.example.nl";
  scripted.errors = {{421, "Service not available"}, {-1, "Connection closed"}};
  MailResult(app, 1, "ops@example.nl");
  EXPECT_EQ(logLines(), (std::vector<std::string>{"E-mail: [421] Service not available",
                                                  "E-mail: [-1] Connection closed"}));

  // A control that cannot take the mail at all: a message box, nothing logged; none in
  // automatic mode.
  app.run.current.log.clear();
  scripted.refusal = "The mail control is busy";
  MailResult(app, 1, "ops@example.nl");
  EXPECT_TRUE(logLines().empty());
  EXPECT_EQ(host.boxTexts(), std::vector<std::string>{"The mail control is busy"});
  EXPECT_FALSE(host.busyPointer);
  app.AutoMode = true;
  MailResult(app, 1, "ops@example.nl");
  EXPECT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(scripted.sent.size(), 1u);  // the refused ones never went out
  EXPECT_EQ(scripted.idleCalls, 3);
}

}  // namespace
}  // namespace vz
