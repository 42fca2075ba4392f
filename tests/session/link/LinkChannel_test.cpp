// The link channel fed by a hostile line: whatever arrives, what it keeps stays small.
#include <gtest/gtest.h>

#include <asio.hpp>
#include <random>

#include "session/link/LinkChannel.h"
#include "session/link/ModemDialogue.h"
#include "support/FakeHost.h"

namespace vz::test {
namespace {

// A line that answers every read at once with the next piece of a fixed stream, then
// goes quiet (or starts the stream again, when it repeats); writes always succeed.
class StreamTransport : public Transport {
 public:
  StreamTransport(asio::io_context& io, std::string stream, bool repeat = false)
      : m_io(io), m_stream(std::move(stream)), m_repeat(repeat) {}

  bool isOpen() const override { return m_open; }
  void asyncWrite(std::shared_ptr<const std::string>, std::function<void(std::error_code)> done) override {
    asio::post(m_io, [done] { done({}); });
  }
  void asyncRead(std::function<void(std::error_code, std::string_view)> handler) override {
    if (m_repeat && m_at >= m_stream.size()) m_at = 0;
    if (m_at >= m_stream.size()) {
      m_pending = std::move(handler);
      return;
    }
    const size_t n = std::min<size_t>(4096, m_stream.size() - m_at);
    const std::string_view piece = std::string_view(m_stream).substr(m_at, n);
    m_at += n;
    asio::post(m_io, [handler = std::move(handler), piece] { handler({}, piece); });
  }
  void close() override {
    m_open = false;
    if (auto h = std::exchange(m_pending, {}))
      asio::post(m_io, [h] { h(asio::error::operation_aborted, {}); });
  }
  size_t delivered() const { return m_at; }

 private:
  asio::io_context& m_io;
  std::string m_stream;
  bool m_repeat;
  size_t m_at = 0;
  bool m_open = true;
  std::function<void(std::error_code, std::string_view)> m_pending;
};

std::string floodOf(const std::string& kind, size_t size) {
  if (kind == "0x01") return "\x01" + std::string(size, '\x01');
  std::mt19937_64 random(5);
  std::string s = "\x01";
  while (s.size() < size) s.push_back(static_cast<char>(random() & 0xFF));
  return s;
}

TEST(LinkChannel, AFloodAfterAFrameStartIsTakenInWithoutKeepingIt) {
  for (const std::string kind : {"0x01", "random"}) {
    asio::io_context io;
    FakeHost host;
    LinkChannel channel(io, host);
    const std::string stream = floodOf(kind, 1 << 20);
    auto transport = std::make_unique<StreamTransport>(io, stream);
    const StreamTransport& line = *transport;
    channel.attach(std::move(transport));
    ASSERT_EQ(channel.send(Frame{1, 0, 0, {}, {}}), 0);
    Frame reply;
    size_t most = 0;
    for (int exchange = 0; exchange < 1000 && (exchange < 3 || line.delivered() < stream.size());
         ++exchange) {
      const int16_t status = channel.receive(reply, 0.2);
      EXPECT_TRUE(status == ReceiveStatus::Length || status == ReceiveStatus::Crc) << kind << " " << status;
      most = std::max(most, channel.bufferedBytes());
      EXPECT_TRUE(channel.connected());
      most = std::max(most, channel.bufferedBytes());
    }
    EXPECT_EQ(line.delivered(), stream.size()) << kind;
    EXPECT_LT(most, 256u * 1024) << kind;
    // Service texts stay readable sizes too.
    EXPECT_LT(channel.rxText().size(), 256u * 1024) << kind;
  }
}

TEST(LinkChannel, AModemThatNeverStopsTalkingEndsEachCommandAtItsTime) {
  asio::io_context io;
  FakeHost host;
  LinkChannel channel(io, host);
  std::string chatter;
  for (int i = 0; i < 100; ++i) chatter += "\r\nRING\r\n";
  channel.attach(std::make_unique<StreamTransport>(io, chatter, true));
  ModemDialogue modem(channel, host, 0.2, 0.2);
  // Without a result line in the answer time the modem counts as absent, however much it says.
  EXPECT_EQ(modem.prepare(LineSettings{}, 0, "", 60), DialStatus::NoModem);
  EXPECT_EQ(modem.lastResult(), "");
  EXPECT_LT(channel.bufferedBytes(), 256u * 1024);
}

}  // namespace
}  // namespace vz::test
