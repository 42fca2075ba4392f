#include "config/LocationFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "config/IniEntries.h"
#include "config/ProgramFolder.h"
#include "config/TextFile.h"
#include "platform/Host.h"

namespace vz {
namespace {

constexpr const char* kIniName = "DODuveda.ini";
constexpr const char* kBakName = "DODuveda.bak";

std::string lineFailure(const IniEntry& entry, const std::string& what) {
  return std::string(kIniName) + " line " + std::to_string(entry.line) + ": " + what;
}

struct Markers {
  bool noLanKey = true;
  bool noNewKey = true;
};

bool toInt16(const IniEntry& entry, const std::string& key, const std::string& value, int16_t& out,
             std::string& failure) {
  double number = 0;
  if (!parseNumber(value, number)) {
    failure = lineFailure(entry, key + " value \"" + value + "\" is not a number");
    return false;
  }
  if (!roundToInt16(number, out)) {
    failure = lineFailure(entry, key + " value \"" + value + "\" is out of range");
    return false;
  }
  return true;
}

bool storeField(LocationRecord& r, const IniEntry& entry, const std::string& key, const std::string& value,
                Markers& markers, std::string& failure) {
  const std::string k = upperAscii(key);
  if (k == "NAAM")
    r.naam = value;
  else if (k == "LOCATIECODE")
    r.locatiecode = value;
  else if (k == "TELEFOONNUMMER")
    r.telefoonnummer = value;
  else if (k == "IPNUMMER")
    r.IPnummer = value, markers.noLanKey = false;
  else if (k == "POORTNUMMER")
    r.Poortnummer = value, markers.noLanKey = false;
  else if (k == "COMPORT")
    return toInt16(entry, "COMPORT", value, r.Comport, failure);
  else if (k == "TIJDSYNC")
    r.tijdsync = value;
  else if (k == "PASWOORD")
    r.paswoord = value;
  else if (k == "REMOTEDELETE")
    r.remotedelete = value;
  else if (k == "AUTOSTART")
    r.autostart = value;
  else if (k == "VERBINDING")
    r.verbinding = value;
  else if (k == "SUBPATH")
    r.subpath = value;
  else if (k == "BACKUPFOLDER")
    r.BackupFolder = value;
  else if (k == "FILE_EXT")
    r.File_ext = value;
  else if (k == "SELECTEREN")
    r.Selecteren = value;
  else if (k == "SENSORSETS")
    r.SensorSets = value;
  else if (k == "EMAIL1")
    r.Email1 = value, markers.noNewKey = false;
  else if (k == "EMAILSTATE1")
    r.EmailState1 = value;
  else if (k == "EMAIL2")
    r.Email2 = value;
  else if (k == "EMAILSTATE2")
    r.EmailState2 = value;
  else if (k == "FTPACTIVE")
    r.FTPactive = value;
  else if (k == "FTPURL")
    r.FTPURL = value;
  else if (k == "FTPUSER")
    r.FTPUSER = value;
  else if (k == "FTPPWD")
    r.FTPPWD = value;
  else if (k == "FTPDELETE")
    r.FTPDELETE = value, markers.noNewKey = false;
  else if (k == "TIMEOFFSET") {
    markers.noNewKey = false;
    return toInt16(entry, "TIMEOFFSET", value, r.TIMEOFFSET, failure);
  }
  return true;
}

enum class ReadResult { Ok, BadHeader, Failed };

// The keys every location of a written file holds, in the written order.
constexpr const char* kWrittenKeys[] = {
    "NAAM",       "LOCATIECODE",  "TELEFOONNUMMER", "IPNUMMER",   "POORTNUMMER", "COMPORT",      "TIJDSYNC",
    "PASWOORD",   "REMOTEDELETE", "AUTOSTART",      "VERBINDING", "SUBPATH",     "BACKUPFOLDER", "FILE_EXT",
    "SELECTEREN", "SENSORSETS",   "EMAIL1",         "EMAIL2",     "EMAILSTATE1", "EMAILSTATE2",  "FTPACTIVE",
    "FTPURL",     "FTPUSER",      "FTPPWD",         "FTPDELETE",  "TIMEOFFSET"};

int keyIndex(const std::string& upperKey) {
  for (size_t k = 0; k < std::size(kWrittenKeys); ++k)
    if (upperKey == kWrittenKeys[k]) return static_cast<int>(k);
  return -1;
}

// A file cut off (a crash, a full disk, a copy broken off) ends in the middle of its last
// location: that location holds the first keys of a whole one, in the same order, and
// stops short. One writer gives every location the same keys in the same order and ends
// every line, so the location before it is the measure; for a last line without its end,
// the written order is. A hand-made or older location with keys of its own passes.
struct CutCheck {
  std::vector<int> previous;  // known keys of the location before the last, in file order
  std::vector<int> last;      // known keys of the last location
  bool lastHasSection = false;

  void newSection() {
    previous = std::move(last);
    last.clear();
    lastHasSection = true;
  }
  void key(const std::string& upperKey) {
    if (const int k = keyIndex(upperKey); k >= 0) last.push_back(k);
  }
  static bool stopsShortOf(const std::vector<int>& part, const std::vector<int>& whole) {
    return part.size() < whole.size() && std::equal(part.begin(), part.end(), whole.begin());
  }
  bool cutOff(int32_t sections, bool lineEnded) const {
    if (!lastHasSection) return false;
    if (sections >= 2 && stopsShortOf(last, previous)) return true;
    std::vector<int> written(std::size(kWrittenKeys));
    for (size_t k = 0; k < written.size(); ++k) written[k] = static_cast<int>(k);
    return !lineEnded && stopsShortOf(last, written);
  }
};

bool endsWithLineEnd(const std::string& text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// The cut-off location is left out: its last value may itself be cut short (a sub-folder
// or an address that names another place).
ReadResult cutOffLocation(App& app, int32_t sections, const IniEntry& lastEntry, std::string& failure) {
  const std::string name = app.location(sections).naam;
  app.location(sections) = LocationRecord{};
  app.LocationCount = static_cast<int16_t>(sections - 1);
  failure = lineFailure(lastEntry, "the file ends in the middle of location " + std::to_string(sections) +
                                       (name.empty() ? std::string() : " (" + name + ")") +
                                       "; that location is not loaded");
  return ReadResult::Failed;
}

ReadResult readLocations(App& app, Markers& markers, std::string& failure) {
  std::string text;
  std::error_code ec;
  if (!readTextFile(joinPath(app.programFolder, kIniName), text, ec)) {
    app.phoneIniMissing = ec == std::errc::no_such_file_or_directory;
    failure = std::string(kIniName) + ": " + ec.message();
    return ReadResult::Failed;
  }
  const std::vector<IniEntry> entries = readIniEntries(text);
  // Location sections seen so far. It may pass the 512 slots; LocationCount never does,
  // and the first key line of a location beyond the last slot ends the reading, so the
  // first 512 locations stay loaded and a 513th section without keys changes nothing.
  int32_t sections = 0;
  CutCheck cut;
  const bool lineEnded = endsWithLineEnd(text);
  for (size_t i = 0; i < entries.size(); ++i) {
    const IniEntry& entry = entries[i];
    if (i == 0) {
      if (upperAscii(entry.text).find("VERUZUDIVE") == std::string::npos) return ReadResult::BadHeader;
      continue;
    }
    if (entry.text.find_first_of("[]") != std::string::npos) {
      if (upperAscii(entry.text).find("[LOCATIE]") != std::string::npos) {
        ++sections;
        app.LocationCount = static_cast<int16_t>(std::min<int32_t>(sections, kLocationSlots));
        cut.newSection();
      }
      continue;
    }
    if (entry.text.empty()) continue;
    std::string line = entry.text;
    std::erase(line, '\t');
    std::string key;
    std::string value;
    std::string why;
    if (!splitKeyLine(line, key, value, why)) {
      const bool lastLineCut = i + 1 == entries.size() && !lineEnded;
      if (lastLineCut && sections >= 1 && sections <= kLocationSlots)
        return cutOffLocation(app, sections, entry, failure);
      failure = lineFailure(entry, why);
      return ReadResult::Failed;
    }
    if (sections == 0) {
      failure = lineFailure(entry, "key line before the first [Locatie]");
      return ReadResult::Failed;
    }
    if (sections > kLocationSlots) {
      failure = lineFailure(entry, "more than " + std::to_string(kLocationSlots) + " locations");
      return ReadResult::Failed;
    }
    if (!storeField(app.location(sections), entry, key, value, markers, failure)) return ReadResult::Failed;
    cut.key(upperAscii(key));
  }
  if (sections <= kLocationSlots && cut.cutOff(sections, lineEnded))
    return cutOffLocation(app, sections, entries.back(), failure);
  return ReadResult::Ok;
}

// "DODuveda.<yyyymmdd-hhmmss>.damaged", with a number added when that name is taken.
std::string damagedName(App& app) {
  const DateTime t = app.host.now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  for (int n = 1;; ++n) {
    std::string name = std::string("DODuveda.") + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".damaged";
    std::error_code ec;
    if (!std::filesystem::exists(joinPath(app.programFolder, name), ec) && !ec) return name;
    if (n >= 1000) return {};
  }
}

std::string yesNo(std::string& field) {
  if (field == "Ja")
    field = "Yes";
  else if (field == "Nee")
    field = "No";
  return field;
}

std::string locationsText(App& app) {
  std::string out = "[VERuzudive Phonelist]\r\n\r\n";
  auto line = [&out](const char* keyAndEq, const std::string& value) {
    out += keyAndEq + singleLine(value) + "\r\n";
  };
  for (int nr = 1; nr <= std::min<int>(app.LocationCount, kLocationSlots); ++nr) {
    LocationRecord& r = app.location(nr);
    if (r.naam.empty()) continue;
    out += "\r\n[Locatie]\r\n";
    line("naam=", r.naam);
    line("locatiecode=", r.locatiecode);
    line("telefoonnummer=", r.telefoonnummer);
    line("IPnummer=", r.IPnummer);
    line("Poortnummer=", r.Poortnummer);
    line("Comport=", std::to_string(r.Comport));
    line("tijdsync=", yesNo(r.tijdsync));
    line("paswoord=", r.paswoord);
    line("remotedelete=", yesNo(r.remotedelete));
    line("autostart=", yesNo(r.autostart));
    line("verbinding=", r.verbinding);
    line("subpath=", r.subpath);
    line("BackupFolder=", r.BackupFolder);
    line("File_ext=", r.File_ext);
    line("Selecteren=", yesNo(r.Selecteren));
    line("SensorSets=", r.SensorSets);
    line("Email1=", r.Email1);
    line("Email2=", r.Email2);
    line("EmailState1=", r.EmailState1);
    line("EmailState2=", r.EmailState2);
    line("FTPactive=", r.FTPactive);
    line("FTPURL=", r.FTPURL);
    line("FTPUSER=", r.FTPUSER);
    line("FTPPWD=", r.FTPPWD);
    line("FTPDELETE=", r.FTPDELETE);
    line("TIMEOFFSET=", std::to_string(r.TIMEOFFSET));
  }
  return out;
}

}  // namespace

bool ReadPhoneINI(App& app) {
  for (auto& slot : app.Locations) slot = LocationRecord{};
  app.LocationCount = 0;
  app.phoneIniReadFailed = false;
  app.phoneIniPreserved = false;
  app.phoneIniFailure.clear();
  app.phoneIniKeptAs.clear();
  app.phoneIniMissing = false;
  Markers markers;
  std::string failure;
  ReadResult result = ReadResult::Failed;
  try {
    result = readLocations(app, markers, failure);
  } catch (const std::exception& e) {
    failure = std::string(kIniName) + ": " + e.what();
  }
  if (result == ReadResult::BadHeader) {
    // Nothing was read; a later write must not replace the file unseen.
    app.phoneIniReadFailed = true;
    return false;
  }
  if (result == ReadResult::Failed) {
    app.phoneIniReadFailed = true;
    app.phoneIniFailure = failure;
    WriteErrorLogOnly(app, failureText(app, "MainLogger.ReadPhoneINI", failure));
    return true;
  }
  if (markers.noLanKey || markers.noNewKey) WriteINI(app);
  return true;
}

std::string KeepDamagedLocationFile(App& app, const std::string& where) {
  const std::string ini = joinPath(app.programFolder, kIniName);
  std::error_code ec;
  if (!app.phoneIniReadFailed || app.phoneIniPreserved || !std::filesystem::exists(ini, ec)) return {};
  const std::string name = damagedName(app);
  if (name.empty()) return "no free name to keep the damaged " + std::string(kIniName);
  if (!copyFileAtomic(ini, joinPath(app.programFolder, name), ec, true)) return name + ": " + ec.message();
  app.phoneIniPreserved = true;
  app.phoneIniKeptAs = name;
  WriteErrorLogOnly(app, where + "  " + std::string(kIniName) + " was read only in part; kept as " + name);
  return {};
}

bool WriteINI(App& app) {
  std::string failure;
  try {
    // A list that was read only in part would lose its tail here, and the ".bak" of a
    // second write would too; the file as it was is kept under a name no write reuses.
    failure = KeepDamagedLocationFile(app, "MainLogger.WriteINI");
    if (!failure.empty()) failure += "; nothing written";
    if (failure.empty()) {
      failure = rewriteConfigFile(app.programFolder, kIniName, kBakName, locationsText(app));
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty()) return true;
  WriteErrorLogOnly(app, failureText(app, "MainLogger.WriteINI", failure));
  return false;
}

}  // namespace vz
