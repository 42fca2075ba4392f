#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/LocationProgress.h"
#include "run/LocationTally.h"
#include "run/RunOptions.h"
#include "run/RunOutcome.h"
#include "run/SessionCounters.h"
#include "run/SessionFacts.h"
#include "run/SessionTexts.h"

namespace vz {

// Progress of a step that counts up to a known end (packets, files to copy).
struct StepProgress {
  bool visible = false;
  int min = 0;
  int max = 100;
  int value = 0;
};

// A run as plain data: what the session, the copy step, the mail and the upload report,
// and what the operator may do meanwhile. The window renders from it; the event file and
// the report are built from it.
struct RunModel {
  // ---- the run ------------------------------------------------------------------
  bool busy = false;           // cleared by a stop; the run sees it at its next check
  int location = 0;            // location being served, 0 before the first
  std::string stopText;        // the connection-log line of the stop that ended the run
  bool startAllowed = true;    // Start (or Stop while a run is busy)
  bool closeAllowed = true;    // closing the program
  bool toolbarAllowed = true;  // the toolbar's commands

  RunOptions options;
  RunOutcome outcome;
  int retryRound = 0;   // 0: the main pass; from 1: the retry round being made
  int retryRounds = 0;  // the retry rounds this run makes for failed locations

  // ---- the current location ---------------------------------------------------------
  SessionCounters counters;
  SessionTexts texts;
  StepProgress progress;
  std::string statusLine = "*";  // what the copy step or the upload is doing
  bool statusVisible = false;
  LocationProgress current;  // file rows and connection log of the location on display
  int selectedFile = 0;      // row the session works on, 1-based; 0 for none
  SessionFacts facts;        // times, clock and analysis of the location's session

  // ---- per location, by location number ---------------------------------------------
  std::vector<LocationTally> tallies;

  // Fresh tallies for locations 1..count, as a new location list starts them.
  void listLocations(int count);
  // The tally of a listed location; a location not listed throws std::out_of_range.
  LocationTally& tally(int nr);
  const LocationTally* findTally(int nr) const;
  LocationTally* findTally(int nr);
  // A stop ended the run before the location's turn: nothing of an earlier run stays shown.
  void markNotCalled(int nr);
  // Location nr's call failed, or left files behind, and a retry round is still to come
  // for it (its session has been judged).
  bool retryFollows(int nr) const;
};

}  // namespace vz
