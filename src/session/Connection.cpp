/*
 * Opens the link to a location's logger by its link type (modem dial, serial port or LAN) and
 * later checks whether that link is still up. Each opener sets the link's time limits, logs a
 * connection line in the settings' language and records a link class (1 serial, 2 modem, 3
 * network). GetConn uses that class to pick which check and which close to call. A refused open
 * goes through openFailed, which logs it, shows it unless unattended and marks the tally Failed.
 * ConnectToLogger turns any exception into false.
 */
#include "session/Connection.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "base/App.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"
#include "platform/PacketPath.h"

namespace vz {

namespace {

// Only the exact code "NL" selects Dutch; every other setting gets the English text.
bool dutch(const App& app) {
  return app.settings.language == "NL";
}

std::string say(const App& app, const std::string& english, const std::string& dutchText) {
  return dutch(app) ? dutchText : english;
}

// The link's time limits for a call: a reply may take `replySeconds`, a modem's answer to a
// command `answerSeconds`.
LinkOptions linkOptions(const App& app, int replySeconds, int answerSeconds) {
  return LinkOptions{replySeconds, answerSeconds, dutch(app)};
}

// A text as a byte, the way the settings hold numbers: whole or with decimals (rounded),
// anything else, or a value outside 0..255, cannot be used.
uint8_t toByte(const std::string& text) {
  size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    // stod's invalid_argument and its out_of_range both end here, so a number too large for a
    // double is reported as not a number.
    throw std::invalid_argument("not a number: " + text);
  }
  while (used < text.size() && text[used] == ' ') ++used;
  // Only trailing blanks may follow the number: "7 " passes, while "7x" or "7 8" throws.
  if (used != text.size()) throw std::invalid_argument("not a number: " + text);
  // nearbyint rounds in the current rounding mode, which by default takes halves to even: "2.5"
  // gives 2 and "2.6" gives 3.
  const double r = std::nearbyint(value);
  // The negated range also refuses NaN, for which both comparisons are false. "-0.4" rounds to -0,
  // which passes as 0.
  if (!(r >= 0 && r <= 255)) throw std::out_of_range("not a byte: " + text);
  return static_cast<uint8_t>(r);
}

// The run shows the location's port, port 1 for a port of 0.
std::string showPort(App& app, const LocationRecord& loc) {
  // A port of 0 becomes 1, and a port outside 0..255 throws. The modem opener later turns this
  // text back into a byte, and the direct opener into an int.
  const int port = loc.serialPort == 0 ? 1 : loc.serialPort;
  if (port < 0 || port > 255) throw std::out_of_range("port " + std::to_string(port));
  app.run.options.port = std::to_string(port);
  return app.run.options.port;
}

// An open that failed: logged, shown unless unattended, the row marked "X".
bool openFailed(App& app, int nr, const std::string& message) {
  addConnectionLogRow(app, message);
  // In unattended mode no box is shown, so a run is not held up waiting for an operator.
  if (!app.autoMode) app.host.messageBox(message, MsgButtons::Ok, MsgIcon::Information);
  // tally() throws for an unlisted location; ConnectToLogger's catch then returns false after the
  // row was already logged.
  app.run.tally(nr).mark = LocationMark::Failed;
  return false;
}

// PortInUse and PortHeldByLink share one text. Any status without its own case gets Failed's
// English text but a different Dutch one.
std::string dialMessage(const App& app, DialStatus status, const std::string& port) {
  switch (status) {
    case DialStatus::PortUnavailable:
      return say(app, "Compoort not available", "Com.poort niet aanwezig of bezet");
    case DialStatus::NoModem:
      return say(app, "No modem on comport " + port + " found",
                 "Geen modem op comport " + port + " gevonden");
    case DialStatus::WrongPassword:
      return say(app, "Not a vailed Password", "Wachtwoord niet juist");
    case DialStatus::NoDialTone:
      return say(app, "No dailtone", "Geen Kiestoon aanwezig");
    case DialStatus::Busy:
      return say(app, "Phone line bussy", "Lijn bezet");
    case DialStatus::Blacklisted:
      return say(app, "Phonenumber blocked in modem.\r\nReset modem!",
                 "Telefoonnummer geblokkeerd in modem.\r\nReset modem!");
    case DialStatus::PortInUse:
    case DialStatus::PortHeldByLink:
      return say(app, "Comport bussy", "Compoort bezet");
    case DialStatus::Cancelled:
      return say(app, "Canceled by hand", "Handmatig gestopt");
    case DialStatus::PortMissing:
      return say(app, "Comport not found", "Comport niet aanwezig");
    case DialStatus::NoNumber:
      return say(app, "No phonenumber found", "Geen telefoonnummer gevonden");
    case DialStatus::Failed:
      return say(app, "Error while Connect to modem", "Fout in Connectmodem");
    default:
      return say(app, "Error while Connect to modem", "Onbekende fout!");
  }
}

bool connectModem(App& app, int nr, const LocationRecord& loc) {
  const bool analogue = loc.linkType == LinkType::AnalogueModem;
  // An analogue modem gets 5-second reply and answer limits. The GSM types, the only other ones
  // routed here, get 10 and 8.
  app.link.setOptions(analogue ? linkOptions(app, 5, 5) : linkOptions(app, 10, 8));
  app.modemLink = true;
  const std::string port = showPort(app, loc);
  const std::string number = app.settings.dialPrefix + loc.phoneNumber;
  app.run.startAllowed = false;
  // toByte throws when the redial setting, or below the speaker volume, is not a byte; "300" is
  // one example. That exception bypasses openFailed, so nothing is logged and ConnectToLogger
  // returns false.
  DialRequest call{number, loc.password, toByte(port), "19200,N,8,1", 60, toByte(app.settings.redials), 0,
                   ""};
  if (!analogue) {
    // Only GSM types reach here. Analogue GSM gets an "A" line setting and digital GSM a "D", both
    // at 9600 instead of 19200, and both wait 75 seconds.
    call.lineSettings = loc.linkType == LinkType::GsmAnalogue ? "A,9600,N,8,1" : "D,9600,N,8,1";
    call.waitSeconds = 75;
    call.speakerVolume = toByte(app.settings.speakerVolume);
    call.blacklistReset = app.settings.blacklistReset;
  }
  const DialResult dialed = app.link.dial(call);
  if (dialed.status != DialStatus::Connected)
    return openFailed(app, nr, dialMessage(app, dialed.status, port));
  app.run.texts.loggerTime = dialed.loggerTime;
  addConnectionLogRow(app, say(app, "Time on Datalogger : ", "Tijd van Datalogger : ") + dialed.loggerTime);
  // Records how many dial attempts the link made, including redials.
  app.run.tally(nr).calls = dialed.dials;
  addConnectionLogRow(app, say(app, "Connect Modem on Com " + port + " to " + loc.name + " [" + number + "]",
                               "Connect Modem via Com " + port + " met " + loc.name + " [" + number + "]"));
  app.link.pause(0.5);
  // The class is set only after a successful open, so a failed dial leaves GetConn checking
  // whatever class was set before.
  app.linkClass = 2;
  return true;
}

bool connectDirect(App& app, int nr, const LocationRecord& loc) {
  app.link.setOptions(linkOptions(app, 5, 5));
  app.modemLink = false;
  const std::string port = showPort(app, loc);
  // stoi cannot fail here, because showPort produced a decimal text in 1..255.
  const OpenStatus status = app.link.openSerial(std::stoi(port), "19200,N,8,1");
  if (status == OpenStatus::InUse)
    return openFailed(app, nr, say(app, "Comport bussy with a other application!", "Port al in gebruik"));
  if (status == OpenStatus::NotFound)
    return openFailed(app, nr, say(app, "Comport not available!", "Port niet aanwezig"));
  if (status != OpenStatus::Open)
    return openFailed(app, nr, say(app, "Error on configuration Comport!", "Fout in configureren Comport"));
  addConnectionLogRow(app, say(app, "Connect RS232 on Com " + port + " to " + loc.name,
                               "Connect RS232 via Com " + port + " met " + loc.name));
  app.link.pause(0.2);
  app.linkClass = 1;
  return true;
}

// A port number as the list may hold it: digits (spaces aside), 1 to 65535.
bool isNetworkPort(std::string text) {
  // Removes every blank, including inner ones, so "8 0" is read as 80. The length check rejects
  // "123456" before stol, so stol cannot overflow.
  std::erase(text, ' ');
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long port = std::stol(text);
  return port >= 1 && port <= 65535;
}

bool connectLan(App& app, int nr, const LocationRecord& loc) {
  app.modemLink = false;
  app.link.setOptions(linkOptions(app, 5, 5));
  const OpenStatus status = app.link.openNetwork(loc.ipAddress, loc.networkPort, 2, 15.0);
  // A bad address is blamed on the port only when the port text itself fails the check. With a
  // valid port, the configuration message is shown instead.
  if (status == OpenStatus::BadAddress && !isNetworkPort(loc.networkPort))
    return openFailed(app, nr,
                      say(app, "Wrong network port \"" + loc.networkPort + "\" (1 to 65535)!",
                          "Verkeerde netwerkpoort \"" + loc.networkPort + "\" (1 tot 65535)!"));
  if (status == OpenStatus::BadAddress)
    return openFailed(app, nr, say(app, "Error on configuration Comport!", "Fout in configureren Lanport"));
  if (status == OpenStatus::InUse)
    return openFailed(app, nr, say(app, "Comport bussy with a other application!", "Port al in gebruik"));
  if (status == OpenStatus::NotFound)
    return openFailed(app, nr, say(app, "Comport not available!", "Port niet aanwezig"));
  // Any other status that is not Open is reported as the remote host not answering.
  if (status != OpenStatus::Open)
    return openFailed(
        app, nr, say(app, "No connection with remote host", "Geen verbinding kunnen maken met remote host"));
  addConnectionLogRow(app, say(app, "Connect LAN with IPnumber " + loc.ipAddress + " to " + loc.name,
                               "Connect via LAN met IPnummer " + loc.ipAddress + " met " + loc.name));
  app.link.pause(0.2);
  app.linkClass = 3;
  return true;
}

}  // namespace

bool ConnectToLogger(App& app, int nr) {
  try {
    const LocationRecord& loc = app.location(nr);
    switch (loc.linkType.code()) {
      case LinkType::AnalogueModem:
      case LinkType::GsmAnalogue:
      case LinkType::GsmDigital:
        return connectModem(app, nr, loc);
      case LinkType::Direct:
        return connectDirect(app, nr, loc);
      case LinkType::Lan:
        return connectLan(app, nr, loc);
      case LinkType::Other:
        break;
    }
    // An unknown type opens nothing; the first failed exchange then finds no link.
    return true;
  } catch (const std::exception&) {
    // On an exception no row is logged and the tally is not marked, unless openFailed had already
    // run.
    return false;
  }
}

// A class other than 1..3, such as 0 before any link was opened, counts as down: the loss is
// reported and nothing is closed.
VZ_PACKET_PATH bool GetConn(App& app) {
  bool up = false;
  switch (app.linkClass) {
    case 1:
      up = app.link.serialConnected();
      break;
    case 2:
      up = app.link.modemConnected();
      break;
    case 3:
      up = app.link.networkConnected();
      break;
    default:
      break;
  }
  if (up) return true;
  // The box text is Dutch whatever the language, while the log row follows the language setting.
  if (!app.autoMode) app.host.messageBox("Verbinding verbroken!", MsgButtons::Ok);
  addConnectionLogRow(app, say(app, "Connection closed by logger", "Verbinding verbroken door logger"));
  // linkClass is left as it is, so a later call checks the same, now closed, link again and
  // reports the loss again.
  switch (app.linkClass) {
    case 1:
      app.link.closeSerial();
      break;
    case 2:
      app.link.hangUp();
      break;
    case 3:
      app.link.closeNetwork();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace vz
