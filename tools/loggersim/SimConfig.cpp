/*
 * Turns the simulator's JSON configuration into SimConfig, SimLogger, SimModem and SimFault
 * values. Unknown keys, wrong types and out-of-range values raise a runtime_error that says where
 * the problem lies. parseSimConfig reads the journal, then the modem list, then each logger with
 * its packet sizes and faults. parseSimFault checks each action against the two known sets, fills
 * in defaults, forces the command number for some actions and then runs per-action checks.
 */
#include "SimConfig.h"

#include <set>
#include <stdexcept>

namespace vz {
namespace {

// parseSimFault accepts an action found either in this set or in kDialFaults.
const std::set<std::string> kCommandFaults = {"crc",
                                              "nak",
                                              "silent",
                                              "short",
                                              "size",
                                              "disconnect",
                                              "slow",
                                              "wrong_password",
                                              "flood",
                                              "header",
                                              "listing_length",
                                              "changes",
                                              "event_name",
                                              "packet_bytes",
                                              "previous_packet",
                                              "no_final_crlf"};
// isDialFault consults this set alone.
const std::set<std::string> kDialFaults = {"busy",        "no_dialtone", "no_carrier", "no_answer",
                                           "blacklisted", "delayed",     "error"};

template <typename T>
T get(const nlohmann::json& j, const char* key, const T& fallback, const std::string& where) {
  // A missing key and an explicit null both give the fallback, so "ms": null behaves as if "ms"
  // were absent.
  if (!j.contains(key) || j.at(key).is_null()) return fallback;
  try {
    // A value of the wrong JSON type surfaces as a runtime_error naming the key and place, not as
    // a library exception.
    return j.at(key).get<T>();
  } catch (const nlohmann::json::exception&) {
    throw std::runtime_error(where + ": \"" + key + "\" has the wrong type");
  }
}

void checkKeys(const nlohmann::json& j, const std::set<std::string>& known, const std::string& where) {
  // Non-objects, arrays included, are refused first; then every key must appear in known, so a
  // misspelt key is an error rather than ignored.
  if (!j.is_object()) throw std::runtime_error(where + " must be an object");
  for (const auto& [key, value] : j.items()) {
    if (!known.count(key)) throw std::runtime_error(where + ": unknown key \"" + key + "\"");
  }
}

void checkHostileKeys(const SimFault& f, const std::string& where) {
  // These checks depend on the action and run after the forced command numbers are set; keys that
  // do not concern an action are not checked.
  if (f.action == "flood" && f.bytes != "random" && f.bytes != "0x01") {
    throw std::runtime_error(where + ": \"bytes\" must be \"random\" or \"0x01\"");
  }
  // A header fault needs at least one of size and packets at zero or above, since both default to
  // -1.
  if (f.action == "header" && f.size < 0 && f.packets < 0) {
    throw std::runtime_error(where + ": \"size\" or \"packets\" (0 or more) is needed");
  }
  if (f.action == "listing_length" && (f.entries < 0 || f.entries > 10000000)) {
    throw std::runtime_error(where + ": \"entries\" from 0 to 10000000 is needed");
  }
  if (f.action == "event_name" &&
      (f.code.empty() || f.code.find_first_of(" \\/:\r\n") != std::string::npos)) {
    throw std::runtime_error(where + ": \"code\" is needed (no blanks, no path)");
  }
}

}  // namespace

const char* simLinkName(SimLink link) {
  switch (link) {
    case SimLink::Tcp:
      return "tcp";
    case SimLink::Serial:
      return "serial";
    case SimLink::Modem:
      return "modem";
  }
  // Reached only for a value outside the three named links.
  return "?";
}

bool SimFault::isDialFault() const {
  return kDialFaults.count(action) > 0;
}

SimFault parseSimFault(const nlohmann::json& j) {
  // The whole fault object is dumped into the location text, so each error shows the offending
  // entry.
  const std::string where = "fault " + j.dump();
  checkKeys(j,
            {"fault", "cmd", "number", "file", "link", "skip", "times", "ms", "delta", "bytes", "size",
             "packets", "entries", "code"},
            where);
  SimFault f;
  f.action = get<std::string>(j, "fault", "", where);
  if (!kCommandFaults.count(f.action) && !kDialFaults.count(f.action)) {
    throw std::runtime_error(where + ": unknown fault \"" + f.action + "\"");
  }
  f.cmd = get<int>(j, "cmd", -1, where);
  f.number = get<int>(j, "number", INT_MIN, where);
  f.file = get<std::string>(j, "file", "", where);
  f.link = get<std::string>(j, "link", "", where);
  f.skip = get<int>(j, "skip", 0, where);
  // These describe the logger rather than one reply, so they hold on every match.
  const bool standing = f.action == "changes" || f.action == "event_name" || f.action == "listing_length" ||
                        f.action == "no_final_crlf";
  // Standing faults default to times 0 and all others to 1.
  f.times = get<int>(j, "times", standing ? 0 : 1, where);
  f.delayMs = get<int>(j, "ms", 1000, where);
  f.delta = get<int64_t>(j, "delta", 100, where);
  f.bytes = get<std::string>(j, "bytes", "random", where);
  f.size = get<int64_t>(j, "size", -1, where);
  f.packets = get<int64_t>(j, "packets", -1, where);
  f.entries = get<int64_t>(j, "entries", -1, where);
  f.code = get<std::string>(j, "code", "", where);
  // These actions are each bound to one command, and any "cmd" given in the JSON is overwritten.
  if (f.action == "wrong_password") f.cmd = 31;
  if (f.action == "header" || f.action == "no_final_crlf") f.cmd = 11;
  if (f.action == "packet_bytes" || f.action == "previous_packet") f.cmd = 6;
  if (f.action == "listing_length" || f.action == "event_name") f.cmd = 10;
  checkHostileKeys(f, where);
  // The defaults are never negative, so only values given explicitly can trip this check.
  if (f.skip < 0 || f.times < 0 || f.delayMs < 0) throw std::runtime_error(where + ": negative count");
  if (!f.link.empty() && f.link != "tcp" && f.link != "serial" && f.link != "modem") {
    throw std::runtime_error(where + ": link must be tcp, serial or modem");
  }
  return f;
}

SimConfig parseSimConfig(const nlohmann::json& j) {
  checkKeys(j, {"journal", "modems", "loggers"}, "configuration");
  SimConfig c;
  c.journal = get<std::string>(j, "journal", "", "configuration");
  if (j.contains("modems")) {
    for (const auto& m : j.at("modems")) {
      SimModem modem;
      // A modem may be a bare path string; its other fields then keep SimModem's defaults.
      if (m.is_string()) {
        modem.path = m.get<std::string>();
      } else {
        checkKeys(m, {"path", "dial_ms", "guard_ms", "dead"}, "modem");
        modem.path = get<std::string>(m, "path", "", "modem");
        modem.dialMs = get<int>(m, "dial_ms", 300, "modem");
        modem.guardMs = get<int>(m, "guard_ms", 300, "modem");
        modem.dead = get<bool>(m, "dead", false, "modem");
      }
      if (modem.path.empty()) throw std::runtime_error("modem without a path");
      c.modems.push_back(modem);
    }
  }
  std::set<std::string> names;
  if (j.contains("loggers")) {
    for (const auto& l : j.at("loggers")) {
      // The location label is read before checkKeys. For a non-object entry it reads "logger ?",
      // and checkKeys then reports that it must be an object.
      const std::string where = "logger " + get<std::string>(l, "name", "?", "logger");
      checkKeys(
          l,
          {"name", "root", "password", "tcp", "serial", "phone", "clock_offset_s", "faults", "packet_size"},
          where);
      SimLogger lg;
      lg.name = get<std::string>(l, "name", "", where);
      lg.root = get<std::string>(l, "root", "", where);
      lg.password = get<std::string>(l, "password", "", where);
      lg.tcp = get<std::string>(l, "tcp", "", where);
      lg.serial = get<std::string>(l, "serial", "", where);
      lg.phone = get<std::string>(l, "phone", "", where);
      lg.clockOffsetS = get<int64_t>(l, "clock_offset_s", 0, where);
      if (lg.name.empty() || lg.name.find_first_of(" \t\r\n") != std::string::npos) {
        throw std::runtime_error(where + ": a name without blanks is needed");
      }
      // Names must be unique across loggers; a failed insert means a repeat.
      if (!names.insert(lg.name).second) throw std::runtime_error(where + ": name used twice");
      if (lg.root.empty()) throw std::runtime_error(where + ": \"root\" is needed");
      if (l.contains("packet_size")) {
        const auto& p = l.at("packet_size");
        if (p.is_number_integer()) {
          // A single integer sets all three links. An object sets any subset, and the rest keep
          // SimLogger's defaults.
          lg.packetTcp = lg.packetSerial = lg.packetModem = p.get<int>();
        } else {
          checkKeys(p, {"tcp", "serial", "modem"}, where + " packet_size");
          lg.packetTcp = get<int>(p, "tcp", lg.packetTcp, where);
          lg.packetSerial = get<int>(p, "serial", lg.packetSerial, where);
          lg.packetModem = get<int>(p, "modem", lg.packetModem, where);
        }
        // The range check runs only when packet_size is present; 0 or 5000 on any link is refused.
        for (int s : {lg.packetTcp, lg.packetSerial, lg.packetModem}) {
          if (s < 1 || s > 4096) throw std::runtime_error(where + ": packet sizes lie from 1 to 4096");
        }
      }
      if (l.contains("faults")) {
        // Faults keep their JSON order, and the first bad one aborts the whole parse.
        for (const auto& f : l.at("faults")) lg.faults.push_back(parseSimFault(f));
      }
      c.loggers.push_back(std::move(lg));
    }
  }
  return c;
}

}  // namespace vz
