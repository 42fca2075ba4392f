#pragma once

#include <string>
#include <vector>

namespace vz {

struct App;

// What the argument text asks for; the mask only counts when a D field was seen.
struct CommandLineFlags {
  bool autoMode = false;
  bool serviceMode = false;
  bool dirMaskGiven = false;
  std::string dirMask;
};

CommandLineFlags ParseCommandLine(const std::string& arguments);

// Reads the command line's argument text into AutoMode, ServiceMode and DirMask.
void ReadCommandLine(App& app, const std::string& arguments);

// The argument text after the program's name, from the separate arguments.
std::string ArgumentText(const std::vector<std::string>& args);

}  // namespace vz
