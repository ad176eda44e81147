// The device is pulled away while the operator drags a band marker: the port
// reports it at once, the program says the link is lost and stays responsive; the device comes back
// on another port, "联机" finds it there, downloads it and edits reach it.
#include <QElapsedTimer>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DeviceLink.h"
#include "DeviceLinkTestPeer.h"
#include "MainWindow.h"
#include "QtSerialPort.h"
#include "SimPty.h"
#include "SoakSupport.h"
#include "StatusDialog.h"

namespace aec::soak {
namespace {

const QString LossMessage = QStringLiteral("已断开连接!");
constexpr double FreezeBoundMs = 10000.0;

SimOptions LineOptions(std::uint32_t seed) {
  SimOptions options;
  options.seed = seed;
  options.line = DeviceLine();
  options.faults.delayMinMs = 1;
  options.faults.delayMaxMs = 5;
  return options;
}

class DeviceLoss : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(first->Start(&error)) << error;
    // The second device is plugged in already, so its port has another name
    // than the first's; the port list does not show it yet.
    ASSERT_TRUE(second->Start(&error)) << error;
    ASSERT_NE(first->SlavePath(), second->SlavePath());
    *ports = QStringList{QString::fromStdString(first->SlavePath())};
    link = std::make_unique<DeviceLink>(port, window, [list = ports] { return *list; });
    window.SetMessageAnswerer([this](const QString&, const QString& text) {
      messages << text;
      if (text == LossMessage && sincePulled.isValid()) {
        lossShownAfterMs = sincePulled.elapsed();
        ticksToLoss = paceTicks - paceTicksAtPull;
      }
    });
    window.SetQuestionAnswerer(
        [](const QString&, const QString&, QuestionButtons) { return true; });
    // Silence detection needs whole seconds of 20 ms pace ticks without an
    // acknowledgement; counting ticks tells the two ways of noticing apart
    // on a machine of any speed.
    QObject::connect(&DeviceLinkTestPeer(*link).paceTimer(), &QTimer::timeout,
                     [this] { ++paceTicks; });
    StartWindow(window, *link, dialog, programDir.path());
    ASSERT_TRUE(QTest::qWaitFor([this] { return link->IsConnected(); }, 60000))
        << messages.join(' ').toStdString();
  }

  QWidget* Tab(int page) {
    return window.findChild<QWidget*>(QStringLiteral("FormTabBtn%1").arg(page + 1));
  }

  // Drags a band marker of the page on show by `steps` moves of (dx, dy),
  // a few milliseconds apart; `during` runs after the first `at` moves.
  template <class F>
  void Drag(QWidget* marker, int steps, QPoint by, int at, F during) {
    QPoint pointer = marker->pos() + QPoint(marker->width() / 2, marker->height() / 2);
    auto local = [&] { return pointer - marker->pos(); };
    SendMouse(marker, QEvent::MouseButtonPress, local(), Qt::LeftButton, Qt::LeftButton);
    for (int s = 0; s < steps; ++s) {
      if (s == at) during();
      pointer += by;
      QElapsedTimer clock;
      clock.start();
      SendMouse(marker, QEvent::MouseMove, local(), Qt::NoButton, Qt::LeftButton);
      longestMoveMs = std::max(longestMoveMs, static_cast<double>(clock.nsecsElapsed()) / 1e6);
      QTest::qWait(8);
    }
    SendMouse(marker, QEvent::MouseButtonRelease, local(), Qt::LeftButton, Qt::NoButton);
  }

  bool HostHoldsDevice(const SimPty& device) {
    return CompareBlocks(device.Snapshot().memory, link->Params().ChannelBlock).count == 0;
  }

  std::unique_ptr<SimPty> first = std::make_unique<SimPty>(LineOptions(11));
  std::unique_ptr<SimPty> second = std::make_unique<SimPty>(LineOptions(12));
  std::shared_ptr<QStringList> ports = std::make_shared<QStringList>();
  MainWindow window;
  QtSerialPort port;
  std::unique_ptr<DeviceLink> link;
  StatusDialog dialog;
  QStringList messages;
  QTemporaryDir programDir;
  double longestMoveMs = 0;
  int paceTicks = 0;
  int paceTicksAtPull = 0;
  int ticksToLoss = -1;
  QElapsedTimer sincePulled;
  qint64 lossShownAfterMs = -1;
};

TEST_F(DeviceLoss, PulledDuringAMarkerDragThenBackOnAnotherPort) {
  QTest::mouseClick(Tab(3), Qt::LeftButton);  // the main output's EQ
  ASSERT_EQ(window.CurrentPage(), 3);
  QWidget* marker = window.Graph().Marker(0);
  ASSERT_TRUE(marker && marker->isVisible());

  Watchdog watchdog;
  watchdog.Start();
  // Up and to the right; the cable goes after 10 of 60 moves.
  Drag(marker, 60, QPoint(2, -1), 10, [&] {
    first->Stop();
    sincePulled.start();
    paceTicksAtPull = paceTicks;
  });
  // The port reports it is gone: the loss is noticed then, not after the
  // seconds of silence that a device that stops answering takes.
  ASSERT_TRUE(QTest::qWaitFor([&] { return messages.contains(LossMessage); }, 40000))
      << messages.join(" | ").toStdString();
  EXPECT_LT(ticksToLoss, 50) << "noticed by silence, not by the port";
  const double noticedAfterS = static_cast<double>(lossShownAfterMs) / 1000.0;
  watchdog.Stop();
  EXPECT_EQ(messages.count(LossMessage), 1) << messages.join(" | ").toStdString();
  EXPECT_FALSE(link->IsConnected());
  EXPECT_EQ(link->LinkStatusText(), QStringLiteral("设备未连接"));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_LT(watchdog.LongestGapMs(), FreezeBoundMs);
  EXPECT_LT(longestMoveMs, FreezeBoundMs);
  RecordProperty("loss_noticed_after_s", std::to_string(noticedAfterS));
  RecordProperty("longest_watchdog_gap_ms", std::to_string(watchdog.LongestGapMs()));
  std::printf("loss noticed after %.3f s; longest watchdog gap %.1f ms, longest move %.1f ms\n",
              noticedAfterS, watchdog.LongestGapMs(), longestMoveMs);

  // Nothing more happens by itself: no search, no second message.
  QTest::qWait(1500);
  EXPECT_FALSE(link->IsConnected());
  EXPECT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();

  // The host kept what the drag did (the band's gain went up).
  EXPECT_GT(link->Params().ChannelBlock.Get(ChannelMain, 32),
            second->Snapshot().memory.Get(ChannelMain, 32));

  // The device is back, on another port. "联机" reads the port list afresh.
  *ports = QStringList{QString::fromStdString(second->SlavePath())};
  QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("LinkBtn")), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return link->IsConnected(); }, 60000))
      << messages.join(" | ").toStdString();
  EXPECT_EQ(link->PortList(), *ports);
  EXPECT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
  const SimLog greeted = second->LogSnapshot();
  EXPECT_GE(greeted.greetings, 1u);
  EXPECT_GE(greeted.requestsAnswered, 42u);  // the whole download: 9 channels, names, system
  // The drag's values went with the first device: the host took the second's.
  EXPECT_TRUE(HostHoldsDevice(*second));
  auto* level = qobject_cast<QSlider*>(window.Bindings().Main(MakeAddress(ChannelMain, 0)));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->value(), second->Snapshot().memory.Get(ChannelMain, 0));

  // Edits reach the new device.
  const std::int32_t before = second->Snapshot().memory.Get(ChannelMain, 31);  // band 1 frequency
  Drag(marker, 20, QPoint(3, 1), -1, [] {});
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return link->QueuesEmpty() && link->IsDeviceReady() && HostHoldsDevice(*second); },
      20000));
  EXPECT_NE(second->Snapshot().memory.Get(ChannelMain, 31), before);
  EXPECT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
}

}  // namespace
}  // namespace aec::soak
