#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/App.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/TempDir.h"

namespace vz::test {

// An application whose program folder and home folder are fresh temporary folders, so
// dialogs that default to the home folder or create folders stay inside the test.
class DialogFixture : public testing::Test {
 protected:
  DialogFixture() {
    app.programFolder = dir.path();
    const char* home = std::getenv("HOME");
    if (home != nullptr) m_oldHome = home, m_hadHome = true;
    setenv("HOME", homeDir.path().c_str(), 1);
  }
  ~DialogFixture() override {
    if (m_hadHome)
      setenv("HOME", m_oldHome.c_str(), 1);
    else
      unsetenv("HOME");
  }

  // The error log's lines without their CR LF ends.
  std::vector<std::string> logLines() const {
    std::vector<std::string> lines;
    const std::string log = dir.read("veruzudive.log");
    size_t start = 0;
    for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(log.substr(start, end - start));
    return lines;
  }

  TempDir dir;
  TempDir homeDir;
  FakeHost host;
  NullLink link;
  App app{host, link};

 private:
  std::string m_oldHome;
  bool m_hadHome = false;
};

}  // namespace vz::test
