#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Host.h"

namespace vz::test {

// A host with a virtual clock: waits advance the clock instantly, message boxes are
// recorded, questions are answered from a script, modal windows run a callback.
class FakeHost : public Host {
 public:
  struct Box {
    std::string text;
    MsgButtons buttons;
    MsgIcon icon;
    std::string title;
    std::string runLocation;  // the location being served when it was raised; empty: none
  };

  DateTime clock{2026, 12, 11, 10, 30, 0, 0};
  std::vector<Box> boxes;
  std::deque<MsgAnswer> answers;          // answers to questions, in order; default Yes
  std::function<void()> onProcessEvents;  // runs at every processEvents (tests press Stop here)
  std::function<void(ModalWindow&)> onShowModal;
  std::vector<ModalWindow*> modalsShown;
  int beeps = 0;
  int processEventsCalls = 0;
  double waitedSeconds = 0;  // sum of all waits made through the host
  bool busyPointer = false;
  int exitCode = -1;
  std::vector<std::string> errorLines;  // standard error

  DateTime now() override { return clock; }
  void processEvents() override;
  void wait(double seconds, const std::function<bool()>& stop = {}) override;
  void waitBlocking(double seconds) override;
  MsgAnswer messageBox(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                       MsgIcon icon = MsgIcon::None, const std::string& title = {}) override;
  void beep() override { ++beeps; }
  void setBusyPointer(bool busy) override { busyPointer = busy; }
  void showModal(ModalWindow& window) override;
  void errorOutput(const std::string& line) override { errorLines.push_back(line); }
  void endProgram(int code) override { exitCode = code; }
  bool ending() const override { return exitCode >= 0; }

  void advance(double seconds);
  std::vector<std::string> boxTexts() const;
};

}  // namespace vz::test
