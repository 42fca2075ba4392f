/*
 * Writes the status site into its folder: first status.json, then the location pages, then
 * index.html, each file written atomically. It stops at the first file that cannot be written and
 * returns false with the path and reason in `failure`. Pages already written stay in place.
 */
#include "status/StatusSite.h"

#include <filesystem>
#include <system_error>

#include "status/AtomicFile.h"

namespace vz {

namespace {

// Fills `failure` as "path: message" only when the write fails.
bool put(const std::filesystem::path& path, const std::string& bytes, std::string& failure) {
  std::error_code ec;
  if (writeFileAtomically(path.string(), bytes, ec)) return true;
  failure = path.string() + ": " + ec.message();
  return false;
}

}  // namespace

bool writeStatusSite(const std::string& folder, const SiteInput& site, const std::string& json,
                     const ChartSource& charts, const std::optional<std::string>& onlyCode,
                     std::string& failure) {
  namespace fs = std::filesystem;
  const fs::path root(folder);
  std::error_code ec;
  // Creating "loc" also creates the root folder when it is missing.
  fs::create_directories(root / "loc", ec);
  if (ec) {
    failure = (root / "loc").string() + ": " + ec.message();
    return false;
  }
  if (!put(root / "status.json", json, failure)) return false;
  for (const LocationHealth& row : site.rows) {
    // Chart data is read only for pages that are actually written.
    if (onlyCode && row.code != *onlyCode) continue;
    const LocationCharts c = charts(row.code);
    if (!put(root / locationPagePath(row.code), locationHtml(site, row, c.days, c.calls), failure))
      return false;
  }
  // Last, so every page its links lead to is there.
  return put(root / "index.html", indexHtml(site), failure);
}

}  // namespace vz
