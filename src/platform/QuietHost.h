#pragma once

#include <functional>
#include <string>

#include "platform/Host.h"

namespace vz {

// A host for work that asks nobody anything: no waits, every question answered Ok, no
// window. The status command reads the settings and the location list through it.
class QuietHost : public Host {
 public:
  DateTime now() override { return systemNow(); }
  void processEvents() override {}
  void wait(double, const std::function<bool()>&) override {}
  void waitBlocking(double) override {}
  MsgAnswer messageBox(const std::string&, MsgButtons, MsgIcon, const std::string&) override {
    return MsgAnswer::Ok;
  }
  void beep() override {}
  void setBusyPointer(bool) override {}
  void showModal(ModalWindow&) override {}
  void endProgram(int) override { m_ending = true; }
  bool ending() const override { return m_ending; }

 private:
  bool m_ending = false;
};

}  // namespace vz
