#pragma once

#include <string>

namespace vz {

// This program's own executable, for starting copies of it; empty when unknown.
std::string ownExecutable();

// The program `name` in the same folder as this one, when it is there and may be run;
// empty otherwise.
std::string siblingProgram(const std::string& name);

}  // namespace vz
