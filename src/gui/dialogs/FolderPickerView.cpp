/*
 * Shows a FolderPicker model as a fixed-size Qt dialog and passes each user action back to it.
 * Every widget signal calls a model method through run, which then re-renders the widgets from the
 * model and accepts the dialog once the model reports closed. render copies captions and control
 * states into the widgets, and it rebuilds the folder list only when the list's paths have
 * changed. showFolderPickerView builds the view for a matching model and runs it modally.
 */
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
  m_chosenFolder = new QLineEdit(this);
  m_chosenFolder->setObjectName("chosenFolder");
  makeYellow(m_chosenFolder);
  m_drives = new QComboBox(this);
  m_drives->setObjectName("drives");
  m_folders = new QListWidget(this);
  m_folders->setObjectName("folders");
  m_folders->setMinimumSize(px(4500), px(3500));
  m_newFolderName = new QLineEdit(this);
  m_newFolderName->setObjectName("newFolderName");
  m_newFolderButton = new QPushButton(this);
  m_newFolderButton->setObjectName("newFolderButton");
  m_cancelButton = new QPushButton(this);
  m_cancelButton->setObjectName("cancelButton");
  m_chooseButton = new QPushButton(this);
  m_chooseButton->setObjectName("closeButton");
  // With auto-default off, no button becomes the dialog's default. An Enter that the new-folder
  // box or the folder list has handled therefore does not also click Cancel or the choice button.
  for (QPushButton* b : {m_newFolderButton, m_cancelButton, m_chooseButton}) b->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_newFolderButton);
  buttons->addWidget(m_newFolderName, 1);
  buttons->addStretch();
  buttons->addWidget(m_cancelButton);
  buttons->addWidget(m_chooseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_chosenFolder);
  layout->addWidget(m_drives);
  layout->addWidget(m_folders);
  layout->addLayout(buttons);
  // SetFixedSize makes the dialog follow its layout's size hint and keeps the user from resizing
  // it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // activated fires only for a choice the user makes, so filling the list in render does not call
  // chooseDrive.
  connect(m_drives, &QComboBox::activated, this,
          [this](int index) { run([index](FolderPicker& f) { f.chooseDrive(index); }); });
  // A folder is entered as in a classic folder list: by a double click or Enter.
  connect(m_folders, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The item's UserRole holds the full path set in render. Its text holds only the indented
    // name.
    const std::string folder = item->data(Qt::UserRole).toString().toStdString();
    run([folder](FolderPicker& f) { f.enterFolder(folder); });
  });
  // A highlighted folder is the one the choice button takes.
  connect(m_folders, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    // The signal passes null when the list has no current item.
    if (!item) return;
    const std::string folder = item->data(Qt::UserRole).toString().toStdString();
    run([folder](FolderPicker& f) { f.highlightFolder(folder); });
  });
  // textEdited fires only for typing, not for text set by render. The edit goes to the model
  // without run, so the box is not re-rendered while the user types.
  connect(m_newFolderName, &QLineEdit::textEdited, this,
          [this](const QString& text) { m_window.edit(m_window.newFolderName, text.toStdString()); });
  connect(m_newFolderName, &QLineEdit::returnPressed, this,
          [this] { run([](FolderPicker& f) { f.newFolder(); }); });
  connect(m_newFolderButton, &QPushButton::clicked, this, [this] {
    run([](FolderPicker& f) { f.newFolder(); });
    // Focus moves after run, so a box that newFolder has just made visible can take it.
    if (m_newFolderName->isVisible()) m_newFolderName->setFocus();
  });
  connect(m_cancelButton, &QPushButton::clicked, this, [this] { run([](FolderPicker& f) { f.cancel(); }); });
  connect(m_chooseButton, &QPushButton::clicked, this,
          [this] { run([](FolderPicker& f) { f.chooseFolder(); }); });

  render();
  dialogs::settle(this);
  // The dialog is centred across the screen, and its top sits half a screen height minus px(500)
  // down. For example, a 1920-wide screen and a 600-wide dialog give a left of 660. moveOnScreen
  // clamps negative offsets to the screen edge.
  dialogs::moveOnScreen(this, (dialogs::screenWidth() - width()) / 2, dialogs::screenHeight() / 2 - px(500));
}

template <typename Handler>
void FolderPickerView::run(Handler handler) {
  handler(m_window);
  render();
  // accept ends exec in showFolderPickerView, and run closes the dialog only through the model's
  // closed flag.
  if (m_window.closed) QDialog::accept();
}

void FolderPickerView::reject() {
  // The model is asked only while it is still open, and the dialog closes whatever queryClose
  // decides.
  if (!m_window.closed) m_window.queryClose();
  QDialog::reject();
}

void FolderPickerView::render() {
  const FolderPicker& f = m_window;
  // The title is set only when it differs from the current one.
  if (windowTitle() != qs(f.caption)) setWindowTitle(qs(f.caption));
  render::show(m_chosenFolder, f.chosenFolder);
  render::show(m_drives, f.drives);
  render::show(m_newFolderName, f.newFolderName);
  render::show(m_newFolderButton, f.newFolderButton);
  render::show(m_cancelButton, f.cancelButton);
  render::show(m_chooseButton, f.chooseButton);

  std::vector<std::string> folders;
  folders.reserve(f.folders.entries.size());
  for (const FolderEntry& e : f.folders.entries) folders.push_back(e.path);
  // Comparing paths avoids rebuilding the list, and losing its scroll position and current item,
  // when the folders stayed the same. Everything below runs only when the paths changed.
  if (folders == m_shownFolders) return;
  m_shownFolders = std::move(folders);
  // Blocking signals keeps clear and setCurrentItem from emitting currentItemChanged, which would
  // call highlightFolder from inside render.
  const QSignalBlocker rebuilding(m_folders);
  m_folders->clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  for (const FolderEntry& e : f.folders.entries) {
    auto* item =
        new QListWidgetItem(e.open ? open : closed, QString(e.depth * 3, ' ') + qs(e.name), m_folders);
    item->setData(Qt::UserRole, qs(e.path));
    // The entry whose path equals the model's current path becomes the list's current item.
    if (e.path == f.folders.path) m_folders->setCurrentItem(item);
  }
  m_folders->setToolTip(qs(f.folders.error));
}

bool showFolderPickerView(ModalWindow& window, QWidget* parent) {
  auto* picker = dynamic_cast<FolderPicker*>(&window);
  // Returns false without showing anything when the window is not a FolderPicker.
  if (!picker) return false;
  FolderPickerView view(*picker, parent);
  // exec blocks until run accepts the dialog or reject closes it.
  view.exec();
  return true;
}

}  // namespace vz
