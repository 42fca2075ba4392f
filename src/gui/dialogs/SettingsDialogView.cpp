/*
 * Shows a SettingsDialog as a fixed-size modal dialog with three tabs: general, mail and monitor.
 * Widgets are made through BoundControls, which ties each one to a control of the window and
 * passes text edits, list picks and the check box on to the window. Actions go through run, which
 * re-renders and accepts once the window reports closed. The event filter passes keys typed into
 * the dial prefix and the number boxes through the window's filter methods before the line edits
 * receive them. render refreshes the title and tab captions, then the bound controls.
 */
#include "gui/dialogs/SettingsDialogView.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/dialogs/BoundControls.h"
#include "gui/dialogs/DialogControls.h"
#include "gui/views/QtTwips.h"
#include "ui/SettingsDialog.h"

namespace vz {

// Turns a SettingsDialog member pointer into the plain callback that m_controls attaches to the
// button made for state.
QPushButton* SettingsDialogView::button(const Button& state, const char* name,
                                        void (SettingsDialog::*handler)()) {
  return m_controls.button(state, name, [this, handler] { (m_window.*handler)(); });
}

// m_controls receives run as its wrapper for actions, plus three callbacks. Text edits go to edit
// and list picks to pick. Any check box maps to setAnalyse, since the dialog has only one.
SettingsDialogView::SettingsDialogView(SettingsDialog& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_window(window),
      m_controls(this, [this](const std::function<void()>& handler) { run(handler); },
                 {[this](TextBox& box, const std::string& text) { m_window.edit(box, text); },
                  [this](ComboBox& list, int index) { m_window.pick(list, index); },
                  // The dialog's one check box.
                  [this](CheckBox&, bool checked) { m_window.setAnalyse(checked); }}) {
  SettingsDialog& f = m_window;
  dialogs::BoundControls& c = m_controls;
  setFont(windowFont());

  auto* general = new QWidget(this);
  auto* form = new QFormLayout(general);
  form->addRow(c.label(f.redialsLabel), c.pickList(f.redials, "redials"));
  form->addRow(c.label(f.fetchPassesLabel), c.pickList(f.fetchPasses, "fetchPasses"));
  m_dialPrefix = c.textBox(f.dialPrefix, "dialPrefix");
  // The filter lets eventFilter see each key press before the dial prefix box inserts it.
  m_dialPrefix->installEventFilter(this);
  form->addRow(c.label(f.dialPrefixLabel), m_dialPrefix);
  form->addRow(c.label(f.languageLabel), c.pickList(f.language, "language"));
  form->addRow(c.checkBox(f.analyse, "analyse"));
  form->addRow(c.label(f.blacklistResetLabel), c.textBox(f.blacklistReset, "blacklistReset"));
  form->addRow(c.label(f.speakerVolumeLabel), c.pickList(f.speakerVolume, "speakerVolume"));
  // Builds a folder row: the text box is at least px(4000) wide, and the pick button is fixed at
  // px(450) and runs the given SettingsDialog member.
  auto folderRow = [&](TextBox& box, const char* boxName, const Button& state, const char* buttonName,
                       void (SettingsDialog::*handler)()) {
    auto* row = new QHBoxLayout;
    QLineEdit* edit = c.textBox(box, boxName);
    edit->setMinimumWidth(px(4000));
    row->addWidget(edit);
    QPushButton* b = button(state, buttonName, handler);
    b->setFixedWidth(px(450));
    row->addWidget(b);
    return row;
  };
  form->addRow(c.label(f.dataFolderLabel),
               folderRow(f.dataFolder, "dataFolder", f.pickDataFolderButton, "pickDataFolderButton",
                         &SettingsDialog::pickDataFolder));
  form->addRow(c.label(f.backupDataFolderLabel),
               folderRow(f.backupDataFolder, "backupDataFolder", f.pickBackupFolderButton,
                         "pickBackupFolderButton", &SettingsDialog::pickBackupFolder));

  auto* mail = new QWidget(this);
  auto* mailForm = new QFormLayout(mail);
  mailForm->addRow(c.label(f.smtpServerLabel), c.textBox(f.smtpServer, "smtpServer"));
  mailForm->addRow(c.label(f.smtpUserLabel), c.textBox(f.smtpUser, "smtpUser"));
  mailForm->addRow(c.label(f.smtpPasswordLabel), c.textBox(f.smtpPassword, "smtpPassword"));
  mailForm->addRow(c.label(f.mailFromLabel), c.textBox(f.mailFrom, "mailFrom"));
  mailForm->addRow(c.label(f.mailSubjectLabel), c.textBox(f.mailSubject, "mailSubject"));

  auto* monitor = new QWidget(this);
  auto* monitorForm = new QFormLayout(monitor);
  QLineEdit* staleDays = c.textBox(f.staleDays, "staleDays");
  QLineEdit* lines = c.textBox(f.linesAtOnce, "linesAtOnce");
  monitorForm->addRow(c.label(f.staleDaysLabel), staleDays);
  monitorForm->addRow(c.label(f.alertAddressLabel), c.textBox(f.alertAddress, "alertAddress"));
  monitorForm->addRow(c.label(f.linesAtOnceLabel), lines);
  monitorForm->addRow(c.label(f.statusFolderLabel), c.textBox(f.statusFolder, "statusFolder"));
  monitorForm->addRow(c.label(f.metricsFolderLabel), c.textBox(f.metricsFolder, "metricsFolder"));
  QLineEdit* retryRounds = c.textBox(f.retryRounds, "retryRounds");
  QLineEdit* retryWait = c.textBox(f.retryWaitMinutes, "retryWaitMinutes");
  monitorForm->addRow(c.label(f.retryRoundsLabel), retryRounds);
  monitorForm->addRow(c.label(f.retryWaitLabel), retryWait);
  // Kept so eventFilter can tell these four boxes from any other watched object.
  m_numberBoxes = {staleDays, lines, retryRounds, retryWait};
  for (QLineEdit* w : m_numberBoxes) w->installEventFilter(this);

  m_tabs = new QTabWidget(this);
  // Tabs start without titles; render fills them from tabCaptions.
  m_tabs->addTab(general, QString());
  m_tabs->addTab(mail, QString());
  m_tabs->addTab(monitor, QString());

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(button(f.saveButton, "saveButton", &SettingsDialog::save));
  buttons->addWidget(button(f.closeButton, "closeButton", &SettingsDialog::close));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // render comes before settle and moveOnScreen, so the dialog is placed with its captions already
  // set.
  render();
  dialogs::settle(this);
  dialogs::moveOnScreen(this, px(2000), px(1900));
}

void SettingsDialogView::render() {
  const SettingsDialog& f = m_window;
  if (windowTitle() != qs(f.caption)) setWindowTitle(qs(f.caption));
  // tabCaptions is read by tab position and so needs at least as many entries as there are tabs:
  // three here.
  for (int i = 0; i < m_tabs->count(); ++i) m_tabs->setTabText(i, qs(f.tabCaptions[static_cast<size_t>(i)]));
  m_controls.show();
}

// handler is the action m_controls passes in. render follows it, and the dialog ends with accept
// once the window reports closed.
void SettingsDialogView::run(const std::function<void()>& handler) {
  handler();
  render();
  if (m_window.closed) QDialog::accept();
}

// queryClose is asked only while the window is open. render then shows the window's state, and
// only a closed window ends the dialog with reject.
void SettingsDialogView::reject() {
  if (!m_window.closed) m_window.queryClose();
  render();
  // A Yes whose save was refused keeps the dialog open with what was typed.
  if (m_window.closed) QDialog::reject();
}

// Returning true swallows the key press. A key whose typedCode is 0 always passes through. For any
// other key only a 0 from the window's filter matters: a non-zero result lets the original key
// through unchanged.
bool SettingsDialogView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_dialPrefix && event->type() == QEvent::KeyPress) {
    const uint16_t code = dialogs::typedCode(*static_cast<QKeyEvent*>(event));
    if (code != 0) {
      const uint16_t use = m_window.filterDialPrefixKey(code);
      if (use == 0) return true;
    }
  }
  // A number box is found by pointer in m_numberBoxes; the dial prefix is not in that list, so a
  // key there is filtered at most once.
  const bool numberBox =
      std::find(m_numberBoxes.begin(), m_numberBoxes.end(), watched) != m_numberBoxes.end();
  if (numberBox && event->type() == QEvent::KeyPress) {
    const uint16_t code = dialogs::typedCode(*static_cast<QKeyEvent*>(event));
    if (code != 0 && m_window.filterNumberKey(code) == 0) return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Returns false without showing anything when window is not a SettingsDialog. Otherwise it runs
// the view modally and returns true once it ends.
bool showSettingsDialogView(ModalWindow& window, QWidget* parent) {
  auto* dialog = dynamic_cast<SettingsDialog*>(&window);
  if (!dialog) return false;
  SettingsDialogView view(*dialog, parent);
  view.exec();
  return true;
}

}  // namespace vz
