#pragma once

#include <string>

namespace vz {

// What the operator chose for the run, and the mask and port the session settles on.
struct RunOptions {
  bool wholeYear = false;        // ask for every day of the year instead of the listing
  bool keepListedNames = false;  // store data files under the logger's names, not as DF files
  std::string mask;              // file mask sent with the list request
  std::string filePath;          // logger folder the listed files are fetched from
  std::string port;              // serial port number of the current location
};

}  // namespace vz
