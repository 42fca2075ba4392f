#include "gui/services/QtHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimerEvent>

#include <poll.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "base/Language.h"
#include "gui/views/QtViewRegistry.h"
#include "platform/PollWait.h"

namespace vz {

namespace {

using Clock = std::chrono::steady_clock;

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// Wakes the event loop at a wait's end, and at midnight when that comes first. A timer
// that fired before its moment (timers may run a little early) is started again by rearm().
class WaitTimers : public QObject {
 public:
  explicit WaitTimers(Clock::time_point end) : m_end(end) { rearm(); }
  ~WaitTimers() override {
    if (m_deadline) killTimer(m_deadline);
    if (m_midnight) killTimer(m_midnight);
  }
  WaitTimers(const WaitTimers&) = delete;
  WaitTimers& operator=(const WaitTimers&) = delete;

  // Whether a timer fired since the last call: only then can the day have changed or a
  // timer need starting again.
  bool takeFired() { return std::exchange(m_fired, false); }

  void rearm() {
    const int toEnd = msUntil(m_end);
    if (!m_deadline) m_deadline = startTimer(toEnd, Qt::PreciseTimer);
    // From our own clock: QDateTime asks the C library to reread the time zone on every
    // call, a file lookup per wait.
    const int toMidnight = msUntilMidnight(systemNow());
    if (!m_midnight && toMidnight < toEnd) m_midnight = startTimer(toMidnight, Qt::CoarseTimer);
  }

 protected:
  void timerEvent(QTimerEvent* event) override {
    for (int* id : {&m_deadline, &m_midnight}) {
      if (*id != event->timerId()) continue;
      killTimer(*id);
      *id = 0;
      m_fired = true;
    }
  }

 private:
  Clock::time_point m_end;
  int m_deadline = 0;
  int m_midnight = 0;
  bool m_fired = false;
};

}  // namespace

// Serves the host's background work while a box or a modal window runs its own event
// loop. The waits below the box watch descriptors the work may close: they stop watching
// and end once the box is closed, and the caller waits again on what is left.
class QtHost::BoxWork : public QObject {
 public:
  explicit BoxWork(QtHost& host) : m_host(host) {
    if (!m_host.backgroundWork().step) return;
    for (const ActiveWait& wait : m_host.m_waits) {
      for (const auto& notifier : *wait.notifiers) notifier->setEnabled(false);
      *wait.ready = true;
    }
    arm();
  }
  ~BoxWork() override = default;
  BoxWork(const BoxWork&) = delete;
  BoxWork& operator=(const BoxWork&) = delete;

 private:
  void arm() {
    for (const int fd : m_host.backgroundWork().fds()) {
      if (fd < 0) continue;
      auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      QObject::connect(notifier.get(), &QSocketNotifier::activated, this, [this] { fired(); });
      m_notifiers.push_back(std::move(notifier));
    }
  }

  // A notifier may not be deleted inside its own signal: the step follows from the loop.
  void fired() {
    for (const auto& notifier : m_notifiers) notifier->setEnabled(false);
    if (std::exchange(m_posted, true)) return;
    QMetaObject::invokeMethod(
        this, [this] { step(); }, Qt::QueuedConnection);
  }

  void step() {
    m_posted = false;
    // Before the work: it may close what they watch.
    m_notifiers.clear();
    const BackgroundWork& work = m_host.backgroundWork();
    if (!work.step || m_host.m_ending) return;
    work.step();
    m_host.runHooks();
    arm();
  }

  QtHost& m_host;
  std::vector<std::unique_ptr<QSocketNotifier>> m_notifiers;
  bool m_posted = false;
};

QtHost::QtHost() = default;

QtHost::~QtHost() {
  if (m_busyPointer) QGuiApplication::restoreOverrideCursor();
}

DateTime QtHost::now() {
  return systemNow();
}

void QtHost::runHooks() {
  m_changed = false;
  // Nobody sees a window without a display in an automatic run: nothing to draw.
  if (unattended()) return;
  // A hook may add or remove hooks (a view closing), so walk a copy.
  std::vector<Hook> hooks;
  hooks.reserve(m_hooks.size());
  for (const auto& [id, hook] : m_hooks) hooks.push_back(hook);
  for (const Hook& hook : hooks) hook();
}

void QtHost::runHooksIfChanged() {
  if (m_changed) runHooks();
}

void QtHost::processEvents() {
  // The core ran since it last handed over; what it changed is drawn now.
  m_changed = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  runHooksIfChanged();
}

void QtHost::wait(double seconds, const std::function<bool()>& stop) {
  waitOn({}, QSocketNotifier::Read, seconds, stop);
}

void QtHost::waitReadable(std::span<const int> fds, double seconds, const std::function<bool()>& stop) {
  waitOn(fds, QSocketNotifier::Read, seconds, stop);
}

void QtHost::waitWritable(int fd, double seconds, const std::function<bool()>& stop) {
  const int fds[] = {fd};
  waitOn(fds, QSocketNotifier::Write, seconds, stop);
}

void QtHost::waitWhileBusy(double seconds, const std::function<bool()>& busy) {
  const auto end = waitEnd(seconds);
  const int64_t startDay = now().dayNumber();
  processEvents();
  while (!m_ending && busy() && Clock::now() < end && now().dayNumber() == startDay) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    runHooksIfChanged();
  }
}

// Sleeps in the event loop until an event ends the wait: the deadline's timer, the
// midnight timer, a watched descriptor, or a batch of events after which `stop` holds.
// Each round handles one batch of events and sleeps only when none is pending; no loop
// object is made and none is told to quit, so a wait costs one sleep and one wake-up.
void QtHost::waitOn(std::span<const int> fds, QSocketNotifier::Type type, double seconds,
                    const std::function<bool()>& stop) {
  if (m_ending) return;
  if (m_quiet && unattended()) {
    quietWait(fds, type, seconds, stop);
    return;
  }
  const auto end = waitEnd(seconds);
  const int64_t startDay = now().dayNumber();
  // The core ran since it last handed over; what it changed is drawn now.
  m_changed = true;
  runHooksIfChanged();
  if (m_ending) return;
  if ((stop && stop()) || Clock::now() >= end) {
    // A wait with nothing to wait for still lets the window handle what is pending.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    runHooksIfChanged();
    return;
  }

  WaitTimers timers(end);
  bool ready = false;
  std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
  for (int fd : fds) {
    if (fd < 0) continue;
    auto notifier = std::make_unique<QSocketNotifier>(fd, type);
    QSocketNotifier* n = notifier.get();
    QObject::connect(n, &QSocketNotifier::activated, n, [n, &ready] {
      n->setEnabled(false);
      ready = true;
    });
    notifiers.push_back(std::move(notifier));
  }
  m_waits.push_back({&notifiers, &ready});
  struct Popped {
    std::vector<ActiveWait>& waits;
    ~Popped() { waits.pop_back(); }
  } popped{m_waits};

  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    ++m_wakes;
    runHooksIfChanged();
    if (ready || m_ending || (stop && stop()) || Clock::now() >= end) return;
    if (timers.takeFired()) {
      if (now().dayNumber() != startDay) return;
      timers.rearm();
    }
  }
}

void QtHost::quietWait(std::span<const int> fds, QSocketNotifier::Type type, double seconds,
                       const std::function<bool()>& stop) {
  m_wakes += pollWait({.fds = fds,
                       .events = static_cast<short>(type == QSocketNotifier::Write ? POLLOUT : POLLIN),
                       .end = waitEnd(seconds),
                       .eventFds = m_quietFds,
                       // A stop signal: its notifier runs in the event loop.
                       .onEvent = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); },
                       .stop = stop,
                       .ending = [this] { return m_ending; }});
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

namespace {
constexpr Text5 kYes{"&Ja", "&Yes", "&Ja", "&Oui", "&S\xC3\xAC"};
constexpr Text5 kNo{"&Nee", "&No", "&Nein", "&Non", "&No"};
constexpr Text5 kCancel{"Annuleren", "Cancel", "Abbrechen", "Annuler", "Annulla"};
}  // namespace

MsgAnswer QtHost::messageBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                             const std::string& title) {
  if (unattended()) {
    if (m_sink) m_sink(text);
    return answerOfNobody(buttons);
  }

  // During a location's turn nobody may be waited for: the box stays until the operator
  // closes it, and the run goes on.
  const bool duringRun = !runLocation().empty() && buttons == MsgButtons::Ok;
  // Watched, not owned: the window it belongs to may go, and take the box with it, while
  // the box waits (the lines go on meanwhile); what is left of it goes at the end.
  QPointer<QMessageBox> shown = new QMessageBox(dialogParent());
  QMessageBox& box = *shown;
  box.setWindowTitle(q(title.empty() ? std::string("VERuzudive") : title));
  box.setText(q(duringRun ? runLocation() + ": " + text : text));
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
  if (m_language) {
    const std::string language = m_language();
    for (const auto& [button, label] : {std::pair{QMessageBox::Yes, &kYes}, std::pair{QMessageBox::No, &kNo},
                                        std::pair{QMessageBox::Cancel, &kCancel}})
      if (QAbstractButton* labelled = box.button(button)) labelled->setText(q(label->in(language)));
  }
  if (duringRun) {
    box.setAttribute(Qt::WA_DeleteOnClose);
    box.setWindowModality(Qt::NonModal);
    box.show();
    return MsgAnswer::Ok;
  }
  // A busy pointer must not hide that the program waits for an answer.
  const bool busy = m_busyPointer;
  if (busy) setBusyPointer(false);
  int pressed = 0;
  {
    BoxWork work(*this);
    pressed = box.exec();
  }
  delete shown.data();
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
  {
    BoxWork work(*this);
    showModalView(window, dialogParent());
  }
  if (busy && !m_ending) setBusyPointer(true);
  // The window under a closed dialog becomes the active one again, with or without a
  // window manager to hand it back; that activation is what the main window acts on.
  if (!m_ending && m_mainWidget && m_mainWidget->isVisible() && !QApplication::activeModalWidget())
    m_mainWidget->activateWindow();
  runHooks();
}

void QtHost::errorOutput(const std::string& line) {
  std::cerr << "veruzudive: " << terminalSafe(line) << std::endl;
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
