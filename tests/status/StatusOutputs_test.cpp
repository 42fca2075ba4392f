// The status site and the metrics file the end of a run writes, read as a browser and
// Prometheus's own checker read them.
#include "status/StatusOutputs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "base/App.h"
#include "history/HistoryDb.h"
#include "history/SessionRecording.h"
#include "status/SitePages.h"
#include "support/AppFixture.h"
#include "support/FakeHost.h"
#include "support/HeadlessChromium.h"
#include "support/NullLink.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kMinuteMs = 60 * 1000;
// Markup, an ampersand, quotes and non-ASCII UTF-8 bytes, so every output shows whether the name
// is escaped; the literal is split because "c" and "e" would otherwise extend the \x escape.
const std::string kBridge =
    "<b>&\"Br\xC3\xBC"
    "cke\"";

// Every file under `folder` by its path there, with its bytes.
std::map<std::string, std::string> filesIn(const std::string& folder) {
  // Keys are relative paths with forward slashes, so two trees written to different folders can be
  // compared key by key.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).generic_string()] = test::readBytes(entry.path().string());
  return files;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search restarts one character after each hit, so overlapping occurrences count too.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// North is served in this run, the bridge fails in it and has had no new data for nine
// days, Idle is listed and was never called.
class StatusOutputs : public ::testing::Test {
 protected:
  StatusOutputs() {
    // Local time is UTC here, so the metrics' Unix times are the history's times.
    const char* tz = std::getenv("TZ");
    // The old TZ, and whether there was one, are kept so the destructor can restore it or unset
    // it.
    m_oldTz = tz ? tz : "";
    m_hadTz = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // tzset makes the C library read the new TZ before any local-time conversion in the test.
    tzset();
    app.programFolder = dir.path();
    app.autoMode = true;
    app.settings.language = "UK";
    app.settings.staleDays = 2;
    app.settings.metricsFolder = dir.file("metrics");
    fs::create_directories(app.settings.metricsFolder);
    // North, the bridge and Idle; the tallies give 1, 3 and 0 calls, which the attempts metric
    // repeats.
    app.locationCount = 3;
    app.location(1).name = "North";
    app.location(1).locationCode = "N1";
    app.location(2).name = kBridge;
    app.location(2).locationCode = "B&2";
    app.location(3).name = "Idle";
    app.location(3).locationCode = "I3";
    app.run.listLocations(3);
    app.run.tally(1).calls = 1;
    app.run.tally(2).calls = 3;
  }
  ~StatusOutputs() override {
    if (m_hadTz)
      setenv("TZ", m_oldTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  // Both follow the fake host clock, so host.advance moves every time the helpers derive.
  int64_t nowMs() { return host.clock.epochMs(); }
  int64_t today() { return host.clock.dayNumber(); }

  // Each session lasts two minutes; a non-served one gets a fixed reason and two failed files, so
  // a failed call with no files lists 0 + 2 = 2.
  SessionRecord session(int nr, int64_t startMs, SessionResult result, std::vector<StoredFileRecord> files) {
    SessionRecord s;
    s.code = app.location(nr).locationCode;
    s.name = app.location(nr).name;
    s.startMs = startMs;
    s.endMs = startMs + 2 * kMinuteMs;
    s.linkKind = "tcp";
    s.result = result;
    s.reason = result == SessionResult::Served ? "" : "No response on receive time from Datalogger!";
    s.filesStored = static_cast<int>(files.size());
    s.filesFailed = result == SessionResult::Served ? 0 : 2;
    s.filesListed = s.filesStored + s.filesFailed;
    s.files = std::move(files);
    return s;
  }

  // Fixed size and counts; alarm sets zeroCount, which the index shows as an amber row.
  static StoredFileRecord file(const std::string& name, int64_t day, bool alarm = false) {
    StoredFileRecord f;
    f.storedName = name;
    f.listedName = name;
    f.size = 1200;
    f.day = day;
    f.zeroCount = alarm;
    f.ci = 400;
    f.co = 380;
    f.tr = 96;
    return f;
  }

  // Earlier days of history, then this run's two calls.
  void fillHistory() {
    std::string setAside;
    auto db = HistoryDb::openForWriting(dir.file(HistoryDb::kFileName), "test", setAside);
    // North was served once a day from five days ago to yesterday, each time storing that day's
    // file; the day-2 file carries the zero-count alarm.
    for (int64_t d = 5; d >= 1; --d) {
      const int64_t start = nowMs() - d * 24 * 60 * kMinuteMs;
      db->record(
          session(1, start, SessionResult::Served, {file("DF" + std::to_string(d), today() - d, d == 2)}));
    }
    // The bridge's last served session, with data far older than the 2 stale days.
    db->record(
        session(2, nowMs() - 12 * 24 * 60 * kMinuteMs, SessionResult::Served, {file("DFB", today() - 13)}));
    // This run's two calls: North served a minute after runStart, the bridge failing four minutes
    // after.
    db->record(session(1, runStart + kMinuteMs, SessionResult::Served, {file("DF0", today())}));
    db->record(session(2, runStart + 4 * kMinuteMs, SessionResult::Failed, {}));
  }

  test::TempDir dir;
  test::FakeHost host;
  test::NullLink link;
  App app{host, link};
  // Ten minutes before the host's now, so the run-duration metric comes out as 600.000 s.
  int64_t runStart = host.clock.epochMs() - 10 * kMinuteMs;

 private:
  std::string m_oldTz;
  bool m_hadTz = false;
};

TEST_F(StatusOutputs, ABrowserShowsEveryLocationItsStateAndChartAndNamesAsText) {
  fillHistory();
  WriteStatusAfterRun(app, {runStart, 3});
  const std::string site = dir.file("status");
  ASSERT_TRUE(fs::exists(site + "/index.html"));
  EXPECT_TRUE(test::errorLogLines(dir).empty());

  // status.json keeps the raw name, unescaped, in list order.
  const nlohmann::json json = nlohmann::json::parse(test::readBytes(site + "/status.json"));
  ASSERT_EQ(json.at("locations").size(), 3u);
  EXPECT_EQ(json.at("stale"), 1);
  EXPECT_EQ(json.at("locations")[1].at("name"), kBridge);

  test::HeadlessChromium chromium;
  // Skipped when Chromium is missing or fails, after the file checks above have run.
  if (!chromium.available()) GTEST_SKIP() << chromium.reason();
  std::string console;
  const std::string index = chromium.dom(site + "/index.html", &console);
  if (index.empty()) GTEST_SKIP() << "Chromium could not start: " << console;
  EXPECT_EQ(console.find("Uncaught"), std::string::npos) << console;

  // One row per location: North amber, the bridge "bad" and stale, Idle "unknown" because it was
  // never called.
  EXPECT_EQ(count(index, "<tr class="), 3) << index;
  // Served, with a zero-count alarm this week: amber, as on the Overview page.
  EXPECT_NE(index.find("<tr class=\"warn\" data-code=\"N1\" data-stale=\"0\">"), std::string::npos) << index;
  EXPECT_NE(index.find("<tr class=\"bad\" data-code=\"B&amp;2\" data-stale=\"1\">"), std::string::npos)
      << index;
  EXPECT_NE(index.find("<tr class=\"unknown\" data-code=\"I3\" data-stale=\"0\">"), std::string::npos)
      << index;
  EXPECT_EQ(count(index, "<span class=\"stale\">no new data</span>"), 1);
  // The name is text in the page: its characters escaped, no <b> element made of it.
  EXPECT_NE(index.find("&lt;b&gt;&amp;\"Br\xC3\xBC"
                       "cke\" (B&amp;2)"),
            std::string::npos)
      << index;
  EXPECT_EQ(index.find("<b>"), std::string::npos);
  // The "&" of the code is written as "~26" in the page's file name.
  EXPECT_NE(index.find("href=\"loc/B~262.html\""), std::string::npos);

  // A page of the test's own loads the index and North's page in frames, sorts the index
  // by days without data twice and counts what North's chart holds.
  dir.write(
      "look.html",
      "<!DOCTYPE html><body><iframe id=\"i\" src=\"status/index.html\"></iframe>"
      "<iframe id=\"n\" src=\"status/" +
          locationPagePath("N1") +
          "\"></iframe><pre id=\"out\"></pre><script>"
          "function codes(d){return [].map.call(d.querySelectorAll('#overview tbody tr'),"
          "function(r){return r.dataset.code}).join(',')}"
          "window.onload=function(){var d=document.getElementById('i').contentDocument;"
          "var n=document.getElementById('n').contentDocument;var th=d.querySelectorAll('#overview th')[3];"
          "th.click();var up=codes(d);th.click();var down=codes(d);"
          "document.getElementById('out').textContent=up+'|'+down+'|'+"
          "n.querySelectorAll('svg.counts polyline').length+','+n.querySelectorAll('svg.counts "
          "circle.alarm').length+"
          "','+n.querySelectorAll('svg.calls rect').length;};</script></body>");
  // The frames load from disk; th[3] is the days-without-data column, so two clicks give one order
  // and then its reverse. North's chart counts six calls: five earlier days plus this run.
  const std::string look = chromium.dom(dir.file("look.html"));
  const std::string mark = "<pre id=\"out\">";
  const size_t out = look.find(mark);
  ASSERT_NE(out, std::string::npos) << look;
  const size_t from = out + mark.size();
  // Two lines (CI, CO), one alarm day, one cell per call.
  EXPECT_EQ(look.substr(from, look.find('<', from) - from), "I3,N1,B&amp;2|B&amp;2,N1,I3|2,1,6") << look;
  const std::string bridge = test::readBytes(site + "/" + locationPagePath("B&2"));
  // The bridge's own page shows the failed state and the escaped name in its heading.
  EXPECT_NE(bridge.find("<h1 class=\"bad\">&lt;b&gt;&amp;"), std::string::npos) << bridge;
}

TEST_F(StatusOutputs, PromtoolAcceptsTheMetricsAndTheyTellTheHistory) {
  fillHistory();
  WriteStatusAfterRun(app, {runStart, 3});
  const std::string prom = dir.file("metrics/veruzudive.prom");
  const std::string text = test::readBytes(prom);
  ASSERT_FALSE(text.empty());

  // Keeps name-with-labels mapped to value; HELP and TYPE lines start with "#" and do not match.
  std::map<std::string, std::string> values;
  const std::regex sample(R"(^([a-z_]+(\{.*\})?) (\S+)$)");
  std::smatch m;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    if (std::regex_match(line, m, sample)) values[m[1]] = m[3];
  }
  const std::string n1 = "{code=\"N1\",name=\"North\"}";
  // In label values a quote is escaped with a backslash, while "&" and "<" stay as they are.
  const std::string b2 =
      "{code=\"B&2\",name=\"<b>&\\\"Br\xC3\xBC"
      "cke\\\"\"}";
  // Integer division drops the milliseconds: 90500 ms gives "90".
  auto seconds = [](int64_t ms) { return std::to_string(ms / 1000); };
  // North's last success is runStart + 3 min (a start at +1 min plus two minutes); its last data
  // day is today's day number times 86400 s, midnight UTC, which is why TZ is set.
  const std::map<std::string, std::string> expected = {
      {"veruzudive_location_last_call_timestamp_seconds" + n1, seconds(runStart + kMinuteMs)},
      {"veruzudive_location_last_success_timestamp_seconds" + n1, seconds(runStart + 3 * kMinuteMs)},
      {"veruzudive_location_last_data_day_timestamp_seconds" + n1, seconds(today() * 24 * 3600 * 1000)},
      {"veruzudive_location_stale" + n1, "0"},
      {"veruzudive_location_files_fetched" + n1, "1"},
      {"veruzudive_location_files_failed" + n1, "0"},
      {"veruzudive_location_attempts" + n1, "1"},
      {"veruzudive_location_last_call_timestamp_seconds" + b2, seconds(runStart + 4 * kMinuteMs)},
      {"veruzudive_location_stale" + b2, "1"},
      {"veruzudive_location_files_fetched" + b2, "0"},
      {"veruzudive_location_files_failed" + b2, "2"},
      {"veruzudive_location_attempts" + b2, "3"},
      {"veruzudive_location_stale{code=\"I3\",name=\"Idle\"}", "0"},
      {"veruzudive_location_attempts{code=\"I3\",name=\"Idle\"}", "0"},
      {"veruzudive_run_start_timestamp_seconds", seconds(runStart)},
      {"veruzudive_run_duration_seconds", "600.000"},
      {"veruzudive_run_locations{outcome=\"served\"}", "1"},
      {"veruzudive_run_locations{outcome=\"failed\"}", "1"},
      {"veruzudive_run_locations{outcome=\"not_called\"}", "1"},
  };
  // values[name] yields "" for a missing sample, so a missing sample fails as a mismatch.
  for (const auto& [name, value] : expected) EXPECT_EQ(values[name], value) << name;
  // Idle was never called, so it has no last-call sample at all.
  EXPECT_EQ(values.count("veruzudive_location_last_call_timestamp_seconds{code=\"I3\",name=\"Idle\"}"), 0u)
      << "no call, no time";

  if (!fs::exists("/usr/bin/promtool"))
    GTEST_SKIP() << "promtool is not installed (Debian package prometheus)";
  test::TempDir scratch;
  // promtool reads the metrics on standard input, hence the small shell script; status 0 and empty
  // stderr mean the lint found nothing.
  scratch.write("check.sh", "/usr/bin/promtool check metrics < \"$1\"\n");
  const test::ProgramOutcome checked = test::waitProgram(
      test::startProgram({scratch.file("check.sh"), prom}, {}, scratch, "check", "/bin/sh"));
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  EXPECT_EQ(checked.err, "") << "promtool's lint found something";
}

TEST_F(StatusOutputs, AfterALocationOnlyItsPageIsWrittenAndNothingHalfWrittenStays) {
  fillHistory();
  // "DL" gives German headings and lang="de".
  app.settings.language = "DL";
  app.settings.statusFolder = "site";
  // After one location only index.html, status.json and that location's page are written, with a
  // refresh tag and no metrics.
  WriteStatusAfterLocation(app, 1);
  const std::string site = dir.file("site");
  EXPECT_TRUE(fs::exists(site + "/status.json"));
  EXPECT_TRUE(fs::exists(site + "/" + locationPagePath("N1")));
  EXPECT_FALSE(fs::exists(site + "/" + locationPagePath("B&2")));
  const std::string index = test::readBytes(site + "/index.html");
  EXPECT_NE(index.find("<html lang=\"de\">"), std::string::npos);
  EXPECT_NE(index.find("<th>Letzter Kontakt</th>"), std::string::npos);
  EXPECT_NE(index.find("http-equiv=\"refresh\""), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.file("metrics/veruzudive.prom"))) << "metrics come at the end of a run";
  // No file name containing ".tmp-" may be left once writing is done.
  for (const auto& entry : fs::recursive_directory_iterator(site))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(StatusOutputs, AFolderThatCannotBeWrittenCostsOneErrorLogLineAndNoSiteWhenOff) {
  fillHistory();
  // A plain file named "blocked" stands where the status folder should be created.
  dir.write("blocked", "a file where the folder should be");
  app.settings.statusFolder = "blocked";
  // With the metrics folder cleared, the one error line can only come from the site.
  app.settings.metricsFolder.clear();
  WriteStatusAfterLocation(app, 1);
  EXPECT_TRUE(test::errorLogLines(dir).empty()) << "after a location the end of the run reports";
  WriteStatusAfterRun(app, {runStart, 3});
  const auto lines = test::errorLogLines(dir);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("StatusSite.Write  "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("blocked"), std::string::npos) << lines[0];

  // An empty status folder turns the site off: no new error line and no "status" folder.
  app.settings.statusFolder.clear();
  WriteStatusAfterRun(app, {runStart, 3});
  EXPECT_EQ(test::errorLogLines(dir).size(), 1u);
  EXPECT_FALSE(fs::exists(dir.file("status")));
}

// A run keeps the site's rows between its locations: after each location its files are
// byte for byte what reading every row anew writes, whoever recorded the new sessions and
// whatever moved on with the clock.
TEST_F(StatusOutputs, RowsKeptThroughARunWriteWhatRowsReadAnewWrite) {
  fillHistory();
  // Sets app.history, through which the sessions below are recorded as the run itself would record
  // them.
  ASSERT_NE(openHistory(app), nullptr);
  StatusAfterLocations kept;
  // Writes one location twice, through the kept rows into "kept" and from scratch into "fresh",
  // compares three files byte for byte and returns the kept locations array.
  auto sameSite = [&](int nr, const std::string& step) {
    app.settings.statusFolder = "kept";
    kept.write(app, nr);
    app.settings.statusFolder = "fresh";
    WriteStatusAfterLocation(app, nr);
    for (const std::string& file : {std::string("index.html"), std::string("status.json"),
                                    locationPagePath(historyCode(app.location(nr)))})
      EXPECT_EQ(test::readBytes(dir.file("kept/" + file)), test::readBytes(dir.file("fresh/" + file)))
          << step << ": " << file;
    return nlohmann::json::parse(test::readBytes(dir.file("kept/status.json"))).at("locations");
  };

  sameSite(1, "the run's first location");
  app.history->record(session(1, nowMs(), SessionResult::Served, {file("DF9", today())}));
  sameSite(1, "its own session");

  std::string setAside;
  // A second handle writing to the same history file records as another line would; reset closes
  // it before the next read.
  auto otherLine = HistoryDb::openForWriting(dir.file(HistoryDb::kFileName), "test", setAside);
  otherLine->record(session(2, nowMs(), SessionResult::Served, {file("DFB2", today())}));
  EXPECT_EQ(sameSite(1, "another line's session")[1].at("lastResult"), "served");
  otherLine->noteDeliveries("B&2", false, true);
  otherLine.reset();
  EXPECT_EQ(sameSite(1, "another line's upload failed")[1].at("lastUploadFailed"), true);

  // Idle's only session leaves the 30-day window a minute from now.
  app.history->record(session(3, nowMs() - 30 * 24 * 60 * kMinuteMs + kMinuteMs, SessionResult::Served, {}));
  EXPECT_EQ(sameSite(3, "a session a month old")[2].at("successRate30"), 1.0);
  host.advance(120);
  EXPECT_TRUE(sameSite(1, "the window moved on")[2].at("successRate30").is_null());

  host.advance(24 * 3600);
  sameSite(1, "the next day");
  app.settings.staleDays = 20;
  sameSite(1, "other stale days");
  app.location(2).name = "Bridge";
  EXPECT_EQ(sameSite(2, "a location renamed")[1].at("name"), "Bridge");

  // The end of the run writes the whole site and the metrics from the rows kept, with what
  // another line recorded after the last location read again.
  otherLine = HistoryDb::openForWriting(dir.file(HistoryDb::kFileName), "test", setAside);
  otherLine->record(session(3, nowMs(), SessionResult::Failed, {}));
  otherLine.reset();
  host.advance(60);
  // Writes the site into the given folder and the metrics into folder-metrics, using the kept rows
  // or none.
  auto endOfRun = [&](const std::string& folder, StatusAfterLocations* rows) {
    app.settings.statusFolder = folder;
    app.settings.metricsFolder = dir.file(folder + "-metrics");
    fs::create_directories(app.settings.metricsFolder);
    WriteStatusAfterRun(app, {runStart, 3}, rows);
  };
  endOfRun("kept", &kept);
  endOfRun("fresh", nullptr);
  auto site = filesIn(dir.file("kept"));
  // Three location pages plus index.html and status.json.
  EXPECT_EQ(site.size(), 5u);  // index.html, status.json and a page per location
  site.merge(filesIn(dir.file("kept-metrics")));
  auto fresh = filesIn(dir.file("fresh"));
  fresh.merge(filesIn(dir.file("fresh-metrics")));
  ASSERT_EQ(site.size(), fresh.size());
  // The kept and fresh trees must match file for file, metrics included.
  for (const auto& [path, bytes] : site) EXPECT_EQ(bytes, fresh[path]) << "the end of the run: " << path;
  // The session recorded elsewhere after the last location is Idle's last result.
  EXPECT_EQ(nlohmann::json::parse(site.at("status.json")).at("locations")[2].at("lastResult"), "failed");
}

}  // namespace
}  // namespace vz
