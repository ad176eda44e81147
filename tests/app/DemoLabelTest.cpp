// "演示" in the title strip while the link is connected to the simulated
// processor that --demo starts, and at no other time: the processor is wired
// in memory to one of two ports, and the whole search and download run
// through the window.
#include <QLabel>

#include <gtest/gtest.h>
#include <functional>

#include "DeviceLink.h"
#include "FakeSerialPort.h"
#include "MainWindow.h"
#include "SimProcessor.h"

namespace aec::test {
namespace {

const QString RealPort = QStringLiteral("/dev/ttyUSB0");
const QString DemoPort = QStringLiteral("/dev/pts/7");

class DemoLabelTest : public ::testing::Test {
 protected:
  explicit DemoLabelTest(const QString& devicePort = DemoPort) : devicePort_(devicePort) {
    window.SetMessageAnswerer(
        [this](const QString&, const QString& text) { messages.push_back(text); });
    window.AttachLink(&link);
    window.BindControls();
    window.SetDemoPort(DemoPort);
  }

  // Carries every frame the host wrote to the device's port to the device,
  // and its answer back on that port; the other port never answers.
  void Pump() {
    while (sent_ < port.Writes().size()) {
      const FakeSerialPort::Written written = port.Writes()[sent_++];
      if (written.port != devicePort_) continue;
      FakeSerialPort* to =
          port.IsOpen() && port.Name() == written.port ? &port : port.Sibling(written.port);
      const Bytes answer = device_.FeedBytes(written.bytes);
      if (to && !answer.empty()) to->Deliver(answer);
    }
  }
  // The Connect button, the search and the whole download.
  void Connect() {
    link.LinkBtnClick(true);
    Pump();
  }
  bool Shown() {
    const auto* label = window.findChild<QLabel*>(QStringLiteral("DemoLabel"));
    EXPECT_NE(label, nullptr);
    return label && !label->isHidden();
  }

  MainWindow window;
  FakeSerialPort port;
  DeviceLink link{port, window, [] { return QStringList{RealPort, DemoPort}; }};
  QStringList messages;

 private:
  QString devicePort_;
  SimProcessor device_;
  std::size_t sent_ = 0;
};

TEST_F(DemoLabelTest, ShowsOnlyWhileConnectedToTheSimulatedProcessor) {
  const struct {
    const char* what;
    std::function<void()> act;
    bool connected;
    bool shown;
  } steps[] = {
      {"before the first search", [] {}, false, false},
      {"searching", [&] { link.LinkBtnClick(true); }, false, false},
      {"connected", [&] { Pump(); }, true, true},
      {"disconnected", [&] { link.LinkBtnClick(false); }, false, false},
      {"reconnected", [&] { Connect(); }, true, true},
      {"lost", [&] { port.Lose(); }, false, false},
      {"searching again", [&] { link.LinkBtnClick(true); }, false, false},
      {"connected again", [&] { Pump(); }, true, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    ASSERT_EQ(link.IsConnected(), step.connected);
    EXPECT_EQ(Shown(), step.shown);
  }
  EXPECT_EQ(messages, QStringList{QStringLiteral("已断开连接!")});
  // The title itself stays as it is.
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label77"))->text(),
            "Audio Effect Controller 1.1.1");
}

class RealDeviceLabelTest : public DemoLabelTest {
 protected:
  RealDeviceLabelTest() : DemoLabelTest(RealPort) {}
};

TEST_F(RealDeviceLabelTest, NotShownWhileConnectedToAnotherPortOrWithoutDemo) {
  Connect();
  ASSERT_TRUE(link.IsConnected());
  ASSERT_EQ(link.PortList()[link.SelectedPort()], RealPort);
  EXPECT_FALSE(Shown());
  // Without --demo there is no simulated port to show.
  window.SetDemoPort(QString());
  EXPECT_FALSE(Shown());
  window.SetDemoPort(RealPort);
  EXPECT_TRUE(Shown());  // the label goes by the port, whichever it is
}

}  // namespace
}  // namespace aec::test
