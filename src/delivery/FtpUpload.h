#pragma once

#include <cstdint>

#include "platform/Delivery.h"

namespace vz {

struct App;

// Uploads the received data files of location nr through app.uploader. Ok only when every
// file to send went up whole; else the reason of the first file that did not.
DeliveryResult FtpUpload(App& app, int nr);

}  // namespace vz
