#pragma once

#include <string>
#include <system_error>

namespace vz {

// One run per program folder: an advisory lock on "veruzudive.lock" in that folder, held
// while a run is busy. The system drops it when the process ends, however it ends, so a
// killed run never leaves a folder locked.
class RunLock {
 public:
  enum class Result { Taken, Busy, Failed };

  RunLock() = default;
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Busy: another process holds it (`holder` then names that process when the file
  // says so). Failed: the lock file cannot be opened (`ec` says why).
  Result take(const std::string& folder, std::string& holder, std::error_code& ec);
  void release();
  bool held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

}  // namespace vz
