#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/App.h"
#include "session/SessionDriver.h"
#include "support/AppFixture.h"
#include "support/FakeHost.h"
#include "support/RunCells.h"
#include "support/ScriptedLink.h"
#include "support/TempDir.h"

namespace vz::test {

// One location ("Brug", code 012, TCP/IP) on a scripted link and a virtual clock, with
// a data folder in a temporary folder. Unattended, so no box waits for an answer.
class SessionFixture : public ::testing::Test {
 public:
  TempDir dir;
  FakeHost host;
  ScriptedLink link{host};
  App app{host, link};

  SessionFixture() {
    prepareApp(app, dir,
               {.dataFolder = "data", .backupFolder = "backup", .createDataFolder = true, .repeats = 1});
    app.settings.redials = "3";
    app.settings.speakerVolume = "2";
    app.run.busy = true;
    prepareLanLocation(app, 1, {.name = "Brug", .code = "012", .subfolder = "brug", .port = "5000"});
    app.run.location = 1;
    app.locationCount = 1;
    app.run.listLocations(1);
  }

  LocationRecord& loc() { return app.location(1); }
  std::string folder() const { return dir.file("data") + "/brug/"; }
  std::string stored(const std::string& name) const { return readBytes(folder() + name); }
  bool storedExists(const std::string& name) const { return std::filesystem::exists(folder() + name); }

  void run() { StartConnect(app, 1); }
  // Another session in the same test, for a table of cases: a fresh script and log.
  void nextCase() {
    link.script.clear();
    link.calls.clear();
    app.locationError = false;
    app.run.current.log.clear();
  }

  // ---- the logger's side -----------------------------------------------------------
  void clock(const std::string& time = "10:30:05") { link.reply(ReceiveStatus::Ok, ReplyType::Ack, time); }

  // A listing or a file as the logger sends it: a header whose count is the number of
  // data packets, then that many packets and one empty closing packet.
  void transfer(ReplyType type, const std::string& content, size_t packetSize) {
    const size_t packets =
        content.empty() ? (type == ReplyType::File ? 1 : 0) : (content.size() + packetSize - 1) / packetSize;
    link.reply(ReceiveStatus::Ok, type, std::to_string(content.size()), std::to_string(packets));
    if (packets == 0) return;
    for (size_t n = 0; n <= packets; ++n)
      link.reply(ReceiveStatus::Ok, type,
                 n * packetSize < content.size() ? content.substr(n * packetSize, packetSize) : "");
  }
  void listing(const std::vector<std::string>& names, size_t packetSize = 64) {
    std::string content;
    for (const auto& n : names) content += n + "\r\n";
    transfer(ReplyType::Listing, content, packetSize);
  }
  void file(const std::string& content, size_t packetSize = 64) {
    transfer(ReplyType::File, content, packetSize);
  }

  // A TREND MONITOR data file of station `code` dated `date` ("dd-mm-yy").
  static std::string trend(const std::string& code, const std::string& date, int rows = 3) {
    std::string s = code + ",TREND,MONITOR,V2," + date + ",12:00\r\nh1\r\nh2\r\nh3\r\n";
    for (int i = 0; i < rows; ++i) s += "12:" + std::to_string(10 + i) + ",5,7,0,1\r\n";
    return s + "\r\n";
  }

  // ---- what the session left -------------------------------------------------------
  std::vector<std::string> logLines() { return logTexts(app.run); }
  bool logged(const std::string& text) {
    for (const auto& l : logLines())
      if (l == text) return true;
    return false;
  }
  std::string fileCell(int row, int column) { return vz::test::fileCell(app.run, row, column); }
  std::string locCell(int column) { return tallyCell(app.run, 1, column); }
  std::string errorLog() const { return readBytes(dir.file("veruzudive.log")); }
  std::vector<ScriptedLink::Call> sendsOf(LoggerCommand command) {
    std::vector<ScriptedLink::Call> out;
    for (const auto& c : link.sends())
      if (c.command == code(command)) out.push_back(c);
    return out;
  }
};

}  // namespace vz::test
