#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/App.h"
#include "support/TempDir.h"

namespace vz::test {

// How a test wants its application: what most tests share, with location 1 named
// when `name` is set.
struct AppSetup {
  std::string dataFolder = "data/";  // under the temporary folder, as DATAPATH holds it
  std::string backupFolder;          // likewise for BACKUPDATAPATH; left alone when empty
  bool createDataFolder = false;
  int16_t repeats = 0;  // tries per file; left alone when 0
  std::string name;     // location 1; none when empty
  std::string code;
  std::string subfolder;
  bool unattended = true;  // no box waits for an answer
};

// An application whose program folder is the temporary folder, in English with the
// analysis on; location 1 (when named) is the current one, and the location folder is
// its subpath in the data folder.
void prepareApp(App& app, const TempDir& dir, const AppSetup& setup = {});

// A location reached over TCP/IP on this machine, whose clock is left alone.
struct LanLocation {
  std::string name;
  std::string code;
  std::string subfolder;
  std::string port;  // left alone when empty
  std::string fileExt = "PTM";
};

LocationRecord& prepareLanLocation(App& app, int index, const LanLocation& spec);

// The error log's lines without their CR LF ends.
std::vector<std::string> errorLogLines(const TempDir& programFolder);

}  // namespace vz::test
