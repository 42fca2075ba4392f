#pragma once

#include <string>

namespace vz {

struct App;

// Reads "DODuveda.ini" into app.Locations / app.LocationCount. False only when the
// header entry lacks the marker word.
bool readLocationList(App& app);

// After a read that stopped early, keeps the file as it is under a new
// "DODuveda.<stamp>.damaged" name (once; app.locationListKeptAs) and logs it with `where`.
// Empty on success or when there is nothing to keep, else why it could not be kept.
std::string KeepDamagedLocationFile(App& app, const std::string& where);

// Writes slots 1..LocationCount to "DODuveda.ini", after the ".bak" copy. False when
// the file could not be written (logged; ErrorText tells why).
bool writeLocationList(App& app);

}  // namespace vz
