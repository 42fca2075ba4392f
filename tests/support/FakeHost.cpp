/*
 * Acts as a host whose clock moves only when the code under test waits. Message boxes and modal
 * windows are recorded in public fields for tests to read, and scripted answers and callbacks
 * stand in for the user.
 */
#include "support/FakeHost.h"

#include <cmath>

namespace vz::test {

void FakeHost::processEvents() {
  ++processEventsCalls;
  if (onProcessEvents) onProcessEvents();
}

void FakeHost::advance(double seconds) {
  // Seconds are rounded to milliseconds, so 0.1 becomes 100 ms.
  clock = clock.addMs(static_cast<int64_t>(std::llround(seconds * 1000.0)));
}

void FakeHost::wait(double seconds, const std::function<bool()>& stop) {
  // Step in tenths so a stop condition set from onProcessEvents ends the wait early.
  const double step = 0.1;
  double left = seconds;
  const int64_t startDay = clock.dayNumber();
  // The small tolerance absorbs rounding left by repeated 0.1 subtractions. For example, 0.25 s
  // runs as steps of 0.1, 0.1 and 0.05.
  while (left > 1e-9) {
    const double d = left < step ? left : step;
    advance(d);
    waitedSeconds += d;
    left -= d;
    processEvents();
    if (stop && stop()) break;
    // The wait also ends once the clock crosses midnight.
    if (clock.dayNumber() != startDay) break;
  }
}

void FakeHost::waitBlocking(double seconds) {
  advance(seconds);
  waitedSeconds += seconds;
}

MsgAnswer FakeHost::messageBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                               const std::string& title) {
  boxes.push_back({text, buttons, icon, title, runLocation()});
  // Boxes with only an Ok button need no script. Questions take the next scripted answer, or Yes
  // once none are left.
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  if (answers.empty()) return MsgAnswer::Yes;
  const MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

void FakeHost::showModal(ModalWindow& window) {
  modalsShown.push_back(&window);
  if (onShowModal) onShowModal(window);
}

std::vector<std::string> FakeHost::boxTexts() const {
  std::vector<std::string> out;
  for (const auto& b : boxes) out.push_back(b.text);
  return out;
}

}  // namespace vz::test
