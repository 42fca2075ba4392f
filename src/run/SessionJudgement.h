#pragma once

#include "run/SessionResult.h"

namespace vz {

// What decides how a location's session ended.
struct SessionVerdictFacts {
  bool stopped = false;  // the stop came during this location's session
  bool failed = false;   // the session failed the location (error switch or failed mark)
  int stored = 0;
  int failedFiles = 0;
};

// Stopped when stopped; Failed when nothing was stored and the session failed (or only
// failed files were left); PartlyServed when files were stored but some failed or the
// session ended in an error; Served otherwise.
SessionResult judgeSession(const SessionVerdictFacts& facts);

}  // namespace vz
