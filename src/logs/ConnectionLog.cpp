/*
 * Keeps a run's connection log and writes it out in two forms. Each entry is stamped from a clock
 * base that startConnectionLogClock takes, and is stored in the run model. The stored entries
 * either become the opening section of the report or are appended as a block to the location's
 * event file, which is then trimmed from the front. All five public functions run through guarded,
 * so an exception is written to the error log and never leaves this code. The labels follow the
 * language setting: Dutch when it is Dutch, English otherwise.
 */
#include "logs/ConnectionLog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "base/ProgramFolder.h"
#include "base/SafeFileName.h"
#include "base/TextFile.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"

namespace vz {

namespace {
constexpr const char* kWhere = "MainLogger.SetLog";
// The event file is trimmed only once it holds at least this many bytes, so a file of 25000 bytes
// is left as it is.
constexpr uintmax_t kCutSize = 25001;
constexpr size_t kCutDrop = 4999;

// Labels for the six totals lines; one fixed set per language, padded so the values line up within
// a set.
struct TotalLabels {
  const char* connectionTime;
  const char* systemTime;
  const char* loggerTime;
  const char* files;
  const char* filesOk;
  const char* filesFailed;
};

const TotalLabels kEnglish{
    "Total connectiontime: ",  "Time of system:          ", "Time on logger:          ",
    "Total files:           ", "Files OK:              ",   "Files failed:          "};
const TotalLabels kDutch{
    "Totaal tijd verbonden:  ",     "Tijd van systeem:         ",   "Tijd van logger:          ",
    "Totaal aantal bestanden:    ", "Aantal bestanden goed:      ", "Aantal bestanden mislukt:    "};

const TotalLabels& labels(const App& app) {
  return isDutch(app.settings.language) ? kDutch : kEnglish;
}

// The log entries as lines: time stamp, three blanks, description.
std::string entryLines(const RunModel& run) {
  std::string out;
  for (const LogEntry& e : run.current.log) out += e.stamp + "   " + e.text + "\r\n";
  return out;
}

void takeBase(App& app) {
  // The link's time-of-day count and the host clock are read together, so both describe the same
  // moment; stampMs later advances logBaseMs by the time the host clock has run since then.
  const int32_t ms = app.link.timeOfDayMs();
  const DateTime now = app.host.now();
  app.logBaseMs = ms;
  app.logBaseTime = now.secondsSinceMidnight();
  app.logBaseClockMs = now.epochMs();
}

// The base count advanced by the time the host clock has run since the base was
// taken. Elapsed time comes from the full date and time, so the stamps run on past
// 24:00 instead of jumping back at midnight; a clock set back never makes them fall.
int32_t stampMs(App& app) {
  const DateTime now = app.host.now();
  // A negative clock base means no base has been taken yet, so the host's time of day is used
  // directly: 13:00:00.250 gives 46800250.
  if (app.logBaseClockMs < 0) return static_cast<int32_t>(std::llround(now.secondsSinceMidnight() * 1000.0));
  // Example: a base of 3600000 (01:00) with 90 s passed on the host clock gives 3690000.
  const int64_t elapsed = std::max<int64_t>(0, now.epochMs() - app.logBaseClockMs);
  const int64_t ms = static_cast<int64_t>(app.logBaseMs) + elapsed;
  // The stamp is capped at the int32 maximum, about 24.8 days of milliseconds, instead of
  // wrapping.
  return static_cast<int32_t>(std::min<int64_t>(ms, std::numeric_limits<int32_t>::max()));
}

void addEntry(App& app, const std::string& stamp, const std::string& text) {
  app.run.current.log.push_back({stamp, text});
}

// Assigns reportText rather than appending to it, so any earlier report text is dropped.
void buildReport(App& app) {
  const SessionTexts& t = app.run.texts;
  const TotalLabels& l = labels(app);
  std::string r = "----------------CONNECTION LOG!----------------\r\n\r\n";
  r += entryLines(app.run);
  r += "\r\n";
  r += l.connectionTime + t.totalTime + "\r\n";
  r += l.systemTime + t.systemTime + "\r\n";
  r += l.loggerTime + t.loggerTime + "\r\n";
  r += l.files + std::to_string(app.filesTotal) + "\r\n";
  r += l.filesOk + std::to_string(app.filesOk) + "\r\n";
  r += l.filesFailed + std::to_string(app.filesFailed) + "\r\n";
  app.reportText = std::move(r);
}

std::string eventBlock(App& app) {
  const SessionTexts& t = app.run.texts;
  const TotalLabels& l = labels(app);
  // The date is taken from the host clock when the block is written, not when the run started.
  const std::string date = formatDdMmYyyy(app.host.now());
  std::string b = nlOrEn(app.settings.language, "Logfile VERuzudive Datum: ", "Logfile VERuzudive Date: ") +
                  date + "   V:" + app.version.text() + "\r\n\r\n";
  b += entryLines(app.run);
  b += "\r\n";
  b += l.connectionTime + t.totalTime + "\r\n\r\n";
  b += l.systemTime + t.systemTime + "\r\n";
  b += l.loggerTime + t.loggerTime + "\r\n\r\n";
  b += l.files + std::to_string(app.filesTotal) + "\r\n";
  b += l.filesOk + std::to_string(app.filesOk) + "\r\n";
  b += l.filesFailed + std::to_string(app.filesFailed) + "\r\n";
  // Each block ends with this separator; cutEventFile relies on the "\r\n\r\n" that follows it
  // sitting just before the next block's "Logfile" heading.
  b += "\r\n------------------\r\n\r\n";
  return b;
}

// Keeps the event file short: drops its oldest 4999 characters and whatever is left of
// the block they end in. The file is replaced through a temporary file, so a failure
// leaves the old file whole; failures here are not reported.
void cutEventFile(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // A file whose size cannot be read, or that is still under the limit, is left untouched.
  if (ec || size < kCutSize) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return;
  in.close();
  std::string text;
  text.reserve(bytes.size() + 64);
  // Every line is rejoined with "\r\n", so the length of text can differ from the size of the
  // file.
  for (const std::string& line : splitLines(bytes)) text += line + "\r\n";
  // The oldest 4999 characters are dropped; a shorter text leaves nothing.
  std::string rest = text.size() > kCutDrop ? text.substr(kCutDrop) : std::string();
  const size_t at = rest.find("Logfile");
  // Cuts back to 4 characters before the first block heading, which keeps the blank line that
  // follows the separator. Example: "Logfile" at 120 erases the first 116 characters. With no
  // heading found, or one found under 4, the cut text is kept as it is.
  if (at != std::string::npos && at >= 4) rest.erase(0, at - 4);
  // The write error in ec is ignored, as the function's comment says.
  writeBytesAtomic(path, rest + "\r\n", ec);
}

void appendEventBlock(App& app) {
  if (app.locationFolder.empty()) throw std::runtime_error("no location folder for the event file");
  // An empty location code gives the suffix "999".
  const std::string name = "ZAZEZADA." + (app.currentCode.empty() ? std::string("999") : app.currentCode);
  std::string reason;
  // The name is checked before it is joined to the folder; a rejected name's reason becomes the
  // logged message.
  if (!isSafeFileName(name, reason)) throw std::runtime_error(reason);
  const std::string path = joinPath(app.locationFolder, name);
  std::error_code ec;
  // The block is appended before trimming, so the newest block is at the end of the file and
  // survives the cut.
  if (!appendTextFile(path, eventBlock(app), ec)) throw std::runtime_error(ec.message());
  cutEventFile(path);
}

// A failure goes to the error log.
template <class Action>
void guarded(App& app, Action action) {
  // Only std::exception is caught; anything else thrown passes through.
  try {
    action();
  } catch (const std::exception& e) {
    WriteErrorLog(app, failureText(app, kWhere, e.what()));
  }
}
}  // namespace

void startConnectionLogClock(App& app) {
  guarded(app, [&] { takeBase(app); });
}

void addConnectionLogRow(App& app, const std::string& text) {
  guarded(app, [&] {
    // If stamping throws, guarded logs it and neither the entry nor lastMessage is set.
    addEntry(app, app.link.msToTime(stampMs(app)), text);
    app.lastMessage = text;
  });
}

void addConnectionLogGap(App& app) {
  // A gap has an empty stamp and text, so entryLines writes it as three blanks.
  guarded(app, [&] { addEntry(app, "", ""); });
}

void beginReportWithConnectionLog(App& app) {
  guarded(app, [&] { buildReport(app); });
}

void appendConnectionLogToEventFile(App& app) {
  guarded(app, [&] { appendEventBlock(app); });
}

}  // namespace vz
