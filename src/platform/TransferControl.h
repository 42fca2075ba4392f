#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vz {

// The Internet transfer control of the main window, used for FTP. A command starts at
// once and the control works on it while the caller polls StillExecuting; its progress
// comes back as state numbers.
class TransferControl {
 public:
  virtual ~TransferControl() = default;

  static constexpr int kProtocolFtp = 2;

  // State numbers of the state-changed event.
  static constexpr int kStateConnecting = 3;
  static constexpr int kStateRequesting = 5;
  static constexpr int kStateError = 11;
  static constexpr int kStateResponseCompleted = 12;

  int Protocol = kProtocolFtp;
  int RemotePort = 21;
  int RequestTimeout = 60;  // seconds
  std::string URL;          // "host" or "host:port"; "[v6-address]:port" for IPv6
  std::string UserName;
  std::string Password;

  // State-changed event. Raised only from within StillExecuting (on the caller's thread).
  std::function<void(int state)> onStateChanged;

  // Starts a command: "PUT local remote" (a path holding blanks is put in double quotes)
  // or "CLOSE". Returns at once. False, with `failure` describing it, when the control
  // cannot take the command (still busy with the last one, or an unknown command);
  // a transfer that goes wrong ends in state 11 instead.
  virtual bool Execute(const std::string& command, std::string& failure) = 0;

  // True while the control works on a command. Each call lets the transfer progress and
  // raises the state events that are due.
  virtual bool StillExecuting() = 0;

  // Up to `size` bytes of the last response's data; empty when there is no more.
  virtual std::string GetChunk(size_t size) = 0;

  // Abandons the command in progress; the connection is dropped.
  virtual void Cancel() = 0;

  // The reason of the last state 11, in the control's words (never holds the password).
  virtual std::string ResponseInfo() const = 0;

 protected:
  TransferControl() = default;
  TransferControl(const TransferControl&) = default;
  TransferControl& operator=(const TransferControl&) = default;
};

}  // namespace vz
