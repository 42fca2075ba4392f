#pragma once

#include <vector>

#include "collect/LineRun.h"
#include "platform/RunLock.h"
#include "status/StatusOutputs.h"

namespace vz {

struct App;

// One run from its start to its end, the same for the window, an unattended run and the
// tests: the program folder's lock, the session log's start and end, the walk over the
// locations it is given (one line, or several), the alerts after the run, and the list of
// failed and uncalled locations behind the exit status. The view only shows it.
class Run : private LineWindow {
 public:
  enum class End {
    Refused,       // another run holds the program folder, or the program is ending
    ProgramEnded,  // the program ended during the run: nothing of it may follow
    Failed,        // an unexpected error broke the run off (in the error log)
    Done,          // every location had its turn, or a stop ended the run
  };

  Run(App& app, LineWindow& view);

  // Serves `locations` in their order; a location the view no longer wants is passed by.
  End go(std::vector<int> locations);
  // Some location was still wanted when its turn came.
  bool anyCalled() const { return m_anyCalled; }

 private:
  bool takeLock();
  void begin();
  End walk(std::vector<int> locations);
  void finish();

  // The view's hooks, with the failures kept by the run.
  bool wanted(int nr) const override { return m_view.wanted(nr); }
  void showLocation(int nr) override { m_view.showLocation(nr); }
  void locationServed(int nr) override { m_view.locationServed(nr); }
  void leaveLocation(int nr) override { m_view.leaveLocation(nr); }
  void showRun() override { m_view.showRun(); }
  int displayed() const override { return m_view.displayed(); }
  void showReport(const LocationReport& report) override { m_view.showReport(report); }
  void noteFailed(int nr, const std::string& name, const std::string& reason) override;

  App& m_app;
  LineWindow& m_view;
  RunLock m_lock;
  bool m_anyCalled = false;
  RunSpan m_span;  // when the run began and how many locations it was to call
  // The status site's rows, kept through a serial walk for the end of the run; with lines
  // the sessions run elsewhere and the end reads every row anew.
  StatusAfterLocations m_site;
  bool m_siteKept = false;
};

}  // namespace vz
