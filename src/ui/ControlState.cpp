/*
 * Holds the logic of the plain-data controls. ListView numbers its rows from 1 and ListRow numbers
 * its cells from 1. Row access throws out_of_range on a bad index, while reading a missing cell
 * gives an empty string. Every ListView change calls touch, so a view renders again only after a
 * change.
 */
#include "ui/ControlState.h"

#include <stdexcept>

namespace vz {

namespace {
// Missing cells are returned by reference, so the empty string must outlive every call.
const std::string kEmpty;
}

// Gives an empty list when `from` is greater than `to`.
std::vector<std::string> numberItems(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
  return out;
}

// The choice is cleared first so an unmatched value leaves none. With duplicate items, the first
// match wins.
bool chooseItem(ComboBox& list, const std::string& value) {
  list.text = value;
  list.listIndex = -1;
  for (size_t i = 0; i < list.items.size(); ++i)
    if (list.items[i] == value) {
      list.listIndex = static_cast<int>(i);
      return true;
    }
  return false;
}

const std::string& ListRow::cell(int column) const {
  if (column < 1 || static_cast<size_t>(column) > cells.size()) return kEmpty;
  return cells[static_cast<size_t>(column - 1)];
}

void ListRow::setCell(int column, const std::string& value) {
  if (column < 1) throw std::out_of_range("list column");
  // Writing past the end grows the row; the cells in between become empty strings.
  if (cells.size() < static_cast<size_t>(column)) cells.resize(static_cast<size_t>(column));
  cells[static_cast<size_t>(column - 1)] = value;
}

int ListView::addRow(const std::string& text) {
  ListRow r;
  r.cells.push_back(text);
  m_rows.push_back(std::move(r));
  touch();
  return rowCount();
}

void ListView::removeRow(int index) {
  // Checks the index, throwing out_of_range before anything is erased.
  mutableRow(index);
  m_rows.erase(m_rows.begin() + (index - 1));
  // Keeps the same row selected: with row 5 selected, removing row 3 selects row 4; removing the
  // selected row clears the selection.
  if (m_selected == index)
    m_selected = 0;
  else if (m_selected > index)
    --m_selected;
  touch();
}

void ListView::clearRows() {
  m_rows.clear();
  m_selected = 0;
  touch();
}

ListRow& ListView::mutableRow(int index) {
  if (index < 1 || index > rowCount()) throw std::out_of_range("list row " + std::to_string(index));
  return m_rows[static_cast<size_t>(index - 1)];
}

void ListView::setCell(int rowIndex, int column, const std::string& value) {
  mutableRow(rowIndex).setCell(column, value);
  touch();
}

const std::string& ListView::cell(int rowIndex, int column) const {
  if (rowIndex < 1 || rowIndex > rowCount()) throw std::out_of_range("list row " + std::to_string(rowIndex));
  return m_rows[static_cast<size_t>(rowIndex - 1)].cell(column);
}

void ListView::setChecked(int rowIndex, bool isChecked) {
  mutableRow(rowIndex).checked = isChecked;
  touch();
}

bool ListView::checked(int rowIndex) const {
  return row(rowIndex).checked;
}

void ListView::select(int rowIndex) {
  // 0 clears the selection without a check; any other value must name an existing row.
  if (rowIndex != 0) mutableRow(rowIndex);
  m_selected = rowIndex;
  touch();
}

// Returns the first button with the key, or nullptr when there is none.
ToolButton* Toolbar::find(const std::string& key) {
  for (auto& b : buttons)
    if (b.key == key) return &b;
  return nullptr;
}

}  // namespace vz
