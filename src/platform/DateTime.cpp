/*
 * Converts between calendar fields and day or millisecond counts with integer arithmetic only, and
 * reads the local clock. dayNumber and epochMs go through daysFromCivil; fromEpochMs splits a
 * count into days and a remainder, and civilFromDays turns the days back into a date. valid checks
 * a date by converting it there and back. systemNow converts the system clock to local time,
 * caching that lookup per thread for each whole second.
 */
#include "platform/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/PacketPath.h"

namespace vz {
namespace {

// Howard Hinnant's civil-date algorithms: exact for the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day falls at a year's end. Example: 1970-01-01
  // becomes y=1969, era=4, yoe=369, doy=306, doe=135080, and 4*146097+135080-719468 gives 0.
  y -= m <= 2;
  // Subtracting 399 first makes the division round down for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
  // Shifts day 0 to 0000-03-01, the start of an era in the March-based count.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the following calendar year.
  y = static_cast<int>(yy + (m <= 2));
}

}  // namespace

VZ_PACKET_PATH double DateTime::secondsSinceMidnight() const {
  // Example: 13:30:15.500 gives 48615.5.
  return hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0;
}

VZ_PACKET_PATH int64_t DateTime::dayNumber() const {
  return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

VZ_PACKET_PATH int64_t DateTime::epochMs() const {
  // The fields are used as they stand, with no zone offset: 1970-01-02 00:00:01.000 gives
  // 86401000.
  return dayNumber() * 86400000LL + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
}

DateTime DateTime::fromEpochMs(int64_t ms) {
  // Rounds down for negative counts, so the remainder is never negative: -1 ms gives day -1 and
  // 86399999, which is 1969-12-31 23:59:59.999.
  int64_t days = ms >= 0 ? ms / 86400000LL : -((-ms + 86400000LL - 1) / 86400000LL);
  int64_t rest = ms - days * 86400000LL;
  DateTime t = fromDayNumber(days);
  t.hour = static_cast<int>(rest / 3600000LL);
  t.minute = static_cast<int>(rest / 60000LL % 60);
  t.second = static_cast<int>(rest / 1000LL % 60);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

DateTime DateTime::fromDayNumber(int64_t days) {
  DateTime t;
  civilFromDays(days, t.year, t.month, t.day);
  return t;
}

DateTime DateTime::addMs(int64_t ms) const {
  return fromEpochMs(epochMs() + ms);
}

DateTime DateTime::addDays(int days) const {
  // Every day counts as exactly 86400000 ms of local fields.
  return addMs(days * 86400000LL);
}

bool DateTime::valid() const {
  if (month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
    return false;
  // An impossible day fails the round trip: the 29th of February in a non-leap year comes back as
  // 1 March, and 1 differs from 29.
  return fromDayNumber(dayNumber()).day == day;
}

namespace {

// The local time of a second: the time zone lookup is the dearest part of reading the
// clock right after a wait, and a run reads it several times a second.
VZ_PACKET_PATH DateTime localTimeOf(std::time_t secs) {
  thread_local bool known = false;
  thread_local std::time_t knownSecs = 0;
  thread_local DateTime knownTime;
  // The same second as the last call on this thread reuses the stored fields without a time zone
  // lookup.
  if (known && secs == knownSecs) return knownTime;
  std::tm local{};
  localtime_r(&secs, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  // A leap second (tm_sec 60) is shown as 59.
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  known = true;
  knownSecs = secs;
  knownTime = t;
  return t;
}

}  // namespace

VZ_PACKET_PATH DateTime systemNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  DateTime t = localTimeOf(system_clock::to_time_t(now));
  t.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return t;
}

std::string formatDdMmYy(const DateTime& t) {
  char buf[16];
  // Each field is taken modulo 100, so the year 2024 prints as "24".
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", t.day % 100, t.month % 100, t.year % 100);
  return buf;
}

std::string formatDdMmYyyy(const DateTime& t) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.day % 100, t.month % 100, t.year % 10000);
  return buf;
}

std::string formatHhMmSs(const DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

}  // namespace vz
