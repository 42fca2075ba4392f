/*
 * Each show overload copies one control's state record from the core window onto its Qt widget,
 * comparing each property with what the widget already holds and calling the setter only when the
 * two differ. The helpers below do the same compare-then-set for enabled state, tool tips,
 * captions and combo items. The input widgets are held under QSignalBlocker while the state goes
 * in, so text, index or check changes made here raise no change signals back into the view's
 * handlers.
 */
#include "gui/views/ControlRendering.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

#include "gui/views/QtTwips.h"

namespace vz::render {

namespace {

// Skipping an equal value avoids a needless setEnabled, which can also affect the widget's focus.
void setEnabled(QWidget* widget, bool enabled) {
  if (widget->isEnabled() != enabled) widget->setEnabled(enabled);
}

// The tool tip is converted once and compared as a QString, so an unchanged tip costs no setter
// call.
void setToolTip(QWidget* widget, const std::string& tip) {
  const QString text = qs(tip);
  if (widget->toolTip() != text) widget->setToolTip(text);
}

void setText(QAbstractButton* widget, const std::string& caption) {
  const QString text = qs(caption);
  if (widget->text() != text) widget->setText(text);
}

void setText(QLabel* widget, const std::string& caption) {
  const QString text = qs(caption);
  if (widget->text() != text) widget->setText(text);
}

// Compares count first, then each item text in order. A list with the same items in another order
// counts as different and is rebuilt whole.
bool sameItems(const QComboBox* widget, const std::vector<std::string>& items) {
  if (widget->count() != static_cast<int>(items.size())) return false;
  for (int i = 0; i < widget->count(); ++i)
    if (widget->itemText(i) != qs(items[static_cast<size_t>(i)])) return false;
  return true;
}

}  // namespace

// isVisibleTo(parent) reads the widget's own visibility relative to its parent. A box on a hidden
// page therefore still reads as visible and is not toggled on every render.
void setVisible(QWidget* widget, bool visible) {
  if (widget->isVisibleTo(widget->parentWidget()) != visible) widget->setVisible(visible);
}

void show(QLineEdit* widget, const TextBox& box, NewTextCursor cursor) {
  // The blocker lasts until the function returns, covering every setter below.
  const QSignalBlocker block(widget);
  const QString text = qs(box.text);
  // A stored text longer than the typing limit is shown whole, never cut.
  const int limit = box.maxLength > 0 ? std::max(box.maxLength, static_cast<int>(text.size())) : 32767;
  if (widget->maxLength() != limit) widget->setMaxLength(limit);
  if (widget->text() != text) {
    widget->setText(text);
    // The cursor moves only when the text was really replaced, so a box whose text is unchanged
    // keeps the user's cursor.
    if (cursor == NewTextCursor::Start) widget->setCursorPosition(0);
  }
  const auto echo = box.password ? QLineEdit::Password : QLineEdit::Normal;
  if (widget->echoMode() != echo) widget->setEchoMode(echo);
  if (widget->isReadOnly() != box.readOnly) widget->setReadOnly(box.readOnly);
  setEnabled(widget, box.enabled);
  setVisible(widget, box.visible);
  setToolTip(widget, box.toolTip);
}

void show(QComboBox* widget, const ComboBox& list) {
  const QSignalBlocker block(widget);
  if (!sameItems(widget, list.items)) {
    // Clearing and refilling resets the current index, which is set again just below.
    widget->clear();
    for (const std::string& item : list.items) widget->addItem(qs(item));
  }
  // A stored value the list does not offer is shown as the list's grey text.
  const int index = list.listIndex < widget->count() ? list.listIndex : -1;
  const QString placeholder = index < 0 ? qs(list.text) : QString();
  if (widget->placeholderText() != placeholder) widget->setPlaceholderText(placeholder);
  if (widget->currentIndex() != index) widget->setCurrentIndex(index);
  setEnabled(widget, list.enabled);
  setVisible(widget, list.visible);
}

void show(QCheckBox* widget, const CheckBox& box, QLabel* captionLabel) {
  const QSignalBlocker block(widget);
  // The caption label follows the box's visibility, while the box itself keeps whatever text it
  // had.
  if (captionLabel) {
    setText(captionLabel, box.caption);
    setVisible(captionLabel, box.visible);
  } else {
    setText(widget, box.caption);
  }
  if (widget->isChecked() != box.checked) widget->setChecked(box.checked);
  setEnabled(widget, box.enabled);
  setVisible(widget, box.visible);
}

void show(QRadioButton* widget, const OptionButton& option) {
  const QSignalBlocker block(widget);
  setText(widget, option.caption);
  if (widget->isChecked() != option.checked) {
    // An exclusive button cannot be unticked on its own: "no choice" is a valid state here.
    widget->setAutoExclusive(false);
    widget->setChecked(option.checked);
    widget->setAutoExclusive(true);
  }
  setEnabled(widget, option.enabled);
}

// No signal blocker is needed here: caption, enabled, visible and tool tip setters raise no
// clicked signal.
void show(QPushButton* widget, const Button& button) {
  setText(widget, button.caption);
  setEnabled(widget, button.enabled);
  setVisible(widget, button.visible);
  setToolTip(widget, button.toolTip);
}

void show(QLabel* widget, const Label& label) {
  setText(widget, label.caption);
  setVisible(widget, label.visible);
}

// A group box's title comes from a Label record, and only its caption and visibility are used.
void show(QGroupBox* widget, const Label& title) {
  const QString text = qs(title.caption);
  if (widget->title() != text) widget->setTitle(text);
  setVisible(widget, title.visible);
}

}  // namespace vz::render
