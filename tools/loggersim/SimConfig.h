#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vz {

// How a command reaches a logger.
enum class SimLink { Tcp, Serial, Modem };
const char* simLinkName(SimLink link);

// One deterministic fault. Command faults act on the reply to the commands they match;
// dial faults act on the dials that reach the logger by phone.
struct SimFault {
  std::string action;            // crc nak silent short size disconnect slow wrong_password
                                 // flood header listing_length changes event_name
                                 // busy no_dialtone no_carrier no_answer blacklisted delayed error
  int cmd = -1;                  // command byte; -1 any
  int number = INT_MIN;          // the command's number (packet number, clock-set step); INT_MIN any
  std::string file;              // packets and opens of this file only (name, any case); empty any
  std::string link;              // "tcp", "serial" or "modem" only; empty any
  int skip = 0;                  // matching commands (or dials) let through first
  int times = 1;                 // hits; 0 = every match from then on
  int delayMs = 1000;            // slow
  int64_t delta = 100;           // size
  std::string bytes = "random";  // flood: "random" or "0x01"
  int64_t size = -1;             // header: the size announced; -1 the real one
  int64_t packets = -1;          // header: the packet count announced; -1 the real one
  int64_t entries = -1;          // listing_length: lines in the listing
  std::string code;              // event_name: the location code after "ZAZEZADA."
  int seen = 0;
  int hits = 0;

  bool isDialFault() const;
};

struct SimLogger {
  std::string name;
  std::string root;
  std::string password;
  std::string tcp;     // "HOST:PORT", port 0 picks a free one
  std::string serial;  // path to link the pseudo-terminal at
  std::string phone;
  int64_t clockOffsetS = 0;
  int packetTcp = 1024;
  int packetSerial = 512;
  int packetModem = 256;
  std::vector<SimFault> faults;
};

struct SimModem {
  std::string path;
  int dialMs = 300;   // time from the dial command to its result
  int guardMs = 300;  // quiet time after "+++" before the modem answers OK
  bool dead = false;  // holds the line and never answers
};

struct SimConfig {
  std::string journal;
  std::vector<SimModem> modems;
  std::vector<SimLogger> loggers;
};

// Throws std::runtime_error naming the key at fault.
SimConfig parseSimConfig(const nlohmann::json& json);
SimFault parseSimFault(const nlohmann::json& json);

}  // namespace vz
