#pragma once

#include <cstdint>

namespace vz {

struct App;

// Uploads the received data files of location nr through app.ftp; the outcome of the
// last file attempted.
bool FtpUpload(App& app, int16_t nr);

}  // namespace vz
