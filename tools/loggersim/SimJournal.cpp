#include "SimJournal.h"

#include <cerrno>
#include <cstring>

namespace vz {

SimJournal::~SimJournal() {
  if (m_file) std::fclose(m_file);
}

bool SimJournal::open(const std::string& path, std::string& error) {
  m_file = std::fopen(path.c_str(), "ab");
  if (!m_file) error = path + ": " + std::strerror(errno);
  return m_file != nullptr;
}

void SimJournal::write(const nlohmann::json& entry) {
  if (!m_file) return;
  // Texts from the line may hold any byte; the journal stays valid JSON.
  const std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::fwrite(line.data(), 1, line.size(), m_file);
  std::fflush(m_file);
}

}  // namespace vz
