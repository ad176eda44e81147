// The whole program as its entry builds it, against the simulated processor
// on a pty: start-up finds the device, downloads it and shows its values.
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "MainFrm.h"
#include "ProgramArgs.h"
#include "QtSerialPort.h"
#include "SimPty.h"
#include "Unit2.h"
#include "Unit3.h"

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

  TForm1 window;
  QStringList messages;
  window.SetMessageAnswerer([&](const QString&, const QString& text) { messages << text; });
  QtSerialPort port;
  TForm3 link(port, window, [ports] { return ports; });
  TForm2 dialog;
  window.AttachLink(&link);
  window.SetStatusDialog(&dialog);
  window.show();
  window.StartUp();

  EXPECT_EQ(window.CurrentPage(), 0);
  EXPECT_TRUE(link.Timer1.isActive());  // the search started by itself
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.LinkState == LinkConnected; }, 60000))
      << messages.join(' ').toStdString();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_FALSE(dialog.isVisible());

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

}  // namespace
}  // namespace aec
