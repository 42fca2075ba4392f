// Download of a 1 MB file over TCP from the logger simulator: the real link (with the
// program's waits made virtual by the fake host) against a bare stop-and-wait client
// that uses the same frames and packet size (the floor). Also: how long the link takes
// to notice, without any exchange, that the logger dropped the line.
#include <benchmark/benchmark.h>

#include <asio.hpp>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "session/link/AsioLoggerLink.h"
#include "session/link/Frame.h"
#include "support/FakeHost.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

namespace {

constexpr size_t kFileSize = 1 << 20;
constexpr int kPacketSize = 1024;

struct Fixture {
  vz::test::TempDir root;
  std::unique_ptr<vz::test::SimulatorProcess> sim;
  Fixture() {
    std::mt19937 gen(1);
    std::string content(kFileSize, '\0');
    for (auto& c : content) c = static_cast<char>(gen() & 0xFF);
    root.write("VRQ_DATA/BIG.PTM", content);
    sim = std::make_unique<vz::test::SimulatorProcess>(nlohmann::json{{"journal", root.file("journal.jsonl")},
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

void BM_LinkDownload(benchmark::State& state) {
  auto& f = fixture();
  if (!f.sim->running()) {
    state.SkipWithError(f.sim->error().c_str());
    return;
  }
  vz::test::FakeHost host;
  vz::AsioLoggerLink link(host);
  int16_t flag = 0, status = 0;
  link.SetOptions(5, 5, 0);
  link.OpenLan("127.0.0.1", std::to_string(f.sim->tcpPort("bench")), 2.0, flag, 15.0, status);
  if (status != 0) {
    state.SkipWithError("OpenLan failed");
    return;
  }
  for (auto _ : state) {
    // The exchange as the session makes it: open, reply wait, header, then every packet.
    std::string file;
    link.Send(vz::LoggerCommand::Open, 0, "\\VRQ_DATA\\BIG.PTM", "");
    link.Pause(0.2);
    const vz::LoggerReply header = link.Receive();
    if (header.status != 0 || header.type != vz::ReplyType::File) {
      state.SkipWithError("no header");
      return;
    }
    const int packets = std::stoi(header.count) + 1;
    for (int n = 1; n <= packets; ++n) {
      link.Send(vz::LoggerCommand::Packet, n, "", "");
      link.Pause(0.2);
      const vz::LoggerReply packet = link.Receive();
      if (packet.status != 0) {
        state.SkipWithError("packet lost");
        return;
      }
      file += packet.data;
    }
    if (file.size() != kFileSize) state.SkipWithError("wrong size");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
  link.CloseLan(0);
}
BENCHMARK(BM_LinkDownload)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The simulator hangs up after its reply to packet 1; the time is from that reply to the
// moment LanConnected turns false.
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
  link.SetOptions(5, 5, 0);
  double worst = 0;
  for (auto _ : state) {
    int16_t flag = 0, status = 0;
    link.OpenLan("127.0.0.1", std::to_string(sim.tcpPort("drop")), 2.0, flag, 15.0, status);
    link.Send(vz::LoggerCommand::Open, 0, "\\VRQ_DATA\\SMALL.PTM", "");
    link.Receive();
    link.Send(vz::LoggerCommand::Packet, 1, "", "");
    if (status != 0 || link.Receive().status != 0) {
      state.SkipWithError("no reply before the drop");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    while (link.LanConnected()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double seen = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seen);
    if (seen > worst) worst = seen;
    link.CloseLan(0);
  }
  state.counters["worst_ms"] = worst * 1000.0;
}
BENCHMARK(BM_DroppedLineSeen)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// The floor: blocking socket, one frame out, read until one frame is in.
void BM_FloorDownload(benchmark::State& state) {
  auto& f = fixture();
  if (!f.sim->running()) {
    state.SkipWithError(f.sim->error().c_str());
    return;
  }
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(f.sim->tcpPort("bench"))});
  socket.set_option(asio::ip::tcp::no_delay(true));
  vz::FrameDecoder decoder;
  std::array<char, 8192> buf;
  uint8_t seq = 0;
  auto ask = [&](vz::LoggerCommand command, int32_t number, const std::string& text) {
    seq = static_cast<uint8_t>(seq == 255 ? 1 : seq + 1);
    asio::write(socket, asio::buffer(vz::encodeFrame({vz::code(command), seq, number, text, ""})));
    vz::Frame reply;
    for (;;) {
      const vz::DecodeEvent e = decoder.next(reply);
      if (e == vz::DecodeEvent::Frame && reply.seq == seq) return reply;
      if (e == vz::DecodeEvent::NeedMore)
        decoder.feed(std::string_view(buf.data(), socket.read_some(asio::buffer(buf))));
    }
  };
  for (auto _ : state) {
    const vz::Frame header = ask(vz::LoggerCommand::Open, 0, "\\VRQ_DATA\\BIG.PTM");
    const int packets = std::stoi(header.text2) + 1;
    std::string file;
    for (int n = 1; n <= packets; ++n) file += ask(vz::LoggerCommand::Packet, n, "").text1;
    if (file.size() != kFileSize) state.SkipWithError("wrong size");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_FloorDownload)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
