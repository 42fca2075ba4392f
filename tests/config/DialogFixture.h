#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/App.h"
#include "support/AppFixture.h"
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

  std::vector<std::string> logLines() const { return errorLogLines(dir); }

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
