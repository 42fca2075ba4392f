#pragma once

namespace vz {

// How one location's session ended.
enum class SessionResult { Served, PartlyServed, Failed, Stopped };

}  // namespace vz
