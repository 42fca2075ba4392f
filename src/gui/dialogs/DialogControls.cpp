#include "gui/dialogs/DialogControls.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vz::dialogs {

uint16_t typedCode(const QKeyEvent& event) {
  const auto mods = event.modifiers();
  if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && event.key() >= Qt::Key_A &&
      event.key() <= Qt::Key_Z)
    return static_cast<uint16_t>(event.key() - Qt::Key_A + 1);
  const QString text = event.text();
  if (text.isEmpty()) return 0;
  return text.at(0).unicode();
}

namespace {
QRect available() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

void settle(QWidget* dialog) {
  // Texts set after the widgets were laid out leave stale size hints in the layouts of
  // pages not shown yet; every layout is asked again so the dialog is placed with its real size.
  for (QLayout* layout : dialog->findChildren<QLayout*>()) layout->invalidate();
  if (QLayout* layout = dialog->layout()) layout->activate();
  dialog->adjustSize();
}

void moveOnScreen(QWidget* dialog, int left, int top) {
  const QRect area = available();
  dialog->move(area.left() + std::max(0, left), area.top() + std::max(0, top));
}

int screenWidth() {
  return available().width();
}
int screenHeight() {
  return available().height();
}

}  // namespace vz::dialogs
