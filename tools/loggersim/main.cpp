// loggersim: data loggers for trying a configuration, for the tests and for the demo.
//   loggersim CONFIG.json
//   loggersim --generate DIR --station 12 --sets 4 --days 7 [--zero-channels 3,5]
//             [--start yyyy-mm-dd] [--interval MINUTES]
//   loggersim --help | --version
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Generator.h"
#include "SimConfig.h"
#include "Simulator.h"
#include "base/App.h"

namespace {

const char kUsage[] =
    "usage: loggersim CONFIG.json\n"
    "       loggersim --generate DIR --station CODE --sets N --days N [--zero-channels 3,5]\n"
    "                 [--start yyyy-mm-dd] [--interval MINUTES]\n"
    "       loggersim --help | --version\n";

// A usage fault: the usage on standard error.
int usage() {
  std::fputs(kUsage, stderr);
  // Exit status 2 sets a usage fault apart from a failed run, which returns 1.
  return 2;
}

// Asked for: standard output, success.
int help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "\nServes the data loggers CONFIG.json describes over TCP and serial lines, or writes\n"
      "a logger's count files into DIR. See loggersim(1).\n",
      stdout);
  return 0;
}

bool number(const std::string& text, int& out) {
  // At most six digits, so stoi cannot overflow; signs and blanks are refused.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoi(text);
  return true;
}

int generate(int argc, char** argv) {
  vz::GenerateOptions o;
  o.start = vz::systemNow();
  bool startGiven = false;
  // Arguments are read in flag and value pairs starting at argv[1], so "--generate DIR" is the
  // first pair; a flag with no value is a usage fault.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (arg == "--generate") {
      o.root = value;
    } else if (arg == "--station") {
      o.station = value;
    } else if (arg == "--sets") {
      if (!number(value, o.sets)) return usage();
    } else if (arg == "--days") {
      if (!number(value, o.days)) return usage();
    } else if (arg == "--interval") {
      if (!number(value, o.intervalMinutes)) return usage();
    } else if (arg == "--zero-channels") {
      std::stringstream in(value);
      for (std::string part; std::getline(in, part, ',');) {
        int c = 0;
        if (!number(part, c)) return usage();
        o.zeroChannels.insert(c);
      }
    } else if (arg == "--start") {
      int y = 0, m = 0, d = 0;
      if (std::sscanf(value.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return usage();
      // A given start day begins at midnight; without one, the start keeps the current time of
      // day.
      o.start = vz::DateTime{y, m, d, 0, 0, 0, 0};
      if (!o.start.valid()) return usage();
      startGiven = true;
    } else {
      return usage();
    }
  }
  // DIR and a station code are both required; a station containing a comma, quote or line break is
  // refused.
  if (o.root.empty() || o.station.empty() || o.station.find_first_of(",\"'\r\n") != std::string::npos) {
    return usage();
  }
  // Without a start day the files end today.
  if (!startGiven) o.start = o.start.addDays(1 - o.days);
  std::vector<std::string> written;
  std::string error;
  if (!vz::generateLoggerFiles(o, written, error)) {
    std::fprintf(stderr, "loggersim: %s\n", error.c_str());
    return 1;
  }
  // Each written file path goes to standard output, one per line.
  for (const auto& f : written) std::printf("%s\n", f.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --help, -h and --version count only when they are the sole argument.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return help();
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("loggersim %s\n", vz::Version{}.text().c_str());
    return 0;
  }
  // --generate must come first, and generate() parses every argument after it.
  if (argc >= 2 && std::strcmp(argv[1], "--generate") == 0) return generate(argc, argv);
  // A single argument starting with a dash is an unknown option, not a config path.
  if (argc != 2 || argv[1][0] == '-') return usage();

  vz::SimConfig config;
  try {
    std::ifstream in(argv[1]);
    if (!in) {
      std::fprintf(stderr, "loggersim: %s: cannot be read\n", argv[1]);
      return 1;
    }
    // Comments are allowed in the JSON, and a parse or config error is thrown and reported below
    // with the file name.
    config = vz::parseSimConfig(nlohmann::json::parse(in, nullptr, true, true));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "loggersim: %s: %s\n", argv[1], e.what());
    return 1;
  }

  // Raised before any endpoint opens, since every socket and pseudo-terminal takes a descriptor.
  vz::raiseFileLimit();
  vz::Simulator simulator(std::move(config));
  std::vector<std::string> ready;
  std::string error;
  if (!simulator.start(ready, error)) {
    std::fprintf(stderr, "loggersim: %s\n", error.c_str());
    // stop() closes whatever start opened before it failed and removes its links.
    simulator.stop();
    return 1;
  }
  for (const auto& line : ready) std::printf("%s\n", line.c_str());
  std::printf("serving %zu endpoints\n", ready.size());
  // Flushed so that a reader on a pipe sees the ready lines before run() blocks.
  std::fflush(stdout);
  simulator.run();
  // Reached once a signal ends run, so the lines close and their links are removed before exit.
  simulator.stop();
  return 0;
}
