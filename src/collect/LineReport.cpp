/*
 * Serializes run state and messages between a line process and its parent as single-line JSON.
 * reportOf snapshots a location's tally and the run's current display state into a LocationReport;
 * locationJson and locationOf turn it into an object whose counters, texts, step and status are
 * positional arrays, so writer and reader must keep one order. encodeLine writes only the fields a
 * message kind uses, and decodeLine reads whichever are present, then rejects unknown kinds. Run
 * options travel the same way through encodeRunOptions and decodeRunOptions.
 */
#include "collect/LineReport.h"

#include <exception>

#include <nlohmann/json.hpp>

namespace vz {

using nlohmann::json;

namespace {

json tallyJson(const LocationTally& t) {
  return {{"files", t.files},
          {"stored", t.stored},
          {"failed", t.failed},
          {"calls", t.calls},
          {"mark", static_cast<int>(t.mark)},
          {"result", t.result ? static_cast<int>(*t.result) : -1},
          {"reason", t.reason},
          {"mailFailed", t.mailFailed},
          {"uploadFailed", t.uploadFailed},
          {"attempt", t.attempt}};
}

LocationTally tallyOf(const json& j) {
  LocationTally t;
  t.files = j.at("files").get<int>();
  t.stored = j.at("stored").get<int>();
  t.failed = j.at("failed").get<int>();
  t.calls = j.at("calls").get<int>();
  t.mark = static_cast<LocationMark>(j.at("mark").get<int>());
  const int result = j.at("result").get<int>();
  if (result >= 0) t.result = static_cast<SessionResult>(result);
  t.reason = j.at("reason").get<std::string>();
  // Only these three fields may be missing, defaulting to false, false and 0; any other missing
  // field makes at() throw.
  t.mailFailed = j.value("mailFailed", false);
  t.uploadFailed = j.value("uploadFailed", false);
  t.attempt = j.value("attempt", 0);
  return t;
}

json fileJson(const FileRow& f) {
  // Cells go as a bare array in this fixed order, read back by index.
  return json::array(
      {f.listed, f.stored, f.mark, f.import, f.time, f.size, f.packetsSent, f.packetsReceived, f.uploaded});
}

FileRow fileOf(const json& j) {
  FileRow f;
  // The pointer table must list the cells in fileJson's order, since cell k of the array fills
  // entry k.
  std::string* cells[] = {&f.listed,      &f.stored,          &f.mark,    &f.import, &f.time, &f.size,
                          &f.packetsSent, &f.packetsReceived, &f.uploaded};
  for (size_t k = 0; k < std::size(cells); ++k) *cells[k] = j.at(k).get<std::string>();
  return f;
}

json locationJson(const LocationReport& r) {
  json files = json::array();
  for (const FileRow& f : r.progress.files) files.push_back(fileJson(f));
  json log = json::array();
  for (const LogEntry& e : r.progress.log) log.push_back(json::array({e.stamp, e.text}));
  const SessionCounters& c = r.counters;
  const SessionTexts& t = r.texts;
  // Log entries go as [stamp, text] pairs; counters, texts, step and status as arrays that
  // locationOf reads by index in this same order.
  return {{"nr", r.nr},
          {"tally", tallyJson(r.tally)},
          {"files", files},
          {"log", log},
          {"counters", {c.packetsTotal, c.packetsSent, c.packetsReceived, c.fileSize}},
          {"texts", {t.loggerTime, t.systemTime, t.totalTime, t.fileType, t.accessTime}},
          {"step", {r.step.visible, r.step.min, r.step.max, r.step.value}},
          {"status", {r.statusLine, r.statusVisible}},
          {"selected", r.selectedFile}};
}

LocationReport locationOf(const json& j) {
  LocationReport r;
  r.nr = j.at("nr").get<int>();
  r.tally = tallyOf(j.at("tally"));
  for (const json& f : j.at("files")) r.progress.files.push_back(fileOf(f));
  for (const json& e : j.at("log"))
    r.progress.log.push_back({e.at(0).get<std::string>(), e.at(1).get<std::string>()});
  const json& c = j.at("counters");
  r.counters = {c.at(0).get<int64_t>(), c.at(1).get<int64_t>(), c.at(2).get<int64_t>(),
                c.at(3).get<int64_t>()};
  const json& t = j.at("texts");
  r.texts = {t.at(0).get<std::string>(), t.at(1).get<std::string>(), t.at(2).get<std::string>(),
             t.at(3).get<std::string>(), t.at(4).get<std::string>()};
  const json& s = j.at("step");
  r.step = {s.at(0).get<bool>(), s.at(1).get<int>(), s.at(2).get<int>(), s.at(3).get<int>()};
  r.statusLine = j.at("status").at(0).get<std::string>();
  r.statusVisible = j.at("status").at(1).get<bool>();
  r.selectedFile = j.at("selected").get<int>();
  return r;
}

}  // namespace

LocationReport reportOf(const RunModel& run, int nr) {
  LocationReport r;
  r.nr = nr;
  // A location without a tally keeps a default one.
  if (const LocationTally* t = run.findTally(nr)) r.tally = *t;
  // These come from the run as it stands, whatever location nr is.
  r.progress = run.current;
  r.counters = run.counters;
  r.texts = run.texts;
  r.step = run.progress;
  r.statusLine = run.statusLine;
  r.statusVisible = run.statusVisible;
  r.selectedFile = run.selectedFile;
  return r;
}

void applyTally(RunModel& run, const LocationReport& report) {
  // Only an existing tally is overwritten; a report for a location without one is not added.
  if (run.findTally(report.nr)) run.tally(report.nr) = report.tally;
}

std::string encodeRunOptions(const RunOptions& o, bool maskTyped) {
  const json j{{"wholeYear", o.wholeYear}, {"keepListedNames", o.keepListedNames},
               {"mask", o.mask},           {"filePath", o.filePath},
               {"port", o.port},           {"maskTyped", maskTyped}};
  // Compact dump that replaces invalid UTF-8 instead of throwing.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool decodeRunOptions(const std::string& text, RunOptions& o, bool& maskTyped) {
  try {
    const json j = json::parse(text);
    RunOptions read;
    read.wholeYear = j.at("wholeYear").get<bool>();
    read.keepListedNames = j.at("keepListedNames").get<bool>();
    read.mask = j.at("mask").get<std::string>();
    read.filePath = j.at("filePath").get<std::string>();
    read.port = j.at("port").get<std::string>();
    maskTyped = j.at("maskTyped").get<bool>();
    // Every read comes before any write to the outputs, so on failure both o and maskTyped keep
    // their old values.
    o = read;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string encodeLine(const LineMessage& m) {
  json j{{"t", m.kind}};
  // Only these kinds carry a location snapshot; failed sends just the number and name.
  if (m.kind == "start" || m.kind == "progress" || m.kind == "done") j["location"] = locationJson(m.location);
  if (m.kind == "done") j["sessionLog"] = m.sessionLog;
  if (m.kind == "failed") {
    j["nr"] = m.location.nr;
    j["name"] = m.name;
  }
  // Both kinds use the one text field: failed for its reason, stop for the stop text.
  if (m.kind == "failed" || m.kind == "stop") j["text"] = m.text;
  // Texts are UTF-8 inside the program; a stray byte must not break the line.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool decodeLine(const std::string& line, LineMessage& m, std::string& error) {
  try {
    const json j = json::parse(line);
    // Reset first so fields a message lacks come out empty, not left from an earlier message.
    m = LineMessage{};
    m.kind = j.at("t").get<std::string>();
    if (j.contains("location")) m.location = locationOf(j.at("location"));
    if (j.contains("sessionLog")) m.sessionLog = j.at("sessionLog").get<std::vector<std::string>>();
    // A failed message's number goes back into location.nr, where encodeLine took it from.
    if (j.contains("nr")) m.location.nr = j.at("nr").get<int>();
    if (j.contains("name")) m.name = j.at("name").get<std::string>();
    if (j.contains("text")) m.text = j.at("text").get<std::string>();
    // The kind is checked after all fields are read, so an unknown kind still fills m before false
    // is returned.
    if (m.kind != "start" && m.kind != "progress" && m.kind != "done" && m.kind != "failed" &&
        m.kind != "stop") {
      error = "unknown report \"" + m.kind + "\"";
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    // Parse errors and missing or mistyped fields both end here with the library's message.
    error = e.what();
    return false;
  }
}

}  // namespace vz
