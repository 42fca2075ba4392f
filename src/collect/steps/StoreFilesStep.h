#pragma once

#include "base/App.h"
#include "collect/LocationStep.h"
#include "data/CopyReceivedFiles.h"

namespace vz {

// The received files to the data and backup folders and through the analysis; after a
// failed session only the backups still owed from earlier runs.
class StoreFilesStep : public LocationStep {
 public:
  void run(const LocationTurn& turn) override {
    App& app = turn.app;
    const int nr = turn.nr;
    LocationTally& tally = app.run.tally(nr);
    if (tally.mark == LocationMark::Failed) {
      CatchUpBackups(app);
      return;
    }
    copyReceivedFiles(app);
    tally.mark = LocationMark::Served;
  }
};

}  // namespace vz
