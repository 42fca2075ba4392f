/*
 * Keeps the per-location tallies in a vector indexed by location number. Slot 0 is never served by
 * tally(), so numbers run from 1. Lookups either throw or return null, and retryFollows combines
 * the run's round counters with a location's judged result.
 */
#include "run/RunModel.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace vz {

void RunModel::listLocations(int count) {
  // Makes one slot more than count, so index n is location n: a count of 3 gives size 4. A
  // negative count leaves only slot 0.
  tallies.assign(count < 0 ? 1 : static_cast<size_t>(count) + 1, LocationTally{});
}

LocationTally& RunModel::tally(int nr) {
  if (nr < 1 || static_cast<size_t>(nr) >= tallies.size())
    throw std::out_of_range("location " + std::to_string(nr) + " is not listed");
  return tallies[static_cast<size_t>(nr)];
}

const LocationTally* RunModel::findTally(int nr) const {
  // Unlike tally(), this accepts 0 and returns slot 0 rather than null.
  if (nr < 0 || static_cast<size_t>(nr) >= tallies.size()) return nullptr;
  return &tallies[static_cast<size_t>(nr)];
}

LocationTally* RunModel::findTally(int nr) {
  return const_cast<LocationTally*>(std::as_const(*this).findTally(nr));
}

void RunModel::markNotCalled(int nr) {
  // Ignores 0 and unlisted numbers. It replaces the whole tally, so the counts, result and reason
  // of an earlier run are cleared.
  if (LocationTally* t =
          nr > 0 && static_cast<size_t>(nr) < tallies.size() ? &tallies[static_cast<size_t>(nr)] : nullptr)
    *t = LocationTally{.mark = LocationMark::NotCalled};
}

bool RunModel::retryFollows(int nr) const {
  const LocationTally* t = findTally(nr);
  // There is no retry once a stop cleared busy, while the last round is under way, or before the
  // session was judged.
  if (!busy || retryRound >= retryRounds || !t || !t->result) return false;
  return *t->result == SessionResult::Failed || *t->result == SessionResult::PartlyServed;
}

}  // namespace vz
