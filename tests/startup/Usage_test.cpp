#include "startup/Usage.h"

#include <gtest/gtest.h>

#include <sstream>

#include "startup/CommandLine.h"

namespace vz {
namespace {

const DisplayEnvironment kNoDisplay{};
const DisplayEnvironment kX11{":0", "", ""};

struct StartCase {
  std::vector<std::string> args;
  DisplayEnvironment env;
  StartChoice choice;
  const char* option = "";
  const char* home = "";
};

class StartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartTest, Decides) {
  const StartCase& c = GetParam();
  const StartDecision d = decideStart(c.args, c.env);
  EXPECT_EQ(d.choice, c.choice);
  EXPECT_EQ(d.option, c.option);
  EXPECT_EQ(d.home, c.home);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartTest,
    ::testing::Values(
        StartCase{{}, kX11, StartChoice::Run}, StartCase{{}, {"", "wayland-0", ""}, StartChoice::Run},
        StartCase{{"S", "/D:\\X*"}, kX11, StartChoice::Run},
        StartCase{{"--help"}, kNoDisplay, StartChoice::Help}, StartCase{{"A", "-h"}, kX11, StartChoice::Help},
        StartCase{{"--version", "--help"}, kNoDisplay, StartChoice::Version},
        StartCase{{"--bogus", "--help"}, kX11, StartChoice::BadOption, "--bogus"},
        StartCase{{"A", "--"}, kNoDisplay, StartChoice::BadOption, "--"},
        // The status needs no display and starts nothing; --json belongs to it.
        StartCase{{"--status"}, kNoDisplay, StartChoice::Status},
        StartCase{{"--json", "--status"}, kX11, StartChoice::Status},
        StartCase{{"--json"}, kX11, StartChoice::BadOption, "--json"},
        // The old single-letter fields stay what they were: "-H" and "-x" mean nothing.
        StartCase{{"-H", "-x"}, kX11, StartChoice::Run},
        // Without a display only an unattended run goes ahead, in any of the old spellings.
        StartCase{{"A"}, kNoDisplay, StartChoice::RunOffscreen},
        StartCase{{"-a", "S"}, kNoDisplay, StartChoice::RunOffscreen},
        StartCase{{"/x", "/x", "/x", "/x", "/x", "A"}, kNoDisplay, StartChoice::NoDisplay},  // sixth field
        StartCase{{}, kNoDisplay, StartChoice::NoDisplay},
        StartCase{{"S"}, kNoDisplay, StartChoice::NoDisplay},
        // A platform chosen by the user is left to Qt, but an unattended run goes to the program
        // without a window unless the platform has a screen of its own.
        StartCase{{}, {"", "", "offscreen"}, StartChoice::Run},
        StartCase{{"A"}, {"", "", "offscreen"}, StartChoice::RunOffscreen},
        StartCase{{"A"}, {"", "", "minimal"}, StartChoice::RunOffscreen},
        StartCase{{"A"}, {"", "", "xcb"}, StartChoice::RunOffscreen},
        StartCase{{"A"}, {"", "", "eglfs"}, StartChoice::Run},
        StartCase{{"A"}, {"", "", "offscreen;linuxfb:fb=/dev/fb1"}, StartChoice::Run},
        StartCase{{"A"}, {":0", "", "offscreen"}, StartChoice::Run},
        // The program folder: an option with its value, before or after the old fields.
        StartCase{{"--home", "/srv/vz", "A"}, kNoDisplay, StartChoice::RunOffscreen, "", "/srv/vz"},
        StartCase{{"A", "--home=/srv/vz"}, kNoDisplay, StartChoice::RunOffscreen, "", "/srv/vz"},
        StartCase{{"--home", "/var/lib/veruzudive", "--status"},
                  kNoDisplay,
                  StartChoice::Status,
                  "",
                  "/var/lib/veruzudive"},
        StartCase{{"--home"}, kX11, StartChoice::MissingFolder, "--home"},
        StartCase{{"A", "--home="}, kNoDisplay, StartChoice::MissingFolder, "--home"}));

// The folder after --home is no field of the old command line: "/srv" is no S.
TEST(StartTest, TheHomeFolderIsNoOldField) {
  const StartDecision d = decideStart({"/x", "--home", "/srv/vz", "/x", "/x", "/x", "A"}, kNoDisplay);
  EXPECT_EQ(d.legacyArgs, (std::vector<std::string>{"/x", "/x", "/x", "/x", "A"}));
  EXPECT_EQ(d.choice, StartChoice::RunOffscreen);
  const CommandLineFlags flags = ParseCommandLine(ArgumentText(d.legacyArgs));
  EXPECT_TRUE(flags.autoMode);
  EXPECT_FALSE(flags.serviceMode);
}

struct AnswerCase {
  StartDecision decision;
  int status;
  const char* out;  // expected in standard output; empty: nothing there
  const char* err;  // expected in standard error; empty: nothing there
};

class AnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerTest, PrintsToTheRightStreamAndGivesTheStatus) {
  const AnswerCase& c = GetParam();
  std::ostringstream out, err;
  EXPECT_EQ(answerWithoutStarting(c.decision, out, err), c.status);
  if (*c.out)
    EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
  else
    EXPECT_EQ(out.str(), "");
  if (*c.err)
    EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
  else
    EXPECT_EQ(err.str(), "");
}

const std::string kVersionLine = "veruzudive " + std::to_string(VZ_VERSION_MAJOR) + "." +
                                 std::to_string(VZ_VERSION_MINOR) + "." + std::to_string(VZ_VERSION_PATCH) +
                                 "\n";

INSTANTIATE_TEST_SUITE_P(
    Table, AnswerTest,
    ::testing::Values(
        AnswerCase{{StartChoice::Help, ""}, 0, "Usage: veruzudive", ""},
        AnswerCase{{StartChoice::Version, ""}, 0, kVersionLine.c_str(), ""},
        AnswerCase{{StartChoice::BadOption, "--bogus"}, 2, "", "unknown option --bogus\n\nUsage: veruzudive"},
        AnswerCase{{StartChoice::NoDisplay, ""}, 1, "", "no display"},
        AnswerCase{
            {StartChoice::MissingFolder, "--home"}, 2, "", "--home needs a folder\n\nUsage: veruzudive"}));

TEST(Usage, NamesEveryParameterVariableAndExitStatus) {
  const std::string text = usageText();
  for (const char* word :
       {" A ", " S ", "/D:mask", "--home DIR", "--version", "--status", "--json", "VERUZUDIVE_HOME",
        "VERUZUDIVE_COM<n>", "executable", "  0  ", "  1  ", "  2  ", "  3  ", "  4  ", "  5  "})
    EXPECT_NE(text.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace vz
