// The link over a real serial port (a pty) to the simulated processor:
// how fast a write reaches the device, and how many sequencer ticks the full
// download takes.
#include <QCoreApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "QtSerialPort.h"
#include "RecordingLinkWindow.h"
#include "SimPty.h"
#include "Unit3.h"

namespace aec {
namespace {

struct Bench {
  SimPty device;
  QtSerialPort serial;
  RecordingLinkWindow window;
  std::unique_ptr<TForm3> link;
  int downloadTicks = 0;

  bool Start() {
    if (!device.Start()) return false;
    const QStringList ports{QString::fromStdString(device.SlavePath())};
    link = std::make_unique<TForm3>(serial, window, [ports] { return ports; });
    QObject::connect(&link->Timer2, &QTimer::timeout, [this] { ++downloadTicks; });
    return true;
  }
  // Search tick, answer, search tick (device found), then the download.
  bool Connect() {
    link->LinkBtnClick(true);
    link->Timer1Timer();
    if (!QTest::qWaitFor([this] { return link->DeviceAnswered == 1; }, 30000)) return false;
    downloadTicks = 0;
    link->Timer1Timer();
    return QTest::qWaitFor([this] { return link->LinkState == LinkConnected; }, 60000);
  }
};

void BM_WriteReachesDevice(benchmark::State& state) {
  Bench bench;
  if (!bench.Start() || !bench.Connect()) {
    state.SkipWithError("no connection to the simulated processor");
    return;
  }
  int value = 0;
  for (auto _ : state) {
    if (!QTest::qWaitFor(
            [&] { return bench.link->DeviceReady == 1 && bench.link->ValueQueue.Count == 0; },
            5000)) {
      state.SkipWithError("device not ready");
      return;
    }
    const std::size_t before = bench.device.LogSnapshot().framesReceived;
    const auto start = std::chrono::steady_clock::now();
    bench.link->WriteParam(MakeAddress(ChannelEcho, 2), value++ % 100);
    while (bench.device.LogSnapshot().framesReceived == before) std::this_thread::yield();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_WriteReachesDevice)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_FullDownload(benchmark::State& state) {
  for (auto _ : state) {
    Bench bench;
    if (!bench.Start() || !bench.Connect()) {
      state.SkipWithError("download did not finish");
      return;
    }
    state.counters["sequencer_ticks"] = bench.downloadTicks;
  }
}
BENCHMARK(BM_FullDownload)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace aec
