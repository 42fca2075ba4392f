#include "gui/dialogs/DialogControls.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

#include "gui/views/QtTwips.h"

namespace vz::dialogs {

void show(QLineEdit* widget, const TextBox& box) {
  const QSignalBlocker block(widget);
  const QString text = qs(box.text);
  // A stored text longer than the typing limit is shown whole, never cut.
  const int limit = box.maxLength > 0 ? std::max(box.maxLength, static_cast<int>(text.size())) : 32767;
  if (widget->maxLength() != limit) widget->setMaxLength(limit);
  if (widget->text() != text) widget->setText(text);
  const auto echo = box.password ? QLineEdit::Password : QLineEdit::Normal;
  if (widget->echoMode() != echo) widget->setEchoMode(echo);
  if (widget->isReadOnly() != box.readOnly) widget->setReadOnly(box.readOnly);
  if (widget->isEnabled() != box.enabled) widget->setEnabled(box.enabled);
  if (widget->isVisibleTo(widget->parentWidget()) != box.visible) widget->setVisible(box.visible);
}

void show(QComboBox* widget, const ComboBox& list) {
  const QSignalBlocker block(widget);
  if (widget->count() != static_cast<int>(list.items.size())) {
    widget->clear();
    for (const std::string& item : list.items) widget->addItem(qs(item));
  }
  // A stored value the list does not offer is shown as the list's grey text.
  widget->setPlaceholderText(list.listIndex < 0 ? qs(list.text) : QString());
  if (widget->currentIndex() != list.listIndex) widget->setCurrentIndex(list.listIndex);
  if (widget->isEnabled() != list.enabled) widget->setEnabled(list.enabled);
}

void show(QCheckBox* widget, const CheckBox& box) {
  const QSignalBlocker block(widget);
  if (widget->text() != qs(box.caption)) widget->setText(qs(box.caption));
  if (widget->isChecked() != box.checked) widget->setChecked(box.checked);
  if (widget->isEnabled() != box.enabled) widget->setEnabled(box.enabled);
}

void show(QRadioButton* widget, const OptionButton& option) {
  const QSignalBlocker block(widget);
  if (widget->text() != qs(option.caption)) widget->setText(qs(option.caption));
  if (widget->isChecked() != option.checked) {
    // An exclusive button cannot be unticked on its own: "no choice" is a valid state here.
    widget->setAutoExclusive(false);
    widget->setChecked(option.checked);
    widget->setAutoExclusive(true);
  }
  if (widget->isEnabled() != option.enabled) widget->setEnabled(option.enabled);
}

void show(QPushButton* widget, const Button& button) {
  if (widget->text() != qs(button.caption)) widget->setText(qs(button.caption));
  if (widget->isEnabled() != button.enabled) widget->setEnabled(button.enabled);
  if (widget->isVisibleTo(widget->parentWidget()) != button.visible) widget->setVisible(button.visible);
}

void show(QLabel* widget, const Label& label) {
  if (widget->text() != qs(label.caption)) widget->setText(qs(label.caption));
}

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
