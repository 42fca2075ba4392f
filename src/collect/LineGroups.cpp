/*
 * Splits a run's locations into lines by a key that locations unable to talk at once share,
 * keeping first-seen order.
 */
#include "collect/LineGroups.h"

#include <map>
#include <string>

#include "base/App.h"

namespace vz {

namespace {

// Two locations with the same key never talk at the same time.
std::string lineKey(const LocationRecord& loc, int nr) {
  if (loc.linkType == LinkType::Lan) return "tcp " + std::to_string(nr);
  // Port 0 shares a line with port 1: both give "port 1".
  return "port " + std::to_string(loc.serialPort == 0 ? 1 : loc.serialPort);
}

}  // namespace

std::vector<std::vector<int>> groupLines(const App& app, const std::vector<int>& locations) {
  std::vector<std::vector<int>> lines;
  std::map<std::string, size_t> lineOf;
  for (const int nr : locations) {
    const std::string key = lineKey(app.locations.at(static_cast<size_t>(nr)), nr);
    // emplace inserts only a new key, so a repeated key finds the line it opened.
    const auto [it, added] = lineOf.emplace(key, lines.size());
    if (added) lines.emplace_back();
    lines[it->second].push_back(nr);
  }
  return lines;
}

}  // namespace vz
