/*
 * Shows the LocationDialog model as a location dialog with three tabs (general, mail and upload
 * pages), built on dialogs::BoundControls. The BoundControls member gets the dialog, a runner that
 * forwards to run, and three callbacks that pass a text edit, a list pick or a check click to the
 * model. render calls its show alongside the frame titles, tab captions and link-type buttons. run
 * calls a handler, re-renders, and accepts once the model reports closed; reject closes only when
 * queryClose leaves the model closed. The event filter lets the model veto phone keys and check
 * the phone and extension boxes when focus leaves them.
 */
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

// The runner passed to m_controls hands each handler to run, giving it the same render-and-close
// step as the handlers written here.
LocationDialogView::LocationDialogView(LocationDialog& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_window(window),
      m_controls(this, [this](const std::function<void()>& handler) { run(handler); },
                 {[this](TextBox& box, const std::string& text) { m_window.edit(box, text); },
                  [this](ComboBox& list, int index) { m_window.pick(list, index); },
                  [this](CheckBox& box, bool checked) { m_window.click(box, checked); }}) {
  LocationDialog& f = m_window;
  dialogs::BoundControls& c = m_controls;
  setFont(windowFont());

  // ---- "Algemeen" ----
  auto* general = new QWidget(this);
  auto* fields = new QFormLayout;
  fields->addRow(c.label(f.nameLabel, general), c.textBox(f.name, "name", general));
  fields->addRow(c.label(f.locationCodeLabel, general), c.textBox(f.locationCode, "locationCode", general));
  m_phoneNumber = c.textBox(f.phoneNumber, "phoneNumber", general);
  // The phone box is filtered for typed keys and for focus leaving it. The extension box below is
  // filtered only for focus leaving.
  m_phoneNumber->installEventFilter(this);
  fields->addRow(c.label(f.phoneNumberLabel, general), m_phoneNumber);
  m_fileExtension = c.textBox(f.fileExtension, "fileExtension", general);
  m_fileExtension->installEventFilter(this);
  fields->addRow(c.label(f.fileExtensionLabel, general), m_fileExtension);
  fields->addRow(c.label(f.ipAddressLabel, general), c.textBox(f.ipAddress, "ipAddress", general));
  fields->addRow(c.label(f.networkPortLabel, general), c.textBox(f.networkPort, "networkPort", general));
  fields->addRow(c.label(f.passwordLabel, general), c.textBox(f.password, "password", general));
  QLineEdit* datapath = c.textBox(f.locationFolder, "locationFolder", general);
  datapath->setMinimumWidth(px(3600));
  fields->addRow(c.label(f.locationFolderLabel, general), datapath);
  fields->addRow(c.label(f.subfolderLabel, general), c.textBox(f.subfolder, "subfolder", general));
  fields->addRow(c.label(f.backupFolderLabel, general), c.textBox(f.backupFolder, "backupFolder", general));
  fields->addRow(c.label(f.timeOffsetLabel, general), c.pickList(f.timeOffset, "timeOffset", general));
  fields->addRow(c.checkBox(f.autoStart, "autoStart", general));
  fields->addRow(c.checkBox(f.selectAtStart, "selectAtStart", general));

  m_loggerFrame = new QGroupBox(general);
  auto* logger = new QVBoxLayout(m_loggerFrame);
  logger->addWidget(c.checkBox(f.deleteOnLogger, "deleteOnLogger", m_loggerFrame));
  logger->addWidget(c.checkBox(f.setClock, "setClock", m_loggerFrame));

  m_linkTypeFrame = new QGroupBox(general);
  auto* link = new QVBoxLayout(m_linkTypeFrame);
  // Buttons are laid out in kLinkTypeOrder but stored by index. linkType_N and m_linkTypes[N]
  // therefore follow the index, so the screen order can differ from the storage order.
  for (int index : LocationDialog::kLinkTypeOrder) {
    auto* option = new QRadioButton(m_linkTypeFrame);
    option->setObjectName(QString("linkType_%1").arg(index));
    connect(option, &QRadioButton::clicked, this,
            [this, index] { run([this, index] { m_window.chooseLinkType(index); }); });
    m_linkTypes[static_cast<size_t>(index)] = option;
    link->addWidget(option);
  }
  auto* port = new QHBoxLayout;
  port->addWidget(c.label(f.serialPortLabel, m_linkTypeFrame));
  port->addWidget(c.pickList(f.serialPort, "serialPort", m_linkTypeFrame));
  port->addStretch();
  link->addLayout(port);

  auto* right = new QVBoxLayout;
  right->addWidget(m_loggerFrame);
  right->addWidget(m_linkTypeFrame);
  right->addStretch();
  auto* generalLayout = new QHBoxLayout(general);
  generalLayout->addLayout(fields);
  generalLayout->addLayout(right);

  // ---- " E-mail " ----
  auto* mail = new QWidget(this);
  auto* mailForm = new QFormLayout(mail);
  QLabel* mailen = c.label(f.mailToLabel, mail);
  // This one label is drawn in dark red.
  mailen->setStyleSheet("color: rgb(128, 0, 0);");
  mailForm->addRow(mailen);
  mailForm->addRow(c.label(f.sensorSetsLabel, mail), c.pickList(f.sensorSets, "sensorSets", mail));
  mailForm->addRow(c.label(f.reportAddress1Label, mail), c.textBox(f.reportAddress1, "reportAddress1", mail));
  mailForm->addRow(QString(), c.checkBox(f.onErrorOnly1, "onErrorOnly1", mail));
  mailForm->addRow(c.label(f.reportAddress2Label, mail), c.textBox(f.reportAddress2, "reportAddress2", mail));
  mailForm->addRow(QString(), c.checkBox(f.onErrorOnly2, "onErrorOnly2", mail));

  // ---- " FTP " ----
  auto* ftp = new QWidget(this);
  auto* ftpForm = new QFormLayout(ftp);
  QCheckBox* active = c.checkBox(f.uploadOn, "uploadOn", ftp);
  active->setLayoutDirection(Qt::RightToLeft);  // its text stands left of the box
  ftpForm->addRow(active);
  ftpForm->addRow(c.label(f.uploadUrlLabel, ftp), c.textBox(f.uploadUrl, "uploadUrl", ftp));
  ftpForm->addRow(c.label(f.uploadUserLabel, ftp), c.textBox(f.uploadUser, "uploadUser", ftp));
  ftpForm->addRow(c.label(f.uploadPasswordLabel, ftp), c.textBox(f.uploadPassword, "uploadPassword", ftp));
  ftpForm->addRow(c.label(f.uploadKeyFileLabel, ftp), c.textBox(f.uploadKeyFile, "uploadKeyFile", ftp));
  ftpForm->addRow(c.checkBox(f.deleteAfterUpload, "deleteAfterUpload", ftp));

  m_tabs = new QTabWidget(this);
  m_tabs->addTab(general, QString());
  m_tabs->addTab(mail, QString());
  m_tabs->addTab(ftp, QString());

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(c.button(f.saveButton, "saveButton", [this] { m_window.saveLocation(); }));
  buttons->addWidget(c.button(f.closeButton, "closeButton", [this] { m_window.close(); }));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  render();
  dialogs::settle(this);
  // Same placement as the settings dialog: centred, then shifted by px(500) and px(450). A total
  // below zero is clamped by moveOnScreen, so a dialog wider than the screen starts at its left
  // edge.
  dialogs::moveOnScreen(this, (dialogs::screenWidth() - width()) / 2 + px(500),
                        (dialogs::screenHeight() - height()) / 2 + px(450));
}

void LocationDialogView::render() {
  const LocationDialog& f = m_window;
  if (windowTitle() != qs(f.caption)) setWindowTitle(qs(f.caption));
  // Three captions, one for each page added in the constructor.
  for (int i = 0; i < 3; ++i) m_tabs->setTabText(i, qs(f.tabCaptions[static_cast<size_t>(i)]));
  m_loggerFrame->setTitle(qs(f.loggerFrame.caption));
  m_linkTypeFrame->setTitle(qs(f.linkTypeFrame.caption));
  // Widgets made through m_controls are refreshed by its show. The link-type buttons are made
  // directly, so they are rendered separately next.
  m_controls.show();
  for (size_t i = 0; i < m_linkTypes.size(); ++i) render::show(m_linkTypes[i], f.linkTypes[i]);
}

void LocationDialogView::run(const std::function<void()>& handler) {
  handler();
  render();
  if (m_window.closed) QDialog::accept();
}

void LocationDialogView::reject() {
  // render runs even when the dialog stays open, so anything queryClose changed in the model shows
  // at once.
  if (!m_window.closed) m_window.queryClose();
  render();
  // A Yes whose save was refused keeps the dialog open with what was typed.
  if (m_window.closed) QDialog::reject();
}

bool LocationDialogView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_phoneNumber && event->type() == QEvent::KeyPress) {
    const uint16_t code = dialogs::typedCode(*static_cast<QKeyEvent*>(event));
    // Zero swallows the key before the box sees it; any other result lets the original key
    // through.
    if (code != 0 && m_window.filterPhoneKey(code) == 0) return true;
  }
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Leaving the box within the dialog counts; a menu or another window taking the focus does not.
    const bool leaves = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    // Skipped once the model is closed, so a focus loss while the dialog shuts is not checked.
    if (watched == m_phoneNumber && leaves && !m_window.closed) {
      // A refusal returns focus to the box after the current focus change completes.
      // leavePhoneNumber is called without run, so nothing re-renders here.
      if (!m_window.leavePhoneNumber())
        QTimer::singleShot(0, m_phoneNumber, [box = m_phoneNumber] { box->setFocus(); });
    } else if (watched == m_fileExtension && leaves) {
      // Wrapped in run, so what the model changed is shown and the dialog accepts if closed became
      // set.
      run([this] { m_window.leaveFileExtension(); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool showLocationDialogView(ModalWindow& window, QWidget* parent) {
  auto* dialog = dynamic_cast<LocationDialog*>(&window);
  // Returns false without showing anything when the window is not a LocationDialog.
  if (!dialog) return false;
  LocationDialogView view(*dialog, parent);
  view.exec();
  return true;
}

}  // namespace vz
