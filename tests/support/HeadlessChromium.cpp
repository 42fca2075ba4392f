/*
 * Runs a headless Chromium, found at a fixed install path, with a throwaway profile, either to
 * dump a local page's DOM or to save a screenshot. Each call starts a separate browser process and
 * waits for it to end. When no binary is found, m_program is empty and m_reason holds the reason.
 */
#include "support/HeadlessChromium.h"

#include <filesystem>
#include <vector>

#include "support/ProgramProcess.h"

namespace vz::test {

namespace {

std::string findChromium() {
  for (const char* p : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (std::filesystem::exists(p)) return p;
  return {};
}

}  // namespace

HeadlessChromium::HeadlessChromium() : m_program(findChromium()) {
  if (m_program.empty()) m_reason = "Chromium is not installed (Debian package chromium)";
}

std::string HeadlessChromium::run(const std::vector<std::string>& extra, std::string* err) {
  std::vector<std::string> args = {"--headless", "--no-sandbox", "--disable-gpu",
                                   "--disable-background-networking", "--disable-component-update",
                                   "--disable-sync", "--no-first-run", "--enable-logging=stderr",
                                   // A test page may look into the pages it loads in frames.
                                   "--allow-file-access-from-files", "--virtual-time-budget=2000",
                                   "--user-data-dir=" + m_profile.file("profile")};
  args.insert(args.end(), extra.begin(), extra.end());
  const ProgramRun started =
      startProgram(args, {"DBUS_SESSION_BUS_ADDRESS=disabled:"}, m_profile, "chromium", m_program);
  const ProgramOutcome outcome = waitProgram(started);
  if (err) *err = outcome.err;
  return outcome.out;
}

std::string HeadlessChromium::dom(const std::string& path, std::string* console) {
  // console receives Chromium's standard error, where --enable-logging=stderr sends the browser's
  // log.
  return run({"--dump-dom", "file://" + path}, console);
}

bool HeadlessChromium::screenshot(const std::string& path, const std::string& png, int width, int height) {
  // The old file is removed first so one left by an earlier call cannot count as success. Success
  // is only judged by whether the PNG exists after the run.
  std::filesystem::remove(png);
  run({"--hide-scrollbars", "--window-size=" + std::to_string(width) + "," + std::to_string(height),
       "--screenshot=" + png, "file://" + path},
      nullptr);
  return std::filesystem::exists(png);
}

}  // namespace vz::test
