/*
 * Exercises ConnectToLogger and GetConn for location 1 against the session fixture's scripted link
 * and host. The fixture class sets a dial prefix, phone number, password and serial port, so each
 * dial is expected to go to "0,0201234567" on port 3 unless a test changes them. Each test varies
 * the link type, the language and the status the link is scripted to return. It then checks the
 * calls the link recorded, the boxes the host showed, the run's log lines and the location's
 * cells. Recorded calls, boxes and log lines build up across calls, so the looping tests clear
 * them before each case.
 */
#include "session/Connection.h"

#include <gtest/gtest.h>

#include "session/SessionFixture.h"

namespace vz::test {
namespace {

class Connection : public SessionFixture {
 public:
  // Serial port 3 is the value later tests expect as the dial's command, the serial open's command
  // and the run's port text.
  Connection() {
    app.settings.dialPrefix = "0,";
    loc().phoneNumber = "0201234567";
    loc().password = "geheim";
    loc().serialPort = 3;
  }
  // Returns the first recorded call with the given op, not a unique one, so where calls are not
  // cleared between cases it sees the earliest case's call. Throwing when nothing matches makes
  // gtest fail the test instead of reading past the list.
  const ScriptedLink::Call& only(const std::string& op) {
    for (const auto& c : link.calls)
      if (c.op == op) return c;
    throw std::runtime_error("no " + op);
  }
};

TEST_F(Connection, ModemTypesDialWithTheirOwnSettings) {
  struct Case {
    std::string type;
    std::string options;  // setOptions reply / answer seconds
    std::string line;
    int wait;
    std::string trailing;  // speaker volume | blacklist reset
  };
  // Types 2 and 4 send this reset string after the speaker volume; type 0 sends none, so its
  // trailing part ends at the bar.
  app.settings.blacklistReset = "AT%TCB";
  // Traced for type "0": text2 becomes "19200,N,8,1" + "|geheim|3|" + "0|", the wait is 60 seconds
  // and setOptions carries 5 and 5.
  for (const Case& c :
       {Case{"0", "5/5", "19200,N,8,1", 60, "0|"}, Case{"2", "10/8", "A,9600,N,8,1", 75, "2|AT%TCB"},
        Case{"4", "10/8", "D,9600,N,8,1", 75, "2|AT%TCB"}}) {
    SCOPED_TRACE(c.type);
    loc().linkType = Choice<LinkType>::parse(c.type);
    // Each modem type gets a fresh call list, so only() finds this case's setOptions and dial.
    link.calls.clear();
    // The link hands back 2 as the attempts made, which the location's cell 7 must then show.
    link.redialOut = 2;
    app.run.current.log.clear();
    ASSERT_TRUE(ConnectToLogger(app, 1));
    const auto& opt = only("setOptions");
    EXPECT_EQ(std::to_string(opt.command) + "/" + std::to_string(opt.number), c.options);
    EXPECT_EQ(opt.text1, "0") << "language flag";
    const auto& dial = only("dial");
    EXPECT_EQ(dial.text1, "0,0201234567");
    EXPECT_EQ(dial.command, 3) << "port";
    EXPECT_EQ(dial.number, c.wait);
    EXPECT_EQ(dial.text2, c.line + "|geheim|3|" + c.trailing);
    EXPECT_TRUE(app.modemLink);
    EXPECT_EQ(app.linkClass, 2);
    EXPECT_EQ(app.run.options.port, "3");
    EXPECT_EQ(app.run.texts.loggerTime, "10:30:00");
    EXPECT_EQ(locCell(7), "2") << "the dial attempts the call handed back";
    EXPECT_FALSE(app.run.startAllowed);
    EXPECT_TRUE(logged("Time on Datalogger : 10:30:00"));
    EXPECT_TRUE(logged("Connect Modem on Com 3 to Brug [0,0201234567]"));
    // Half a second of pause for every modem type, against 0.2 for a direct link.
    EXPECT_DOUBLE_EQ(link.pausedSeconds(), 0.5);
    // The password travels in the dial text but must reach no log line.
    for (const auto& l : logLines()) EXPECT_EQ(l.find("geheim"), std::string::npos);
  }
}

TEST_F(Connection, DialFailuresAreLoggedShownAndMarked) {
  struct Case {
    DialStatus status;
    std::string english;
    std::string dutch;
  };
  // PortInUse and PortHeldByLink share their texts; NoConnection and Failed share the English text
  // but differ in Dutch.
  const Case cases[] = {
      {DialStatus::PortUnavailable, "Compoort not available", "Com.poort niet aanwezig of bezet"},
      {DialStatus::NoModem, "No modem on comport 1 found", "Geen modem op comport 1 gevonden"},
      {DialStatus::WrongPassword, "Not a vailed Password", "Wachtwoord niet juist"},
      {DialStatus::NoDialTone, "No dailtone", "Geen Kiestoon aanwezig"},
      {DialStatus::Busy, "Phone line bussy", "Lijn bezet"},
      {DialStatus::Blacklisted, "Phonenumber blocked in modem.\r\nReset modem!",
       "Telefoonnummer geblokkeerd in modem.\r\nReset modem!"},
      {DialStatus::PortInUse, "Comport bussy", "Compoort bezet"},
      {DialStatus::PortHeldByLink, "Comport bussy", "Compoort bezet"},
      {DialStatus::Cancelled, "Canceled by hand", "Handmatig gestopt"},
      {DialStatus::PortMissing, "Comport not found", "Comport niet aanwezig"},
      {DialStatus::NoConnection, "Error while Connect to modem", "Onbekende fout!"},
      {DialStatus::NoNumber, "No phonenumber found", "Geen telefoonnummer gevonden"},
      {DialStatus::Failed, "Error while Connect to modem", "Fout in Connectmodem"},
  };
  loc().linkType = LinkType::AnalogueModem;
  // Serial port 0 is dialled and shown as port 1, which is why one message names comport 1.
  loc().serialPort = 0;  // port 1 is used and shown
  app.autoMode = false;
  // Only "NL" picks the Dutch text; "UK" and "FR" both expect the English one.
  for (const std::string language : {"UK", "NL", "FR"}) {
    app.settings.language = language;
    for (const Case& c : cases) {
      SCOPED_TRACE(language + " " + std::to_string(static_cast<int>(c.status)));
      link.dialStatus = c.status;
      host.boxes.clear();
      app.run.current.log.clear();
      // Resetting the mark each time means the "X" checked below is written by this failure, not
      // left over from the case before.
      app.run.tally(1).mark = LocationMark::Open;
      EXPECT_FALSE(ConnectToLogger(app, 1));
      const std::string& text = language == "NL" ? c.dutch : c.english;
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_EQ(host.boxes[0].text, text);
      EXPECT_EQ(host.boxes[0].icon, MsgIcon::Information);
      EXPECT_TRUE(logged(text));
      EXPECT_EQ(locCell(8), "X");
      EXPECT_EQ(app.linkClass, 0);
    }
  }
  // Calls are never cleared in this test, so only() looks at the first dial and first setOptions,
  // both from the "UK" pass.
  EXPECT_EQ(only("dial").command, 1);
  EXPECT_EQ(only("setOptions").text1, "0");
}

// With autoMode left as the fixture has it, a failure is logged and marked but shows no box; the
// interactive tests set autoMode to false to get boxes.
TEST_F(Connection, UnattendedFailuresShowNoBox) {
  loc().linkType = LinkType::Lan;
  link.openStatus = OpenStatus::Failed;
  EXPECT_FALSE(ConnectToLogger(app, 1));
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(logged("No connection with remote host"));
  EXPECT_EQ(locCell(8), "X");
}

TEST_F(Connection, DirectAndLanOpenMessages) {
  struct Case {
    std::string type;
    OpenStatus status;
    std::string english;
    std::string dutch;
  };
  const Case cases[] = {
      {"1", OpenStatus::InUse, "Comport bussy with a other application!", "Port al in gebruik"},
      {"1", OpenStatus::NotFound, "Comport not available!", "Port niet aanwezig"},
      {"1", OpenStatus::Failed, "Error on configuration Comport!", "Fout in configureren Comport"},
      {"3", OpenStatus::BadAddress, "Error on configuration Comport!", "Fout in configureren Lanport"},
      {"3", OpenStatus::InUse, "Comport bussy with a other application!", "Port al in gebruik"},
      {"3", OpenStatus::NotFound, "Comport not available!", "Port niet aanwezig"},
      {"3", OpenStatus::Failed, "No connection with remote host",
       "Geen verbinding kunnen maken met remote host"},
  };
  // "IT" has no texts of its own here and expects the English text of each case. The log must hold
  // exactly the one message line and no connect line.
  for (const std::string language : {"IT", "NL"}) {
    app.settings.language = language;
    for (const Case& c : cases) {
      SCOPED_TRACE(language + " " + c.type + " " + std::to_string(static_cast<int>(c.status)));
      loc().linkType = Choice<LinkType>::parse(c.type);
      link.openStatus = c.status;
      app.run.current.log.clear();
      EXPECT_FALSE(ConnectToLogger(app, 1));
      EXPECT_EQ(logLines(), (std::vector<std::string>{language == "NL" ? c.dutch : c.english}));
      // A direct or LAN link never counts as a modem link, even when its open fails.
      EXPECT_FALSE(app.modemLink);
    }
  }
}

TEST_F(Connection, ABadNetworkPortIsNamedAsSuch) {
  loc().linkType = LinkType::Lan;
  link.openStatus = OpenStatus::BadAddress;  // the link refuses the address
  struct Case {
    std::string port;
    std::string english;
  };
  // Port values outside 1..65535, not all digits, or empty are named in the message; " 5000", with
  // a leading space, is not named, so the refused address gets the general configuration text.
  const Case cases[] = {{"70000", "Wrong network port \"70000\" (1 to 65535)!"},
                        {"0", "Wrong network port \"0\" (1 to 65535)!"},
                        {"50a", "Wrong network port \"50a\" (1 to 65535)!"},
                        {"", "Wrong network port \"\" (1 to 65535)!"},
                        {" 5000", "Error on configuration Comport!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    loc().networkPort = c.port;
    app.run.current.log.clear();
    EXPECT_FALSE(ConnectToLogger(app, 1));
    EXPECT_EQ(logLines(), std::vector<std::string>{c.english});
  }
}

// A direct link opens serial port 3 with the fixed line settings and sends language flag 1 for
// Dutch.
TEST_F(Connection, DirectAndLanOpens) {
  app.settings.language = "NL";
  loc().linkType = LinkType::Direct;
  link.openStatus = OpenStatus::Open;
  ASSERT_TRUE(ConnectToLogger(app, 1));
  EXPECT_EQ(only("openSerial").command, 3);
  EXPECT_EQ(only("openSerial").text1, "19200,N,8,1");
  EXPECT_EQ(only("setOptions").text1, "1") << "Dutch";
  EXPECT_EQ(app.linkClass, 1);
  EXPECT_TRUE(logged("Connect RS232 via Com 3 met Brug"));
  EXPECT_DOUBLE_EQ(link.pausedSeconds(), 0.2);

  // A second connect on the same fixture switches to LAN; only the open is checked, so the "DL"
  // language merely has to not get in the way.
  app.settings.language = "DL";
  loc().linkType = LinkType::Lan;
  link.calls.clear();
  ASSERT_TRUE(ConnectToLogger(app, 1));
  // Address and port come from the location the fixture set up; the open also gets two seconds and
  // 15.
  const auto& open = only("openNetwork");
  EXPECT_EQ(open.text1, "127.0.0.1");
  EXPECT_EQ(open.text2, "5000");
  EXPECT_DOUBLE_EQ(open.seconds, 2.0);
  EXPECT_EQ(open.number, 15);
  EXPECT_EQ(app.linkClass, 3);
  EXPECT_TRUE(logged("Connect LAN with IPnumber 127.0.0.1 to Brug"));
}

TEST_F(Connection, UnusableSettingsFailQuietly) {
  loc().linkType = LinkType::GsmAnalogue;
  app.autoMode = false;
  // Empty, non-numeric, 256 and negative redial settings each make the connect fail before
  // dialling.
  for (const std::string redial : {"", "abc", "256", "-1"}) {
    app.settings.redials = redial;
    EXPECT_FALSE(ConnectToLogger(app, 1)) << redial;
  }
  app.settings.redials = "3";
  loc().serialPort = 300;
  EXPECT_FALSE(ConnectToLogger(app, 1));
  // Boxes are never cleared here, so this checks that none of the five failures showed a box,
  // dialled or marked cell 8.
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(link.count("dial"), 0);
  EXPECT_EQ(locCell(8), "");
}

// Type "7" parses to no known link type: the connect reports success yet opens nothing, so
// linkClass stays 0 and GetConn finds no link.
TEST_F(Connection, UnknownTypeOpensNothingAndTheFirstExchangeFindsNoLink) {
  loc().linkType = Choice<LinkType>::parse("7");
  EXPECT_TRUE(ConnectToLogger(app, 1));
  EXPECT_EQ(app.linkClass, 0);
  EXPECT_FALSE(GetConn(app));

  // A full run then fails at its first exchange, logs the lost-link line and marks the location in
  // error.
  run();
  EXPECT_TRUE(logged("Connection closed by logger"));
  EXPECT_TRUE(app.locationError);
}

TEST_F(Connection, GetConnReportsALostLinkOnceAndClosesItByItsKind) {
  struct Case {
    uint8_t linkClass;
    std::string closeOp;
  };
  // The close call follows the link class: 1 closes serial, 2 hangs up and 3 closes the network
  // link.
  for (const Case& c : {Case{1, "closeSerial"}, Case{2, "hangUp"}, Case{3, "closeNetwork"}}) {
    for (const bool automatic : {false, true}) {
      SCOPED_TRACE(std::to_string(c.linkClass) + (automatic ? " auto" : ""));
      app.autoMode = automatic;
      app.linkClass = c.linkClass;
      link.calls.clear();
      host.boxes.clear();
      app.run.current.log.clear();
      // While connected, GetConn succeeds and logs nothing; once the link drops, one call logs one
      // line, closes once and shows a box only outside autoMode.
      link.connected = true;
      EXPECT_TRUE(GetConn(app));
      EXPECT_TRUE(logLines().empty());
      link.connected = false;
      EXPECT_FALSE(GetConn(app));
      EXPECT_EQ(logLines(), (std::vector<std::string>{"Connection closed by logger"}));
      EXPECT_EQ(link.count(c.closeOp), 1);
      EXPECT_EQ(host.boxTexts(),
                automatic ? std::vector<std::string>{} : std::vector<std::string>{"Verbinding verbroken!"});
    }
  }
  // The link is still down, so a further GetConn reports the loss again, now with the Dutch log
  // text.
  app.settings.language = "NL";
  app.run.current.log.clear();
  EXPECT_FALSE(GetConn(app));
  EXPECT_EQ(logLines(), (std::vector<std::string>{"Verbinding verbroken door logger"}));
}

}  // namespace
}  // namespace vz::test
