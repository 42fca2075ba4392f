#pragma once

namespace vz {

struct App;

// Reads "DODuveda.ini" into app.Locations / app.LocationCount. False only when the
// header entry lacks the marker word.
bool ReadPhoneINI(App& app);

// Writes slots 1..LocationCount to "DODuveda.ini", after the ".bak" copy. False when
// the file could not be written (logged; ErrorText tells why).
bool WriteINI(App& app);

}  // namespace vz
