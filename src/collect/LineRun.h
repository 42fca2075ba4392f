#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collect/RunWindow.h"

namespace vz {

struct App;
struct LocationReport;
class LineProcess;

// What the window shows of a run over several lines.
class LineWindow : public RunWindow {
 public:
  // The location on display (0: none).
  virtual int displayed() const { return 0; }
  // A line reported a location's state; the tallies are in the run model already.
  virtual void showReport(const LocationReport& report) { (void)report; }
};

// A run over several lines at once: each line is a process of its own serving its
// locations as the serial run does, at most `LinesAtOnce` of them busy. The run holds the
// program folder's lock, collects the lines' reports into its run model and writes the
// session-log blocks in the order of the location list.
class LineRun {
 public:
  LineRun(App& app, std::vector<int> locations, LineWindow& window);
  ~LineRun();
  LineRun(const LineRun&) = delete;
  LineRun& operator=(const LineRun&) = delete;

  // False when the program ended during the run: nothing further of the run may happen.
  bool serve();
  bool anyServed() const { return !m_locations.empty(); }

 private:
  struct Line;

  std::vector<int> liveFds() const;
  void readLines();
  void stepAside();
  void startLines();
  bool lineDue() const;  // a line waits for its turn and a slot is free
  void startLine(Line& line);
  void readLine(Line& line);
  void take(Line& line, const std::string& text);
  void lineEnded(Line& line);
  void tellStop();
  void notCalled(Line& line);
  void endAll();
  void writeSessionLog();
  void noteFailed(int nr, const std::string& name, const std::string& reason);
  void tellFailures();

  App& m_app;
  std::vector<int> m_locations;
  LineWindow& m_window;
  std::vector<std::unique_ptr<Line>> m_lines;
  size_t m_next = 0;  // the next line to start
  bool m_stopSent = false;
  bool m_stepping = false;      // stepAside() is at work
  bool m_steppedAside = false;  // stepAside() ran during the walk's wait
  std::map<int, bool> m_busy;   // locations whose turn has begun and not ended
  // The session-log block of each call, by retry round and location.
  std::map<std::pair<int, int>, std::vector<std::string>> m_sessionLog;
  // "name: reason" per location, told when the lines are done, in the list's order.
  std::map<int, std::vector<std::pair<std::string, std::string>>> m_failures;
};

}  // namespace vz
