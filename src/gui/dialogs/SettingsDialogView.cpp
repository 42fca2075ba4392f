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

QPushButton* SettingsDialogView::button(const Button& state, const char* name,
                                        void (SettingsDialog::*handler)()) {
  return m_controls.button(state, name, [this, handler] { (m_window.*handler)(); });
}

SettingsDialogView::SettingsDialogView(SettingsDialog& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_window(window),
      m_controls(this, [this](const std::function<void()>& handler) { run(handler); },
                 {[this](TextBox& box, const std::string& text) { m_window.Change(box, text); },
                  [this](ComboBox& list, int index) { m_window.Pick(list, index); },
                  // The dialog's one check box.
                  [this](CheckBox&, bool checked) { m_window.ChkAnalyse_Click(checked); }}) {
  SettingsDialog& f = m_window;
  dialogs::BoundControls& c = m_controls;
  setFont(windowFont());

  auto* general = new QWidget(this);
  auto* form = new QFormLayout(general);
  form->addRow(c.label(f.lblRedial), c.pickList(f.CboRedial, "CboRedial"));
  form->addRow(c.label(f.lblAantalHerhaal), c.pickList(f.CboAantalHerhaal, "CboAantalHerhaal"));
  m_txtPrifix = c.textBox(f.txtPrifix, "txtPrifix");
  m_txtPrifix->installEventFilter(this);
  form->addRow(c.label(f.lblPrifix), m_txtPrifix);
  form->addRow(c.label(f.lblTaal), c.pickList(f.CboTaal, "CboTaal"));
  form->addRow(c.checkBox(f.ChkAnalyse, "ChkAnalyse"));
  form->addRow(c.label(f.lblBlacklist), c.textBox(f.txtBlacklist, "txtBlacklist"));
  form->addRow(c.label(f.lblSpeaker), c.pickList(f.CboSpeaker, "CboSpeaker"));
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
  form->addRow(c.label(f.lblDataMap), folderRow(f.txtDataMap, "txtDataMap", f.CmdBestand, "CmdBestand",
                                                &SettingsDialog::CmdBestand_Click));
  form->addRow(c.label(f.lblDataBackupMap), folderRow(f.txtDataBackupMap, "txtDataBackupMap", f.CmdBestand1,
                                                      "CmdBestand1", &SettingsDialog::CmdBestand1_Click));

  auto* mail = new QWidget(this);
  auto* mailForm = new QFormLayout(mail);
  mailForm->addRow(c.label(f.lblsmtp), c.textBox(f.txtsmtp, "txtsmtp"));
  mailForm->addRow(c.label(f.lblUserID), c.textBox(f.txtUserID, "txtUserID"));
  mailForm->addRow(c.label(f.lblPassword), c.textBox(f.txtPassword, "txtPassword"));
  mailForm->addRow(c.label(f.lblMailafzender), c.textBox(f.txtMailafzender, "txtMailafzender"));
  mailForm->addRow(c.label(f.lblMailOnderwerp), c.textBox(f.txtMailOnderwerp, "txtMailOnderwerp"));

  auto* monitor = new QWidget(this);
  auto* monitorForm = new QFormLayout(monitor);
  QLineEdit* staleDays = c.textBox(f.txtStaleDays, "txtStaleDays");
  QLineEdit* lines = c.textBox(f.txtLinesAtOnce, "txtLinesAtOnce");
  monitorForm->addRow(c.label(f.lblStaleDays), staleDays);
  monitorForm->addRow(c.label(f.lblAlertAddress), c.textBox(f.txtAlertAddress, "txtAlertAddress"));
  monitorForm->addRow(c.label(f.lblLinesAtOnce), lines);
  monitorForm->addRow(c.label(f.lblStatusDir), c.textBox(f.txtStatusDir, "txtStatusDir"));
  monitorForm->addRow(c.label(f.lblPrometheusDir), c.textBox(f.txtPrometheusDir, "txtPrometheusDir"));
  QLineEdit* retryRounds = c.textBox(f.txtRetryRounds, "txtRetryRounds");
  QLineEdit* retryWait = c.textBox(f.txtRetryWait, "txtRetryWait");
  monitorForm->addRow(c.label(f.lblRetryRounds), retryRounds);
  monitorForm->addRow(c.label(f.lblRetryWait), retryWait);
  m_numberBoxes = {staleDays, lines, retryRounds, retryWait};
  for (QLineEdit* w : m_numberBoxes) w->installEventFilter(this);

  m_tabs = new QTabWidget(this);
  m_tabs->addTab(general, QString());
  m_tabs->addTab(mail, QString());
  m_tabs->addTab(monitor, QString());

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(button(f.CmdOpslaan, "CmdOpslaan", &SettingsDialog::CmdOpslaan_Click));
  buttons->addWidget(button(f.Cmdsluiten, "Cmdsluiten", &SettingsDialog::Cmdsluiten_Click));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  render();
  dialogs::settle(this);
  dialogs::moveOnScreen(this, px(2000), px(1900));
}

void SettingsDialogView::render() {
  const SettingsDialog& f = m_window;
  if (windowTitle() != qs(f.Caption)) setWindowTitle(qs(f.Caption));
  for (int i = 0; i < m_tabs->count(); ++i) m_tabs->setTabText(i, qs(f.TabCaptions[static_cast<size_t>(i)]));
  m_controls.show();
}

void SettingsDialogView::run(const std::function<void()>& handler) {
  handler();
  render();
  if (m_window.Closed) QDialog::accept();
}

void SettingsDialogView::reject() {
  if (!m_window.Closed) m_window.Form_QueryUnload();
  render();
  // A Yes whose save was refused keeps the dialog open with what was typed.
  if (m_window.Closed) QDialog::reject();
}

bool SettingsDialogView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_txtPrifix && event->type() == QEvent::KeyPress) {
    const uint16_t code = dialogs::typedCode(*static_cast<QKeyEvent*>(event));
    if (code != 0) {
      const uint16_t use = m_window.txtPrifix_KeyPress(code);
      if (use == 0) return true;
    }
  }
  const bool numberBox =
      std::find(m_numberBoxes.begin(), m_numberBoxes.end(), watched) != m_numberBoxes.end();
  if (numberBox && event->type() == QEvent::KeyPress) {
    const uint16_t code = dialogs::typedCode(*static_cast<QKeyEvent*>(event));
    if (code != 0 && m_window.txtNumber_KeyPress(code) == 0) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool showSettingsDialogView(ModalWindow& window, QWidget* parent) {
  auto* dialog = dynamic_cast<SettingsDialog*>(&window);
  if (!dialog) return false;
  SettingsDialogView view(*dialog, parent);
  view.exec();
  return true;
}

}  // namespace vz
