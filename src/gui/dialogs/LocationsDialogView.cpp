/*
 * Shows a LocationsDialog as a modal Qt dialog: a single-selection list, fed by a QtListViewModel
 * over the window's locationList, and four buttons. Each user action goes through run, which calls
 * a LocationsDialog method, re-renders every widget from the window's state and accepts the dialog
 * once the window reports closed. render copies the caption, button states, column widths and
 * selected row back into the widgets, raising m_rendering so that selection changes it makes
 * itself are not sent back as selectRow calls. View rows count from 0 and the window's rows from
 * 1, so every crossing adds or subtracts one.
 */
#include "gui/dialogs/LocationsDialogView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/dialogs/DialogControls.h"
#include "gui/views/ControlRendering.h"
#include "gui/views/QtListViewModel.h"
#include "gui/views/QtTwips.h"
#include "ui/LocationsDialog.h"

namespace vz {

LocationsDialogView::LocationsDialogView(LocationsDialog& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_window(window) {
  // render runs at the end, before settle and moveOnScreen, so the dialog is sized and placed with
  // its captions and columns already filled in.
  setFont(windowFont());
  m_list = new QTreeView(this);
  m_list->setObjectName("locationList");
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setAllColumnsShowFocus(true);
  // Row i is slot i: the list is never sorted.
  m_list->setSortingEnabled(false);
  m_list->header()->setSectionsClickable(false);
  m_list->setMinimumSize(px(6600), px(3600));
  m_model = new QtListViewModel(m_window.locationList, false, this);
  m_list->setModel(m_model);

  m_addButton = new QPushButton(this);
  m_addButton->setObjectName("addButton");
  m_deleteButton = new QPushButton(this);
  m_deleteButton->setObjectName("deleteButton");
  m_changeButton = new QPushButton(this);
  m_changeButton->setObjectName("changeButton");
  m_closeButton = new QPushButton(this);
  m_closeButton->setObjectName("closeButton");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {m_addButton, m_deleteButton, m_changeButton, m_closeButton}) {
    // Without auto-default, Enter in the list does not press whichever button last had focus.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addLayout(buttons);
  // With a fixed-size constraint the dialog takes its layout's size hint and cannot be resized,
  // matching the fixed-size window hint.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // View row 0 is window row 1. While render moves the selection itself, m_rendering stops the
  // change from echoing back. An invalid index, as after clearSelection, is ignored, so the window
  // keeps its row.
  connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (m_rendering || !current.isValid()) return;
            m_window.selectRow(current.row() + 1);
          });
  // The select and the change run inside one run call, so render comes only after both, and the
  // dialog closes if changeLocation closed the window.
  connect(m_list, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    const int row = index.row() + 1;
    run([row](LocationsDialog& f) {
      f.selectRow(row);
      f.changeLocation();
    });
  });
  connect(m_addButton, &QPushButton::clicked, this,
          [this] { run([](LocationsDialog& f) { f.addLocation(); }); });
  connect(m_deleteButton, &QPushButton::clicked, this,
          [this] { run([](LocationsDialog& f) { f.deleteLocation(); }); });
  connect(m_changeButton, &QPushButton::clicked, this,
          [this] { run([](LocationsDialog& f) { f.changeLocation(); }); });
  connect(m_closeButton, &QPushButton::clicked, this, [this] { run([](LocationsDialog& f) { f.close(); }); });

  render();
  dialogs::settle(this);
  // Centred horizontally and raised px(50) above the vertical centre. For example, with a
  // 1920-wide screen and a 600-wide dialog, the left edge is 660.
  dialogs::moveOnScreen(this, (dialogs::screenWidth() - width()) / 2,
                        (dialogs::screenHeight() - height()) / 2 - px(50));
}

// The handler gets the window itself. render always follows, so the buttons and list show its new
// state. accept ends exec only once the window reports closed.
template <typename Handler>
void LocationsDialogView::run(Handler handler) {
  handler(m_window);
  render();
  if (m_window.closed) QDialog::accept();
}

// queryClose is asked only when the window is not already closed, so a second close-box press
// after a close does not ask again.
void LocationsDialogView::reject() {
  if (!m_window.closed) m_window.queryClose();
  render();
  // Cancel, or a save that failed, keeps the dialog open.
  if (m_window.closed) QDialog::reject();
}

void LocationsDialogView::render() {
  m_rendering = true;
  const LocationsDialog& f = m_window;
  if (windowTitle() != qs(f.caption)) setWindowTitle(qs(f.caption));
  render::show(m_addButton, f.addButton);
  render::show(m_deleteButton, f.deleteButton);
  render::show(m_changeButton, f.changeButton);
  render::show(m_closeButton, f.closeButton);

  const ListView& list = f.locationList;
  // A column is never narrower than its header's text in the dialog's language.
  if (m_model->sync())
    for (size_t c = 0; c < list.columns.size(); ++c) {
      const int column = static_cast<int>(c);
      m_list->setColumnWidth(column,
                             std::max(px(list.columns[c].width), m_list->header()->sectionSizeHint(column)));
    }
  // shown is the 1-based row the view has selected, or 0 for none. If the window selects row 3
  // while the view shows row 2 (index 1), index 2 is made current and scrolled into view.
  const int selected = list.selectedRow();
  const QModelIndex current = m_list->selectionModel()->currentIndex();
  const int shown =
      current.isValid() && m_list->selectionModel()->isRowSelected(current.row(), {}) ? current.row() + 1 : 0;
  if (shown != selected) {
    if (selected >= 1 && selected <= m_model->rowCount()) {
      m_list->selectionModel()->setCurrentIndex(
          m_model->index(selected - 1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      m_list->scrollTo(m_model->index(selected - 1, 0));
    } else {
      m_list->selectionModel()->clearSelection();
    }
  }
  m_rendering = false;
}

// Returns false and shows nothing when window is not a LocationsDialog. Otherwise it runs the
// dialog modally and returns true once exec ends.
bool showLocationsDialogView(ModalWindow& window, QWidget* parent) {
  auto* dialog = dynamic_cast<LocationsDialog*>(&window);
  if (!dialog) return false;
  LocationsDialogView view(*dialog, parent);
  view.exec();
  return true;
}

}  // namespace vz
