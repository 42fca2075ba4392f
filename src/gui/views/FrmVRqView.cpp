/*
 * Builds a fixed-size modal dialog of 10515 by 6045 twips with a read-only name box, a read-only
 * non-wrapping monospace text area and a close button, then fills them once from the FrmVRq state
 * in render. showFrmVRqView returns false for any window that is not a FrmVRq, otherwise runs the
 * dialog with exec until it is closed and returns true.
 */
#include "gui/views/FrmVRqView.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/views/QtTwips.h"
#include "ui/FrmVRq.h"

namespace vz {

FrmVRqView::FrmVRqView(FrmVRq& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_window(window) {
  setFont(windowFont());
  setFixedSize(px(10515), px(6045));
  move(px(1000), px(1000));

  m_frame1 = new QGroupBox(this);
  placeTw(m_frame1, 30, 60, 10425, 675);
  m_lblBestandnaam = new QLabel(m_frame1);
  m_lblBestandnaam->move(px(120), px(270));
  m_txtBestand = new QLineEdit(m_frame1);
  placeTw(m_txtBestand, 1260, 210, 2415, 345);
  m_txtBestand->setReadOnly(true);
  makeYellow(m_txtBestand);

  m_txtTekst = new QPlainTextEdit(this);
  placeTw(m_txtTekst, 60, 810, 10395, 4755);
  m_txtTekst->setReadOnly(true);
  m_txtTekst->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed("Monospace");
  fixed.setStyleHint(QFont::TypeWriter);
  // One pixel larger than the window font.
  fixed.setPixelSize(windowFont().pixelSize() + 1);
  m_txtTekst->setFont(fixed);

  m_cmdSluiten = new QPushButton(this);
  // Left edge 9300 leaves 1215 twips to the dialog's right edge.
  placeTw(m_cmdSluiten, 9300, 5640, 1155, 375);
  connect(m_cmdSluiten, &QPushButton::clicked, this, &QDialog::accept);

  render();
}

// Replaces every text and caption whole on each call.
void FrmVRqView::render() {
  setWindowTitle(qs(m_window.Caption));
  m_lblBestandnaam->setText(qs(m_window.lblBestandnaam.caption));
  m_lblBestandnaam->adjustSize();
  m_txtBestand->setText(qs(m_window.txtBestand.text));
  m_txtTekst->setPlainText(qs(m_window.txtTekst.text));
  m_cmdSluiten->setText(qs(m_window.CmdSluiten.caption));
}

bool showFrmVRqView(ModalWindow& window, QWidget* parent) {
  auto* viewer = dynamic_cast<FrmVRq*>(&window);
  if (!viewer) return false;
  FrmVRqView view(*viewer, parent);
  view.exec();
  return true;
}

}  // namespace vz
