#pragma once

#include <string>

#include "base/App.h"
#include "support/TempDir.h"

namespace vz::test {

// How a test wants its application: what most tests share, with location 1 named
// when `naam` is set.
struct AppSetup {
  std::string dataFolder = "data/";  // under the temporary folder, as DATAPATH holds it
  std::string naam;                  // location 1; none when empty
  std::string code;
  std::string subpath;
  bool unattended = true;  // no box waits for an answer
};

// An application whose program folder is the temporary folder, in English with the
// analysis on; location 1 (when named) is the current one, its folder the data folder
// and subpath.
void prepareApp(App& app, const TempDir& dir, const AppSetup& setup = {});

}  // namespace vz::test
