#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace vz {

struct GenerateOptions {
  std::string root;
  std::string station = "1";
  int sets = 1;  // sensor sets; two channels each
  int days = 1;
  int intervalMinutes = 15;
  DateTime start;  // first day (time of day unused)
  std::set<int> zeroChannels;
};

// Writes a logger's files under `root`: one count file per day, VRQ_DATA\D<mmdd>.PTM,
// and the event files VRQ\EVENT.FIL and VRQ\EVENT.LOG. Returns the files written.
bool generateLoggerFiles(const GenerateOptions& options, std::vector<std::string>& written,
                         std::string& error);

// The count file of one day, as the logger stores it (CR LF line ends).
std::string countFileText(const GenerateOptions& options, const DateTime& day);

}  // namespace vz
