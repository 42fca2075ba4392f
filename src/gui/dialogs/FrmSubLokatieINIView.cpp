/*
 * Shows the FrmSubLokatieINI model as a location settings dialog with three tabs: general fields
 * with logger and connection frames, mail reporting, and upload settings. Factory helpers create
 * each widget under the given parent, connect its user signal to a model call wrapped in run, and
 * record the widget with its model state. render copies every state back in one pass. run
 * re-renders after each handler and accepts the dialog once Closed is set. An event filter lets
 * the model veto phone-number keys and check the phone and extension boxes when focus leaves them;
 * it keeps focus in the phone box when the model refuses.
 */
#include "gui/dialogs/FrmSubLokatieINIView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/dialogs/DialogControls.h"
#include "gui/views/ControlRendering.h"
#include "gui/views/QtTwips.h"
#include "ui/FrmSubLokatieINI.h"

namespace vz {

QLineEdit* FrmSubLokatieINIView::textBox(QWidget* parent, TextBox& box, const char* name) {
  auto* w = new QLineEdit(parent);
  w->setObjectName(name);
  if (box.readOnly) makeYellow(w);
  // box is the model's own control, captured by reference. Only typing emits textEdited, so
  // render's writes do not come back as changes.
  connect(w, &QLineEdit::textEdited, this, [this, &box](const QString& text) {
    run([this, &box, text] { m_window.Change(box, text.toStdString()); });
  });
  m_texts.emplace_back(w, &box);
  return w;
}

QComboBox* FrmSubLokatieINIView::pickList(QWidget* parent, ComboBox& list, const char* name) {
  auto* w = new QComboBox(parent);
  w->setObjectName(name);
  connect(w, &QComboBox::activated, this,
          [this, &list](int index) { run([this, &list, index] { m_window.Pick(list, index); }); });
  m_lists.emplace_back(w, &list);
  return w;
}

QCheckBox* FrmSubLokatieINIView::checkBox(QWidget* parent, CheckBox& box, const char* name) {
  auto* w = new QCheckBox(parent);
  w->setObjectName(name);
  connect(w, &QCheckBox::clicked, this,
          [this, &box](bool checked) { run([this, &box, checked] { m_window.Click(box, checked); }); });
  m_checks.emplace_back(w, &box);
  return w;
}

QLabel* FrmSubLokatieINIView::label(QWidget* parent, const Label& state) {
  auto* w = new QLabel(parent);
  m_labels.emplace_back(w, &state);
  return w;
}

FrmSubLokatieINIView::FrmSubLokatieINIView(FrmSubLokatieINI& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_window(window) {
  FrmSubLokatieINI& f = m_window;
  setFont(windowFont());

  // ---- "Algemeen" ----
  auto* general = new QWidget(this);
  // fields has no parent yet; it is placed into generalLayout beside the two frames further down.
  auto* fields = new QFormLayout;
  fields->addRow(label(general, f.lblLokatie), textBox(general, f.txtLokatie, "txtLokatie"));
  fields->addRow(label(general, f.lblCode), textBox(general, f.txtCode, "txtCode"));
  m_txtTelefoonnummer = textBox(general, f.txtTelefoonnummer, "txtTelefoonnummer");
  // The phone box is filtered for typed keys and for focus leaving it. The extension box below is
  // filtered only for focus leaving.
  m_txtTelefoonnummer->installEventFilter(this);
  fields->addRow(label(general, f.lblTelefoonnummer), m_txtTelefoonnummer);
  m_txtExt = textBox(general, f.txtExt, "txtExt");
  m_txtExt->installEventFilter(this);
  fields->addRow(label(general, f.lblExt), m_txtExt);
  fields->addRow(label(general, f.lblIPnummer), textBox(general, f.txtIPnummer, "txtIPnummer"));
  fields->addRow(label(general, f.lblPoortnummer), textBox(general, f.txtPoortnummer, "txtPoortnummer"));
  fields->addRow(label(general, f.lblWW), textBox(general, f.txtWW, "txtWW"));
  QLineEdit* datapath = textBox(general, f.txtDatapath, "txtDatapath");
  datapath->setMinimumWidth(px(3600));
  fields->addRow(label(general, f.lblDatapath), datapath);
  fields->addRow(label(general, f.lblSubPath), textBox(general, f.txtSubPath, "txtSubPath"));
  fields->addRow(label(general, f.lblBackupPath), textBox(general, f.txtBackupPath, "txtBackupPath"));
  fields->addRow(label(general, f.lblTimeOffset), pickList(general, f.CboTimeOffset, "CboTimeOffset"));
  fields->addRow(checkBox(general, f.ChkAutoStart, "ChkAutoStart"));
  fields->addRow(checkBox(general, f.ChkSelect, "ChkSelect"));

  m_frameDatalogger = new QGroupBox(general);
  auto* logger = new QVBoxLayout(m_frameDatalogger);
  logger->addWidget(checkBox(m_frameDatalogger, f.ChkRemoteDelete, "ChkRemoteDelete"));
  logger->addWidget(checkBox(m_frameDatalogger, f.ChkTijdSync, "ChkTijdSync"));

  m_frameVerbinding = new QGroupBox(general);
  auto* link = new QVBoxLayout(m_frameVerbinding);
  // Buttons are laid out in kOptionOrder but stored by their own index. The Opt2_N names and the
  // m_opt2 slots therefore follow the index, not the screen order, and each index must be below
  // five to fit m_opt2.
  for (int index : FrmSubLokatieINI::kOptionOrder) {
    // All options share m_frameVerbinding as parent, so Qt's auto-exclusive radio buttons let only
    // one of them be checked.
    auto* option = new QRadioButton(m_frameVerbinding);
    option->setObjectName(QString("Opt2_%1").arg(index));
    connect(option, &QRadioButton::clicked, this,
            [this, index] { run([this, index] { m_window.Opt2_Click(index); }); });
    m_opt2[static_cast<size_t>(index)] = option;
    link->addWidget(option);
  }
  auto* port = new QHBoxLayout;
  port->addWidget(label(m_frameVerbinding, f.lblComport));
  port->addWidget(pickList(m_frameVerbinding, f.CboComport, "CboComport"));
  port->addStretch();
  link->addLayout(port);

  auto* right = new QVBoxLayout;
  right->addWidget(m_frameDatalogger);
  right->addWidget(m_frameVerbinding);
  right->addStretch();
  auto* generalLayout = new QHBoxLayout(general);
  generalLayout->addLayout(fields);
  generalLayout->addLayout(right);

  // ---- " E-mail " ----
  auto* mail = new QWidget(this);
  auto* mailForm = new QFormLayout(mail);
  QLabel* mailen = label(mail, f.lblMailen);
  // This one label is drawn in dark red.
  mailen->setStyleSheet("color: rgb(128, 0, 0);");
  mailForm->addRow(mailen);
  mailForm->addRow(label(mail, f.lblAantalS), pickList(mail, f.CboAantalS, "CboAantalS"));
  mailForm->addRow(label(mail, f.lblEmail1), textBox(mail, f.txtEmail1, "txtEmail1"));
  // An empty label puts the check box in the field column, under the address box it belongs to.
  mailForm->addRow(QString(), checkBox(mail, f.ChkFout1, "ChkFout1"));
  mailForm->addRow(label(mail, f.lblEmail2), textBox(mail, f.txtEmail2, "txtEmail2"));
  mailForm->addRow(QString(), checkBox(mail, f.ChkFout2, "ChkFout2"));

  // ---- " FTP " ----
  auto* ftp = new QWidget(this);
  auto* ftpForm = new QFormLayout(ftp);
  QCheckBox* active = checkBox(ftp, f.ChkFTP, "ChkFTP");
  active->setLayoutDirection(Qt::RightToLeft);  // its text stands left of the box
  ftpForm->addRow(active);
  ftpForm->addRow(label(ftp, f.lblFTPURL), textBox(ftp, f.txtFTPURL, "txtFTPURL"));
  ftpForm->addRow(label(ftp, f.lblFTPuser), textBox(ftp, f.txtFTPuser, "txtFTPuser"));
  ftpForm->addRow(label(ftp, f.lblFTPpwd), textBox(ftp, f.txtFTPpwd, "txtFTPpwd"));
  ftpForm->addRow(checkBox(ftp, f.ChkDelete, "ChkDelete"));

  m_tabs = new QTabWidget(this);
  m_tabs->addTab(general, QString());
  m_tabs->addTab(mail, QString());
  m_tabs->addTab(ftp, QString());

  m_cmdOpslaan = new QPushButton(this);
  m_cmdOpslaan->setObjectName("CmdOpslaan");
  m_cmdSluiten = new QPushButton(this);
  m_cmdSluiten->setObjectName("CmdSluiten");
  // With auto-default off, Enter in a text box does not click Save or Close.
  for (QPushButton* b : {m_cmdOpslaan, m_cmdSluiten}) b->setAutoDefault(false);
  connect(m_cmdOpslaan, &QPushButton::clicked, this,
          [this] { run([this] { m_window.CmdOpslaan_Click(); }); });
  connect(m_cmdSluiten, &QPushButton::clicked, this,
          [this] { run([this] { m_window.CmdSluiten_Click(); }); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_cmdOpslaan);
  buttons->addWidget(m_cmdSluiten);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  render();
  dialogs::settle(this);
  // The dialog is centred on the available area, then shifted right by px(500) and down by
  // px(450). For example, a 1920×1080 area and an 800×600 dialog give 560 + px(500) and 240 +
  // px(450). The area's origin is then added.
  dialogs::moveOnScreen(this, (dialogs::screenWidth() - width()) / 2 + px(500),
                        (dialogs::screenHeight() - height()) / 2 + px(450));
}

void FrmSubLokatieINIView::render() {
  const FrmSubLokatieINI& f = m_window;
  if (windowTitle() != qs(f.Caption)) setWindowTitle(qs(f.Caption));
  // The loop is fixed at three, matching the three tabs added in the constructor.
  for (int i = 0; i < 3; ++i) m_tabs->setTabText(i, qs(f.TabCaptions[static_cast<size_t>(i)]));
  m_frameDatalogger->setTitle(qs(f.FrameDatalogger.caption));
  m_frameVerbinding->setTitle(qs(f.FrameVerbinding.caption));
  for (const auto& [w, state] : m_texts) render::show(w, *state);
  for (const auto& [w, state] : m_lists) render::show(w, *state);
  for (const auto& [w, state] : m_checks) render::show(w, *state);
  for (const auto& [w, state] : m_labels) render::show(w, *state);
  // Each radio button shows the state at its own index in Opt2.
  for (size_t i = 0; i < m_opt2.size(); ++i) render::show(m_opt2[i], f.Opt2[i]);
  render::show(m_cmdOpslaan, f.CmdOpslaan);
  render::show(m_cmdSluiten, f.CmdSluiten);
}

void FrmSubLokatieINIView::run(const std::function<void()>& handler) {
  handler();
  render();
  if (m_window.Closed) QDialog::accept();
}

void FrmSubLokatieINIView::reject() {
  // Form_QueryUnload runs only while the model is open, and QDialog::reject follows either way.
  if (!m_window.Closed) m_window.Form_QueryUnload();
  QDialog::reject();
}

bool FrmSubLokatieINIView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_txtTelefoonnummer && event->type() == QEvent::KeyPress) {
    const uint16_t code = dialogs::typedCode(*static_cast<QKeyEvent*>(event));
    // A zero from the model drops the key before the box sees it. Ctrl+V arrives here as 22.
    if (code != 0 && m_window.txtTelefoonnummer_KeyPress(code) == 0) return true;
  }
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Leaving the box within the dialog counts; a menu or another window taking the focus does not.
    const bool leaves = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    // Once the model is closed, leaving the phone box is not checked again, for example when focus
    // goes as the dialog shuts.
    if (watched == m_txtTelefoonnummer && leaves && !m_window.Closed) {
      // A refused number takes the focus back. The zero-delay timer defers setFocus until the
      // current focus change has finished, and the box as context drops the call if the box is
      // deleted first. This path is not wrapped in run, so no render follows.
      if (!m_window.txtTelefoonnummer_LostFocus())
        QTimer::singleShot(0, m_txtTelefoonnummer, [box = m_txtTelefoonnummer] { box->setFocus(); });
    } else if (watched == m_txtExt && leaves) {
      // Goes through run, so the dialog shows whatever the model changed and accepts if Closed
      // became set.
      run([this] { m_window.txtExt_LostFocus(); });
    }
  }
  // The event always continues to the base filter after the checks above.
  return QDialog::eventFilter(watched, event);
}

bool showFrmSubLokatieINIView(ModalWindow& window, QWidget* parent) {
  auto* dialog = dynamic_cast<FrmSubLokatieINI*>(&window);
  // Returns false without showing anything when the window is not a FrmSubLokatieINI.
  if (!dialog) return false;
  FrmSubLokatieINIView view(*dialog, parent);
  view.exec();
  return true;
}

}  // namespace vz
