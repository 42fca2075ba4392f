/*
 * Creates a dialog's widgets and records each one, by kind, with the core control it shows. User
 * actions reach the handlers only through m_run, and show() copies every recorded control's state
 * back onto its widget. State thus flows from control to widget, and actions flow from widget to
 * handler.
 */
#include "gui/dialogs/BoundControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/views/ControlRendering.h"
#include "gui/views/QtTwips.h"

namespace vz::dialogs {

BoundControls::BoundControls(QWidget* dialog, Run run, Handlers handlers)
    : m_dialog(dialog), m_run(std::move(run)), m_handlers(std::move(handlers)) {}

QLineEdit* BoundControls::textBox(TextBox& box, const char* name, QWidget* parent) {
  auto* w = new QLineEdit(parent ? parent : m_dialog);
  w->setObjectName(name);
  if (box.readOnly) makeYellow(w);
  // textEdited, like activated and clicked below, fires only for user actions, so show() setting a
  // widget does not call a handler back. The dialog as context ends the connection with it; the
  // bound control is held by reference and must outlive the dialog.
  QObject::connect(w, &QLineEdit::textEdited, m_dialog, [this, &box](const QString& text) {
    m_run([this, &box, text] { m_handlers.edit(box, text.toStdString()); });
  });
  m_texts.emplace_back(w, &box);
  return w;
}

QComboBox* BoundControls::pickList(ComboBox& list, const char* name, QWidget* parent) {
  auto* w = new QComboBox(parent ? parent : m_dialog);
  w->setObjectName(name);
  QObject::connect(w, &QComboBox::activated, m_dialog, [this, &list](int index) {
    m_run([this, &list, index] { m_handlers.pick(list, index); });
  });
  m_lists.emplace_back(w, &list);
  return w;
}

QCheckBox* BoundControls::checkBox(CheckBox& box, const char* name, QWidget* parent) {
  auto* w = new QCheckBox(parent ? parent : m_dialog);
  w->setObjectName(name);
  QObject::connect(w, &QCheckBox::clicked, m_dialog, [this, &box](bool checked) {
    m_run([this, &box, checked] { m_handlers.click(box, checked); });
  });
  m_checks.emplace_back(w, &box);
  return w;
}

// A label gets no object name and no handler: it is only rendered.
QLabel* BoundControls::label(const Label& state, QWidget* parent) {
  auto* w = new QLabel(parent ? parent : m_dialog);
  m_labels.emplace_back(w, &state);
  return w;
}

QPushButton* BoundControls::button(const Button& state, const char* name, std::function<void()> onClick,
                                   QWidget* parent) {
  auto* w = new QPushButton(parent ? parent : m_dialog);
  w->setObjectName(name);
  // Not auto-default, so Enter in the dialog does not press this button.
  w->setAutoDefault(false);
  QObject::connect(w, &QPushButton::clicked, m_dialog,
                   [this, onClick = std::move(onClick)] { m_run(onClick); });
  m_buttons.emplace_back(w, &state);
  return w;
}

void BoundControls::show() const {
  for (const auto& [w, state] : m_texts) render::show(w, *state);
  for (const auto& [w, state] : m_lists) render::show(w, *state);
  for (const auto& [w, state] : m_checks) render::show(w, *state);
  for (const auto& [w, state] : m_labels) render::show(w, *state);
  for (const auto& [w, state] : m_buttons) render::show(w, *state);
}

}  // namespace vz::dialogs
