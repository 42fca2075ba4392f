#pragma once

#include <cstdint>
#include <string>

namespace vz {

// A local calendar date and time of day, as the operator's clock shows it.
struct DateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  // Seconds since midnight, with fractions (the classic "Timer" value).
  double secondsSinceMidnight() const;
  // Whole days since 1970-01-01, for comparisons and day arithmetic.
  int64_t dayNumber() const;
  // Milliseconds since 1970-01-01 00:00 (local), for elapsed-time arithmetic.
  int64_t epochMs() const;

  static DateTime fromEpochMs(int64_t ms);
  static DateTime fromDayNumber(int64_t days);
  DateTime addMs(int64_t ms) const;
  DateTime addDays(int days) const;
  bool valid() const;

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Local time from the system clock.
DateTime systemNow();

// "dd-mm-yy", "dd-mm-yyyy", "hh:mm:ss".
std::string formatDdMmYy(const DateTime& t);
std::string formatDdMmYyyy(const DateTime& t);
std::string formatHhMmSs(const DateTime& t);

}  // namespace vz
