#pragma once

#include <string>
#include <system_error>

namespace vz {

// One run per program folder: an advisory lock on "veruzudive.lock" in that folder, held
// while a run is busy. The system drops it when the process ends, however it ends, so a
// killed run never leaves a folder locked.
//
// A lock on a file that was deleted or replaced guards nothing: a second run would make a
// new file at the path and lock that one. So taking the lock checks that the path still
// names the file locked, and `check` does the same before each location.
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

  // Whether the held lock still guards its folder. When the file at the path is no longer
  // the one locked, the lock is taken again on the file there now (`retaken` set): Busy
  // when another run holds that one, Failed when it cannot be had; either way this one is
  // then released. A lock not held is left alone (Taken).
  Result check(std::string& holder, std::error_code& ec, bool& retaken);

 private:
  Result lockPath(std::string& holder, std::error_code& ec);
  bool pathIsLocked() const;

  int m_fd = -1;
  std::string m_path;
};

}  // namespace vz
