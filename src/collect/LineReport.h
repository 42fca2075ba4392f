#pragma once

#include <string>
#include <vector>

#include "run/RunModel.h"

namespace vz {

// What a line process tells the run about one location, as the run model holds it.
struct LocationReport {
  int nr = 0;
  LocationTally tally;
  LocationProgress progress;
  SessionCounters counters;
  SessionTexts texts;
  StepProgress step;
  std::string statusLine;
  bool statusVisible = false;
  int selectedFile = 0;
};

// One line of the pipe between the run and a line process, in either direction.
//   start   a location's turn begins          progress  its state so far
//   done    its turn is over (+ session log)  failed    "name: reason" for the exit status
//   stop    the run tells the line to stop (its connection-log text)
struct LineMessage {
  std::string kind;
  LocationReport location;
  std::vector<std::string> sessionLog;
  std::string name;
  std::string text;  // the reason of "failed", the log text of "stop"
};

LocationReport reportOf(const RunModel& run, int nr);
// Puts a report into the run model: the tally by number, the rest as the run's own.
void applyTally(RunModel& run, const LocationReport& report);

std::string encodeLine(const LineMessage& message);

// The operator's choices for the run (mask, whole year, names, typed mask), for a line.
std::string encodeRunOptions(const RunOptions& options, bool maskTyped);
bool decodeRunOptions(const std::string& text, RunOptions& options, bool& maskTyped);
// False with `error` set for a line that is not one of these messages.
bool decodeLine(const std::string& line, LineMessage& message, std::string& error);

}  // namespace vz
