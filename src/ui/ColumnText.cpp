/*
 * Appends each column's header in the given language, with its width and alignment, then bumps the
 * list's revision once.
 */
#include "ui/ColumnText.h"

namespace vz {

void setColumns(ListView& list, std::span<const ColumnText> table, const std::string& language) {
  for (const ColumnText& c : table) list.columns.push_back({c.header.in(language), c.width, c.align});
  list.touch();
}

}  // namespace vz
