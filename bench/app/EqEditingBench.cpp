// The EQ editing loop at the operator's pace: one drag step on a band marker
// (mouse move, band frame on the port, graph redrawn and painted), the whole-page refresh,
// start-up up to the window-ready flag, and undo and redo of an "EQ重置" of the
// microphone's 15 bands.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <memory>

#include "BenchEvents.h"
#include "DeviceLink.h"
#include "DeviceLinkTestPeer.h"
#include "EditHistory.h"
#include "FakeSerialPort.h"
#include "MainWindow.h"

namespace {

struct Program {
  aec::MainWindow window;
  aec::FakeSerialPort port;
  aec::DeviceLink link{port, window, [] { return QStringList(); }};
  Program() {
    window.SetMessageAnswerer([](const QString&, const QString&) {});
    window.AttachLink(&link);
  }
  void Connected() {
    port.Open(QStringLiteral("COM3"));
    aec::DeviceLinkTestPeer peer(link);
    peer.LinkState() = aec::LinkConnected;
    peer.DeviceReady() = true;
  }
};

void BM_DragStepChangingTheGain(benchmark::State& state) {
  Program program;
  program.window.BindControls();
  program.window.ResetEq(aec::AllChannels);
  program.window.show();  // shown, so every step pays for the graph's paint
  QCoreApplication::processEvents();
  program.window.ShowPage(3);
  program.window.WindowReady = true;
  program.Connected();
  QWidget* marker = program.window.Graph().Marker(0);
  const QPoint centre(marker->width() / 2, marker->height() / 2);
  aec::bench::SendMouse(marker, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
  const std::uint8_t ack[2] = {0xFE, 0xBB};
  int direction = -3;  // 3 pixels: always a new gain index
  std::size_t frames = 0;
  for (auto _ : state) {
    if (marker->y() < 20) direction = 3;
    if (marker->y() > 200) direction = -3;
    aec::bench::SendMouse(marker, QEvent::MouseMove, centre + QPoint(0, direction), Qt::NoButton,
                          Qt::LeftButton);
    QCoreApplication::processEvents();  // the paint
    program.link.OnPaceTick();          // the band frame leaves on the tick
    frames += program.port.Writes().size();
    state.PauseTiming();
    program.port.ClearWrites();
    program.port.Deliver(ack);
    state.ResumeTiming();
  }
  state.counters["frames_per_step"] =
      static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DragStepChangingTheGain)->Unit(benchmark::kMillisecond);

void BM_RefreshAllControls(benchmark::State& state) {
  Program program;
  program.window.BindControls();
  program.window.ResetEq(aec::AllChannels);
  int mode = 0;
  for (auto _ : state) {
    // A different value each round, so every bar really moves.
    program.link.Params().ChannelBlock.Set(5, 0, (mode++ % 2) * 20);
    program.window.RefreshAllControls(aec::AllChannels);
  }
}
BENCHMARK(BM_RefreshAllControls)->Unit(benchmark::kMillisecond);

// Ctrl+Z and Ctrl+Y in turn on a step of 75 cells: every band written back
// (one band frame each) and the page shown afresh, graph painted.
void BM_UndoRedoOfAMicrophoneEqReset(benchmark::State& state) {
  Program program;
  program.window.BindControls();
  program.window.ResetEq(aec::AllChannels);
  program.window.show();
  program.window.ShowPage(aec::MicPage);
  program.window.WindowReady = true;
  program.Connected();
  // Every field away from where the reset puts it.
  for (int band = 0; band < aec::EqBandCount[aec::ChannelMicA]; ++band) {
    program.link.WriteBand(aec::ChannelMicA, band, {1, 40 + 10 * band, 100 + band, 30, 20});
  }
  program.window.RefreshAllControls(aec::ChannelMicA);
  program.window.EqResetBtnClick();
  if (program.window.History().NextUndoCells().size() != 75) {
    state.SkipWithError("the reset is not one step of 75 cells");
    return;
  }
  const std::uint8_t ack[2] = {0xFE, 0xBB};
  bool undo = true;
  for (auto _ : state) {
    const bool done = undo ? program.window.UndoEdit() : program.window.RedoEdit();
    QCoreApplication::processEvents();  // the paint
    if (!done) state.SkipWithError("nothing to undo or redo");
    state.PauseTiming();
    undo = !undo;
    for (int k = 0; k < 20; ++k) {
      program.link.OnPaceTick();
      program.port.Deliver(ack);
    }
    program.port.ClearWrites();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoRedoOfAMicrophoneEqReset)->Unit(benchmark::kMillisecond);

void BM_StartUpToWindowReady(benchmark::State& state) {
  for (auto _ : state) {
    auto program = std::make_unique<Program>();
    program->window.StartUp();
    if (!program->window.WindowReady) state.SkipWithError("window not ready");
    state.PauseTiming();
    program.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToWindowReady)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
