#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/MailControl.h"
#include "platform/TransferControl.h"

namespace vz::test {

// A mail control that sends nothing: it records each mail and reports the errors a test
// scripts. With `refusal` set it does not take the mail at all.
class RecordingMail : public MailControl {
 public:
  struct Mail {
    std::string server;
    std::string from;
    std::string to;
    std::string subject;
    std::string body;
    std::string username;
  };
  std::vector<Mail> sent;
  std::vector<std::pair<int, std::string>> errors;
  std::string refusal;
  int idleCalls = 0;

  bool Send(const std::function<void()>& idle, std::string& failure) override {
    if (idle) {
      idle();
      ++idleCalls;
    }
    if (!refusal.empty()) {
      failure = refusal;
      return false;
    }
    sent.push_back({server, mailfrom, sendto, messagesubject, messagetext, username});
    for (const auto& [n, t] : errors)
      if (onError) onError(n, t);
    return true;
  }
  std::vector<std::string> recipients() const {
    std::vector<std::string> out;
    for (const auto& m : sent) out.push_back(m.to);
    return out;
  }
};

// A transfer control that records its commands and completes every PUT (state 12) at
// the first poll. With `refusePut` set it refuses PUT commands.
class RecordingTransfer : public TransferControl {
 public:
  std::vector<std::string> commands;
  std::string refusePut;

  bool Execute(const std::string& command, std::string& failure) override {
    commands.push_back(command);
    if (!refusePut.empty() && command.rfind("PUT", 0) == 0) {
      failure = refusePut;
      return false;
    }
    m_busy = command != "CLOSE";
    return true;
  }
  bool StillExecuting() override {
    if (m_busy) {
      m_busy = false;
      if (onStateChanged) onStateChanged(kStateResponseCompleted);
    }
    return false;
  }
  std::string GetChunk(size_t) override { return {}; }
  void Cancel() override { m_busy = false; }
  std::string ResponseInfo() const override { return {}; }

 private:
  bool m_busy = false;
};

}  // namespace vz::test
