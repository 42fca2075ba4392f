#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/Host.h"
#include "session/LoggerLink.h"
#include "startup/App.h"

namespace vz::fuzz {

// A host that answers everything at once and records nothing.
class QuietHost : public Host {
 public:
  DateTime now() override { return DateTime{2026, 12, 11, 10, 30, 0, 0}; }
  void processEvents() override {}
  void wait(double, const std::function<bool()>&) override {}
  void waitBlocking(double) override {}
  MsgAnswer messageBox(const std::string&, MsgButtons, MsgIcon, const std::string&) override {
    return MsgAnswer::Ok;
  }
  void beep() override {}
  void setBusyPointer(bool) override {}
  void showModal(ModalWindow&) override {}
  void endProgram(int) override {}
  bool ending() const override { return false; }
};

// A link that reaches nothing.
class DeadLink : public LoggerLink {
 public:
  std::string Version() override { return {}; }
  void OpenDirect(float, const std::string&, int16_t&, int16_t& status) override { status = 2; }
  void CloseDirect() override {}
  void SetOptions(int32_t, uint8_t, int32_t) override {}
  int16_t Send(uint8_t, int32_t, const std::string&, const std::string&) override { return -1; }
  void TimeToMs(const std::string&, int32_t& ms) override { ms = 0; }
  std::string MsToTime(int32_t, bool) override { return {}; }
  int16_t Receive(uint8_t&, int32_t&, std::string&, std::string&) override { return -1; }
  int16_t DialModem(const std::string&, const std::string&, uint8_t, const std::string&, uint8_t, uint8_t&,
                    std::string&, std::string&, int16_t, uint8_t, const std::string&) override {
    return 2;
  }
  void HangUp() override {}
  void Pause(double) override {}
  void OpenLan(const std::string&, const std::string&, double, int16_t&, double, int16_t& status) override {
    status = 3;
  }
  void CloseLan(int16_t) override {}
  std::string RxText() override { return {}; }
  std::string TxText() override { return {}; }
  bool ModemConnected() override { return false; }
  bool DirectConnected() override { return false; }
  bool LanConnected() override { return false; }
};

// A program folder of its own for this fuzzer process, removed when the process ends.
inline const std::string& fuzzFolder() {
  struct Folder {
    std::string path;
    Folder() {
      char name[] = "/tmp/vz-fuzz-XXXXXX";
      if (const char* made = mkdtemp(name)) path = made;
    }
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  if (folder.path.empty()) std::abort();
  return folder.path;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace vz::fuzz
