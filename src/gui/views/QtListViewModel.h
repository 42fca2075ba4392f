#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/ControlState.h"

namespace vz {

// A Qt item model over the rows of a core ListView. sync() brings the model up to the
// list's revision; a tick made in the view is handed to `onCheck`.
class QtListViewModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  QtListViewModel(ListView& list, bool checkable, QObject* parent = nullptr);

  // True when the columns changed, so the view has to apply their widths again.
  bool sync();

  std::function<void(int row, bool checked)> onCheck;  // row from 1
  std::function<QColor(int row)> background;           // row from 1; an invalid colour for none

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  struct Column {
    std::string header;
    int width;
    Align align;
    bool operator==(const Column&) const = default;
  };

  ListView& m_list;
  bool m_checkable;
  uint64_t m_revision = ~uint64_t{0};
  int m_rows = 0;
  std::vector<Column> m_columns;
};

}  // namespace vz
