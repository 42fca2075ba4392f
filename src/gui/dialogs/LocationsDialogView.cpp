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
  setFont(windowFont());
  m_list = new QTreeView(this);
  m_list->setObjectName("LsvLokatie");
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
  m_model = new QtListViewModel(m_window.LsvLokatie, false, this);
  m_list->setModel(m_model);

  m_cmdNieuw = new QPushButton(this);
  m_cmdNieuw->setObjectName("CmdNieuw");
  m_cmdVerwijderen = new QPushButton(this);
  m_cmdVerwijderen->setObjectName("CmdVerwijderen");
  m_cmdWijzigen = new QPushButton(this);
  m_cmdWijzigen->setObjectName("CmdWijzigen");
  m_cmdSluiten = new QPushButton(this);
  m_cmdSluiten->setObjectName("CmdSluiten");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {m_cmdNieuw, m_cmdVerwijderen, m_cmdWijzigen, m_cmdSluiten}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (m_rendering || !current.isValid()) return;
            m_window.LsvLokatie_Click(current.row() + 1);
          });
  connect(m_list, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    const int row = index.row() + 1;
    run([row](LocationsDialog& f) {
      f.LsvLokatie_Click(row);
      f.LsvLokatie_DblClick();
    });
  });
  connect(m_cmdNieuw, &QPushButton::clicked, this,
          [this] { run([](LocationsDialog& f) { f.CmdNieuw_Click(); }); });
  connect(m_cmdVerwijderen, &QPushButton::clicked, this,
          [this] { run([](LocationsDialog& f) { f.CmdVerwijderen_Click(); }); });
  connect(m_cmdWijzigen, &QPushButton::clicked, this,
          [this] { run([](LocationsDialog& f) { f.CmdWijzigen_Click(); }); });
  connect(m_cmdSluiten, &QPushButton::clicked, this,
          [this] { run([](LocationsDialog& f) { f.CmdSluiten_Click(); }); });

  render();
  dialogs::settle(this);
  dialogs::moveOnScreen(this, (dialogs::screenWidth() - width()) / 2,
                        (dialogs::screenHeight() - height()) / 2 - px(50));
}

template <typename Handler>
void LocationsDialogView::run(Handler handler) {
  handler(m_window);
  render();
  if (m_window.Closed) QDialog::accept();
}

void LocationsDialogView::reject() {
  if (!m_window.Closed) m_window.Form_QueryUnload();
  render();
  // Cancel, or a save that failed, keeps the dialog open.
  if (m_window.Closed) QDialog::reject();
}

void LocationsDialogView::render() {
  m_rendering = true;
  const LocationsDialog& f = m_window;
  if (windowTitle() != qs(f.Caption)) setWindowTitle(qs(f.Caption));
  render::show(m_cmdNieuw, f.CmdNieuw);
  render::show(m_cmdVerwijderen, f.CmdVerwijderen);
  render::show(m_cmdWijzigen, f.CmdWijzigen);
  render::show(m_cmdSluiten, f.CmdSluiten);

  const ListView& list = f.LsvLokatie;
  // A column is never narrower than its header's text in the dialog's language.
  if (m_model->sync())
    for (size_t c = 0; c < list.columns.size(); ++c) {
      const int column = static_cast<int>(c);
      m_list->setColumnWidth(column,
                             std::max(px(list.columns[c].width), m_list->header()->sectionSizeHint(column)));
    }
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

bool showLocationsDialogView(ModalWindow& window, QWidget* parent) {
  auto* dialog = dynamic_cast<LocationsDialog*>(&window);
  if (!dialog) return false;
  LocationsDialogView view(*dialog, parent);
  view.exec();
  return true;
}

}  // namespace vz
