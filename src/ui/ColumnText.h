#pragma once

#include <span>
#include <string>

#include "base/Language.h"
#include "ui/ControlState.h"

namespace vz {

// One column of a list view in the five languages.
struct ColumnText {
  Text5 header;
  int width;  // twips
  Align align;
};

// Appends the table's columns to the list in `language`.
void setColumns(ListView& list, std::span<const ColumnText> table, const std::string& language);

}  // namespace vz
