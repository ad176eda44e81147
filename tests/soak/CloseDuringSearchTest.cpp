// Closing the window while the device search runs ends the program. The
// window, the serial port, the link object and the status dialog are wired
// as the program entry wires them; the device on the port never answers, so
// "设备搜索..." shows when the title strip's close button is pressed. The
// event loop must end, the search must stop (no late tick, no message box),
// the dialog must go with the window and the port must be released.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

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

// A loop still turning this long after the close is taken as one that never ends.
constexpr int StuckAfterMs = 10000;
constexpr int StuckExitCode = 99;
// Long enough for a search left running to give up and say so.
constexpr int AfterCloseWatchMs = 3500;
constexpr int SearchStartMs = 5000;

TEST(CloseDuringSearch, TheCloseButtonEndsTheProgramAndReleasesThePort) {
  SimOptions options;
  options.faults.silent = true;
  SimPty device(options);
  std::string error;
  ASSERT_TRUE(device.Start(&error)) << error;
  const QStringList ports{QString::fromStdString(device.SlavePath())};
  QTemporaryDir programDir;

  MainWindow window;
  QtSerialPort port;
  DeviceLink link(port, window, [ports] { return ports; });
  StatusDialog dialog;
  QStringList messages;
  window.SetMessageAnswerer([&messages](const QString&, const QString& text) { messages << text; });
  StartWindow(window, link, dialog, programDir.path());

  // The search has opened the device's port and greeted it; nothing answers.
  ASSERT_TRUE(QTest::qWaitFor([&] { return port.IsOpen(); }, SearchStartMs));
  ASSERT_EQ(link.LinkStatusText(), QStringLiteral("设备搜索..."));
  ASSERT_TRUE(dialog.isVisible());
  ASSERT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

  // Ticks of the link's timers once the window is closed: a search, transfer
  // or pacing step after the close means the program went on.
  DeviceLinkTestPeer peer(link);
  int ticksAfterClose = 0;
  bool closed = false;
  for (QTimer* timer : {&peer.searchTimer(), &peer.transferTimer(), &peer.paceTimer()}) {
    QObject::connect(timer, &QTimer::timeout, &window, [&] { ticksAfterClose += closed ? 1 : 0; });
  }

  QElapsedTimer sinceClose;
  qsizetype messagesAtClose = 0;
  QTimer::singleShot(0, &window, [&] {
    closed = true;
    messagesAtClose = messages.size();
    sinceClose.start();
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("RzBmpButton3")), Qt::LeftButton);
  });
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(StuckExitCode); });
  stuck.start(StuckAfterMs);
  const int exitCode = QApplication::exec();
  stuck.stop();
  const qint64 endedAfterMs = sinceClose.isValid() ? sinceClose.elapsed() : -1;
  RecordProperty("loop_ended_after_ms", std::to_string(endedAfterMs));
  std::printf("the event loop ended %lld ms after the close\n",
              static_cast<long long>(endedAfterMs));

  ASSERT_TRUE(closed) << "the event loop ended before the window was closed";
  EXPECT_NE(exitCode, StuckExitCode) << "the event loop did not end after the window was closed";
  EXPECT_EQ(ticksAfterClose, 0) << "the link's timers went on after the close";
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(dialog.isVisible()) << "the status dialog outlived the window";
  EXPECT_FALSE(port.IsOpen()) << "the port is still held";

  // Whatever is left of the program says nothing any more.
  QTest::qWait(AfterCloseWatchMs);
  EXPECT_EQ(messages.size(), messagesAtClose)
      << "a message box after the close: "
      << messages.mid(messagesAtClose).join(" | ").toStdString();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace aec::soak
