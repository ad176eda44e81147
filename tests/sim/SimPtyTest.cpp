// The simulated processor over a pseudo-terminal, talked to with plain POSIX
// calls the way a serial port would. Time-outs are generous: a slow machine
// only makes these tests slower, never makes them fail.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "SimPty.h"
#include "SimTestSupport.h"

namespace aec {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The upper bound on any wait. A passing test returns as soon as its bytes arrive, so this limit
// only matters on failure.
constexpr auto Patience = 10s;

// The host end of the line: the slave opened raw.
class Line {
 public:
  // O_NOCTTY keeps the slave from becoming the process's controlling terminal. cfmakeraw turns off
  // echo, line buffering and character translation, so frame bytes pass unchanged. If open fails,
  // fd_ stays negative and Ok() is false.
  explicit Line(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY)) {
    termios tio{};
    if (fd_ >= 0 && tcgetattr(fd_, &tio) == 0) {
      cfmakeraw(&tio);
      tcsetattr(fd_, TCSANOW, &tio);
    }
  }
  ~Line() {
    if (fd_ >= 0) close(fd_);
  }
  // Copying is deleted so two objects can never close the same descriptor.
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  bool Ok() const { return fd_ >= 0; }
  // A partial write counts as failure: every byte must go out in one call.
  bool Send(const Bytes& bytes) const {
    return write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // Reads until `count` bytes have come or the time is up.
  Bytes Receive(std::size_t count, std::chrono::milliseconds within = Patience) const {
    Bytes got;
    const auto end = Clock::now() + within;
    while (got.size() < count && Clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      // The wait is clamped to at least 1 ms, since poll treats a negative time-out as waiting
      // forever. A time-out or error simply loops back to the clock check.
      if (poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 1))) <= 0) continue;
      std::uint8_t buffer[512];
      const ssize_t n = read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
      if (n > 0) got.insert(got.end(), buffer, buffer + n);
    }
    return got;
  }

 private:
  int fd_;
};

const Bytes Greeting = BuildValueFrame(CmdWrite, AddrLinkCommand, LinkGreeting);

TEST(SimPtyTest, AnswersTheGreetingOverThePty) {
  SimPty pty;
  std::string error;
  ASSERT_TRUE(pty.Start(&error)) << error;
  // rfind with position 0 only matches at the start, so this checks that the path begins with
  // /dev/.
  EXPECT_EQ(pty.SlavePath().rfind("/dev/", 0), 0u) << pty.SlavePath();
  Line line(pty.SlavePath());
  ASSERT_TRUE(line.Ok());
  ASSERT_TRUE(line.Send(Greeting));
  EXPECT_EQ(line.Receive(2), (Bytes{0xFE, 0xBB}));
  EXPECT_EQ(pty.LogSnapshot().greetings, 1u);
  pty.Stop();
  EXPECT_FALSE(pty.Running());
  // Stop also clears the slave path.
  EXPECT_TRUE(pty.SlavePath().empty());
  pty.Stop();  // twice is harmless
}

TEST(SimPtyTest, SplitAndDelayedMusicChannelArrivesWhole) {
  SimOptions options;
  options.faults.splitChunkBytes = 7;
  options.faults.delayMinMs = 1;
  options.faults.delayMaxMs = 20;
  SimPty pty(options);
  ASSERT_TRUE(pty.Start());
  // The reference device gives the expected bytes. Splitting and delays change only the timing of
  // the answer.
  SimProcessor reference;  // same options, same memory
  const Bytes request = BuildValueFrame(CmdRead, AddrChannelRequest, 0);
  const Bytes expected = reference.FeedBytes(request);
  // Two bytes per value plus the frame's fixed overhead.
  ASSERT_EQ(expected.size(), 2 * ChannelUploadValueCount(0) + FrameOverhead);

  Line line(pty.SlavePath());
  ASSERT_TRUE(line.Send(request));
  EXPECT_EQ(line.Receive(expected.size()), expected);
}

// Only a lower bound is checked: a slow machine makes the answer later still.
TEST(SimPtyTest, AnEmulatedLineTakesItsTimeForEveryByte) {
  SimOptions options;
  options.line = SimLine{9600, 5000};
  SimPty pty(options);
  ASSERT_TRUE(pty.Start());
  const Bytes request = BuildValueFrame(CmdRead, AddrChannelRequest, 0);
  const std::size_t replySize = 2 * ChannelUploadValueCount(0) + FrameOverhead;
  Line line(pty.SlavePath());
  const auto sent = Clock::now();
  ASSERT_TRUE(line.Send(request));
  ASSERT_EQ(line.Receive(replySize).size(), replySize);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent);
  // The test counts ten bit times per byte, in both directions, at 9600 baud, and adds the second
  // SimLine value as microseconds. For example, 109 bytes give 109 × 10 × 1,000,000 / 9600 =
  // 113541 µs, plus 5000, making 118541 µs.
  const long long leastUs =
      static_cast<long long>(request.size() + replySize) * 10 * 1000000 / 9600 + 5000;
  EXPECT_GE(took.count(), leastUs);
}

TEST(SimPtyTest, WritesOverThePtyShowInTheSnapshot) {
  SimPty pty;
  ASSERT_TRUE(pty.Start());
  Line line(pty.SlavePath());
  ASSERT_TRUE(line.Send(BuildValueFrame(CmdWrite, 0x0503, 321)));
  ASSERT_EQ(line.Receive(2), (Bytes{0xFE, 0xBB}));
  // Snapshot reads the device state while the pty keeps serving.
  EXPECT_EQ(pty.Snapshot().memory.Get(ChannelMain, 3), 321);
  // State can be changed from the test while the device serves.
  pty.WithProcessor([](SimProcessor& p) { p.MutableState().identifier = {1, 2, 3, 4}; });
  ASSERT_TRUE(line.Send(*BuildBlockFrame(CmdRead, AddrDeviceId, Bytes{})));
  // 11 bytes is the whole identifier reply.
  const auto reply = simtest::SplitMessages(line.Receive(11));
  ASSERT_TRUE(reply && reply->size() == 1);
  EXPECT_EQ((*reply)[0].Payload(), (Bytes{1, 2, 3, 4}));
}

TEST(SimPtyTest, KeepsServingWhenTheHostClosesAndReopens) {
  SimPty pty;
  ASSERT_TRUE(pty.Start());
  for (int round = 0; round < 3; ++round) {
    // Each round opens a new line and closes it at the end of the loop body. The device must keep
    // serving through every close.
    Line line(pty.SlavePath());
    ASSERT_TRUE(line.Send(Greeting));
    ASSERT_EQ(line.Receive(2), (Bytes{0xFE, 0xBB})) << "round " << round;
  }
  EXPECT_EQ(pty.LogSnapshot().greetings, 3u);
}

TEST(SimPtyTest, SilentPortReceivesButNeverAnswers) {
  SimOptions options;
  options.faults.silent = true;
  SimPty pty(options);
  ASSERT_TRUE(pty.Start());
  Line line(pty.SlavePath());
  ASSERT_TRUE(line.Send(Greeting));
  // Waits until the device has logged the frame, so the silence check below cannot pass merely
  // because the frame had not arrived yet.
  ASSERT_TRUE(pty.WaitFor([](const SimLog& log) { return log.framesReceived >= 1; }, Patience));
  // Nothing must arrive within 300 ms.
  EXPECT_TRUE(line.Receive(1, 300ms).empty());
  EXPECT_EQ(pty.LogSnapshot().ignoredWhileSilent, 1u);

  // Faults switch while running: the device wakes up.
  pty.SetFaults(SimFaults{});
  ASSERT_TRUE(line.Send(Greeting));
  EXPECT_EQ(line.Receive(2), (Bytes{0xFE, 0xBB}));
}

TEST(SimPtyTest, MergedAnswersStillArriveInOrder) {
  SimOptions options;
  options.faults.mergeReplies = true;
  SimPty pty(options);
  ASSERT_TRUE(pty.Start());
  Line line(pty.SlavePath());
  const Bytes request = *BuildBlockFrame(CmdRead, AddrDeviceId, Bytes{});
  Bytes both = Greeting;
  both.insert(both.end(), request.begin(), request.end());
  // Both frames go out in one write, so the device sees them in a single slice.
  ASSERT_TRUE(line.Send(both));
  const Bytes got = line.Receive(2 + 11);
  ASSERT_EQ(got.size(), 13u);
  // The acknowledgement comes first, then the identifier reply, in one burst.
  EXPECT_EQ(HexBytes(got), "FE BB FC B1 08 A7 09 40 12 34 AB CD 1B");
}

TEST(SimPtyTest, StartsAgainAfterStop) {
  SimPty pty;
  ASSERT_TRUE(pty.Start());
  std::string error;
  // A second Start while running fails and fills in the error text.
  EXPECT_FALSE(pty.Start(&error));  // already running
  EXPECT_FALSE(error.empty());
  pty.Stop();
  ASSERT_TRUE(pty.Start());
  Line line(pty.SlavePath());
  ASSERT_TRUE(line.Send(Greeting));
  EXPECT_EQ(line.Receive(2), (Bytes{0xFE, 0xBB}));
}

}  // namespace
}  // namespace aec
