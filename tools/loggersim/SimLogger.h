#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "SimConfig.h"
#include "platform/DateTime.h"
#include "session/link/Frame.h"

namespace vz {

class SimJournal;

// What the logger does with one command.
struct SimReply {
  bool send = true;  // false: no reply at all
  Frame frame;
  bool corrupt = false;   // the reply goes out with a wrong checksum
  bool truncate = false;  // the reply loses its last bytes on the way
  int delayMs = 0;
  bool disconnect = false;  // the line drops right after the reply
  std::string flood;        // not empty: a frame start, then these bytes without end
};

// A logger's lasting state: its files, clock, password and fault counters. Shared by all
// connections to it.
class SimLoggerState {
 public:
  SimLoggerState(SimLogger config, SimJournal& journal);

  const SimLogger& config() const { return m_config; }
  const std::filesystem::path& root() const { return m_root; }
  SimJournal& journal() { return m_journal; }

  DateTime clockNow() const;
  void setClock(const DateTime& t);

  // Faults hit by this command, in configuration order; their counters move on.
  std::vector<const SimFault*> hitCommandFaults(const Frame& command, SimLink link, const std::string& file);
  // The dial fault hit by a dial that reaches this logger, or nullptr.
  const SimFault* hitDialFault();

  std::string newChallenge();
  int packetSize(SimLink link) const;
  // Numbers the connections to this logger from 0.
  int newConnection() { return m_connections++; }

 private:
  SimLogger m_config;
  SimJournal& m_journal;
  std::filesystem::path m_root;
  int64_t m_clockOffsetMs;
  std::mt19937_64 m_random;
  int m_connections = 0;
};

// One connection to a logger: login state, the folder of the last listing, and the
// listing or file being sent in packets.
class SimSession {
 public:
  SimSession(SimLoggerState& logger, SimLink link);

  SimReply handle(const Frame& command);
  // The answer to a frame that arrived damaged: a refusal, when its number can be guessed.
  SimReply refuseDamaged(bool crcError, int damagedSeq);

  SimLoggerState& logger() { return m_logger; }

 private:
  SimReply dispatch(const Frame& command);
  SimReply clockSet(const Frame& command);
  SimReply listing(const Frame& command);
  SimReply openFile(const Frame& command);
  SimReply packet(const Frame& command);
  SimReply remove(const Frame& command);
  SimReply login(const Frame& command, bool refuse);
  std::string faultFileName(const Frame& command) const;
  bool loginNeeded() const;
  const SimFault* hit(const char* action) const;
  std::string fileContent(const std::filesystem::path& path, bool& ok) const;

  struct Transfer {
    ReplyType kind = ReplyType::None;  // None, Listing or File
    std::string name;
    std::string content;
    int packetSize = 1;
    int64_t dataPackets = 0;
    int64_t announcedPackets = 0;  // what the header said; more than the data for a hostile one
  };

  SimLoggerState& m_logger;
  SimLink m_link;
  int m_connection;
  std::vector<const SimFault*> m_hits;  // faults of the command being handled
  std::string m_eventFile;              // the event file name a listing slipped in
  std::filesystem::path m_listFolder;
  Transfer m_transfer;
  std::string m_challenge;
  bool m_loggedIn = false;
  uint8_t m_lastSeq = 0;
  std::string m_stagedDate;
  std::string m_stagedTime;
};

// Refusal frame: type 21, data "NAK", the reason in the count text.
Frame nakFrame(uint8_t seq, const std::string& reason);

// "dd-mm-yyyy" (or "dd-mm-yy") and "hh:mm:s[s]" -> a date and time; false when not valid.
bool parseClockTexts(const std::string& date, const std::string& time, DateTime& out);

}  // namespace vz
