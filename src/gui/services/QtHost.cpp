#include "gui/services/QtHost.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

#include "gui/views/QtViewRegistry.h"

namespace vz {

namespace {

// A wait lets the window work in slices this long, so a Stop press or the end of the
// program is seen within one slice.
constexpr double kSliceSeconds = 0.010;

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

QtHost::QtHost() = default;

QtHost::~QtHost() {
  if (m_busyPointer) QGuiApplication::restoreOverrideCursor();
}

DateTime QtHost::now() {
  return systemNow();
}

void QtHost::runHooks() {
  // A hook may add or remove hooks (a view closing), so walk a copy.
  std::vector<Hook> hooks;
  hooks.reserve(m_hooks.size());
  for (const auto& [id, hook] : m_hooks) hooks.push_back(hook);
  for (const Hook& hook : hooks) hook();
}

void QtHost::processEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  runHooks();
}

void QtHost::wait(double seconds, const std::function<bool()>& stop) {
  using Clock = std::chrono::steady_clock;
  const auto end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  const int64_t startDay = now().dayNumber();
  while (!m_ending) {
    processEvents();
    if (m_ending || (stop && stop())) break;
    if (now().dayNumber() != startDay) break;
    const double left = std::chrono::duration<double>(end - Clock::now()).count();
    if (left <= 0) break;
    // Sleep in the event loop, not beside it: events are handled the moment they come.
    QEventLoop loop;
    QTimer::singleShot(std::max(1, static_cast<int>(std::min(left, kSliceSeconds) * 1000.0)), &loop,
                       &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
  }
}

void QtHost::waitBlocking(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void QtHost::setUnattended(std::function<bool()> unattended, Sink sink) {
  m_unattended = std::move(unattended);
  m_sink = std::move(sink);
}

bool QtHost::unattended() const {
  return m_unattended && m_unattended();
}

QWidget* QtHost::dialogParent() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (m_mainWidget && m_mainWidget->isVisible()) return m_mainWidget;
  return nullptr;
}

MsgAnswer QtHost::messageBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                             const std::string& title) {
  if (unattended()) {
    if (m_sink) m_sink(text);
    // As if OK was pressed; a question gets the answer that changes nothing.
    switch (buttons) {
      case MsgButtons::Ok:
        return MsgAnswer::Ok;
      case MsgButtons::YesNo:
        return MsgAnswer::No;
      case MsgButtons::YesNoCancel:
        return MsgAnswer::Cancel;
    }
    return MsgAnswer::Ok;
  }

  QMessageBox box(dialogParent());
  box.setWindowTitle(q(title.empty() ? std::string("VERuzudive") : title));
  box.setText(q(text));
  switch (icon) {
    case MsgIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
    case MsgIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MsgIcon::Exclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case MsgIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MsgIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
  }
  switch (buttons) {
    case MsgButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MsgButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  // A busy pointer must not hide that the program waits for an answer.
  const bool busy = m_busyPointer;
  if (busy) setBusyPointer(false);
  const int pressed = box.exec();
  if (busy) setBusyPointer(true);
  runHooks();
  switch (pressed) {
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    case QMessageBox::Cancel:
      return MsgAnswer::Cancel;
    default:
      return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
  }
}

void QtHost::beep() {
  QApplication::beep();
}

void QtHost::setBusyPointer(bool busy) {
  if (busy == m_busyPointer) return;
  m_busyPointer = busy;
  if (busy)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void QtHost::showModal(ModalWindow& window) {
  if (m_ending) return;
  if (unattended()) {
    if (m_sink) m_sink("A window was not shown: nobody can answer it in an automatic run.");
    return;
  }
  const bool busy = m_busyPointer;
  if (busy) setBusyPointer(false);
  showModalView(window, dialogParent());
  if (busy && !m_ending) setBusyPointer(true);
  // The window under a closed dialog becomes the active one again, with or without a
  // window manager to hand it back; that activation is what the main window acts on.
  if (!m_ending && m_mainWidget && m_mainWidget->isVisible() && !QApplication::activeModalWidget())
    m_mainWidget->activateWindow();
  runHooks();
}

void QtHost::errorOutput(const std::string& line) {
  std::cerr << "veruzudive: " << line << std::endl;
}

void QtHost::endProgram(int exitCode) {
  if (m_ending) return;
  m_ending = true;
  m_exitCode = exitCode;
  // Leaves every running event loop, nested ones included; the core returns normally
  // and checks ending() on its way out.
  if (m_endsEventLoop) QCoreApplication::exit(exitCode);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isModal() || w->isVisible()) w->close();
}

int QtHost::addEventHook(Hook hook) {
  const int id = m_nextHook++;
  m_hooks.emplace(id, std::move(hook));
  return id;
}

void QtHost::removeEventHook(int id) {
  m_hooks.erase(id);
}

}  // namespace vz
