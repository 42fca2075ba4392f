#pragma once

#include <string>

namespace vz {

// The switch that says the current location went wrong. When it is set, it keeps what the
// program had said last (a line of the connection log or the error log, or an alarm):
// that is the reason a scheduler is given for the location.
class ErrorFlag {
 public:
  explicit ErrorFlag(const std::string& lastMessage) : m_lastMessage(lastMessage) {}
  ErrorFlag(const ErrorFlag&) = delete;
  ErrorFlag& operator=(const ErrorFlag&) = delete;

  ErrorFlag& operator=(bool on);
  operator bool() const { return m_on; }  // NOLINT: it stands for the plain switch
  // What the program said when the switch was first set; empty while it is off.
  const std::string& reason() const { return m_reason; }

 private:
  const std::string& m_lastMessage;
  bool m_on = false;
  std::string m_reason;
};

}  // namespace vz
