#pragma once

#include <string>

namespace vz {

// What the window does while a run walks its locations. An unattended line without a
// window leaves every step but the failure note as it is.
class RunWindow {
 public:
  virtual ~RunWindow() = default;
  // The location is still to be served (its row exists and is ticked).
  virtual bool wanted(int nr) const { return nr > 0; }
  // Brings the location's row and tab on display before its session.
  virtual void showLocation(int nr) { (void)nr; }
  // The location's session and everything after it are done (the pause is still to come).
  virtual void locationServed(int nr) { (void)nr; }
  // The location's turn is over.
  virtual void leaveLocation(int nr) { (void)nr; }
  // Renders the run model (before the pause, when Start may be pressed as Stop).
  virtual void showRun() {}
  // Location `nr` failed, was stopped part-way or not called: "name: reason" for the exit
  // status.
  virtual void noteFailed(int nr, const std::string& name, const std::string& reason) {
    (void)nr, (void)name, (void)reason;
  }
  // The run holds the program folder and is about to begin its walk.
  virtual void runStarted() {}
  // Every location had its turn (or a stop ended the walk); `anyCalled`: some location was
  // still wanted when its turn came.
  virtual void runEnded(bool anyCalled) { (void)anyCalled; }
};

}  // namespace vz
