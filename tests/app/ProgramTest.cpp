// The whole program as its entry builds it, against the simulated processor
// on a pty: start-up finds the device, downloads it and shows its values.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "DeviceLink.h"
#include "DeviceLinkTestPeer.h"
#include "FakeSerialPort.h"
#include "MainWindow.h"
#include "NumberFormat.h"
#include "PresetFiles.h"
#include "ProgramArgs.h"
#include "QtSerialPort.h"
#include "ScaleTables.h"
#include "SimPty.h"
#include "StatusDialog.h"

namespace aec {
namespace {

TEST(Program, StartUpFindsTheSimulatedProcessorAndShowsItsValues) {
  SimPty device;
  std::string error;
  ASSERT_TRUE(device.Start(&error)) << error;
  // As "--port /dev/aec-no-such-port --demo": the given port fails, the
  // simulated processor after it answers.
  const auto args = ParseProgramArgs({"--port", "/dev/aec-no-such-port", "--demo"}, &error);
  ASSERT_TRUE(args) << error;
  const QStringList ports = SearchPortList(
      args->ports, [] { return QStringList{"/dev/aec-not-asked"}; },
      QString::fromStdString(device.SlavePath()));

  MainWindow window;
  window.SetDemoPort(QString::fromStdString(device.SlavePath()));
  QStringList messages;
  window.SetMessageAnswerer([&](const QString&, const QString& text) { messages << text; });
  QtSerialPort port;
  DeviceLink link(port, window, [ports] { return ports; });
  StatusDialog dialog;
  window.AttachLink(&link);
  window.SetStatusDialog(&dialog);
  QTemporaryDir programDir;
  window.SetProgramDirectory(programDir.path());
  window.show();
  window.StartUp();

  EXPECT_EQ(window.CurrentPage(), 0);
  EXPECT_TRUE(DeviceLinkTestPeer(link).searchTimer().isActive());  // the search started by itself
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.IsConnected(); }, 60000))
      << messages.join(' ').toStdString();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("DemoLabel"))->isVisible());

  // A level bar of the main output shows what the device holds.
  const SimDeviceState held = device.Snapshot();
  auto* bar = qobject_cast<QSlider*>(window.Bindings().Main(MakeAddress(ChannelMain, 0)));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), held.memory.Get(ChannelMain, 0));

  // Closing says goodbye.
  window.close();
  EXPECT_TRUE(device.WaitFor([](const SimLog& log) { return log.goodbyeReceived; },
                             std::chrono::seconds(10)));
}

// Runs the application's event loop, closes `window` from inside it and
// returns what the loop returned: 0 when closing ended it. Should the loop go
// on instead, a chain of posted calls, each posting the next and so running
// on a later pass of the loop than the one before, ends it with 1 once the
// loop has plainly outlived the close; no clock is involved.
int CloseInsideTheEventLoop(QWidget& window) {
  constexpr int PassesThatProveTheLoopGoesOn = 200;
  QObject context;  // its posted calls go with it
  int passes = 0;
  std::function<void()> nextPass = [&] {
    if (++passes == PassesThatProveTheLoopGoesOn) {
      QCoreApplication::exit(1);
      return;
    }
    QMetaObject::invokeMethod(&context, nextPass, Qt::QueuedConnection);
  };
  QMetaObject::invokeMethod(
      &context,
      [&] {
        window.close();
        nextPass();
      },
      Qt::QueuedConnection);
  return QApplication::exec();
}

// The status dialog is the window's own: closing the window ends the
// program whatever the link is doing, dialog on show or not.
TEST(Program, ClosingTheWindowEndsTheProgramWhateverTheLinkIsDoing) {
  const struct {
    const char* status;
    std::function<void(DeviceLink&, DeviceLinkTestPeer&, FakeSerialPort&)> bringAbout;
    bool dialogShows;
  } states[] = {
      {"设备搜索...", [](DeviceLink&, DeviceLinkTestPeer&, FakeSerialPort&) {}, true},
      {"连接中...",
       [](DeviceLink& link, DeviceLinkTestPeer&, FakeSerialPort& port) {
         ASSERT_TRUE(port.Open(QStringLiteral("COM3")));
         link.ConnectionEvent(EventDeviceFound);
       },
       true},
      {"加载中...",
       [](DeviceLink& link, DeviceLinkTestPeer& peer, FakeSerialPort& port) {
         ASSERT_TRUE(port.Open(QStringLiteral("COM3")));
         peer.LinkState() = LinkConnected;
         link.ConnectionEvent(EventModeSwitched);
       },
       true},
      {"下载数据...",
       [](DeviceLink& link, DeviceLinkTestPeer& peer, FakeSerialPort& port) {
         ASSERT_TRUE(port.Open(QStringLiteral("COM3")));
         peer.LinkState() = LinkConnected;
         link.ConnectionEvent(EventUpload);
       },
       true},
      {"保存中...",
       [](DeviceLink& link, DeviceLinkTestPeer& peer, FakeSerialPort& port) {
         ASSERT_TRUE(port.Open(QStringLiteral("COM3")));
         peer.LinkState() = LinkConnected;
         link.ConnectionEvent(EventConnected);  // connected: the dialog goes
         link.StartModeSave(0, "KTV");
       },
       false},
  };
  for (const auto& state : states) {
    SCOPED_TRACE(state.status);
    // As the program entry builds them.
    MainWindow window;
    window.SetMessageAnswerer([](const QString&, const QString&) {});
    FakeSerialPort port;
    DeviceLink link(port, window, [] { return QStringList{QStringLiteral("COM3")}; });
    StatusDialog dialog;
    window.AttachLink(&link);
    window.SetStatusDialog(&dialog);
    QTemporaryDir programDir;
    window.SetProgramDirectory(programDir.path());
    window.show();
    window.StartUp();
    DeviceLinkTestPeer peer(link);
    state.bringAbout(link, peer, port);
    ASSERT_EQ(link.LinkStatusText(), QString::fromUtf8(state.status));
    ASSERT_EQ(dialog.isVisible(), state.dialogShows);
    // A secondary window of the main one: it never keeps the program alone.
    if (state.dialogShows) {
      ASSERT_NE(dialog.windowHandle(), nullptr);
      EXPECT_EQ(dialog.windowHandle()->transientParent(), window.windowHandle());
    }

    EXPECT_EQ(CloseInsideTheEventLoop(window), 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(dialog.isVisible());
  }
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

// The window, its link on a real serial port and the simulated processor on
// a pty, started and connected as the program starts; every question is
// answered yes.
class ConnectedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(device.Start(&error)) << error;
    const QStringList ports{QString::fromStdString(device.SlavePath())};
    link = std::make_unique<DeviceLink>(port, window, [ports] { return ports; });
    window.SetMessageAnswerer([this](const QString&, const QString& text) { messages << text; });
    window.SetQuestionAnswerer(
        [](const QString&, const QString&, QuestionButtons) { return true; });
    window.AttachLink(link.get());
    window.SetProgramDirectory(programDir.path());
    window.show();
    window.StartUp();
    ASSERT_TRUE(QTest::qWaitFor([this] { return link->IsConnected(); }, 60000))
        << messages.join(' ').toStdString();
  }

  SimPty device;
  MainWindow window;
  QtSerialPort port;
  std::unique_ptr<DeviceLink> link;
  QStringList messages;
  QTemporaryDir programDir;
};

TEST_F(ConnectedProgram, MarkerDragReachesTheSimulatedProcessorAndTheControls) {
  // The operator drags band 1 of the main output up and to the right in
  // small steps, faster than the device acknowledges.
  window.findChild<PictureButton*>(QStringLiteral("FormTabBtn4"))->click();
  QWidget* marker = window.Graph().Marker(0);
  const QPoint grab(marker->width() / 2, marker->height() / 2);
  SendMouse(marker, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
  for (int step = 0; step < 60; ++step) {
    SendMouse(marker, QEvent::MouseMove, grab + QPoint(3, -2), Qt::NoButton, Qt::LeftButton);
    if (step % 4 == 0) QTest::qWait(5);
  }
  SendMouse(marker, QEvent::MouseButtonRelease, grab, Qt::LeftButton, Qt::NoButton);

  // The dragged band, as the device and the host hold it.
  const ParamStore& store = link->Params();
  const auto agreed = [&] {
    const SimDeviceState held = device.Snapshot();
    for (int f = 0; f < EqFieldCount; ++f) {
      const int column = BlockIndexOf(ChannelMain, 30 + f, 0);
      if (held.memory.Get(ChannelMain, column) != store.ChannelBlock.Get(ChannelMain, column)) {
        return false;
      }
    }
    return link->WaitingBandFrames() == 0;
  };
  const bool settled = QTest::qWaitFor(agreed, 20000);
  ASSERT_TRUE(settled);
  const int freq = store.ParamImage.Get(ChannelMain, 31);
  const int gain = store.ParamImage.Get(ChannelMain, 32);
  EXPECT_GT(gain, 120);  // the drag went up
  auto text = [&](const char* name) {
    return window.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
  };
  EXPECT_EQ(text("MainFreEdit1"), QString::fromLatin1(FreqScale.Text(freq)));
  EXPECT_EQ(text("MainGainEdit1"), QString::fromStdString(FormatFixed(gain / 5.0 - 24.0, 1)));
  EXPECT_EQ(window.Graph().Slots().Slot(0).frequency, static_cast<float>(FreqScale.Value(freq)));
  EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

TEST_F(ConnectedProgram, PresetRoundTripAndModeRecallAgainstTheSimulatedProcessor) {
  auto* level = qobject_cast<QSlider*>(window.Bindings().Main(MakeAddress(ChannelMain, 0)));
  ASSERT_NE(level, nullptr);
  const int factory = level->value();
  const auto deviceHolds = [&](int value) {
    return QTest::qWaitFor([&] { return device.Snapshot().memory.Get(ChannelMain, 0) == value; },
                           10000);
  };

  // Save the device's state as "venue", then change the main level.
  window.findChild<QLineEdit*>(QStringLiteral("FileEdit"))->setText(QStringLiteral("venue"));
  window.RzBmpButton120Click();
  EXPECT_EQ(window.FileNameTable, QStringList{QStringLiteral("venue")});
  level->setValue(factory + 20);
  ASSERT_TRUE(deviceHolds(factory + 20));

  // Loading "venue" while connected uploads it: the device and the page agree.
  window.RzBmpButton119Click();
  EXPECT_FALSE(link->IsConnected());  // the upload runs
  ASSERT_TRUE(QTest::qWaitFor([&] { return link->IsConnected(); }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return level->value() == factory; }, 10000));
  ParamStore file;
  ASSERT_TRUE(LoadPreset(window.PresetBaseDirectory(), QStringLiteral("venue"), file).ok());
  const SimDeviceState held = device.Snapshot();
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int j = 0; j <= PresetLastColumn(c); ++j) {
      if (c == ChannelMusic && j == 0) continue;  // the auto/manual selector is the host's own
      ASSERT_EQ(held.memory.Get(c, j), file.ChannelBlock.Get(c, j)) << c << "," << j;
    }
  }

  // Recalling mode 1 brings back its stored level and redisplays the pages.
  level->setValue(factory + 10);
  ASSERT_TRUE(deviceHolds(factory + 10));
  window.findChild<QComboBox*>(QStringLiteral("SysModeBox"))->setCurrentIndex(0);
  window.RzBmpButton121Click(window.findChild<PictureButton*>(QStringLiteral("RzBmpButton121")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return level->value() == factory; }, 30000));
  EXPECT_EQ(link->Params().ParamImage.Get(ChannelMain, 0), factory);
  EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

}  // namespace
}  // namespace aec
