#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Plain-data state of the standard controls. Core windows hold these; Qt views render
// them and turn user events into calls of the window's handlers.
namespace vz {

struct TextBox {
  std::string text;
  bool enabled = true;
  bool visible = true;
  std::string toolTip;
  int selStart = 0;  // selection, in characters of `text`
  int selLength = 0;
  bool password = false;  // shown masked
  int maxLength = 0;      // most characters the operator can type; 0 for no limit
  bool readOnly = false;  // shown, selectable, not editable
};

struct Label {
  std::string caption;
  bool visible = true;
};

struct Button {
  std::string caption;
  bool enabled = true;
  bool visible = true;
  std::string toolTip;
};

struct CheckBox {
  std::string caption;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
};

struct OptionButton {
  std::string caption;
  bool checked = false;
  bool enabled = true;
};

struct ComboBox {
  std::vector<std::string> items;
  std::string text;    // shown text; for a drop-down list the chosen item
  int listIndex = -1;  // 0-based, -1 when nothing is chosen
  bool enabled = true;
  bool visible = true;
};

// The whole numbers from..to as list items.
std::vector<std::string> numberItems(int from, int to);

// Puts a stored value into a pick list. A value the list does not offer stays as the
// list's text without a choice, so saving without a new pick keeps it. True when offered.
bool chooseItem(ComboBox& list, const std::string& value);

struct ProgressBar {
  bool visible = true;
  int min = 0;
  int max = 100;
  int value = 0;
};

enum class Align { Left, Right, Centre };

struct ListColumn {
  std::string header;
  int width = 0;  // twips
  Align align = Align::Left;
};

// One list view row: cell 1 is the row's own text, cell c (c >= 2) its sub-item c - 1.
struct ListRow {
  std::vector<std::string> cells;
  bool checked = false;
  int icon = 0;

  const std::string& text() const { return cell(1); }
  const std::string& cell(int column) const;
  void setCell(int column, const std::string& value);
};

// A report-style list view. Every change bumps `revision`, so a view can tell
// cheaply whether it has to render again.
class ListView {
 public:
  std::vector<ListColumn> columns;
  bool enabled = true;
  bool visible = true;

  int rowCount() const { return static_cast<int>(m_rows.size()); }
  // Rows are numbered from 1, as the window's handlers number them.
  const ListRow& row(int index) const { return m_rows.at(static_cast<size_t>(index - 1)); }
  const std::vector<ListRow>& rows() const { return m_rows; }

  int addRow(const std::string& text);  // returns the new row's index
  void removeRow(int index);
  void clearRows();
  void setCell(int rowIndex, int column, const std::string& value);
  const std::string& cell(int rowIndex, int column) const;
  void setChecked(int rowIndex, bool checked);
  bool checked(int rowIndex) const;
  void setIcon(int rowIndex, int icon) {
    mutableRow(rowIndex).icon = icon;
    touch();
  }

  int selectedRow() const { return m_selected; }  // 0 when none
  void select(int rowIndex);

  uint64_t revision() const { return m_revision; }
  void touch() { ++m_revision; }

 private:
  ListRow& mutableRow(int index);
  std::vector<ListRow> m_rows;
  int m_selected = 0;
  uint64_t m_revision = 0;
};

// A strip of tabs numbered from 1.
struct TabStrip {
  std::vector<std::string> tabs;
  int selected = 0;  // 0 when there are no tabs
  bool enabled = true;
};

struct ToolButton {
  std::string key;
  std::string toolTip;
  int picture = 0;  // index into the toolbar's picture list, 0 for none
  bool visible = true;
  bool enabled = true;
  bool separator = false;
  bool placeholder = false;       // a gap of almost no width, no command
  std::vector<std::string> menu;  // drop-down entries (key = text); empty for none
};

struct Toolbar {
  std::vector<ToolButton> buttons;
  bool enabled = true;

  ToolButton* find(const std::string& key);
};

}  // namespace vz
