#include "gui/dialogs/LocationDialogView.h"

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

#include "gui/dialogs/BoundControls.h"
#include "gui/dialogs/DialogControls.h"
#include "gui/views/ControlRendering.h"
#include "gui/views/QtTwips.h"
#include "ui/LocationDialog.h"

namespace vz {

LocationDialogView::LocationDialogView(LocationDialog& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_window(window),
      m_controls(this, [this](const std::function<void()>& handler) { run(handler); },
                 {[this](TextBox& box, const std::string& text) { m_window.Change(box, text); },
                  [this](ComboBox& list, int index) { m_window.Pick(list, index); },
                  [this](CheckBox& box, bool checked) { m_window.Click(box, checked); }}) {
  LocationDialog& f = m_window;
  dialogs::BoundControls& c = m_controls;
  setFont(windowFont());

  // ---- "Algemeen" ----
  auto* general = new QWidget(this);
  auto* fields = new QFormLayout;
  fields->addRow(c.label(f.lblLokatie, general), c.textBox(f.txtLokatie, "txtLokatie", general));
  fields->addRow(c.label(f.lblCode, general), c.textBox(f.txtCode, "txtCode", general));
  m_txtTelefoonnummer = c.textBox(f.txtTelefoonnummer, "txtTelefoonnummer", general);
  m_txtTelefoonnummer->installEventFilter(this);
  fields->addRow(c.label(f.lblTelefoonnummer, general), m_txtTelefoonnummer);
  m_txtExt = c.textBox(f.txtExt, "txtExt", general);
  m_txtExt->installEventFilter(this);
  fields->addRow(c.label(f.lblExt, general), m_txtExt);
  fields->addRow(c.label(f.lblIPnummer, general), c.textBox(f.txtIPnummer, "txtIPnummer", general));
  fields->addRow(c.label(f.lblPoortnummer, general), c.textBox(f.txtPoortnummer, "txtPoortnummer", general));
  fields->addRow(c.label(f.lblWW, general), c.textBox(f.txtWW, "txtWW", general));
  QLineEdit* datapath = c.textBox(f.txtDatapath, "txtDatapath", general);
  datapath->setMinimumWidth(px(3600));
  fields->addRow(c.label(f.lblDatapath, general), datapath);
  fields->addRow(c.label(f.lblSubPath, general), c.textBox(f.txtSubPath, "txtSubPath", general));
  fields->addRow(c.label(f.lblBackupPath, general), c.textBox(f.txtBackupPath, "txtBackupPath", general));
  fields->addRow(c.label(f.lblTimeOffset, general), c.pickList(f.CboTimeOffset, "CboTimeOffset", general));
  fields->addRow(c.checkBox(f.ChkAutoStart, "ChkAutoStart", general));
  fields->addRow(c.checkBox(f.ChkSelect, "ChkSelect", general));

  m_frameDatalogger = new QGroupBox(general);
  auto* logger = new QVBoxLayout(m_frameDatalogger);
  logger->addWidget(c.checkBox(f.ChkRemoteDelete, "ChkRemoteDelete", m_frameDatalogger));
  logger->addWidget(c.checkBox(f.ChkTijdSync, "ChkTijdSync", m_frameDatalogger));

  m_frameVerbinding = new QGroupBox(general);
  auto* link = new QVBoxLayout(m_frameVerbinding);
  for (int index : LocationDialog::kOptionOrder) {
    auto* option = new QRadioButton(m_frameVerbinding);
    option->setObjectName(QString("Opt2_%1").arg(index));
    connect(option, &QRadioButton::clicked, this,
            [this, index] { run([this, index] { m_window.Opt2_Click(index); }); });
    m_opt2[static_cast<size_t>(index)] = option;
    link->addWidget(option);
  }
  auto* port = new QHBoxLayout;
  port->addWidget(c.label(f.lblComport, m_frameVerbinding));
  port->addWidget(c.pickList(f.CboComport, "CboComport", m_frameVerbinding));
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
  QLabel* mailen = c.label(f.lblMailen, mail);
  mailen->setStyleSheet("color: rgb(128, 0, 0);");
  mailForm->addRow(mailen);
  mailForm->addRow(c.label(f.lblAantalS, mail), c.pickList(f.CboAantalS, "CboAantalS", mail));
  mailForm->addRow(c.label(f.lblEmail1, mail), c.textBox(f.txtEmail1, "txtEmail1", mail));
  mailForm->addRow(QString(), c.checkBox(f.ChkFout1, "ChkFout1", mail));
  mailForm->addRow(c.label(f.lblEmail2, mail), c.textBox(f.txtEmail2, "txtEmail2", mail));
  mailForm->addRow(QString(), c.checkBox(f.ChkFout2, "ChkFout2", mail));

  // ---- " FTP " ----
  auto* ftp = new QWidget(this);
  auto* ftpForm = new QFormLayout(ftp);
  QCheckBox* active = c.checkBox(f.ChkFTP, "ChkFTP", ftp);
  active->setLayoutDirection(Qt::RightToLeft);  // its text stands left of the box
  ftpForm->addRow(active);
  ftpForm->addRow(c.label(f.lblFTPURL, ftp), c.textBox(f.txtFTPURL, "txtFTPURL", ftp));
  ftpForm->addRow(c.label(f.lblFTPuser, ftp), c.textBox(f.txtFTPuser, "txtFTPuser", ftp));
  ftpForm->addRow(c.label(f.lblFTPpwd, ftp), c.textBox(f.txtFTPpwd, "txtFTPpwd", ftp));
  ftpForm->addRow(c.label(f.lblFTPkey, ftp), c.textBox(f.txtFTPkey, "txtFTPkey", ftp));
  ftpForm->addRow(c.checkBox(f.ChkDelete, "ChkDelete", ftp));

  m_tabs = new QTabWidget(this);
  m_tabs->addTab(general, QString());
  m_tabs->addTab(mail, QString());
  m_tabs->addTab(ftp, QString());

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(c.button(f.CmdOpslaan, "CmdOpslaan", [this] { m_window.CmdOpslaan_Click(); }));
  buttons->addWidget(c.button(f.CmdSluiten, "CmdSluiten", [this] { m_window.CmdSluiten_Click(); }));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  render();
  dialogs::settle(this);
  dialogs::moveOnScreen(this, (dialogs::screenWidth() - width()) / 2 + px(500),
                        (dialogs::screenHeight() - height()) / 2 + px(450));
}

void LocationDialogView::render() {
  const LocationDialog& f = m_window;
  if (windowTitle() != qs(f.Caption)) setWindowTitle(qs(f.Caption));
  for (int i = 0; i < 3; ++i) m_tabs->setTabText(i, qs(f.TabCaptions[static_cast<size_t>(i)]));
  m_frameDatalogger->setTitle(qs(f.FrameDatalogger.caption));
  m_frameVerbinding->setTitle(qs(f.FrameVerbinding.caption));
  m_controls.show();
  for (size_t i = 0; i < m_opt2.size(); ++i) render::show(m_opt2[i], f.Opt2[i]);
}

void LocationDialogView::run(const std::function<void()>& handler) {
  handler();
  render();
  if (m_window.Closed) QDialog::accept();
}

void LocationDialogView::reject() {
  if (!m_window.Closed) m_window.Form_QueryUnload();
  render();
  // A Yes whose save was refused keeps the dialog open with what was typed.
  if (m_window.Closed) QDialog::reject();
}

bool LocationDialogView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_txtTelefoonnummer && event->type() == QEvent::KeyPress) {
    const uint16_t code = dialogs::typedCode(*static_cast<QKeyEvent*>(event));
    if (code != 0 && m_window.txtTelefoonnummer_KeyPress(code) == 0) return true;
  }
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Leaving the box within the dialog counts; a menu or another window taking the focus does not.
    const bool leaves = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    if (watched == m_txtTelefoonnummer && leaves && !m_window.Closed) {
      if (!m_window.txtTelefoonnummer_LostFocus())
        QTimer::singleShot(0, m_txtTelefoonnummer, [box = m_txtTelefoonnummer] { box->setFocus(); });
    } else if (watched == m_txtExt && leaves) {
      run([this] { m_window.txtExt_LostFocus(); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool showLocationDialogView(ModalWindow& window, QWidget* parent) {
  auto* dialog = dynamic_cast<LocationDialog*>(&window);
  if (!dialog) return false;
  LocationDialogView view(*dialog, parent);
  view.exec();
  return true;
}

}  // namespace vz
