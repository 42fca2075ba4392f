/*
 * Formats the version as major.minor.revision and binds the App to its host and link, which must
 * outlive it.
 */
#include "base/App.h"

namespace vz {

std::string Version::text() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

App::App(Host& h, LoggerLink& l) : host(h), link(l) {}

App::~App() = default;

}  // namespace vz
