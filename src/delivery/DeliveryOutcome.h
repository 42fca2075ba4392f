#pragma once

#include <optional>

#include "platform/Delivery.h"

namespace vz {

struct App;

// What the report mails and the upload of one location came to: the first failure of each.
class DeliveryOutcome {
 public:
  void mail(const DeliveryResult& r) { keep(m_mail, r); }
  void upload(const DeliveryResult& r) { keep(m_upload, r); }
  const std::optional<DeliveryResult>& mailFailure() const { return m_mail; }
  const std::optional<DeliveryResult>& uploadFailure() const { return m_upload; }

 private:
  static void keep(std::optional<DeliveryResult>& first, const DeliveryResult& r) {
    if (!r.ok && !first) first = r;
  }
  std::optional<DeliveryResult> m_mail;
  std::optional<DeliveryResult> m_upload;
};

// Marks location nr's tally with its failed deliveries and, for a scheduler, tells each on
// standard error ("name: upload failed: reason"); the run's exit status then says so.
void noteDeliveries(App& app, int nr, const DeliveryOutcome& outcome);

}  // namespace vz
