/*
 * Reads cells of a run's file table and of its location tallies as text, for tests that check what
 * the grid shows, with rows and columns counted from 1.
 */
#include "support/RunCells.h"

#include <stdexcept>

namespace vz::test {

std::string fileCell(const RunModel& run, int row, int column) {
  // Row 1 is the first file; at() throws out_of_range for a row outside the list.
  const FileRow& f = run.current.files.at(static_cast<size_t>(row - 1));
  const std::string* cells[] = {&f.listed,      &f.stored,          &f.mark,    &f.import, &f.time, &f.size,
                                &f.packetsSent, &f.packetsReceived, &f.uploaded};
  if (column < 1 || column > 9) throw std::out_of_range("no file column " + std::to_string(column));
  return *cells[column - 1];
}

std::string tallyCell(const RunModel& run, int location, int column) {
  // A location without a tally reads as a default-constructed tally instead of failing.
  static const LocationTally unlisted;
  const LocationTally* t = run.findTally(location);
  if (!t) t = &unlisted;
  switch (column) {
    case 4:
      return std::to_string(t->files);
    case 5:
      return std::to_string(t->stored);
    case 6:
      return std::to_string(t->failed);
    case 7:
      return std::to_string(t->calls);
    case 8:
      // "X" marks a failed location, "V" a served one, and any other mark gives an empty cell.
      return t->mark == LocationMark::Failed ? "X" : t->mark == LocationMark::Served ? "V" : "";
    default:
      throw std::out_of_range("no location column " + std::to_string(column));
  }
}

std::vector<std::string> logTexts(const RunModel& run) {
  std::vector<std::string> out;
  for (const LogEntry& e : run.current.log) out.push_back(e.text);
  return out;
}

}  // namespace vz::test
