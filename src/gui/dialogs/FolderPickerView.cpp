#include "gui/dialogs/FolderPickerView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/dialogs/DialogControls.h"
#include "gui/views/ControlRendering.h"
#include "gui/views/QtTwips.h"
#include "ui/FolderPicker.h"

namespace vz {

FolderPickerView::FolderPickerView(FolderPicker& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_window(window) {
  setFont(windowFont());
  m_txtPathNu = new QLineEdit(this);
  m_txtPathNu->setObjectName("txtPathNu");
  makeYellow(m_txtPathNu);
  m_drive1 = new QComboBox(this);
  m_drive1->setObjectName("Drive1");
  m_dir1 = new QListWidget(this);
  m_dir1->setObjectName("Dir1");
  m_dir1->setMinimumSize(px(4500), px(3500));
  m_txtPath = new QLineEdit(this);
  m_txtPath->setObjectName("txtPath");
  m_cmdNieuw = new QPushButton(this);
  m_cmdNieuw->setObjectName("CmdNieuw");
  m_cmdTerug = new QPushButton(this);
  m_cmdTerug->setObjectName("CmdTerug");
  m_cmdSluiten = new QPushButton(this);
  m_cmdSluiten->setObjectName("CmdSluiten");
  for (QPushButton* b : {m_cmdNieuw, m_cmdTerug, m_cmdSluiten}) b->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_cmdNieuw);
  buttons->addWidget(m_txtPath, 1);
  buttons->addStretch();
  buttons->addWidget(m_cmdTerug);
  buttons->addWidget(m_cmdSluiten);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_txtPathNu);
  layout->addWidget(m_drive1);
  layout->addWidget(m_dir1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_drive1, &QComboBox::activated, this,
          [this](int index) { run([index](FolderPicker& f) { f.Drive1_Change(index); }); });
  // A folder is entered as in a classic folder list: by a double click or Enter.
  connect(m_dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const std::string folder = item->data(Qt::UserRole).toString().toStdString();
    run([folder](FolderPicker& f) { f.Dir1_Change(folder); });
  });
  // A highlighted folder is the one the choice button takes.
  connect(m_dir1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (!item) return;
    const std::string folder = item->data(Qt::UserRole).toString().toStdString();
    run([folder](FolderPicker& f) { f.Dir1_Click(folder); });
  });
  connect(m_txtPath, &QLineEdit::textEdited, this,
          [this](const QString& text) { m_window.Change(m_window.txtPath, text.toStdString()); });
  connect(m_txtPath, &QLineEdit::returnPressed, this,
          [this] { run([](FolderPicker& f) { f.CmdNieuw_Click(); }); });
  connect(m_cmdNieuw, &QPushButton::clicked, this, [this] {
    run([](FolderPicker& f) { f.CmdNieuw_Click(); });
    if (m_txtPath->isVisible()) m_txtPath->setFocus();
  });
  connect(m_cmdTerug, &QPushButton::clicked, this,
          [this] { run([](FolderPicker& f) { f.CmdTerug_Click(); }); });
  connect(m_cmdSluiten, &QPushButton::clicked, this,
          [this] { run([](FolderPicker& f) { f.CmdSluiten_Click(); }); });

  render();
  dialogs::settle(this);
  dialogs::moveOnScreen(this, (dialogs::screenWidth() - width()) / 2, dialogs::screenHeight() / 2 - px(500));
}

template <typename Handler>
void FolderPickerView::run(Handler handler) {
  handler(m_window);
  render();
  if (m_window.Closed) QDialog::accept();
}

void FolderPickerView::reject() {
  if (!m_window.Closed) m_window.Form_QueryUnload();
  QDialog::reject();
}

void FolderPickerView::render() {
  const FolderPicker& f = m_window;
  if (windowTitle() != qs(f.Caption)) setWindowTitle(qs(f.Caption));
  render::show(m_txtPathNu, f.txtPathNu);
  render::show(m_drive1, f.Drive1);
  render::show(m_txtPath, f.txtPath);
  render::show(m_cmdNieuw, f.CmdNieuw);
  render::show(m_cmdTerug, f.CmdTerug);
  render::show(m_cmdSluiten, f.CmdSluiten);

  std::vector<std::string> folders;
  folders.reserve(f.Dir1.entries.size());
  for (const FolderEntry& e : f.Dir1.entries) folders.push_back(e.path);
  if (folders == m_shownFolders) return;
  m_shownFolders = std::move(folders);
  const QSignalBlocker rebuilding(m_dir1);
  m_dir1->clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  for (const FolderEntry& e : f.Dir1.entries) {
    auto* item = new QListWidgetItem(e.open ? open : closed, QString(e.depth * 3, ' ') + qs(e.name), m_dir1);
    item->setData(Qt::UserRole, qs(e.path));
    if (e.path == f.Dir1.path) m_dir1->setCurrentItem(item);
  }
  m_dir1->setToolTip(qs(f.Dir1.error));
}

bool showFolderPickerView(ModalWindow& window, QWidget* parent) {
  auto* picker = dynamic_cast<FolderPicker*>(&window);
  if (!picker) return false;
  FolderPickerView view(*picker, parent);
  view.exec();
  return true;
}

}  // namespace vz
