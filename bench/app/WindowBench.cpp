// The program as its entry builds it (main window, serial port, link object,
// status dialog), against the simulated processor on a pty at the pace of the
// device's line (57600 baud, 2 ms per frame): from launch until every page
// shows the device's values, and the Sing/Dance and microphone-group switches
// from the click until the pages show the other set.
#include <QAbstractButton>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "DeviceLink.h"
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "QtSerialPort.h"
#include "SimPty.h"
#include "StatusDialog.h"

namespace aec {
namespace {

using bench::Clock;
using bench::RunUntil;
using bench::SecondsBetween;

constexpr int ConnectTimeoutMs = 60000;
constexpr int IdleTimeoutMs = 10000;

// A device with a value of its own in every cell, so that what the window
// shows before the download differs from what it shows after, and the Sing
// and Dance sets (and the two microphone groups) differ from each other.
SimOptions LineRateDevice() {
  SimOptions options;
  options.line = DeviceLine();
  options.randomState = true;
  return options;
}

// Music parameter 0: 1 is manual operation, where the Sing/Dance buttons work.
constexpr int ManualOperation = 1;

bool StartDevice(SimPty& device) {
  if (!device.Start()) return false;
  device.WithProcessor([](SimProcessor& processor) {
    processor.MutableState().memory.Set(ChannelMusic, 0, ManualOperation);
  });
  return true;
}

constexpr ParamAddress EqGainOfFirstBand(int channel) {
  return MakeAddress(channel, EqFieldIndex(channel, 0, EqFieldGain));
}

// Bars on every page: the first EQ band's gain of the music, microphone, echo
// and surround, the first level of the main, centre and sub outputs, the
// reverb's effect level and the music volume of the system page.
constexpr std::array<ParamAddress, 9> BarsOnEveryPage{
    EqGainOfFirstBand(ChannelMusic),
    EqGainOfFirstBand(ChannelMicA),
    EqGainOfFirstBand(ChannelEcho),
    MakeAddress(ChannelMain, 0),
    MakeAddress(ChannelCenter, 0),
    MakeAddress(ChannelSub, 0),
    EqGainOfFirstBand(ChannelSurround),
    MakeAddress(ChannelReverb, 1),
    AddrMusicVolume,
};

// The value the device holds for what the bar at `address` shows: the
// channel's row (group B's when `micGroupB`), in the Sing or Dance column.
int DeviceValue(const SimDeviceState& device, ParamAddress address, bool micGroupB) {
  const int channel = ChannelOf(address);
  const int row = channel == ChannelMicA && micGroupB ? ChannelMicB : channel;
  const auto dance = static_cast<std::uint8_t>(device.DanceSelected());
  return device.memory.Get(row, BlockIndexOf(channel, IndexOf(address), dance));
}

// The bar of a parameter: the slot's main control, or for an EQ band's gain
// the bar beside its edit box.
QSlider* BarOf(MainWindow& window, ParamAddress address) {
  Binding& binding = window.Bindings();
  if (auto* bar = qobject_cast<QSlider*>(binding.Main(address))) return bar;
  return qobject_cast<QSlider*>(binding.Member(address, SlotMember::Extra0));
}

// The bars at `addresses` that do not show the device's value, as
// "0x0006 shows 120, the device holds 37"; empty when all of them do.
template <std::size_t N>
std::string BarsNotShowing(MainWindow& window, const SimDeviceState& device,
                           const std::array<ParamAddress, N>& addresses, bool micGroupB) {
  QStringList wrong;
  for (ParamAddress address : addresses) {
    const QSlider* bar = BarOf(window, address);
    const int held = DeviceValue(device, address, micGroupB);
    if (bar == nullptr) {
      wrong << QStringLiteral("0x%1 has no bar").arg(address, 4, 16, QLatin1Char('0'));
    } else if (bar->value() != held) {
      wrong << QStringLiteral("0x%1 shows %2, the device holds %3")
                   .arg(address, 4, 16, QLatin1Char('0'))
                   .arg(bar->value())
                   .arg(held);
    }
  }
  return wrong.join(QStringLiteral("; ")).toStdString();
}

// What main() builds, in its order, with the device's port as the only one;
// messages are noted instead of shown in a modal box.
struct Program {
  MainWindow window;
  QtSerialPort port;
  DeviceLink link;
  StatusDialog dialog{&window};
  QStringList messages;

  Program(const QString& devicePort, const QString& programDirectory)
      : link(port, window, [devicePort] { return QStringList{devicePort}; }) {
    window.SetMessageAnswerer([this](const QString&, const QString& text) { messages << text; });
    window.SetProgramDirectory(programDirectory);
    window.AttachLink(&link);
    window.SetStatusDialog(&dialog);
    window.PlaceAtScreenCentre();
    window.show();
    window.StartUp();
  }
  bool Connected() {
    return RunUntil([this] { return link.IsConnected(); }, ConnectTimeoutMs);
  }
  bool Idle() {
    return RunUntil(
        [this] { return link.IsConnected() && link.QueuesEmpty() && link.IsDeviceReady(); },
        IdleTimeoutMs);
  }
  std::string Messages() const { return messages.join(QStringLiteral(" | ")).toStdString(); }
};

// From building the window (the device already waits on its port) until the
// link is connected, which it is once the connected event's whole-page
// refresh has run; then the bars of every page are checked against the
// device. Counter: how long building, showing and start-up took, before the
// event loop ran at all.
void BM_LaunchToDeviceOnEveryPage(benchmark::State& state) {
  double startUpMs = 0;
  double barsChanged = 0;
  for (auto _ : state) {
    SimPty device(LineRateDevice());
    QTemporaryDir programDirectory;
    if (!StartDevice(device) || !programDirectory.isValid()) {
      state.SkipWithError("no simulated processor or no program directory");
      return;
    }
    const Clock::time_point launched = Clock::now();
    auto program = std::make_unique<Program>(QString::fromStdString(device.SlavePath()),
                                             programDirectory.path());
    const Clock::time_point startedUp = Clock::now();
    std::array<int, BarsOnEveryPage.size()> before{};
    for (std::size_t k = 0; k < BarsOnEveryPage.size(); ++k) {
      const QSlider* bar = BarOf(program->window, BarsOnEveryPage[k]);
      before[k] = bar ? bar->value() : -1;
    }
    if (!program->Connected()) {
      state.SkipWithError(("no connection: " + program->Messages()).c_str());
      return;
    }
    const Clock::time_point connected = Clock::now();
    const SimDeviceState held = device.Snapshot();
    const std::string wrong = BarsNotShowing(program->window, held, BarsOnEveryPage, false);
    if (!wrong.empty()) {
      state.SkipWithError(("the pages do not show the device: " + wrong).c_str());
      return;
    }
    state.SetIterationTime(SecondsBetween(launched, connected));
    startUpMs += SecondsBetween(launched, startedUp) * 1000;
    for (std::size_t k = 0; k < BarsOnEveryPage.size(); ++k) {
      barsChanged += BarOf(program->window, BarsOnEveryPage[k])->value() != before[k];
    }
  }
  const auto perIteration = [&](double sum) {
    return sum / static_cast<double>(state.iterations());
  };
  state.counters["build_and_startup_ms"] = perIteration(startUpMs);
  // Of the nine bars checked, how many the download moved.
  state.counters["bars_moved"] = perIteration(barsChanged);
}
BENCHMARK(BM_LaunchToDeviceOnEveryPage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The first band's gain bars of the music page (its Sing and Dance sets) and
// the microphone page (its groups A and B).
constexpr std::array<ParamAddress, 1> MusicBar{EqGainOfFirstBand(ChannelMusic)};
constexpr std::array<ParamAddress, 1> MicBar{EqGainOfFirstBand(ChannelMicA)};

// One switch as the operator clicks it on a connected window: a pair of
// buttons clicked in turn, each click timed until its handler has returned
// with the pages refreshed. `shows` checks after each click that the page
// shows the set the click chose (`second`: the second button's set).
struct SwitchCase {
  int page;
  const char* first;
  const char* second;
  std::string (*shows)(MainWindow& window, const SimDeviceState& device, bool second);
};

void ClickInTurn(benchmark::State& state, const SwitchCase& which) {
  SimPty device(LineRateDevice());
  QTemporaryDir programDirectory;
  if (!StartDevice(device) || !programDirectory.isValid()) {
    state.SkipWithError("no simulated processor or no program directory");
    return;
  }
  Program program(QString::fromStdString(device.SlavePath()), programDirectory.path());
  if (!program.Connected()) {
    state.SkipWithError(("no connection: " + program.Messages()).c_str());
    return;
  }
  program.window.ShowPage(which.page);
  // The device's memory after the download: the click changes only the
  // selector, not the sets the pages show.
  const SimDeviceState held = device.Snapshot();
  const std::array<QString, 2> names{QString::fromLatin1(which.second),
                                     QString::fromLatin1(which.first)};
  int turn = 0;
  for (auto _ : state) {
    if (!program.Idle()) {
      state.SkipWithError(("the link did not settle: " + program.Messages()).c_str());
      return;
    }
    const bool second = turn % 2 == 0;
    auto* button = program.window.findChild<QAbstractButton*>(names[turn % 2]);
    if (button == nullptr || !button->isEnabled()) {
      state.SkipWithError("the button is missing or disabled");
      return;
    }
    const Clock::time_point clicked = Clock::now();
    button->click();
    const Clock::time_point refreshed = Clock::now();
    const std::string wrong = which.shows(program.window, held, second);
    if (!wrong.empty()) {
      state.SkipWithError(("the page does not show the chosen set: " + wrong).c_str());
      return;
    }
    state.SetIterationTime(SecondsBetween(clicked, refreshed));
    ++turn;
  }
}

std::string ShowsSingOrDance(MainWindow& window, const SimDeviceState& device, bool dance) {
  if ((window.Params().DanceMode != 0) != dance) return "the window is not in the chosen set";
  SimDeviceState chosen = device;
  chosen.memory.Set(ChannelMusic, 1, dance ? 1 : 0);
  SimDeviceState other = device;
  other.memory.Set(ChannelMusic, 1, dance ? 0 : 1);
  if (DeviceValue(chosen, MusicBar[0], false) == DeviceValue(other, MusicBar[0], false)) {
    return "the device's Sing and Dance values are alike: the bar cannot tell them apart";
  }
  return BarsNotShowing(window, chosen, MusicBar, false);
}

std::string ShowsMicGroup(MainWindow& window, const SimDeviceState& device, bool groupB) {
  if ((window.Params().MicBSelected != 0) != groupB) return "the window is not in the chosen group";
  if (DeviceValue(device, MicBar[0], true) == DeviceValue(device, MicBar[0], false)) {
    return "the device's groups A and B are alike: the bar cannot tell them apart";
  }
  return BarsNotShowing(window, device, MicBar, groupB);
}

// "舞蹈" and "唱歌" in turn on the music page.
void BM_SingDanceClickToRefreshed(benchmark::State& state) {
  ClickInTurn(state, {0, "SingModeBtn", "DiscoModeBtn", &ShowsSingOrDance});
}
BENCHMARK(BM_SingDanceClickToRefreshed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

// "麦克风B组" and "麦克风A组" in turn on the microphone page.
void BM_MicGroupClickToRefreshed(benchmark::State& state) {
  ClickInTurn(state, {1, "MicABtn", "MicBBtn", &ShowsMicGroup});
}
BENCHMARK(BM_MicGroupClickToRefreshed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

}  // namespace
}  // namespace aec
