#include "startup/CommandLine.h"

#include <gtest/gtest.h>

#include "base/App.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"

namespace vz {
namespace {

struct CommandLineCase {
  const char* arguments;
  bool autoMode;
  bool serviceMode;
  const char* dirMask;  // DirMask starts as "KEEP" so an untouched mask shows
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, SetsRunFlags) {
  const CommandLineCase& c = GetParam();
  test::FakeHost host;
  test::NullLink link;
  App app(host, link);
  app.directoryMask = "KEEP";
  ReadCommandLine(app, c.arguments);
  EXPECT_EQ(app.autoMode, c.autoMode);
  EXPECT_EQ(app.serviceMode, c.serviceMode);
  EXPECT_EQ(app.directoryMask, c.dirMask);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"", false, false, "KEEP"}, CommandLineCase{"   ", false, false, "KEEP"},
        CommandLineCase{"/A /S", true, true, "KEEP"},
        CommandLineCase{"-a xs", true, true, "KEEP"},  // first character not looked at, any case
        CommandLineCase{"/S", false, true, "KEEP"},
        // Three spaces leave two empty fields between, so /A is the fourth field and /S the fifth.
        CommandLineCase{"/F   /A /S", true, true, "KEEP"},
        // ... and here /A is the sixth field: ignored.
        CommandLineCase{"/F   /X /Y /A", false, false, "KEEP"},
        CommandLineCase{"/1 /2 /3 /4 /5 /A", false, false, "KEEP"},
        CommandLineCase{"/F", false, false, "KEEP"},
        CommandLineCase{"/D:\\VRQ_Data\\d04*.bak", false, false, "\\VRQ_DATA\\D04*.BAK"},
        // The spaces split the mask off into fields of its own: the D field is "/D:" alone.
        CommandLineCase{"/A /D:  mask  ", true, false, ""}, CommandLineCase{"/D", false, false, ""},
        CommandLineCase{"/A/S", true, false, "KEEP"},  // one field: only its second character counts
        CommandLineCase{"/D:one /D:two", false, false, "TWO"}));

}  // namespace
}  // namespace vz
