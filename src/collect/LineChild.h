#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "collect/RunWindow.h"

namespace vz {

struct App;

// A line process: serves its locations as a run without a window would, and reports each
// location's progress, outcome and session-log block to the run that started it.
class LineChild : public RunWindow {
 public:
  using Send = std::function<void(const std::string& line)>;

  // `afterOthers`: some location comes before this line's first one in the run.
  LineChild(App& app, std::vector<int> locations, bool afterOthers, Send send);

  // Serves the line; the process's exit status.
  int run();
  // Sends the current location's state when it changed since the last report.
  void reportProgress();
  // A line from the run (a stop).
  void takeInput(const std::string& line);
  // The run's end of the pipe closed: the run has gone, so this line stops too.
  void runGone();

  void showLocation(int nr) override;
  void locationServed(int nr) override;
  void showRun() override { reportProgress(); }
  void noteFailed(int nr, const std::string& name, const std::string& reason) override;

 private:
  void stop(const std::string& text);

  App& m_app;
  std::vector<int> m_locations;
  bool m_afterOthers;
  Send m_send;
  int m_current = 0;
  size_t m_firstEntry = 0;  // the current location's first session-log entry
  std::string m_lastProgress;
};

// The arguments that start a line process, and their reading back.
// `options`: the operator's run options and typed-mask flag (encodeRunOptions).
std::vector<std::string> lineArguments(const std::string& exe, const std::vector<int>& locations,
                                       bool afterOthers, const std::string& commandLine,
                                       const std::string& options = {});
struct LineCall {
  bool isLine = false;
  std::vector<int> locations;
  bool afterOthers = false;
  std::string commandLine;
  std::string options;
};
LineCall readLineCall(const std::vector<std::string>& args);

}  // namespace vz
