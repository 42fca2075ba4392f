#pragma once

#include <cstdint>
#include <string>

namespace vz {

struct AlertMailText {
  std::string subject;
  std::string body;
};

// What a stale-location alert says: the location, its last data day (a day number), the
// days without new data and the setting that raised it. In the settings' language.
AlertMailText staleAlertText(const std::string& language, const std::string& code, const std::string& name,
                             int64_t lastDataDay, int64_t daysWithoutData, int staleDays);

// What the recovery mail says: the location, the day data came again, the newest data
// day and the last one before the spell.
AlertMailText recoveryText(const std::string& language, const std::string& code, const std::string& name,
                           int64_t recoveredDay, int64_t newestDataDay, int64_t lastDataDayBefore);

}  // namespace vz
