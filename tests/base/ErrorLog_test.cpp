/*
 * Checks the error log against a faked clock and host in a temporary program folder. Lines are
 * appended with a date and time stamp. A message box appears only for WriteErrorLog outside auto
 * mode. An unwritable log shows its reason in a box in every mode. failureText records the
 * description that ErrorText then returns.
 */
#include "base/ErrorLog.h"

#include <gtest/gtest.h>

#include "base/App.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/TempDir.h"

namespace vz {
namespace {

class ErrorLog : public testing::Test {
 protected:
  ErrorLog() { app.programFolder = dir.path(); }
  test::TempDir dir;
  test::FakeHost host;
  test::NullLink link;
  App app{host, link};
};

TEST_F(ErrorLog, AppendsDatedLinesAndShowsThemOnlyInteractively) {
  dir.write("veruzudive.log", "earlier\r\n");
  host.clock = DateTime{2023, 12, 1, 9, 5, 7, 456};
  WriteErrorLog(app, "Mod.Proc  caf\xC3\xA9");
  app.autoMode = true;
  host.clock = DateTime{2024, 1, 31, 23, 59, 59, 996};
  WriteErrorLog(app, "second");
  WriteErrorLogOnly(app, "third");
  app.autoMode = false;
  WriteErrorLogOnly(app, "fourth");
  // The stamp is day-month-year, then the time with hundredths cut, not rounded: 456 ms gives 45
  // and 996 ms gives 99.
  EXPECT_EQ(dir.read("veruzudive.log"),
            "earlier\r\n"
            "01-12-23  09:05:07:45  Mod.Proc  caf\xE9\r\n"
            "31-01-24  23:59:59:99  second\r\n"
            "31-01-24  23:59:59:99  third\r\n"
            "31-01-24  23:59:59:99  fourth\r\n");
  EXPECT_EQ(host.boxTexts(), std::vector<std::string>{"Mod.Proc  caf\xC3\xA9"});
}

TEST_F(ErrorLog, AnUnwritableLogShowsTheReasonInEveryMode) {
  // A folder that does not exist makes the log unwritable.
  app.programFolder = dir.file("missing-folder");
  app.autoMode = true;
  WriteErrorLog(app, "lost");
  WriteErrorLogOnly(app, "lost too");
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].text, "No such file or directory");
  EXPECT_FALSE(dir.exists("missing-folder"));
}

TEST_F(ErrorLog, FailureTextRecordsTheDescriptionForErrorText) {
  EXPECT_EQ(ErrorText(app), "");
  EXPECT_EQ(failureText(app, "MainConnect.SplitRegel", "out of memory"),
            "MainConnect.SplitRegel  out of memory");
  EXPECT_EQ(ErrorText(app), "out of memory");
}

}  // namespace
}  // namespace vz
