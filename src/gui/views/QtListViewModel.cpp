/*
 * Adapts a core ListView to Qt's table model. sync() copies the list's column layout and row count
 * into the model and tells attached views what changed, while data() and headerData() read cell
 * text and check state from the list on each call. Rows count from 0 in Qt and from 1 in the list,
 * so every call into the list adds one. A tick in the first column is not stored here: setData
 * passes it to onCheck.
 */
#include "gui/views/QtListViewModel.h"

namespace vz {

namespace {

// Any Align value the switch does not handle falls through to left alignment; every alignment is
// centred vertically.
Qt::Alignment alignmentOf(Align a) {
  switch (a) {
    case Align::Left:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Centre:
      return Qt::AlignHCenter | Qt::AlignVCenter;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

QtListViewModel::QtListViewModel(ListView& list, bool checkable, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_checkable(checkable) {}

bool QtListViewModel::sync() {
  std::vector<Column> columns;
  columns.reserve(m_list.columns.size());
  for (const ListColumn& c : m_list.columns) columns.push_back({c.header, c.width, c.align});
  const bool columnsChanged = columns != m_columns;
  if (!columnsChanged && m_revision == m_list.revision()) return false;

  const int rows = m_list.rowCount();
  // A column change or a shrinking row count forces a full reset, because removed rows would
  // otherwise have to be announced one by one. Growth is announced as an insert of rows m_rows to
  // rows-1: going from 3 to 5 rows inserts rows 3 and 4.
  if (columnsChanged || rows < m_rows) {
    beginResetModel();
    m_columns = std::move(columns);
    m_rows = rows;
    endResetModel();
  } else {
    // Rows only added or changed: keep the view's scroll position and selection.
    if (rows > m_rows) {
      beginInsertRows({}, m_rows, rows - 1);
      m_rows = rows;
      endInsertRows();
    }
    // Every cell is marked changed because any cell may hold new text; the guard is needed because
    // index(rows-1, columns-1) is invalid with no rows or no columns.
    if (rows > 0 && !m_columns.empty())
      emit dataChanged(index(0, 0), index(rows - 1, static_cast<int>(m_columns.size()) - 1));
  }
  // Stored only after the views were told, so a later call at the same revision returns early.
  m_revision = m_list.revision();
  return columnsChanged;
}

int QtListViewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_rows;
}

int QtListViewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant QtListViewModel::data(const QModelIndex& index, int role) const {
  // Checked against the list's live row count rather than m_rows, since the list may have shrunk
  // before the next sync().
  if (!index.isValid() || index.row() >= m_list.rowCount()) return {};
  const ListRow& row = m_list.row(index.row() + 1);
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(row.cell(index.column() + 1));
    case Qt::CheckStateRole:
      // Only column 0 of a checkable model answers; other cells return no value, so views draw no
      // checkbox there.
      if (m_checkable && index.column() == 0) return row.checked ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::TextAlignmentRole:
      if (static_cast<size_t>(index.column()) < m_columns.size())
        return static_cast<int>(alignmentOf(m_columns[static_cast<size_t>(index.column())].align));
      return {};
    case Qt::BackgroundRole:
      // The callback is optional, and an invalid colour leaves the view's own background.
      if (background) {
        const QColor colour = background(index.row() + 1);
        if (colour.isValid()) return colour;
      }
      return {};
    default:
      return {};
  }
}

QVariant QtListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || static_cast<size_t>(section) >= m_columns.size())
    return {};
  const Column& c = m_columns[static_cast<size_t>(section)];
  if (role == Qt::DisplayRole) return QString::fromStdString(c.header);
  if (role == Qt::TextAlignmentRole) return static_cast<int>(alignmentOf(c.align));
  return {};
}

Qt::ItemFlags QtListViewModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (m_checkable && index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool QtListViewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // The model keeps no check state of its own, so the view shows the new tick only once a later
  // sync() reports the list's change.
  if (role != Qt::CheckStateRole || !m_checkable || index.column() != 0) return false;
  if (index.row() >= m_list.rowCount()) return false;
  const bool checked = value.toInt() == Qt::Checked;
  if (onCheck) onCheck(index.row() + 1, checked);
  return true;
}

}  // namespace vz
