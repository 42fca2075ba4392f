/*
 * Builds the two ordered lists of steps that the run walks after a location. One is the full list
 * that follows each session. The other holds only the two report mails and the deliveries step,
 * for a location whose retry round a stop left out. Each call makes fresh step objects, owned by
 * the returned vector.
 */
#include "collect/LocationSteps.h"

#include "collect/steps/DeliveriesStep.h"
#include "collect/steps/EventBlockStep.h"
#include "collect/steps/HeldReportStep.h"
#include "collect/steps/HistoryStep.h"
#include "collect/steps/MailStep.h"
#include "collect/steps/ReportStep.h"
#include "collect/steps/SessionLogStep.h"
#include "collect/steps/StatusSiteStep.h"
#include "collect/steps/StoreFilesStep.h"
#include "collect/steps/UploadStep.h"

namespace vz {

// The walk goes front to back. DeliveriesStep comes after both mails and the upload, whose results
// gather in the turn's shared DeliveryOutcome.
LocationSteps stepsAfterLocation(StatusAfterLocations* site) {
  LocationSteps steps;
  steps.push_back(std::make_unique<StoreFilesStep>());
  steps.push_back(std::make_unique<HistoryStep>());
  steps.push_back(std::make_unique<ReportStep>());
  steps.push_back(std::make_unique<SessionLogStep>());
  steps.push_back(std::make_unique<HeldReportStep>());
  steps.push_back(std::make_unique<MailStep>(MailStep::First));
  steps.push_back(std::make_unique<MailStep>(MailStep::Second));
  steps.push_back(std::make_unique<UploadStep>());
  steps.push_back(std::make_unique<DeliveriesStep>());
  // `site` may be null and is handed on as given.
  steps.push_back(std::make_unique<StatusSiteStep>(site));
  steps.push_back(std::make_unique<EventBlockStep>());
  return steps;
}

LocationSteps heldReportSteps() {
  LocationSteps steps;
  steps.push_back(std::make_unique<MailStep>(MailStep::First));
  steps.push_back(std::make_unique<MailStep>(MailStep::Second));
  steps.push_back(std::make_unique<DeliveriesStep>());
  return steps;
}

}  // namespace vz
