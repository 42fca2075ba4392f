// Download of a 1 MB file over TCP from the logger simulator: the real link (with the
// program's waits made virtual by the fake host) against a bare stop-and-wait client
// that uses the same frames and packet size (the floor), in interleaved pairs so a
// machine that drifts affects both alike. The same pairs with the pause before each
// reply on the real clock, beside the simulator's CPU meanwhile. Also: how long the link
// takes to notice, without any exchange, that the logger dropped the line.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/PollHost.h"
#include "session/link/AsioLoggerLink.h"
#include "session/link/Frame.h"
#include "support/FakeHost.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

namespace {

constexpr size_t kFileSize = 1 << 20;
constexpr size_t kPausedFileSize = 48 << 10;
constexpr int kPacketSize = 1024;
constexpr const char* kBigFile = "\\VRQ_DATA\\BIG.PTM";
constexpr const char* kPausedFile = "\\VRQ_DATA\\MID.PTM";

struct Fixture {
  vz::test::TempDir root;
  std::unique_ptr<vz::test::SimulatorProcess> sim;
  Fixture() {
    std::mt19937 gen(1);
    std::string content(kFileSize, '\0');
    for (auto& c : content) c = static_cast<char>(gen() & 0xFF);
    root.write("VRQ_DATA/BIG.PTM", content);
    root.write("VRQ_DATA/MID.PTM", content.substr(0, kPausedFileSize));
    // No journal: the simulator as a run meets it, without a line written per command.
    sim = std::make_unique<vz::test::SimulatorProcess>(nlohmann::json{{"journal", ""},
                                                                      {"loggers",
                                                                       {{{"name", "bench"},
                                                                         {"root", root.path()},
                                                                         {"tcp", "127.0.0.1:0"},
                                                                         {"packet_size", kPacketSize}}}}});
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// The exchange as the session makes it: open, reply wait, header, then every packet.
bool linkDownload(vz::AsioLoggerLink& link, const char* name = kBigFile, size_t size = kFileSize) {
  std::string file;
  link.openFile(name);
  link.pause(0.2);
  const vz::LoggerReply header = link.receive();
  if (!header.ok() || header.type != vz::ReplyType::File) return false;
  const int packets = std::stoi(header.count) + 1;
  for (int n = 1; n <= packets; ++n) {
    link.requestPacket(n);
    link.pause(0.2);
    const vz::LoggerReply packet = link.receive();
    if (!packet.ok()) return false;
    file += packet.data;
  }
  return file.size() == size;
}

// The simulator hangs up after its reply to packet 1; the time is from that reply to the
// moment networkConnected turns false.
void BM_DroppedLineSeen(benchmark::State& state) {
  vz::test::TempDir root;
  root.write("VRQ_DATA/SMALL.PTM", std::string(3000, 'x'));
  const nlohmann::json logger = {
      {"name", "drop"},
      {"root", root.path()},
      {"tcp", "127.0.0.1:0"},
      {"faults", {{{"fault", "disconnect"}, {"cmd", 6}, {"number", 1}, {"times", 0}}}}};
  vz::test::SimulatorProcess sim(nlohmann::json{{"loggers", {logger}}});
  if (!sim.running()) {
    state.SkipWithError(sim.error().c_str());
    return;
  }
  vz::test::FakeHost host;
  vz::AsioLoggerLink link(host);
  link.setOptions(vz::LinkOptions{});
  double worst = 0;
  for (auto _ : state) {
    const vz::OpenStatus status = link.openNetwork("127.0.0.1", std::to_string(sim.tcpPort("drop")), 2, 15.0);
    link.openFile("\\VRQ_DATA\\SMALL.PTM");
    link.receive();
    link.requestPacket(1);
    if (status != vz::OpenStatus::Open || !link.receive().ok()) {
      state.SkipWithError("no reply before the drop");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    while (link.networkConnected()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double seen = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seen);
    if (seen > worst) worst = seen;
    link.closeNetwork();
  }
  state.counters["worst_ms"] = worst * 1000.0;
}
BENCHMARK(BM_DroppedLineSeen)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// The floor: blocking socket, one frame out, a pause in poll() when one is asked for, read
// until one frame is in.
class Floor {
 public:
  explicit Floor(int port, int pauseMs = 0) : m_socket(m_io), m_pauseMs(pauseMs) {
    m_socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    m_socket.set_option(asio::ip::tcp::no_delay(true));
  }
  bool download(const char* name = kBigFile, size_t size = kFileSize) {
    const vz::Frame header = ask(vz::LoggerCommand::Open, 0, name);
    const int packets = std::stoi(header.text2) + 1;
    std::string file;
    for (int n = 1; n <= packets; ++n) file += ask(vz::LoggerCommand::Packet, n, "").text1;
    return file.size() == size;
  }

 private:
  vz::Frame ask(vz::LoggerCommand command, int32_t number, const std::string& text) {
    m_seq = static_cast<uint8_t>(m_seq == 255 ? 1 : m_seq + 1);
    asio::write(m_socket, asio::buffer(vz::encodeFrame({vz::code(command), m_seq, number, text, ""})));
    if (m_pauseMs > 0) poll(nullptr, 0, m_pauseMs);
    vz::Frame reply;
    for (;;) {
      const vz::DecodeEvent e = m_decoder.next(reply);
      if (e == vz::DecodeEvent::Frame && reply.seq == m_seq) return reply;
      if (e == vz::DecodeEvent::NeedMore)
        m_decoder.feed(std::string_view(m_buf.data(), m_socket.read_some(asio::buffer(m_buf))));
    }
  }
  asio::io_context m_io;
  asio::ip::tcp::socket m_socket;
  vz::FrameDecoder m_decoder;
  std::array<char, 8192> m_buf{};
  uint8_t m_seq = 0;
  int m_pauseMs;
};

double cpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double processCpuSeconds() {
  return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// The scheduler's account of another process, in nanoseconds, summed over its threads.
double processCpuSeconds(pid_t pid) {
  double total = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream in(task.path() / "schedstat");
    double ns = 0;
    in >> ns;
    total += ns / 1e9;
  }
  return total;
}

void putSpread(benchmark::State& state, const std::string& name, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  state.counters[name + "_min"] = v.front();
  state.counters[name + "_median"] = v[v.size() / 2];
  state.counters[name + "_max"] = v.back();
}

// Opens the link to the benchmark's logger; false, with the benchmark skipped, when it fails.
bool openLink(benchmark::State& state, Fixture& f, vz::AsioLoggerLink& link) {
  if (!f.sim->running()) {
    state.SkipWithError(f.sim->error().c_str());
    return false;
  }
  link.setOptions(vz::LinkOptions{});
  if (link.openNetwork("127.0.0.1", std::to_string(f.sim->tcpPort("bench")), 2, 15.0) !=
      vz::OpenStatus::Open) {
    state.SkipWithError("openNetwork failed");
    return false;
  }
  return true;
}

// The benchmark's pairs of downloads, the order turned round at every pair: download(true)
// for the link, download(false) for the floor. Stops at the first that fails.
template <typename Download>
void inPairs(benchmark::State& state, Download download) {
  for (auto _ : state) {
    for (int64_t pair = 0; pair < state.range(0); ++pair) {
      for (int turn = 0; turn < 2; ++turn) {
        if (!download((turn == 0) == (pair % 2 == 0))) {
          state.SkipWithError("download failed");
          return;
        }
      }
    }
  }
}

// Wall and CPU time of each download, and the link's wall time over the floor's pair by pair.
void BM_LinkAgainstFloor(benchmark::State& state) {
  auto& f = fixture();
  vz::test::FakeHost host;
  vz::AsioLoggerLink link(host);
  if (!openLink(state, f, link)) return;
  Floor floor(f.sim->tcpPort("bench"));
  using Clock = std::chrono::steady_clock;
  std::vector<double> linkMs, floorMs, linkCpuMs, floorCpuMs, wallRatio;
  inPairs(state, [&](bool linkTurn) {
    const auto start = Clock::now();
    const double cpu = processCpuSeconds();
    if (!(linkTurn ? linkDownload(link) : floor.download())) return false;
    (linkTurn ? linkMs : floorMs)
        .push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    (linkTurn ? linkCpuMs : floorCpuMs).push_back((processCpuSeconds() - cpu) * 1000.0);
    return true;
  });
  for (size_t i = 0; i < std::min(linkMs.size(), floorMs.size()); ++i)
    wallRatio.push_back(linkMs[i] / floorMs[i]);
  putSpread(state, "link_ms", linkMs);
  putSpread(state, "floor_ms", floorMs);
  putSpread(state, "link_cpu_ms", linkCpuMs);
  putSpread(state, "floor_cpu_ms", floorCpuMs);
  putSpread(state, "link_over_floor", wallRatio);
  link.closeNetwork();
}
BENCHMARK(BM_LinkAgainstFloor)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The pause before each reply on the real clock, as an unattended run makes it: the link
// waits in the headless host's poll(), the floor pauses in poll() as well. The CPU per
// packet of this thread and of the simulator in each download, and the one over the other.
void BM_PausedAgainstSimulator(benchmark::State& state) {
  auto& f = fixture();
  vz::PollHost host;
  vz::AsioLoggerLink link(host);
  if (!openLink(state, f, link)) return;
  Floor floor(f.sim->tcpPort("bench"), 200);
  const double packets = static_cast<double>(kPausedFileSize / kPacketSize + 1);
  std::vector<double> linkUs, floorUs, simLinkUs, simFloorUs, linkRatio, floorRatio;
  inPairs(state, [&](bool linkTurn) {
    const double cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double simCpu = processCpuSeconds(f.sim->pid());
    if (!(linkTurn ? linkDownload(link, kPausedFile, kPausedFileSize)
                   : floor.download(kPausedFile, kPausedFileSize)))
      return false;
    const double us = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu) * 1e6 / packets;
    const double simUs = (processCpuSeconds(f.sim->pid()) - simCpu) * 1e6 / packets;
    (linkTurn ? linkUs : floorUs).push_back(us);
    (linkTurn ? simLinkUs : simFloorUs).push_back(simUs);
    (linkTurn ? linkRatio : floorRatio).push_back(us / simUs);
    return true;
  });
  putSpread(state, "link_us", linkUs);
  putSpread(state, "floor_us", floorUs);
  putSpread(state, "sim_link_us", simLinkUs);
  putSpread(state, "sim_floor_us", simFloorUs);
  putSpread(state, "link_over_sim", linkRatio);
  putSpread(state, "floor_over_sim", floorRatio);
  link.closeNetwork();
}
BENCHMARK(BM_PausedAgainstSimulator)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
