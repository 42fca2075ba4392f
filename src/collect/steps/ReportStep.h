#pragma once

#include "collect/LocationStep.h"
#include "logs/ConnectionLog.h"

namespace vz {

// The location's report, built from its connection log.
class ReportStep : public LocationStep {
 public:
  void run(const LocationTurn& turn) override { beginReportWithConnectionLog(turn.app); }
};

}  // namespace vz
