#pragma once

#include <cstdint>

#include "base/App.h"
#include "collect/LocationStep.h"
#include "delivery/FtpUpload.h"

namespace vz {

// The received files to the location's FTP server, when it has one and the session served.
class UploadStep : public LocationStep {
 public:
  void run(const LocationTurn& turn) override {
    App& app = turn.app;
    const int nr = turn.nr;
    if (app.run.tally(nr).mark == LocationMark::Failed || app.location(nr).uploadOn != OnOff::On) return;
    turn.delivered.upload(FtpUpload(app, nr));
  }
};

}  // namespace vz
