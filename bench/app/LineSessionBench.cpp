// The whole program against the simulated processor on a pty at the pace of
// the device's line (57600 baud, 2 ms per frame): how long the device takes
// to settle after a fast marker drag, and a mode recall from the operator's
// "Yes" to the end of the whole-page refresh. The counters give the frames
// the device received for each.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

#include "BenchEvents.h"
#include "DeviceLink.h"
#include "MainWindow.h"
#include "QtSerialPort.h"
#include "SimPty.h"
#include "Widgets.h"

namespace aec {
namespace {

using Clock = std::chrono::steady_clock;

struct LineProgram {
  SimPty device{[] {
    SimOptions options;
    options.line = DeviceLine();
    return options;
  }()};
  MainWindow window;
  QtSerialPort serial;
  std::unique_ptr<DeviceLink> link;
  QTemporaryDir programDir;
  std::optional<Clock::time_point> answeredYes;

  bool Start() {
    if (!device.Start()) return false;
    const QStringList ports{QString::fromStdString(device.SlavePath())};
    link = std::make_unique<DeviceLink>(serial, window, [ports] { return ports; });
    window.SetMessageAnswerer([](const QString&, const QString&) {});
    window.SetQuestionAnswerer([this](const QString&, const QString&, QuestionButtons) {
      answeredYes = Clock::now();
      return true;
    });
    window.AttachLink(link.get());
    window.SetProgramDirectory(programDir.path());
    window.show();
    window.StartUp();
    return QTest::qWaitFor([this] { return link->IsConnected(); }, 60000);
  }
  std::size_t FramesReceived() const { return device.LogSnapshot().framesReceived; }
};

// Band 1 of the main output dragged across the graph with one move every
// 5 ms for a second; the time from the last move until the device holds the
// band's final values (and, as a counter, until nothing waits to be sent).
void BM_DragSettleOnTheLine(benchmark::State& state) {
  LineProgram program;
  if (!program.Start()) {
    state.SkipWithError("no connection to the simulated processor");
    return;
  }
  program.window.ShowPage(3);
  QWidget* marker = program.window.Graph().Marker(0);
  const ParamStore& store = program.link->Params();
  // The device holds the band as the host does.
  const auto held = [&] {
    const SimDeviceState device = program.device.Snapshot();
    for (int f = 0; f < EqFieldCount; ++f) {
      const int column = BlockIndexOf(ChannelMain, EqFieldIndex(ChannelMain, 0, f), 0);
      if (device.memory.Get(ChannelMain, column) != store.ChannelBlock.Get(ChannelMain, column)) {
        return false;
      }
    }
    return true;
  };
  // ... and nothing waits to be sent any more.
  const auto settled = [&] { return program.link->QueuesEmpty() && held(); };
  int direction = 1;
  double frames = 0;
  double drainedMs = 0;
  for (auto _ : state) {
    if (!QTest::qWaitFor(settled, 10000)) {
      state.SkipWithError("the device did not settle");
      return;
    }
    const std::size_t before = program.FramesReceived();
    const QPoint grab(marker->width() / 2, marker->height() / 2);
    bench::SendMouse(marker, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    for (int move = 1; move <= 200; ++move) {
      while (clock.elapsed() < move * 5) QCoreApplication::processEvents();
      // Up and to the right, then back: a new frequency and gain on every move.
      const QPoint step = move % 100 < 50 ? QPoint(2, -1) : QPoint(-2, 1);
      bench::SendMouse(marker, QEvent::MouseMove, grab + step * direction, Qt::NoButton,
                       Qt::LeftButton);
    }
    const Clock::time_point lastMove = Clock::now();
    bench::SendMouse(marker, QEvent::MouseButtonRelease, grab, Qt::LeftButton, Qt::NoButton);
    while (!held()) QCoreApplication::processEvents();
    const Clock::time_point arrived = Clock::now();
    while (!settled()) QCoreApplication::processEvents();
    state.SetIterationTime(std::chrono::duration<double>(arrived - lastMove).count());
    drainedMs += std::chrono::duration<double, std::milli>(Clock::now() - lastMove).count();
    frames += static_cast<double>(program.FramesReceived() - before);
    direction = -direction;
  }
  state.counters["frames_per_drag"] = frames / static_cast<double>(state.iterations());
  state.counters["queue_drained_ms"] = drainedMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DragSettleOnTheLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// "调用设备模式", "Yes", the reload and the whole-page refresh, until the link
// is idle again.
void BM_ModeRecallFromYesToRefreshed(benchmark::State& state) {
  LineProgram program;
  if (!program.Start()) {
    state.SkipWithError("no connection to the simulated processor");
    return;
  }
  program.window.ShowPage(7);
  auto* recall = program.window.findChild<PictureButton*>(QStringLiteral("RzBmpButton121"));
  if (recall == nullptr) {
    state.SkipWithError("no recall button");
    return;
  }
  double frames = 0;
  for (auto _ : state) {
    if (!QTest::qWaitFor([&] { return program.link->IsConnected() && program.link->QueuesEmpty(); },
                         10000)) {
      state.SkipWithError("the link did not come back");
      return;
    }
    const std::size_t before = program.FramesReceived();
    program.answeredYes.reset();
    program.window.RzBmpButton121Click(recall);
    if (!program.answeredYes) {
      state.SkipWithError("no question asked");
      return;
    }
    while (!program.link->IsConnected()) QCoreApplication::processEvents();
    state.SetIterationTime(
        std::chrono::duration<double>(Clock::now() - *program.answeredYes).count());
    frames += static_cast<double>(program.FramesReceived() - before);
  }
  state.counters["frames_per_recall"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ModeRecallFromYesToRefreshed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace aec
