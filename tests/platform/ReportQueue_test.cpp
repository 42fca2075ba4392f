#include "platform/ReportQueue.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace vz::test {
namespace {

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0); }
  ~Pipe() {
    for (const int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  std::string readAll() {
    std::string out;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
  }
};

TEST(ReportQueue, AReaderThatDoesNotReadNeverHoldsTheWriterUpAndLosesNothing) {
  Pipe pipe;
  ReportQueue queue(pipe.fds[1]);
  // Far more than a pipe holds: a blocking write would hang here.
  const std::string line(1000, 'r');
  std::string expected;
  for (int i = 0; i < 500; ++i) {
    const std::string report = std::to_string(i) + " " + line;
    queue.send(report);
    expected += report + "\n";
  }
  EXPECT_GT(queue.waiting(), 0u) << "the rest waits in memory";

  std::string got;
  std::thread reader([&] { got = pipe.readAll(); });
  queue.drain();
  EXPECT_EQ(queue.waiting(), 0u);
  ::close(pipe.fds[1]);
  pipe.fds[1] = -1;
  reader.join();
  EXPECT_EQ(got, expected) << "every report, in order";
}

TEST(ReportQueue, AReaderThatHasGoneEndsTheQueueQuietly) {
  ::signal(SIGPIPE, SIG_IGN);  // as a line process's run does: a write fails instead
  Pipe pipe;
  ReportQueue queue(pipe.fds[1]);
  ::close(pipe.fds[0]);
  pipe.fds[0] = -1;
  queue.send("done 1");
  EXPECT_FALSE(queue.flush());
  queue.drain();  // returns: nobody will ever read
}

}  // namespace
}  // namespace vz::test
