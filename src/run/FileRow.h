#pragma once

#include <string>

namespace vz {

// One file of a location's listing and what became of it. Texts, because the row shows
// them as they came: the logger's size text, "-" for a step that did not happen.
struct FileRow {
  std::string listed;           // name in the logger's listing
  std::string stored;           // local name; "-" not stored, "Failed" when the save failed
  std::string mark;             // "V" received, "-" not received
  std::string import;           // kept for the hidden import column
  std::string time;             // time the fetch took
  std::string size;             // bytes announced by the logger
  std::string packetsSent;      // packets requested
  std::string packetsReceived;  // packets received
  std::string uploaded;         // "V" uploaded, "X" upload failed, "-" not for upload

  bool operator==(const FileRow&) const = default;
};

}  // namespace vz
