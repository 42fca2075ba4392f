/*
 * Records printer calls into public fields for tests to inspect, and can make one named call fail
 * after a set number of uses. Font and position setters keep their values privately. Each print
 * stamps those values onto the recorded text together with the current page and scaleLeft.
 */
#include "support/RecordingPrinter.h"

namespace vz::test {

bool RecordingPrinter::fails(const std::string& call) {
  // Only uses of failCall are counted: with failCall "print" and failAfter 2, the first two prints
  // succeed and every later one fails, setting lastError() to failText.
  if (call != failCall || ++m_uses[call] <= failAfter) return false;
  m_error = failText;
  return true;
}

void RecordingPrinter::setSourceFile(const std::string& path) {
  sourceFile = path;
  calls.push_back("source " + path);
}

bool RecordingPrinter::setOrientation(PageOrientation o) {
  if (fails("orientation")) return false;
  orientation = o;
  calls.push_back(o == PageOrientation::Portrait ? "orientation portrait" : "orientation landscape");
  return true;
}

bool RecordingPrinter::setFontSize(int points) {
  if (fails("fontSize")) return false;
  m_size = points;
  return true;
}

// Bold and position setters never fail and are not listed in `calls`.
bool RecordingPrinter::setFontBold(bool bold) {
  m_bold = bold;
  return true;
}

bool RecordingPrinter::setCurrentX(int x) {
  m_x = x;
  return true;
}

bool RecordingPrinter::setCurrentY(int y) {
  m_y = y;
  return true;
}

bool RecordingPrinter::setScaleLeft(int32_t left) {
  if (fails("scaleLeft")) return false;
  scaleLeft = left;
  calls.push_back("scaleLeft " + std::to_string(left));
  return true;
}

bool RecordingPrinter::print(const std::string& text) {
  if (fails("print")) return false;
  // pageX uses scaleLeft as it stands at print time: x 1500 with scaleLeft -1000 gives 2500.
  texts.push_back({page, m_x, m_x - scaleLeft, m_y, m_size, m_bold, text});
  calls.push_back("print " + text);
  return true;
}

bool RecordingPrinter::newPage() {
  if (fails("newPage")) return false;
  ++page;
  calls.push_back("newPage");
  return true;
}

bool RecordingPrinter::endDoc() {
  if (fails("endDoc")) return false;
  ended = true;
  calls.push_back("endDoc");
  return true;
}

void RecordingPrinter::abortDoc() {
  aborted = true;
  calls.push_back("abortDoc");
}

// Pages count from 1, as `page` starts there and each successful newPage adds one.
std::vector<RecordingPrinter::Text> RecordingPrinter::onPage(int p) const {
  std::vector<Text> out;
  for (const Text& t : texts)
    if (t.page == p) out.push_back(t);
  return out;
}

const RecordingPrinter::Text* RecordingPrinter::find(const std::string& text) const {
  for (const Text& t : texts)
    if (t.text == text) return &t;
  return nullptr;
}

}  // namespace vz::test
