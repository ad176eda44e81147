// Building the main window with its link object and control table, as
// start-up does, the memory the process holds once it stands, and one drag
// step on a shown window with the graph painted on screen.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <memory>

#include "BenchEvents.h"
#include "DeviceLink.h"
#include "FakeSerialPort.h"
#include "MainWindow.h"

namespace {

struct Program {
  aec::MainWindow window;
  aec::FakeSerialPort port;
  aec::DeviceLink link{port, window, [] { return QStringList(); }};
  Program() {
    window.AttachLink(&link);
    window.BindControls();
  }
};

// Resident set size in MB from /proc/self/status, or -1 when unreadable.
double ResidentMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) {
      const QByteArray kb = line.mid(6).trimmed().split(' ').value(0);
      return kb.toDouble() / 1024.0;
    }
  }
  return -1;
}

void BM_BuildMainWindow(benchmark::State& state) {
  for (auto _ : state) {
    auto program = std::make_unique<Program>();
    benchmark::DoNotOptimize(program.get());
  }
}
BENCHMARK(BM_BuildMainWindow)->Unit(benchmark::kMillisecond);

void BM_ResidentAfterConstruction(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  program->window.grab();  // paint once, as a shown window would
  for (auto _ : state) {
    benchmark::DoNotOptimize(program->window.Bindings().Table());
  }
  state.counters["rss_mb"] = ResidentMegabytes();
}
BENCHMARK(BM_ResidentAfterConstruction)->Iterations(1);

// A drag step as the operator sees it: the marker moves 3 pixels (always a
// new gain index), the band's curve is redrawn and the event loop paints
// what changed before the next step. The window is shown, so the paint is
// real. The link stays unconnected: the frames are EqEditingBench's business.
void BM_DragStepPainted(benchmark::State& state) {
  Program program;
  program.window.ResetEq(aec::AllChannels);
  program.window.show();
  QCoreApplication::processEvents();  // exposed: updates are painted
  program.window.ShowPage(3);
  program.window.WindowReady = true;
  QCoreApplication::processEvents();
  QWidget* graph = &program.window.Graph();
  QWidget* marker = program.window.findChild<QWidget*>(QStringLiteral("EP1"));
  if (!marker) {
    state.SkipWithError("graph widgets missing");
    return;
  }
  const QPoint centre(marker->width() / 2, marker->height() / 2);
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent event(type, QPointF(at), marker->mapToGlobal(QPointF(at)), button, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(marker, &event);
  };
  send(QEvent::MouseButtonPress, centre, Qt::LeftButton);
  int direction = -3;
  int redraws = 0;
  aec::bench::PaintCounter counter;
  graph->installEventFilter(&counter);
  for (auto _ : state) {
    if (marker->y() < 20) direction = 3;
    if (marker->y() > 200) direction = -3;
    const int before = program.window.LastDrawnValue;
    send(QEvent::MouseMove, centre + QPoint(0, direction), Qt::NoButton);
    QCoreApplication::processEvents();  // the paint the step asked for
    redraws += program.window.LastDrawnValue != before;
  }
  const auto perStep = [&](int count) {
    return static_cast<double>(count) / static_cast<double>(state.iterations());
  };
  state.counters["redraws_per_step"] = perStep(redraws);
  state.counters["paints_per_step"] = perStep(counter.paints);
}
BENCHMARK(BM_DragStepPainted)->Unit(benchmark::kMillisecond);

}  // namespace
