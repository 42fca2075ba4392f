#pragma once

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace vz {

// JSON lines, one per command received (and per modem command), flushed at once so a
// test can read the journal while the simulator runs.
class SimJournal {
 public:
  SimJournal() = default;
  ~SimJournal();
  SimJournal(const SimJournal&) = delete;
  SimJournal& operator=(const SimJournal&) = delete;

  // False (with the reason) when the file cannot be opened for appending.
  bool open(const std::string& path, std::string& error);
  void write(const nlohmann::json& entry);

 private:
  std::FILE* m_file = nullptr;
};

}  // namespace vz
