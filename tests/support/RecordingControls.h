#pragma once

#include <string>
#include <vector>

#include "platform/Mailer.h"
#include "platform/Uploader.h"

namespace vz::test {

// A mailer that sends nothing: it records each mail and answers with the result a test
// scripts (by default: sent).
class RecordingMail : public Mailer {
 public:
  std::vector<Mail> sent;
  DeliveryResult answer = okResult();
  int idleCalls = 0;

  DeliveryResult send(const Mail& mail) override {
    if (watch.idle) {
      watch.idle();
      ++idleCalls;
    }
    sent.push_back(mail);
    return answer;
  }
  std::vector<std::string> recipients() const {
    std::vector<std::string> out;
    for (const auto& m : sent) out.push_back(m.to);
    return out;
  }
  static DeliveryResult okResult() {
    DeliveryResult r;
    r.ok = true;
    return r;
  }
};

// An uploader that records its calls ("upload <local> to <address> as <name>", "close")
// and answers each upload with the next scripted result; once they run out, every file
// goes up.
class RecordingUpload : public Uploader {
 public:
  std::vector<std::string> commands;
  std::vector<UploadTarget> targets;
  std::vector<DeliveryResult> answers;

  DeliveryResult upload(const std::string& localFile, const UploadTarget& target) override {
    commands.push_back("upload " + localFile + " to " + target.address + " as " + target.name);
    targets.push_back(target);
    if (m_next < answers.size()) return answers[m_next++];
    DeliveryResult ok;
    ok.ok = true;
    return ok;
  }
  void close() override { commands.push_back("close"); }

 private:
  size_t m_next = 0;
};

}  // namespace vz::test
