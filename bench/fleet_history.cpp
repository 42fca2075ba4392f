// Writes the generated fleet's history (see FleetHistory.h), ending today, into a new file:
// the history of a program folder whose list holds the fleet.
//   fleet_history PATH
#include <cstdio>
#include <exception>
#include <filesystem>

#include "FleetHistory.h"
#include "platform/DateTime.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fleet_history PATH\n");
    return 2;
  }
  if (std::filesystem::exists(argv[1])) {
    std::fprintf(stderr, "%s exists already\n", argv[1]);
    return 1;
  }
  try {
    vz::bench::writeFleetHistory(argv[1], vz::systemNow().dayNumber());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
