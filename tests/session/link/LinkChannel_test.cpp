// The link channel fed by a hostile line: whatever arrives, what it keeps stays small.
#include <gtest/gtest.h>

#include <asio.hpp>
#include <random>

#include "session/link/AsioTransports.h"
#include "session/link/LinkChannel.h"
#include "session/link/ModemDialogue.h"
#include "support/FakeHost.h"

namespace vz::test {
namespace {

// A line that answers every read at once with the next piece of a fixed stream, then
// goes quiet (or starts the stream again, when it repeats); writes always succeed.
class StreamTransport : public Transport {
 public:
  explicit StreamTransport(std::string stream, bool repeat = false)
      : m_stream(std::move(stream)), m_repeat(repeat) {}

  bool isOpen() const override { return m_open; }
  LineIo write(std::string_view bytes) override { return {bytes.size(), false}; }
  LineIo read(char* buffer, size_t size) override {
    if (m_repeat && m_at >= m_stream.size()) m_at = 0;
    const size_t n = std::min(size, m_stream.size() - m_at);
    std::copy_n(m_stream.data() + m_at, n, buffer);
    m_at += n;
    return {n, false};
  }
  void close() override { m_open = false; }
  size_t delivered() const { return m_at; }

 private:
  std::string m_stream;
  bool m_repeat;
  size_t m_at = 0;
  bool m_open = true;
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
    auto transport = std::make_unique<StreamTransport>(stream);
    const StreamTransport& line = *transport;
    channel.attach(std::move(transport));
    ASSERT_TRUE(channel.send(Frame{1, 0, 0, {}, {}}));
    Frame reply;
    size_t most = 0;
    for (int exchange = 0; exchange < 1000 && (exchange < 3 || line.delivered() < stream.size());
         ++exchange) {
      const ReceiveStatus status = channel.receive(reply, 0.2);
      EXPECT_TRUE(status == ReceiveStatus::Length || status == ReceiveStatus::Crc)
          << kind << " " << static_cast<int>(status);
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
  channel.attach(std::make_unique<StreamTransport>(chatter, true));
  ModemDialogue modem(channel, host, 0.2, 0.2);
  // Without a result line in the answer time the modem counts as absent, however much it says.
  EXPECT_EQ(modem.prepare(LineSettings{}, 0, "", 60), DialStatus::NoModem);
  EXPECT_EQ(modem.lastResult(), "");
  EXPECT_LT(channel.bufferedBytes(), 256u * 1024);
}

// A host that notes what the link sleeps on.
class WatchingHost : public FakeHost {
 public:
  std::vector<int> readWaits;
  void waitReadable(std::span<const int> fds, double seconds, const std::function<bool()>& stop) override {
    readWaits.insert(readWaits.end(), fds.begin(), fds.end());
    Host::waitReadable(fds, seconds, stop);
  }
};

struct TcpPair {
  asio::io_context io;
  asio::ip::tcp::socket ours{io};
  asio::ip::tcp::socket peer{io};
  TcpPair() {
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    ours.connect(acceptor.local_endpoint());
    acceptor.accept(peer);
  }
};

TEST(LinkChannel, WaitsForAReplyOnTheLinesDescriptorAndStopsWhenAsked) {
  TcpPair pair;
  WatchingHost host;
  LinkChannel channel(pair.io, host);
  const int fd = pair.ours.native_handle();
  channel.attach(std::make_unique<TcpTransport>(std::move(pair.ours)));
  ASSERT_TRUE(channel.send(Frame{1, 0, 0, {}, {}}));

  // A reply that is there: taken in, whatever else the wait does.
  Frame reply{1, 1, 0, "12:00:00", {}};
  asio::write(pair.peer, asio::buffer(encodeFrame(reply)));
  Frame got;
  EXPECT_EQ(channel.receive(got, 5.0), ReceiveStatus::Ok);
  EXPECT_EQ(got.text1, "12:00:00");

  // No reply: the wait sleeps on the socket for the time it was given.
  host.readWaits.clear();
  ASSERT_TRUE(channel.send(Frame{1, 0, 0, {}, {}}));
  EXPECT_EQ(channel.receive(got, 0.2), ReceiveStatus::NoReply);
  ASSERT_FALSE(host.readWaits.empty());
  EXPECT_EQ(host.readWaits.front(), fd);
  EXPECT_LE(host.readWaits.size(), 2u);

  // A Stop pressed during the wait ends it long before the reply time.
  bool stopped = false;
  channel.setAbortCheck([&] { return stopped; });
  host.onProcessEvents = [&] { stopped = true; };
  ASSERT_TRUE(channel.send(Frame{1, 0, 0, {}, {}}));
  EXPECT_FALSE(channel.pump([] { return false; }, 120.0));
  EXPECT_TRUE(channel.aborted());
}

}  // namespace
}  // namespace vz::test
