/*
 * Every wait of the unattended host goes through waitOn into pollWait, which sleeps in poll() on
 * the awaited descriptors and on the registered event descriptors, and calls processEvents when an
 * event descriptor has input. processEvents looks at the event descriptors without sleeping and
 * runs each ready handler. endProgram sets the ending flag, which cuts short every later wait.
 */
#include "platform/PollHost.h"

#include <poll.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/PacketPath.h"
#include "platform/PollWait.h"

namespace vz {

void PollHost::addEventSource(int fd, std::function<bool()> onReady) {
  m_eventFds.push_back(fd);
  m_onEvent.push_back(std::move(onReady));
}

void PollHost::processEvents() {
  if (m_eventFds.empty()) return;
  m_polled.resize(m_eventFds.size());
  for (size_t i = 0; i < m_eventFds.size(); ++i) m_polled[i] = pollfd{m_eventFds[i], POLLIN, 0};
  // A zero timeout only looks and never sleeps; an error or nothing ready returns at once.
  if (::poll(m_polled.data(), m_polled.size(), 0) <= 0) return;
  // Hang-up and error also set revents, so a closed descriptor reaches its handler; a false answer
  // puts -1 in that slot, which poll() ignores, while the indexes stay aligned with m_onEvent.
  for (size_t i = 0; i < m_polled.size(); ++i)
    if (m_polled[i].revents != 0 && !m_onEvent[i]()) m_eventFds[i] = -1;
}

VZ_PACKET_PATH void PollHost::wait(double seconds, const std::function<bool()>& stop) {
  waitOn({}, POLLIN, seconds, stop);
}

void PollHost::waitReadable(std::span<const int> fds, double seconds, const std::function<bool()>& stop) {
  waitOn(fds, POLLIN, seconds, stop);
}

void PollHost::waitWritable(int fd, double seconds, const std::function<bool()>& stop) {
  const int fds[] = {fd};
  waitOn(fds, POLLOUT, seconds, stop);
}

VZ_PACKET_PATH void PollHost::waitOn(std::span<const int> fds, short events, double seconds,
                                     const std::function<bool()>& stop) {
  // Once the program is ending, no wait sleeps at all.
  if (m_ending) return;
  pollWait({.fds = fds,
            .events = events,
            .end = waitEnd(seconds),
            .eventFds = m_eventFds,
            .onEvent = [this] { processEvents(); },
            .stop = stop,
            .ending = [this] { return m_ending; }});
}

// `busy` moves the work and sleeps on its sockets for a moment, so this loop does not spin.
void PollHost::waitWhileBusy(double seconds, const std::function<bool()>& busy) {
  const auto end = waitEnd(seconds);
  const int64_t startDay = now().dayNumber();
  processEvents();
  // Stops at the deadline, when busy() turns false, when the program is ending, or when the local
  // day differs from the one it started on.
  while (!m_ending && busy() && std::chrono::steady_clock::now() < end && now().dayNumber() == startDay)
    processEvents();
}

void PollHost::waitBlocking(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

MsgAnswer PollHost::messageBox(const std::string& text, MsgButtons buttons, MsgIcon, const std::string&) {
  if (m_sink) m_sink(text);
  return answerOfNobody(buttons);
}

void PollHost::showModal(ModalWindow&) {
  if (m_ending) return;
  if (m_sink) m_sink("A window was not shown: nobody can answer it in an automatic run.");
}

void PollHost::errorOutput(const std::string& line) {
  std::cerr << "veruzudive: " << terminalSafe(line) << std::endl;
}

void PollHost::endProgram(int exitCode) {
  // Only the first call counts: a later exit code never replaces the first.
  if (m_ending) return;
  m_ending = true;
  m_exitCode = exitCode;
}

}  // namespace vz
