// The least any client can spend on the simulator's exchange: replays the commands the
// simulator's journal recorded for each logger, over TCP, with the 0.2 s pause after every
// command, and does nothing with the replies but read them. Its CPU time, beside the
// program's over the same loggers, shows what the link and the waits cost by themselves.
//
//     floor_client JOURNAL NAME=PORT [NAME=PORT ...]
//
// Each logger is called once, in the order given; the journal is the simulator's
// (its "journal" key), recorded while the program fetched from the same loggers.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "session/link/Frame.h"

namespace {

constexpr int kPauseMs = 200;

std::map<std::string, std::vector<vz::Frame>> commandsByLogger(const std::string& journal) {
  std::map<std::string, std::vector<vz::Frame>> out;
  std::ifstream in(journal);
  std::string line;
  while (std::getline(in, line)) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.contains("cmd") || j.value("link", "") != "tcp") continue;
    vz::Frame f;
    f.kind = j["cmd"].get<uint8_t>();
    f.number = j["number"].get<int32_t>();
    f.text1 = j["text1"].get<std::string>();
    f.text2 = j["text2"].get<std::string>();
    out[j["logger"].get<std::string>()].push_back(std::move(f));
  }
  return out;
}

int connectTo(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (s < 0 || ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    if (s >= 0) ::close(s);
    return -1;
  }
  ::fcntl(s, F_SETFL, O_NONBLOCK);
  return s;
}

// Bytes read over the whole call.
long replay(int port, std::vector<vz::Frame> commands) {
  const int s = connectTo(port);
  if (s < 0) return -1;
  std::array<int, 2> idle{};
  if (::pipe(idle.data()) != 0) return -1;
  pollfd pause{idle[0], POLLIN, 0};
  std::array<char, 4096> buffer{};
  long bytes = 0;
  uint8_t seq = 0;
  for (auto& command : commands) {
    command.seq = seq = static_cast<uint8_t>(seq == 255 ? 1 : seq + 1);
    const std::string frame = vz::encodeFrame(command);
    if (::send(s, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) break;
    ::poll(&pause, 1, kPauseMs);
    for (ssize_t got; (got = ::recv(s, buffer.data(), buffer.size(), 0)) > 0;) bytes += got;
  }
  ::close(s);
  ::close(idle[0]);
  ::close(idle[1]);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: floor_client JOURNAL NAME=PORT [NAME=PORT ...]\n");
    return 2;
  }
  const auto commands = commandsByLogger(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const auto found = commands.find(name);
    if (eq == std::string::npos || found == commands.end()) {
      std::fprintf(stderr, "floor_client: no commands of %s in %s\n", name.c_str(), argv[1]);
      return 1;
    }
    const long bytes = replay(std::stoi(arg.substr(eq + 1)), found->second);
    if (bytes < 0) {
      std::fprintf(stderr, "floor_client: cannot call %s\n", arg.c_str());
      return 1;
    }
    std::printf("%s %zu commands %ld bytes\n", name.c_str(), found->second.size(), bytes);
  }
  return 0;
}
