#include "run/RunModel.h"

namespace vz {

LocationTally& RunModel::tally(int nr) {
  const size_t at = nr < 0 ? 0 : static_cast<size_t>(nr);
  if (at >= tallies.size()) tallies.resize(at + 1);
  return tallies[at];
}

const LocationTally* RunModel::findTally(int nr) const {
  if (nr < 0 || static_cast<size_t>(nr) >= tallies.size()) return nullptr;
  return &tallies[static_cast<size_t>(nr)];
}

}  // namespace vz
