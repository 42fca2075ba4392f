#include "config/LocationFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "base/SafeFileName.h"
#include "base/TextFile.h"
#include "config/IniEntries.h"
#include "config/KeyTable.h"
#include "config/LocationChecks.h"
#include "platform/Host.h"

namespace vz {
namespace {

constexpr const char* kIniName = "DODuveda.ini";
constexpr const char* kBakName = "DODuveda.bak";

using L = LocationRecord;

// The keys of a location in the written order. Reading an old list that lacks the LAN
// keys or the newer keys rewrites it at once, so every key is in the file.
const KeySpec<LocationRecord> kKeys[] = {
    sameField("naam", &L::name),
    sameField("locatiecode", &L::locationCode),
    sameField("telefoonnummer", &L::phoneNumber),
    sameField("IPnummer", &L::ipAddress, KeyMarker::Lan),
    sameField("Poortnummer", &L::networkPort, KeyMarker::Lan),
    sameField("Comport", &L::serialPort),
    sameField("tijdsync", &L::setClock),
    sameField("paswoord", &L::password),
    sameField("remotedelete", &L::deleteOnLogger),
    sameField("autostart", &L::autoStart),
    sameField("verbinding", &L::linkType),
    sameField("subpath", &L::subfolder),
    sameField("BackupFolder", &L::backupFolder),
    sameField("File_ext", &L::fileExtension),
    sameField("Selecteren", &L::selected),
    sameField("SensorSets", &L::sensorSets),
    sameField("Email1", &L::reportAddress1, KeyMarker::Newer),
    sameField("Email2", &L::reportAddress2),
    sameField("EmailState1", &L::reportWhen1),
    sameField("EmailState2", &L::reportWhen2),
    sameField("FTPactive", &L::uploadOn),
    sameField("FTPURL", &L::uploadUrl),
    sameField("FTPUSER", &L::uploadUser),
    sameField("FTPPWD", &L::uploadPassword),
    sameField("FTPDELETE", &L::deleteAfterUpload, KeyMarker::Newer),
    sameField("TIMEOFFSET", &L::timeOffset, KeyMarker::Newer),
    sameField("FTPKEYFILE", &L::uploadKeyFile, KeyMarker::WhenSet),
};

int keyIndex(const std::string& upperKey) {
  return findKey<LocationRecord, LocationRecord>(kKeys, upperKey);
}

// A key every location the program writes holds.
bool alwaysWritten(int k) {
  return k >= 0 && kKeys[k].marker != KeyMarker::WhenSet;
}

struct Markers {
  bool noLanKey = true;
  bool noNewKey = true;
};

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
  void key(int k) {
    if (alwaysWritten(k)) last.push_back(k);
  }
  // A location that is not loaded was not written by the program: it is no measure.
  void dropLast() { last = previous; }
  static bool stopsShortOf(const std::vector<int>& part, const std::vector<int>& whole) {
    return part.size() < whole.size() && std::equal(part.begin(), part.end(), whole.begin());
  }
  bool cutOff(int32_t sections, bool lineEnded) const {
    if (!lastHasSection) return false;
    if (sections >= 2 && stopsShortOf(last, previous)) return true;
    std::vector<int> written;
    for (int k = 0; k < static_cast<int>(std::size(kKeys)); ++k)
      if (alwaysWritten(k)) written.push_back(k);
    return !lineEnded && stopsShortOf(last, written);
  }
};

bool endsWithLineEnd(const std::string& text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// Characters of UTF-8 text (its bytes that start one).
size_t characters(const std::string& text) {
  return static_cast<size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A name or code as a message shows it: control characters as "?", and not longer than a
// line.
std::string shownValue(const std::string& value) {
  constexpr size_t kShown = 60;
  std::string shown = printableName(value);
  for (size_t i = 0; i + 1 < shown.size(); ++i)  // the C1 controls too, bytes undefined in the file
    if (static_cast<unsigned char>(shown[i]) == 0xC2 && static_cast<unsigned char>(shown[i + 1]) < 0xA0)
      shown.replace(i, 2, "?");
  if (shown.size() <= kShown) return shown;
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  return shown.substr(0, cut) + "...";
}

class LocationLines : public IniLineHandler {
 public:
  LocationLines(App& app, const std::string& text, size_t entryCount, bool lineEnded)
      : m_app(app), m_lines(splitLines(text)), m_entryCount(entryCount), m_lineEnded(lineEnded) {}

  // Location sections seen so far. The sections the program cannot use take no slot.
  // Slots may run past the 512; LocationCount never does, and the first key line of a
  // location beyond the last slot ends the reading, so the first 512 locations stay loaded
  // and a 513th section without keys changes nothing.
  int32_t sections = 0;
  int slot = 0;    // the slot the current section fills
  int loaded = 0;  // slots filled by the sections before it
  Markers markers;
  CutCheck cut;

  void section(const IniEntry& entry) override {
    if (upperAscii(entry.text).find("[LOCATIE]") == std::string::npos) return;
    finishSection(entry.line - 1);
    ++sections;
    slot = loaded + 1;
    m_app.locationCount = std::min(slot, kLocationSlots);
    m_sectionLine = entry.line;
    m_sectionHasKeys = false;
    m_sectionDropped = false;
    m_tooLong.clear();
    cut.newSection();
  }

  bool badLine(size_t index, const std::string& why, KeyReadContext& context) override {
    const bool lastLineCut = index + 1 == m_entryCount && !m_lineEnded;
    if (lastLineCut && slot >= 1 && slot <= kLocationSlots) {
      cutOffLocation(*context.entry, context);
      return false;
    }
    return IniLineHandler::badLine(index, why, context);
  }

  bool keyLine(const std::string& key, const std::string& value, KeyReadContext& context) override {
    if (sections == 0) {
      context.failure = context.lineFailure("key line before the first [Locatie]");
      return false;
    }
    if (slot > kLocationSlots) {
      context.failure = context.lineFailure("more than " + std::to_string(kLocationSlots) + " locations");
      return false;
    }
    m_sectionHasKeys = true;
    const int k = keyIndex(key);
    if (k >= 0) {
      if (characters(value) > kMaxLocationField) {
        // Not kept in the table: the location is refused with its lines left as they are.
        if (m_tooLong.empty())
          m_tooLong = std::string(kKeys[k].key) + " is longer than " + std::to_string(kMaxLocationField) +
                      " characters";
      } else if (!storeKey(m_app.location(slot), kKeys[k], value, context)) {
        return false;
      }
      if (kKeys[k].marker == KeyMarker::Lan) markers.noLanKey = false;
      if (kKeys[k].marker == KeyMarker::Newer) markers.noNewKey = false;
    }
    cut.key(k);
    return true;
  }

  // The cut-off location is left out: its last value may itself be cut short (a sub-folder
  // or an address that names another place).
  void cutOffLocation(const IniEntry& lastEntry, KeyReadContext& context) {
    const std::string name = m_app.location(slot).name;
    m_app.location(slot) = LocationRecord{};
    m_app.locationCount = slot - 1;
    m_sectionDropped = true;
    context.failure =
        context.lineFailure(lastEntry, "the file ends in the middle of location " + std::to_string(sections) +
                                           (name.empty() ? std::string() : " (" + shownValue(name) + ")") +
                                           "; that location is not loaded");
  }

  // The section being read holds a location the program will not use: it is kept as it
  // stands, whole or cut short, and loads nothing.
  bool sectionRefused() const {
    if (sections == 0 || slot > kLocationSlots || !m_sectionHasKeys) return false;
    std::set<std::string> codes = m_codes;
    return !m_tooLong.empty() || !unusableLocationReason(m_app.location(slot), codes).empty();
  }

  // The last section, once the reading has ended. When it stopped on a failure inside it,
  // a location that cannot be used is left out without more ado: the file is kept aside
  // whole before any write.
  void finish(bool whole) {
    if (whole) {
      finishSection(static_cast<int>(m_lines.size()));
      return;
    }
    if (!m_sectionDropped && sectionRefused()) m_app.location(slot) = LocationRecord{};
  }

 private:
  // A section with keys that the program cannot use gives up its slot; its lines, up to
  // `lastLine`, are kept for the next write. A section without keys is an empty slot.
  void finishSection(int lastLine) {
    if (sections == 0 || m_sectionDropped || slot > kLocationSlots) return;
    LocationRecord& loc = m_app.location(slot);
    std::string reason = m_tooLong;
    if (m_sectionHasKeys && reason.empty()) reason = unusableLocationReason(loc, m_codes);
    if (!m_sectionHasKeys || reason.empty()) {
      loaded = slot;
      return;
    }
    RefusedLocation refused{shownValue(loc.name), shownValue(loc.locationCode), reason,
                            sectionLines(lastLine), loaded};
    WriteErrorLogOnly(m_app, failureText(m_app, "MainLogger.ReadPhoneINI",
                                         std::string(kIniName) + " line " + std::to_string(m_sectionLine) +
                                             ": location \"" + refused.name + "\" is not used: " + reason +
                                             "; its lines stay in the file as they are"));
    m_app.refusedLocations.push_back(std::move(refused));
    cut.dropLast();
    loc = LocationRecord{};
    m_app.locationCount = loaded;
  }

  std::string sectionLines(int lastLine) const {
    int last = std::min<int>(lastLine, static_cast<int>(m_lines.size()));
    while (last > m_sectionLine && m_lines[static_cast<size_t>(last - 1)].empty()) --last;
    std::string text;
    for (int line = m_sectionLine; line <= last; ++line)
      text += m_lines[static_cast<size_t>(line - 1)] + "\r\n";
    return text;
  }

  App& m_app;
  std::vector<std::string> m_lines;
  size_t m_entryCount;
  bool m_lineEnded;
  int m_sectionLine = 0;
  bool m_sectionHasKeys = false;
  bool m_sectionDropped = false;
  std::string m_tooLong;
  std::set<std::string> m_codes;
};

IniRead readLocations(App& app, Markers& markers, std::string& failure) {
  std::string text;
  std::error_code ec;
  if (!readConfigTextFile(joinPath(app.programFolder, kIniName), text, ec)) {
    app.locationListMissing = ec == std::errc::no_such_file_or_directory;
    failure = std::string(kIniName) + ": " + ec.message();
    return IniRead::Failed;
  }
  const std::vector<IniEntry> entries = readIniEntries(text);
  KeyReadContext context;
  context.fileName = kIniName;
  const bool lineEnded = endsWithLineEnd(text);
  LocationLines lines(app, text, entries.size(), lineEnded);
  IniLayout layout;
  layout.sectionNeedsBothBrackets = false;
  layout.skipsEmptyEntries = true;
  IniRead result = readKeyLines(entries, layout, lines, context);
  if (result == IniRead::Ok && lines.slot <= kLocationSlots && !lines.sectionRefused() &&
      lines.cut.cutOff(lines.sections, lineEnded)) {
    lines.cutOffLocation(entries.back(), context);
    result = IniRead::Failed;
  }
  lines.finish(result == IniRead::Ok);
  markers = lines.markers;
  failure = context.failure;
  return result;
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

// The record as the file holds it after a write: the Dutch words in English.
LocationRecord asWritten(LocationRecord r) {
  for (Choice<YesNo>* flag : {&r.setClock, &r.deleteOnLogger, &r.autoStart, &r.selected})
    *flag = Choice<YesNo>::parse(writtenText(*flag));
  return r;
}

// The locations the program cannot use keep their lines, near where they stood.
std::string refusedText(const App& app, int afterSlot, bool orLater) {
  std::string out;
  for (const RefusedLocation& r : app.refusedLocations)
    if (r.afterSlot == afterSlot || (orLater && r.afterSlot > afterSlot)) out += "\r\n" + r.lines;
  return out;
}

std::string locationsText(const App& app) {
  std::string out = "[VERuzudive Phonelist]\r\n\r\n";
  const int count = std::min<int>(app.locationCount, kLocationSlots);
  out += refusedText(app, 0, count == 0);
  for (int nr = 1; nr <= count; ++nr) {
    const LocationRecord& r = app.locations.at(static_cast<size_t>(nr));
    if (!r.name.empty()) out += "\r\n[Locatie]\r\n" + keyLines<LocationRecord, LocationRecord>(r, kKeys);
    out += refusedText(app, nr, nr == count);
  }
  return out;
}

}  // namespace

bool readLocationList(App& app) {
  for (auto& slot : app.locations) slot = LocationRecord{};
  app.locationCount = 0;
  app.locationListReadFailed = false;
  app.locationListKeptAside = false;
  app.locationListFailure.clear();
  app.locationListKeptAs.clear();
  app.locationListMissing = false;
  app.refusedLocations.clear();
  Markers markers;
  std::string failure;
  IniRead result = IniRead::Failed;
  try {
    result = readLocations(app, markers, failure);
  } catch (const std::exception& e) {
    failure = std::string(kIniName) + ": " + e.what();
  }
  if (result == IniRead::BadHeader) {
    // Nothing was read; a later write must not replace the file unseen.
    app.locationListReadFailed = true;
    return false;
  }
  if (result == IniRead::Failed) {
    app.locationListReadFailed = true;
    app.locationListFailure = failure;
    WriteErrorLogOnly(app, failureText(app, "MainLogger.ReadPhoneINI", failure));
    return true;
  }
  if (markers.noLanKey || markers.noNewKey) {
    writeLocationList(app);
    // The table follows the file it was just rewritten into.
    for (int nr = 1; nr <= app.locationCount; ++nr)
      if (!app.location(nr).name.empty()) app.location(nr) = asWritten(app.location(nr));
  }
  return true;
}

std::string KeepDamagedLocationFile(App& app, const std::string& where) {
  const std::string ini = joinPath(app.programFolder, kIniName);
  std::error_code ec;
  if (!app.locationListReadFailed || app.locationListKeptAside || !std::filesystem::exists(ini, ec))
    return {};
  const std::string name = damagedName(app);
  if (name.empty()) return "no free name to keep the damaged " + std::string(kIniName);
  if (!copyFileAtomic(ini, joinPath(app.programFolder, name), ec, true)) return name + ": " + ec.message();
  app.locationListKeptAside = true;
  app.locationListKeptAs = name;
  WriteErrorLogOnly(app, where + "  " + std::string(kIniName) + " was read only in part; kept as " + name);
  return {};
}

bool writeLocationList(App& app) {
  std::string failure;
  try {
    // A list that was read only in part would lose its tail here, and the ".bak" of a
    // second write would too; the file as it was is kept under a name no write reuses.
    failure = KeepDamagedLocationFile(app, "MainLogger.WriteINI");
    if (!failure.empty()) failure += "; nothing written";
    const std::string text = locationsText(app);
    // The list as the file holds it already is written without the backup copy: that copy
    // would then equal the list, and the list before the last change would be gone from both.
    const std::string ini = joinPath(app.programFolder, kIniName);
    std::string stored;
    std::error_code ec;
    if (failure.empty() && readTextFile(ini, stored, ec) && stored == text) {
      if (!writeTextFileAtomic(ini, text, ec, true)) failure = std::string(kIniName) + ": " + ec.message();
    } else if (failure.empty()) {
      failure = rewriteConfigFile(app.programFolder, kIniName, kBakName, text);
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty()) return true;
  WriteErrorLogOnly(app, failureText(app, "MainLogger.WriteINI", failure));
  return false;
}

}  // namespace vz
