#pragma once

#include <string>

namespace vz {

// The times and names a session reports as text.
struct SessionTexts {
  std::string loggerTime;
  std::string systemTime;
  std::string totalTime = "00:00:00:00";
  std::string fileType;
  std::string accessTime;  // seconds the last reply took; "-" before the first
};

}  // namespace vz
