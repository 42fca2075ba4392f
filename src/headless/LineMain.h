#pragma once

#include <string>
#include <vector>

namespace vz {

// The program started by a run to serve one line (a hidden option): no window, its
// reports on standard output, the run's stop on standard input. Returns the exit status.
int lineMain(const char* argv0, const std::vector<std::string>& args);

}  // namespace vz
