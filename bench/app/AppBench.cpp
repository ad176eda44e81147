// Building the main window with its link object and control table, as
// start-up does, and the memory the process holds once it stands.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <memory>

#include "FakeSerialPort.h"
#include "MainFrm.h"
#include "Unit3.h"

namespace {

struct Program {
  aec::TForm1 window;
  aec::FakeSerialPort port;
  aec::TForm3 link{port, window, [] { return QStringList(); }};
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

}  // namespace
