// The real port over a pseudo-terminal: settings that a pty cannot take are
// ignored, bytes flow both ways, and a vanished far end closes the port.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "QtSerialPort.h"

namespace aec {
namespace {

// Runs the event loop until `done` or two seconds pass.
template <typename Predicate>
bool PumpUntil(Predicate done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

class PseudoTerminal {
 public:
  PseudoTerminal() {
    char name[128] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
      slaveName_ = QString::fromLocal8Bit(name);
      // Keep the far end readable without blocking.
      fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
  }
  ~PseudoTerminal() {
    CloseMaster();
    if (slave_ >= 0) close(slave_);
  }
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  void CloseSlave() {
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
  }
  int master() const { return master_; }
  const QString& slaveName() const { return slaveName_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  QString slaveName_;
};

TEST(QtSerialPortOnPty, OpensByPathAndCarriesBytesBothWays) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.slaveName().isEmpty());
  QtSerialPort port;
  int arrivals = 0;
  port.SetBytesArrivedHandler([&] { ++arrivals; });
  ASSERT_TRUE(port.Open(pty.slaveName())) << port.ErrorText().toStdString();
  EXPECT_TRUE(port.IsOpen());

  const std::uint8_t toHost[] = {0xFE, 0xBB, 0xFC};
  ASSERT_EQ(write(pty.master(), toHost, sizeof toHost), 3);
  ASSERT_TRUE(PumpUntil([&] { return port.BytesWaiting() >= 3; }));
  EXPECT_GE(arrivals, 1);
  std::uint8_t got[8] = {};
  EXPECT_EQ(port.Read(std::span(got, 2)), 2u);
  EXPECT_EQ(got[0], 0xFE);
  EXPECT_EQ(got[1], 0xBB);
  EXPECT_EQ(port.Read(std::span(got, 8)), 1u);  // only what is waiting
  EXPECT_EQ(port.Read(std::span(got, 8)), 0u);

  const std::uint8_t toDevice[] = {0xFC, 0xB1, 0x06, 0xA7, 0x09, 0x30, 0x11, 0x00, 0x5C};
  ASSERT_TRUE(port.Write(toDevice));
  std::uint8_t echo[16] = {};
  ssize_t n = 0;
  PumpUntil([&] {
    const ssize_t r = read(pty.master(), echo + n, sizeof echo - static_cast<std::size_t>(n));
    if (r > 0) n += r;
    return n >= 9;
  });
  ASSERT_EQ(n, 9);
  EXPECT_TRUE(std::equal(std::begin(toDevice), std::end(toDevice), echo));

  port.Close();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.BytesWaiting(), 0u);
}

// What was written before Close reaches the line: a goodbye sent as the port
// is released must not be dropped with the port's buffer. Far more than a
// pty holds is written, while the far end reads as a device would.
TEST(QtSerialPortOnPty, CloseHandsEveryWrittenByteToTheLineFirst) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.slaveName().isEmpty());
  QtSerialPort port;
  ASSERT_TRUE(port.Open(pty.slaveName()));
  pty.CloseSlave();  // only the port holds the line now

  constexpr std::size_t Total = 32 * 1024;
  std::atomic<std::size_t> received{0};
  std::atomic<bool> stop{false};
  std::thread device([&] {
    std::vector<std::uint8_t> buffer(4096);
    while (!stop && received < Total) {
      pollfd watch{pty.master(), POLLIN, 0};
      if (poll(&watch, 1, 20) <= 0) continue;
      const ssize_t got = read(pty.master(), buffer.data(), buffer.size());
      if (got > 0) received += static_cast<std::size_t>(got);
    }
  });
  std::vector<std::uint8_t> bytes(Total, 0x5A);
  EXPECT_TRUE(port.Write(bytes));  // (the reader thread must be joined below)
  port.Close();
  EXPECT_FALSE(port.IsOpen());
  // The bytes handed over are in the far end's buffer: it reads them all.
  QElapsedTimer clock;
  clock.start();
  while (received < Total && clock.elapsed() < 10000) QThread::msleep(5);
  stop = true;
  device.join();
  EXPECT_EQ(received, Total);
}

TEST(QtSerialPortOnPty, OpeningAMissingPortFailsWithAReason) {
  QtSerialPort port;
  EXPECT_FALSE(port.Open(QStringLiteral("/dev/does-not-exist-aec")));
  EXPECT_FALSE(port.ErrorText().isEmpty());
  // Neither a device file nor a port the system lists: it never existed.
  EXPECT_EQ(port.LastOpenFailure().problem, PortProblem::NoSuchPort);
  EXPECT_FALSE(port.Open(QString()));
  EXPECT_FALSE(port.IsOpen());
}

TEST(QtSerialPortOnPty, AVanishedFarEndClosesThePort) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.slaveName().isEmpty());
  QtSerialPort port;
  bool lost = false;
  port.SetPortLostHandler([&] { lost = true; });
  ASSERT_TRUE(port.Open(pty.slaveName()));
  pty.CloseSlave();
  pty.CloseMaster();
  EXPECT_TRUE(PumpUntil([&] { return lost; }));
  EXPECT_FALSE(port.IsOpen());
}

}  // namespace
}  // namespace aec
