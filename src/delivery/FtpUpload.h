#pragma once

#include <cstdint>

namespace vz {

struct App;

// Uploads the received data files of location nr through app.ftp; true only when every
// file to send went up whole.
bool FtpUpload(App& app, int16_t nr);

}  // namespace vz
