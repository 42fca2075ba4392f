/*
 * Shows the FrmConnectInstellingen model as a fixed-size settings dialog with three tabs and
 * routes every user action back to it. Helper factories create each widget and connect its user
 * signal to a model call wrapped in run. They also record the widget with a pointer to its model
 * state, so render can copy every state back in one pass. run calls the handler, re-renders, and
 * accepts the dialog once the model's Closed flag is set. An event filter lets the model veto
 * typed characters in the prefix box and the two number boxes.
 */
#include "gui/dialogs/FrmConnectInstellingenView.h"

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

#include "gui/dialogs/DialogControls.h"
#include "gui/views/ControlRendering.h"
#include "gui/views/QtTwips.h"
#include "ui/FrmConnectInstellingen.h"

namespace vz {

QLineEdit* FrmConnectInstellingenView::textBox(TextBox& box, const char* name) {
  auto* w = new QLineEdit(this);
  w->setObjectName(name);
  if (box.readOnly) makeYellow(w);
  // box is the model's own control, captured by reference, and the recorded pair lets render write
  // the model's text back. Only typing emits textEdited, so render's own writes do not come back
  // as changes.
  connect(w, &QLineEdit::textEdited, this, [this, &box](const QString& text) {
    run([this, &box, text] { m_window.Change(box, text.toStdString()); });
  });
  m_texts.emplace_back(w, &box);
  return w;
}

QComboBox* FrmConnectInstellingenView::pickList(ComboBox& list, const char* name) {
  auto* w = new QComboBox(this);
  w->setObjectName(name);
  // Only user choices emit activated, so render filling the list does not call Pick.
  connect(w, &QComboBox::activated, this,
          [this, &list](int index) { run([this, &list, index] { m_window.Pick(list, index); }); });
  m_lists.emplace_back(w, &list);
  return w;
}

QLabel* FrmConnectInstellingenView::label(const Label& state) {
  auto* w = new QLabel(this);
  m_labels.emplace_back(w, &state);
  return w;
}

QPushButton* FrmConnectInstellingenView::button(const Button& state, const char* name,
                                                void (FrmConnectInstellingen::*handler)()) {
  auto* w = new QPushButton(this);
  w->setObjectName(name);
  w->setAutoDefault(false);
  // The member-function pointer is bound to m_window here so one run path serves every button. For
  // example, the CmdOpslaan button calls CmdOpslaan_Click.
  std::function<void()> action = [this, handler] { (m_window.*handler)(); };
  connect(w, &QPushButton::clicked, this, [this, action] { run(action); });
  m_buttons.emplace_back(w, &state);
  return w;
}

FrmConnectInstellingenView::FrmConnectInstellingenView(FrmConnectInstellingen& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_window(window) {
  FrmConnectInstellingen& f = m_window;
  setFont(windowFont());

  auto* general = new QWidget(this);
  auto* form = new QFormLayout(general);
  form->addRow(label(f.lblRedial), pickList(f.CboRedial, "CboRedial"));
  form->addRow(label(f.lblAantalHerhaal), pickList(f.CboAantalHerhaal, "CboAantalHerhaal"));
  m_txtPrifix = textBox(f.txtPrifix, "txtPrifix");
  // The filter hands typed keys to txtPrifix_KeyPress in eventFilter before the box sees them.
  m_txtPrifix->installEventFilter(this);
  form->addRow(label(f.lblPrifix), m_txtPrifix);
  form->addRow(label(f.lblTaal), pickList(f.CboTaal, "CboTaal"));
  m_chkAnalyse = new QCheckBox(this);
  m_chkAnalyse->setObjectName("ChkAnalyse");
  // clicked fires only for user clicks, so render setting the check state does not call
  // ChkAnalyse_Click.
  connect(m_chkAnalyse, &QCheckBox::clicked, this,
          [this](bool checked) { run([this, checked] { m_window.ChkAnalyse_Click(checked); }); });
  form->addRow(m_chkAnalyse);
  form->addRow(label(f.lblBlacklist), textBox(f.txtBlacklist, "txtBlacklist"));
  form->addRow(label(f.lblSpeaker), pickList(f.CboSpeaker, "CboSpeaker"));
  // Builds one folder row: a box at least px(4000) wide beside a button px(450) wide. Both are
  // made through the helpers, so render and run cover them like every other control.
  auto folderRow = [&](TextBox& box, const char* boxName, const Button& state, const char* buttonName,
                       void (FrmConnectInstellingen::*handler)()) {
    auto* row = new QHBoxLayout;
    QLineEdit* edit = textBox(box, boxName);
    edit->setMinimumWidth(px(4000));
    row->addWidget(edit);
    QPushButton* b = button(state, buttonName, handler);
    b->setFixedWidth(px(450));
    row->addWidget(b);
    return row;
  };
  form->addRow(label(f.lblDataMap), folderRow(f.txtDataMap, "txtDataMap", f.CmdBestand, "CmdBestand",
                                              &FrmConnectInstellingen::CmdBestand_Click));
  form->addRow(label(f.lblDataBackupMap),
               folderRow(f.txtDataBackupMap, "txtDataBackupMap", f.CmdBestand1, "CmdBestand1",
                         &FrmConnectInstellingen::CmdBestand1_Click));

  auto* mail = new QWidget(this);
  auto* mailForm = new QFormLayout(mail);
  mailForm->addRow(label(f.lblsmtp), textBox(f.txtsmtp, "txtsmtp"));
  mailForm->addRow(label(f.lblUserID), textBox(f.txtUserID, "txtUserID"));
  mailForm->addRow(label(f.lblPassword), textBox(f.txtPassword, "txtPassword"));
  mailForm->addRow(label(f.lblMailafzender), textBox(f.txtMailafzender, "txtMailafzender"));
  mailForm->addRow(label(f.lblMailOnderwerp), textBox(f.txtMailOnderwerp, "txtMailOnderwerp"));

  auto* monitor = new QWidget(this);
  auto* monitorForm = new QFormLayout(monitor);
  QLineEdit* staleDays = textBox(f.txtStaleDays, "txtStaleDays");
  QLineEdit* lines = textBox(f.txtLinesAtOnce, "txtLinesAtOnce");
  monitorForm->addRow(label(f.lblStaleDays), staleDays);
  monitorForm->addRow(label(f.lblAlertAddress), textBox(f.txtAlertAddress, "txtAlertAddress"));
  monitorForm->addRow(label(f.lblLinesAtOnce), lines);
  // Both boxes share one filter path that passes typed codes to txtNumber_KeyPress.
  m_numberBoxes = {staleDays, lines};
  for (QLineEdit* w : m_numberBoxes) w->installEventFilter(this);

  m_tabs = new QTabWidget(this);
  // Tab texts start empty, and render fills them from TabCaptions.
  m_tabs->addTab(general, QString());
  m_tabs->addTab(mail, QString());
  m_tabs->addTab(monitor, QString());

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(button(f.CmdOpslaan, "CmdOpslaan", &FrmConnectInstellingen::CmdOpslaan_Click));
  buttons->addWidget(button(f.Cmdsluiten, "Cmdsluiten", &FrmConnectInstellingen::Cmdsluiten_Click));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  render();
  dialogs::settle(this);
  // Placed at fixed offsets from the top-left of the primary screen's available area, after settle
  // has given the dialog its final size.
  dialogs::moveOnScreen(this, px(2000), px(1900));
}

void FrmConnectInstellingenView::render() {
  const FrmConnectInstellingen& f = m_window;
  if (windowTitle() != qs(f.Caption)) setWindowTitle(qs(f.Caption));
  // TabCaptions is indexed by tab position, so it needs at least as many entries as there are
  // tabs, three here.
  for (int i = 0; i < m_tabs->count(); ++i) m_tabs->setTabText(i, qs(f.TabCaptions[static_cast<size_t>(i)]));
  for (const auto& [w, state] : m_texts) render::show(w, *state);
  for (const auto& [w, state] : m_lists) render::show(w, *state);
  for (const auto& [w, state] : m_labels) render::show(w, *state);
  for (const auto& [w, state] : m_buttons) render::show(w, *state);
  render::show(m_chkAnalyse, f.ChkAnalyse);
}

void FrmConnectInstellingenView::run(const std::function<void()>& handler) {
  handler();
  // Rendering after every handler keeps the widgets showing the model's state after each action,
  // including changes to controls other than the one used.
  render();
  if (m_window.Closed) QDialog::accept();
}

void FrmConnectInstellingenView::reject() {
  // The dialog stays open when Form_QueryUnload leaves Closed unset, and no render runs here.
  if (!m_window.Closed) m_window.Form_QueryUnload();
  if (m_window.Closed) QDialog::reject();
}

bool FrmConnectInstellingenView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_txtPrifix && event->type() == QEvent::KeyPress) {
    const uint16_t code = dialogs::typedCode(*static_cast<QKeyEvent*>(event));
    if (code != 0) {
      // A zero answer swallows the key, so the box never receives it. Any other answer lets the
      // original key through unchanged. Ctrl+V arrives as 22, so the model sees pastes by keyboard
      // too.
      const uint16_t use = m_window.txtPrifix_KeyPress(code);
      if (use == 0) return true;
    }
  }
  // txtPrifix is not in m_numberBoxes, so its key events are checked only by the branch above.
  const bool numberBox =
      std::find(m_numberBoxes.begin(), m_numberBoxes.end(), watched) != m_numberBoxes.end();
  if (numberBox && event->type() == QEvent::KeyPress) {
    const uint16_t code = dialogs::typedCode(*static_cast<QKeyEvent*>(event));
    if (code != 0 && m_window.txtNumber_KeyPress(code) == 0) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool showFrmConnectInstellingenView(ModalWindow& window, QWidget* parent) {
  auto* dialog = dynamic_cast<FrmConnectInstellingen*>(&window);
  // Returns false without showing anything when the window is not a FrmConnectInstellingen.
  if (!dialog) return false;
  FrmConnectInstellingenView view(*dialog, parent);
  view.exec();
  return true;
}

}  // namespace vz
