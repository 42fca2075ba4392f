/*
 * Produces a simulated logger's data on disk: a comma-separated count file for each day, plus two
 * event files with lines for every day. countFileText builds one day's text from the options. Its
 * counts follow a daily traffic curve, are scaled per channel and are jittered by a hash seeded
 * from station and day, so rerunning with the same options repeats the counts. generateLoggerFiles
 * checks the options, creates both folders under the root and writes each day's file. It then
 * writes the two event files from text gathered across all days.
 */
#include "Generator.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace vz {
namespace {

// Small deterministic generator, so the same options give the same files.
uint32_t mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Keeps only the last two digits, so a year of 2024 prints as "24" and 7 prints as "07".
std::string two(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v % 100);
  return buf;
}

// Traffic over the day: a morning and an evening peak on a quiet night.
double dayShape(double hour, bool inbound) {
  // Each peak is a Gaussian bump: inbound traffic peaks at 8:00 and 17:00, outbound at 8:30 and
  // 16:30.
  const double morning = std::exp(-std::pow((hour - (inbound ? 8.0 : 8.5)) / 1.5, 2));
  const double evening = std::exp(-std::pow((hour - (inbound ? 17.0 : 16.5)) / 2.0, 2));
  const double day = hour > 6 && hour < 21 ? 0.35 : 0.05;
  // The morning peak weighs more inbound and the evening peak more outbound. At hour 8 inbound,
  // morning is 1, evening is near 0 and day is 0.35, giving about 1.35.
  return day + (inbound ? 1.0 : 0.7) * morning + (inbound ? 0.7 : 1.0) * evening;
}

bool writeFile(const fs::path& path, const std::string& text, std::vector<std::string>& written,
               std::string& error) {
  // The stream state is checked only after close, which catches a failed open and a failed write
  // alike; a path joins `written` only on success.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) {
    error = path.string() + ": cannot be written";
    return false;
  }
  written.push_back(path.string());
  return true;
}

}  // namespace

std::string countFileText(const GenerateOptions& o, const DateTime& day) {
  const std::string date = two(day.year) + "-" + two(day.month) + "-" + two(day.day);
  const int channels = 2 * o.sets;
  std::string text;
  text += "\"" + o.station + "\",\"TREND\",\"MONITOR\",\"VRQ 4.2\",\"" + date + "\",\"00:00\",\"" +
          std::to_string(o.intervalMinutes) + "\"\r\n";
  text += "\"STATION\",\"" + o.station + "\",\"SETS\",\"" + std::to_string(o.sets) + "\"\r\n";
  text += "\"INTERVAL\",\"" + std::to_string(o.intervalMinutes) + "\",\"START\",\"" + date + " 00:00\"\r\n";
  text += "\"TIME\"";
  for (int c = 1; c <= channels; ++c) text += ",\"C" + std::to_string(c) + "\"";
  text += "\r\n";
  // The seed depends only on the station and the day, so each day's file differs while reruns
  // repeat.
  const uint32_t seed = mix(static_cast<uint32_t>(std::hash<std::string>{}(o.station)) ^
                            static_cast<uint32_t>(day.dayNumber() * 2654435761U));
  // Rows are stamped with the end of each interval. With 15 minutes they run from 00:15 up to and
  // including 24:00, which is 96 rows.
  for (int minute = o.intervalMinutes; minute <= 24 * 60; minute += o.intervalMinutes) {
    const int hh = minute / 60, mm = minute % 60;
    text += two(hh) + ":" + two(mm);
    for (int c = 1; c <= channels; ++c) {
      int count = 0;
      if (!o.zeroChannels.count(c)) {
        // Counts scale with interval length and rise 20% per sensor set. With 15 minutes, channels
        // 1 and 2 have base 60 and channels 3 and 4 have 72.
        const double base = 60.0 * o.intervalMinutes / 15.0 * (1.0 + 0.2 * ((c - 1) / 2));
        // The curve is sampled at the middle of the interval, and odd channels take the inbound
        // shape; the row stamped 08:15 uses hour 8.125.
        const double expected = base * dayShape((minute - o.intervalMinutes / 2.0) / 60.0, c % 2 == 1);
        const uint32_t r = mix(seed ^ static_cast<uint32_t>(minute * 131 + c));
        // The jitter multiplies by 0.8 up to just under 1.2, so an expected 81 becomes a count
        // from 65 to 97.
        count = static_cast<int>(std::lround(expected * (0.8 + 0.4 * (r % 1000) / 1000.0)));
      }
      text += "," + std::to_string(count);
    }
    text += "\r\n";
  }
  return text;
}

bool generateLoggerFiles(const GenerateOptions& o, std::vector<std::string>& written, std::string& error) {
  // The interval must divide 1440 so that the last row lands exactly on 24:00; an interval of 7
  // minutes is refused.
  if (o.sets < 1 || o.sets > 32 || o.days < 1 || o.days > 366 || o.intervalMinutes < 1 ||
      1440 % o.intervalMinutes) {
    error = "sets lie from 1 to 32, days from 1 to 366, and the interval divides a day";
    return false;
  }
  for (int c : o.zeroChannels) {
    if (c < 1 || c > 2 * o.sets) {
      error = "channel " + std::to_string(c) + " does not exist with " + std::to_string(o.sets) + " sets";
      return false;
    }
  }
  std::error_code ec;
  const fs::path dataDir = fs::path(o.root) / "VRQ_DATA";
  const fs::path eventDir = fs::path(o.root) / "VRQ";
  fs::create_directories(dataDir, ec);
  // The event folder is tried only when the data folder succeeded, so ec holds the first failure.
  if (!ec) fs::create_directories(eventDir, ec);
  if (ec) {
    error = o.root + ": " + ec.message();
    return false;
  }
  std::string events, eventLog;
  for (int i = 0; i < o.days; ++i) {
    const DateTime day = o.start.addDays(i);
    const std::string name = "D" + two(day.month) + two(day.day) + ".PTM";
    // A failure stops the run at once; files already written stay on disk and stay listed in
    // `written`.
    if (!writeFile(dataDir / name, countFileText(o, day), written, error)) return false;
    // Event dates put the day first, so 5 March 2024 appears as 05-03-24.
    const std::string date = two(day.day) + "-" + two(day.month) + "-" + two(day.year);
    events += date + ",00:00:02,FILE OPEN," + name + "\r\n";
    events += date + ",12:00:00,BATTERY,12.6V\r\n";
    eventLog += date + " 06:00:10 MODEM INIT OK\r\n";
    eventLog += date + " 06:00:12 SELFTEST OK\r\n";
  }
  if (!writeFile(eventDir / "EVENT.FIL", events, written, error)) return false;
  return writeFile(eventDir / "EVENT.LOG", eventLog, written, error);
}

}  // namespace vz
