// Several lines at once: `veruzudive A` with LINES above 1 against the simulator, compared
// with the serial run over the same loggers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/ConfigFiles.h"
#include "support/MailServer.h"
#include "support/ProgramProcess.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace vz::test {
namespace {

// Reads the whole file as raw bytes into one string.
std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file under `folder` by its relative path. Times, dates and the folder's own path
// vary from run to run: in the event files and session logs they are masked.
std::map<std::string, std::string> tree(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), folder).string();
    std::string bytes = bytesOf(e.path());
    // Only event files (names holding "ZAZEZADA.") and files under SesLog/ are masked; data files
    // and backups must match byte for byte.
    if (rel.find("ZAZEZADA.") != std::string::npos || rel.rfind("SesLog/", 0) == 0) {
      // The folder path is replaced before digits are masked, because masking first would turn the
      // path's own digits into '#' and it would no longer be found.
      for (size_t at; (at = bytes.find(folder)) != std::string::npos;)
        bytes.replace(at, folder.size(), "<data>/");
      // Each digit becomes '#', so "12:05" and "09:41" compare equal while lengths stay the same.
      for (char& c : bytes)
        if (c >= '0' && c <= '9') c = '#';
    }
    // The session log's file name differs between runs, so it is stored under one fixed key and
    // both runs' maps hold it under the same name.
    files[rel.rfind("SesLog/", 0) == 0 ? "SesLog/SL.LOG" : rel] = bytes;
  }
  return files;
}

// Takes the text after each "Start session: " (15 characters) up to the CR. If a line has no CR,
// find returns npos, the length wraps to a huge number, and substr takes the rest of the line.
std::vector<std::string> sessionStarts(const std::string& sessionLog) {
  std::vector<std::string> names;
  std::istringstream in(sessionLog);
  std::string line;
  while (std::getline(in, line))
    if (const size_t at = line.find("Start session: "); at != std::string::npos)
      names.push_back(line.substr(at + 15, line.find('\r') - at - 15));
  return names;
}

// Three TCP loggers and two direct lines on pseudo-terminals; the second line carries two
// locations (two folders of the same logger), so its port has two sessions to give.
struct Network {
  // Declared before sim because members initialise in declaration order, so the logger folders
  // exist when sim's initializer calls generateLogger.
  TempDir loggers;
  SimulatorProcess sim;

  // p1 and p2 are "serial auto" loggers; env() passes their paths to the program as COM1 and COM2.
  // The other three listen on ports the simulator picks.
  Network()
      : sim(nlohmann::json{
            {"loggers",
             {{{"name", "t1"}, {"root", generateLogger(loggers, "t1", "11", 3)}, {"tcp", "127.0.0.1:0"}},
              {{"name", "p1"}, {"root", generateLogger(loggers, "p1", "21", 3)}, {"serial", "auto"}},
              {{"name", "t2"},
               {"root", generateLogger(loggers, "t2", "12", 2, 2, "--zero-channels 2")},
               {"tcp", "127.0.0.1:0"}},
              {{"name", "p2"}, {"root", generateLogger(loggers, "p2", "22", 2)}, {"serial", "auto"}},
              {{"name", "t3"}, {"root", generateLogger(loggers, "t3", "13", 3)}, {"tcp", "127.0.0.1:0"}}}}}) {
  }

  // TCP locations take the port the simulator bound for their logger; direct-line locations use
  // linkType "1" and a COM number instead of a port.
  std::vector<LocationSpec> locations() const {
    auto tcp = [this](const std::string& name, const std::string& code, const std::string& logger) {
      LocationSpec l{name, code};
      l.port = std::to_string(sim.tcpPort(logger));
      l.subfolder = name;
      l.autoStart = "Yes";
      return l;
    };
    auto line = [](const std::string& name, const std::string& code, int comport) {
      LocationSpec l{name, code};
      l.linkType = "1";
      l.comport = comport;
      l.subfolder = name;
      l.autoStart = "Yes";
      return l;
    };
    LocationSpec t2 = tcp("Two", "T2", "t2");
    t2.sensorSets = "2";
    // This is the list order that the eight-line run's session log must reproduce. PortB and
    // PortBagain both name COM2.
    return {tcp("One", "T1", "t1"), line("PortA", "P1", 1),      t2,
            line("PortB", "P2", 2), line("PortBagain", "P3", 2), tcp("Three", "T3", "t3")};
  }
  // HOME points the program at the prepared folder; COM1 and COM2 map to the simulator's
  // pseudo-terminals for p1 and p2.
  std::vector<std::string> env(const ProgramFolder& folder) const {
    return {"VERUZUDIVE_HOME=" + folder.dir.path(), "VERUZUDIVE_COM1=" + sim.serialPath("p1"),
            "VERUZUDIVE_COM2=" + sim.serialPath("p2")};
  }
};

// Writes the location list, then an ini holding the settings, a LINES line and any extra raw
// lines. Mail settings are added only when an SMTP address is given.
void writeFolder(const ProgramFolder& folder, const std::vector<LocationSpec>& locations, int lines,
                 const std::string& smtpServer = {}, const std::string& moreSettings = {}) {
  folder.write(locations);
  SettingsSpec settings{.dataFolder = folder.data(), .backupPath = folder.backup()};
  if (!smtpServer.empty()) {
    settings.smtpServer = smtpServer;
    settings.mailFrom = "vrq@example.nl";
    settings.mailSubject = "Telling";
  }
  // The LINES line ends with CR LF, and moreSettings is appended as it stands, so callers end
  // their own lines the same way.
  folder.dir.write("VERuzudive.ini",
                   settingsIni(settings) + "LINES=" + std::to_string(lines) + "\r\n" + moreSettings);
}

// The mails' bodies by subject, with times, dates and the data folder masked.
std::map<std::string, std::string> mailBodies(const std::vector<ReceivedMail>& mails,
                                              const std::string& data) {
  // Keyed by subject, so if two mails share a subject only the last body is kept.
  std::map<std::string, std::string> bodies;
  for (const ReceivedMail& m : mails) {
    std::string body = m.body;
    // The same masking as tree(), so bodies from runs in different folders and at different times
    // compare equal.
    for (size_t at; (at = body.find(data)) != std::string::npos;) body.replace(at, data.size(), "<data>/");
    for (char& c : body)
      if (c >= '0' && c <= '9') c = '#';
    bodies[m.subject] = body;
  }
  return bodies;
}

// Runs the same locations once with LINES=1 and once with LINES=8, and requires identical data,
// backups, masked event files, session log and mails.
TEST(Lines, EightLinesGiveEachLocationWhatTheSerialRunGivesAndTheSessionLogInListOrder) {
  Network net;
  ASSERT_TRUE(net.sim.running()) << net.sim.error();
  auto locations = net.locations();
  // Each location gets an address so that each one produces a report mail to compare.
  for (LocationSpec& l : locations) l.email1 = "ops@example.nl";
  // Index 0 holds the serial run and index 1 the eight-line run.
  std::map<std::string, std::string> results[2];
  std::string sessionLogs[2];
  std::map<std::string, std::string> mails[2];
  const int lineCounts[2] = {1, 8};
  for (int k = 0; k < 2; ++k) {
    // Each run gets a fresh mail server, folder and scratch directory; only the Network's
    // simulator is shared by both runs.
    MailServer smtp;
    ASSERT_TRUE(smtp.ok()) << smtp.error();
    ProgramFolder folder;
    writeFolder(folder, locations, lineCounts[k], smtp.address());
    TempDir scratch;
    const ProgramOutcome out = runProgram({"A"}, net.env(folder), scratch);
    ASSERT_EQ(out.status, 0) << "lines " << lineCounts[k] << ": " << out.err
                             << folder.dir.read("veruzudive.log");
    results[k] = tree(folder.data());
    // Backup files join the same map under a "backup/" prefix, so they are compared too.
    for (auto& [name, bytes] : tree(folder.backup())) results[k]["backup/" + name] = bytes;
    // If SesLog held several files, the last one iterated would be kept; the comparison relies on
    // one file per run.
    for (const auto& e : fs::directory_iterator(folder.data() + "SesLog")) sessionLogs[k] = bytesOf(e.path());
    mails[k] = mailBodies(smtp.mails(), folder.data());
  }
  // Equal sizes plus every serial key being present in the eight-line map means both runs left the
  // same set of files.
  ASSERT_EQ(results[0].size(), results[1].size());
  for (const auto& [name, bytes] : results[0]) {
    ASSERT_TRUE(results[1].count(name)) << name << " missing with 8 lines";
    EXPECT_EQ(results[1][name], bytes) << name;
  }
  // Keeps the comparison from passing on empty trees: the serial run must have written One's event
  // file.
  EXPECT_EQ(results[0].count("One/ZAZEZADA.T1"), 1u);
  // Every location served: each report starts as the serial run's does.
  ASSERT_EQ(mails[0].size(), locations.size());
  // A subject missing from the eight-line run is inserted by operator[] with an empty body, so it
  // shows up as a mismatch.
  for (const auto& [subject, body] : mails[0]) EXPECT_EQ(mails[1][subject], body) << subject;
  // Whatever order the lines finish in, the session log lists sessions in location-list order.
  EXPECT_EQ(sessionStarts(sessionLogs[1]),
            (std::vector<std::string>{"One", "PortA", "Two", "PortB", "PortBagain", "Three"}));
}

// Three slow loggers keep three lines busy when SIGTERM arrives, and a fourth location is still
// waiting for a line.
TEST(Lines, ASignalStopsEveryLineAndEachLocationClosesAsStopClosesIt) {
  TempDir loggers;
  nlohmann::json list = nlohmann::json::array();
  // Each logger sends 64-byte packets and slows command 6 by 100 ms, so fetching lasts long enough
  // to be interrupted.
  for (const char* name : {"s1", "s2", "s3"})
    list.push_back({{"name", name},
                    {"root", generateLogger(loggers, name, "30", 3)},
                    {"tcp", "127.0.0.1:0"},
                    {"packet_size", 64},
                    {"faults", {{{"fault", "slow"}, {"cmd", 6}, {"ms", 100}, {"times", 0}}}}});
  SimulatorProcess sim(nlohmann::json{{"loggers", list}});
  ASSERT_TRUE(sim.running()) << sim.error();
  ProgramFolder folder;
  std::vector<LocationSpec> locations;
  for (const char* name : {"s1", "s2", "s3"}) {
    // Codes C1, C2 and C3 come from each name's digit; later, name + 1 gives the same digit for
    // the event file's extension.
    LocationSpec l{name, std::string("C") + name[1]};
    l.port = std::to_string(sim.tcpPort(name));
    l.subfolder = name;
    l.autoStart = "Yes";
    locations.push_back(l);
  }
  LocationSpec later{"Later", "L9"};  // waits for a free line, and is never called
  // Later shares s1's port.
  later.port = locations[0].port;
  later.subfolder = "later";
  later.autoStart = "Yes";
  locations.push_back(later);
  // LINES=3 for four locations, so Later waits behind the three busy lines.
  writeFolder(folder, locations, 3);

  TempDir scratch;
  const ProgramRun run = startProgram({"A"}, {"VERUZUDIVE_HOME=" + folder.dir.path()}, scratch);
  // Every line is fetching packets.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto allBusy = [&sim] {
    for (const char* name : {"s1", "s2", "s3"}) {
      int packets = 0;
      // Counts the packet requests (command 6) each logger has seen; three on every logger means
      // every line is in the middle of a transfer.
      for (const auto& c : sim.commands(name)) packets += c.value("cmd", 0) == 6 ? 1 : 0;
      if (packets < 3) return false;
    }
    return true;
  };
  while (!allBusy() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(allBusy());
  // One line process for each busy line.
  EXPECT_EQ(lineProcessesOf(folder.dir.path()).size(), 3u);
  kill(run.pid, SIGTERM);
  const ProgramOutcome out = waitProgram(run);
  // Status 5 is the ending for a signal stop, as in the single-line signal test.
  ASSERT_EQ(out.status, 5) << out.err << folder.dir.read("veruzudive.log");
  for (const char* name : {"s1", "s2", "s3"}) {
    EXPECT_NE(out.err.find(std::string("veruzudive: ") + name + ": Stopped by signal SIGTERM!"),
              std::string::npos)
        << out.err;
    // name + 1 skips the 's', giving event files ZAZEZADA.C1, .C2 and .C3.
    const std::string event = bytesOf(folder.data() + name + "/ZAZEZADA.C" + (name + 1));
    EXPECT_NE(event.find("Stopped by signal SIGTERM!"), std::string::npos) << name << event;
    EXPECT_NE(event.find("Closing line"), std::string::npos) << name << event;
  }
  EXPECT_NE(out.err.find("veruzudive: Later: not called: Stopped by signal SIGTERM!"), std::string::npos)
      << out.err;
  // Later is never called, so its data folder is never created.
  EXPECT_FALSE(fs::exists(folder.data() + "later"));
  // No line process outlives the program.
  EXPECT_TRUE(lineProcessesOf(folder.dir.path()).empty());
  std::size_t logs = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.data() + "SesLog")) ++logs;
  // All three lines together still write a single session log.
  EXPECT_EQ(logs, 1u);
}

// A local TCP port nobody listens on.
int closedPort() {
  // Binds to port 0 on loopback so the kernel picks a free port, reads the port back, then closes
  // the socket so nothing listens there.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// The "name: reason" lines of standard error, in the order told.
std::vector<std::string> summaryOf(const std::string& err, const std::vector<std::string>& names) {
  // Keeps only the lines that begin with "veruzudive: ", one of the given names and ": ", in the
  // order they appear; all other lines are dropped.
  std::vector<std::string> lines;
  std::istringstream in(err);
  std::string line;
  while (std::getline(in, line))
    for (const std::string& name : names)
      if (line.rfind("veruzudive: " + name + ": ", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(Lines, TheSummaryComesInListOrderWhateverOrderTheLinesEndIn) {
  // Late's logger answers its clock slowly and refuses it: Late fails after Quick, which
  // follows it in the list and finds nobody at its port.
  TempDir loggers;
  // Command 1 is both delayed by 4000 ms and refused with a NAK, so Late fails only after that
  // wait.
  SimulatorProcess sim(nlohmann::json{{"loggers",
                                       {{{"name", "late"},
                                         {"root", generateLogger(loggers, "late", "41", 2)},
                                         {"tcp", "127.0.0.1:0"},
                                         {"faults",
                                          {{{"fault", "slow"}, {"cmd", 1}, {"ms", 4000}, {"times", 0}},
                                           {{"fault", "nak"}, {"cmd", 1}, {"times", 0}}}}}}}});
  ASSERT_TRUE(sim.running()) << sim.error();
  LocationSpec late{"Late", "L1"};
  late.port = std::to_string(sim.tcpPort("late"));
  late.subfolder = "late";
  late.autoStart = "Yes";
  LocationSpec quick{"Quick", "Q2"};
  // Quick's connection is refused at once, so with two lines Quick's failure arrives well before
  // Late's.
  quick.port = std::to_string(closedPort());
  quick.subfolder = "quick";
  quick.autoStart = "Yes";

  std::vector<std::string> summaries[2];
  const int lineCounts[2] = {1, 2};
  for (int k = 0; k < 2; ++k) {
    ProgramFolder folder;
    writeFolder(folder, {late, quick}, lineCounts[k]);
    TempDir scratch;
    const ProgramOutcome out = runProgram({"A"}, {"VERUZUDIVE_HOME=" + folder.dir.path()}, scratch);
    // Status 3: the run ended with failed locations.
    EXPECT_EQ(out.status, 3) << out.err;
    summaries[k] = summaryOf(out.err, {"Late", "Quick"});
    ASSERT_EQ(summaries[k].size(), 2u) << "lines " << lineCounts[k] << ": " << out.err;
  }
  // With one line the summary follows the list, so Late comes first; the two-line run must match
  // it line for line.
  EXPECT_EQ(summaries[0][0].rfind("veruzudive: Late: ", 0), 0u);
  EXPECT_EQ(summaries[1], summaries[0]);
}

// Flaky's first call is dropped and the retry round serves it; the run with two lines must agree
// with the serial one.
TEST(Lines, ARetryRoundCallsAFailedLocationOnItsLineAndTheRunsAgreeWithOneLine) {
  std::map<std::string, std::string> results[2];
  std::string sessionLogs[2];
  std::map<std::string, std::string> mails[2];
  const int lineCounts[2] = {1, 2};
  // Each run builds its own simulator, so the one-time disconnect fault drops Flaky's first call
  // in both runs.
  for (int k = 0; k < 2; ++k) {
    // Flaky's logger drops the line at its first command once, in the main pass.
    TempDir loggers;
    SimulatorProcess sim(nlohmann::json{{"loggers",
                                         {{{"name", "flaky"},
                                           {"root", generateLogger(loggers, "flaky", "51", 2)},
                                           {"tcp", "127.0.0.1:0"},
                                           {"faults", {{{"fault", "disconnect"}, {"cmd", 1}, {"times", 1}}}}},
                                          {{"name", "steady"},
                                           {"root", generateLogger(loggers, "steady", "52", 2)},
                                           {"tcp", "127.0.0.1:0"}}}}});
    ASSERT_TRUE(sim.running()) << sim.error();
    std::vector<LocationSpec> locations;
    // A structured binding over tuples of C strings gives each location's name, code and logger.
    for (const auto& [name, code, logger] :
         {std::tuple{"Flaky", "F1", "flaky"}, {"Steady", "S2", "steady"}}) {
      LocationSpec l{name, code};
      l.port = std::to_string(sim.tcpPort(logger));
      l.subfolder = name;
      l.autoStart = "Yes";
      l.email1 = "ops@example.nl";
      locations.push_back(l);
    }
    MailServer smtp;
    ASSERT_TRUE(smtp.ok()) << smtp.error();
    ProgramFolder folder;
    // One retry round with no wait, so the failed location is called again as soon as the main
    // pass ends.
    writeFolder(folder, locations, lineCounts[k], smtp.address(), "RETRYROUNDS=1\r\nRETRYWAIT=0\r\n");
    TempDir scratch;
    const ProgramOutcome out = runProgram({"A"}, {"VERUZUDIVE_HOME=" + folder.dir.path()}, scratch);
    EXPECT_EQ(out.status, 0) << "lines " << lineCounts[k] << ": " << out.err;
    EXPECT_EQ(out.err, "") << "a location served at its retry is no failure";
    results[k] = tree(folder.data());
    for (const auto& e : fs::directory_iterator(folder.data() + "SesLog")) sessionLogs[k] = bytesOf(e.path());
    mails[k] = mailBodies(smtp.mails(), folder.data());
  }
  // A failed call leaves no block in the session log.
  EXPECT_EQ(sessionStarts(sessionLogs[0]), (std::vector<std::string>{"Steady", "Flaky"}));
  // With two lines Steady also comes before Flaky, because Flaky gets its session only at the
  // retry.
  EXPECT_EQ(sessionStarts(sessionLogs[1]), sessionStarts(sessionLogs[0]));
  ASSERT_EQ(mails[0].size(), 2u) << "one report per location";
  // The key is the subject "Telling" set in writeFolder, then two spaces and the location name.
  const std::string& flakyMail = mails[0]["Telling  Flaky"];
  // Digits are masked, so "Retry # of #" matches any retry numbers.
  EXPECT_NE(flakyMail.find("Retry # of #"), std::string::npos) << flakyMail;
  EXPECT_NE(flakyMail.find("Connection closed by logger"), std::string::npos) << "the failed call's log too";
  // A report's session-log part opens with the blank line that closed the block before it
  // in the run's session log; a line does not know the other lines' blocks, so the
  // reports are compared without those lines.
  auto withoutBlankEntries = [](std::string body) {
    // Erases 3 characters, the CR LF and space of the blank entry, which leaves "\r\n Start
    // session" in place.
    for (size_t at; (at = body.find("\r\n \r\n Start session")) != std::string::npos;) body.erase(at, 3);
    return body;
  };
  for (const auto& [subject, body] : mails[0])
    EXPECT_EQ(withoutBlankEntries(mails[1][subject]), withoutBlankEntries(body)) << subject;
  // The event file records the retry, and the two runs' event files are identical once masked.
  EXPECT_NE(results[0]["Flaky/ZAZEZADA.F1"].find("Retry # of #"), std::string::npos);
  EXPECT_EQ(results[1]["Flaky/ZAZEZADA.F1"], results[0]["Flaky/ZAZEZADA.F1"]);
}

}  // namespace
}  // namespace vz::test
