// The link over a real serial port (a pty) to the simulated processor, which
// answers at the pace of the device's line (57600 baud, 2 ms per frame): how
// fast a write reaches the device, how long the full download takes from the
// greeting to the connected event, and a mode recall from its write to the
// reload's connected event.
#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "DeviceLink.h"
#include "EventLoopWait.h"
#include "QtSerialPort.h"
#include "RecordingLinkWindow.h"
#include "SimPty.h"

namespace aec {
namespace {

using bench::Clock;
using bench::RunUntil;

SimOptions LineRate() {
  SimOptions options;
  options.line = DeviceLine();
  return options;
}

struct Bench {
  SimPty device{LineRate()};
  QtSerialPort serial;
  RecordingLinkWindow window;
  std::unique_ptr<DeviceLink> link;
  int sequencerTicks = 0;
  std::optional<Clock::time_point> refreshed;

  bool Start() {
    if (!device.Start()) return false;
    const QStringList ports{QString::fromStdString(device.SlavePath())};
    link = std::make_unique<DeviceLink>(serial, window, [ports] { return ports; });
    QObject::connect(&link->TransferTimer(), &QTimer::timeout, [this] { ++sequencerTicks; });
    window.OnRefresh = [this] { refreshed = Clock::now(); };
    return true;
  }
  // Presses Connect, which opens the port and greets the device at once;
  // returns the time from the greeting to the connected event.
  std::optional<double> Connect() {
    sequencerTicks = 0;
    refreshed.reset();
    const Clock::time_point greeting = Clock::now();
    link->LinkBtnClick(true);
    if (!RunUntil([this] { return link->IsConnected(); }, 60000) || !refreshed) {
      return std::nullopt;
    }
    return std::chrono::duration<double>(*refreshed - greeting).count();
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
    if (!RunUntil([&] { return bench.link->IsDeviceReady() && bench.link->QueuesEmpty(); }, 5000)) {
      state.SkipWithError("device not ready");
      return;
    }
    const std::size_t before = bench.device.LogSnapshot().framesReceived;
    const auto start = Clock::now();
    bench.link->WriteParam(MakeAddress(ChannelEcho, 2), value++ % 100);
    while (bench.device.LogSnapshot().framesReceived == before) std::this_thread::yield();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_WriteReachesDevice)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// From the greeting to the connected event; the counters say how many frames
// the host sent and how many sequencer ticks passed meanwhile.
void BM_FullDownload(benchmark::State& state) {
  for (auto _ : state) {
    Bench bench;
    if (!bench.Start()) {
      state.SkipWithError("no simulated processor");
      return;
    }
    const std::optional<double> seconds = bench.Connect();
    if (!seconds) {
      state.SkipWithError("download did not finish");
      return;
    }
    state.SetIterationTime(*seconds);
    state.counters["frames"] = static_cast<double>(bench.device.LogSnapshot().framesReceived);
    state.counters["sequencer_ticks"] = bench.sequencerTicks;
  }
}
BENCHMARK(BM_FullDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A mode recall: from the write of the mode number to the reload's
// connected event (the window's whole-page refresh starts there).
void BM_ModeRecall(benchmark::State& state) {
  Bench bench;
  if (!bench.Start() || !bench.Connect()) {
    state.SkipWithError("no connection to the simulated processor");
    return;
  }
  int mode = 0;
  for (auto _ : state) {
    if (!RunUntil([&] { return bench.link->IsDeviceReady() && bench.link->QueuesEmpty(); }, 5000)) {
      state.SkipWithError("device not ready");
      return;
    }
    bench.refreshed.reset();
    const auto start = Clock::now();
    bench.link->WriteParam(AddrCurrentMode, mode++ % ModeCount);
    if (!RunUntil([&] { return bench.refreshed.has_value() && bench.link->IsConnected(); },
                  30000)) {
      state.SkipWithError("the reload did not finish");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(*bench.refreshed - start).count());
  }
}
BENCHMARK(BM_ModeRecall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace aec
