// Connecting as the operator does, against simulated processors on ptys at
// the pace of the device's line (57600 baud, 2 ms per frame): from the
// Connect button to the connected event with the device on the only port and
// on the last of five (the four before it silent), and from a pulled adapter
// to the message that the link is gone.
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DeviceLink.h"
#include "EventLoopWait.h"
#include "Frames.h"
#include "LinkWindow.h"
#include "QtSerialPort.h"
#include "SimPty.h"

namespace aec {
namespace {

using bench::Clock;
using bench::RunUntil;
using bench::SecondsBetween;

constexpr int ConnectTimeoutMs = 60000;
// The bound on waiting for the message after the adapter is pulled.
constexpr int LinkLostTimeoutMs = 20000;
const QString DownloadStatus = QStringLiteral("连接中...");
const QString LinkLostMessage = QStringLiteral("已断开连接!");

SimOptions LineRateDevice(bool silent) {
  SimOptions options;
  options.line = DeviceLine();
  options.faults.silent = silent;
  return options;
}

// The window side of the link, noting the moments the benchmarks time: the
// download's start (its status text, set as the first request goes out), the
// connected event's whole-page refresh, and each message.
class TimedLinkWindow final : public LinkWindow {
 public:
  std::optional<Clock::time_point> downloadStarted;
  std::optional<Clock::time_point> refreshed;
  std::vector<std::pair<QString, Clock::time_point>> messages;

  void SetLinkStatusText(const QString& text) override {
    if (text == DownloadStatus && !downloadStarted) downloadStarted = Clock::now();
  }
  void UpdateStatusDialog(const QString&, int) override {}
  void SetStatusDialogVisible(bool) override {}
  void ShowMessage(const QString& text) override { messages.emplace_back(text, Clock::now()); }
  void RefreshAllPages() override { refreshed = Clock::now(); }
  void ShowLinkButtons(bool) override {}
  void RebuildModeList() override {}
  void SetDeviceId(const QString&) override {}
  void AppendLog(const QString&) override {}

  std::optional<Clock::time_point> MessageShown(const QString& text) const {
    for (const auto& [shown, at] : messages) {
      if (shown == text) return at;
    }
    return std::nullopt;
  }
  std::string MessagesText() const {
    QStringList texts;
    for (const auto& message : messages) texts << message.first;
    return texts.join(QStringLiteral(" | ")).toStdString();
  }
};

// The download at the line's own limit. Request and reply cross the line
// one after the other, 10 bits a byte (8N1) at 57600 baud, and the device
// spends 2 ms on each request before its reply starts, so no host can do
// better than
//   (request bytes + reply bytes) × 10 / 57600 s + requests × 2 ms.
// The requests are the read frames (A0) the device logged. The replies'
// bytes are counted by handing those very requests to a fresh processor
// built alike: it answers exactly as the one on the pty did.
struct WireLimit {
  std::size_t requests = 0;
  std::size_t requestBytes = 0;
  std::size_t replyBytes = 0;
  double seconds = 0;
};

WireLimit DownloadWireLimit(const SimLog& log, const SimOptions& options) {
  SimProcessor twin(options);
  WireLimit limit;
  for (const Bytes& frame : log.frames) {
    constexpr std::size_t CommandAt = 3;  // FC B1 L command ...
    if (frame.size() <= CommandAt || frame[CommandAt] != CmdRead) continue;
    ++limit.requests;
    limit.requestBytes += frame.size();
    limit.replyBytes += twin.FeedBytes(frame).size();
  }
  const long long microseconds = options.line.TransferUs(limit.requestBytes + limit.replyBytes) +
                                 static_cast<long long>(limit.requests) * options.line.processingUs;
  limit.seconds = static_cast<double>(microseconds) / 1e6;
  return limit;
}

// The ports the search is given: `silentPorts` silent simulators, then the
// device that answers.
struct Connection {
  std::vector<std::unique_ptr<SimPty>> devices;
  QtSerialPort serial;
  TimedLinkWindow window;
  std::unique_ptr<DeviceLink> link;

  bool Start(int silentPorts) {
    QStringList ports;
    for (int k = 0; k <= silentPorts; ++k) {
      devices.push_back(std::make_unique<SimPty>(LineRateDevice(k < silentPorts)));
      if (!devices.back()->Start()) return false;
      ports << QString::fromStdString(devices.back()->SlavePath());
    }
    link = std::make_unique<DeviceLink>(serial, window, [ports] { return ports; });
    return true;
  }
  SimPty& Device() { return *devices.back(); }

  // Presses Connect; the seconds from the press to the connected event's
  // refresh, or nothing when the link did not come up.
  std::optional<double> Connect() {
    window.refreshed.reset();
    window.downloadStarted.reset();
    const Clock::time_point pressed = Clock::now();
    link->LinkBtnClick(true);
    if (!RunUntil([this] { return link->IsConnected(); }, ConnectTimeoutMs) || !window.refreshed) {
      return std::nullopt;
    }
    return SecondsBetween(pressed, *window.refreshed);
  }
};

std::string NoConnection(const Connection& connection) {
  return "no connection to the simulated processor: " + connection.window.MessagesText();
}

// Connect with the device on the only port. Counters: the download (first
// request to connected) and its ratio to the wire limit above.
void BM_ConnectOnePort(benchmark::State& state) {
  double downloadMs = 0;
  double limitMs = 0;
  double ratio = 0;
  for (auto _ : state) {
    Connection connection;
    if (!connection.Start(0)) {
      state.SkipWithError("no simulated processor");
      return;
    }
    const std::optional<double> seconds = connection.Connect();
    if (!seconds) {
      state.SkipWithError(NoConnection(connection).c_str());
      return;
    }
    if (!connection.window.downloadStarted) {
      state.SkipWithError("the download's start was not seen");
      return;
    }
    state.SetIterationTime(*seconds);
    const double download =
        SecondsBetween(*connection.window.downloadStarted, *connection.window.refreshed);
    const WireLimit limit =
        DownloadWireLimit(connection.Device().LogSnapshot(), LineRateDevice(false));
    downloadMs += download * 1000;
    limitMs += limit.seconds * 1000;
    ratio += download / limit.seconds;
    state.counters["requests"] = static_cast<double>(limit.requests);
    state.counters["wire_bytes"] = static_cast<double>(limit.requestBytes + limit.replyBytes);
  }
  const auto perIteration = [&](double sum) {
    return sum / static_cast<double>(state.iterations());
  };
  state.counters["download_ms"] = perIteration(downloadMs);
  state.counters["wire_limit_ms"] = perIteration(limitMs);
  state.counters["download_to_wire_limit"] = perIteration(ratio);
}
BENCHMARK(BM_ConnectOnePort)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Connect with five ports listed and the device on the last; the four before
// it take the greeting and never answer. Several seconds while the search
// tries one port at a time, hence three repetitions whatever the command
// line asks.
void BM_ConnectDeviceOnFifthPort(benchmark::State& state) {
  for (auto _ : state) {
    Connection connection;
    if (!connection.Start(4)) {
      state.SkipWithError("no simulated processors");
      return;
    }
    const std::optional<double> seconds = connection.Connect();
    if (!seconds) {
      state.SkipWithError(NoConnection(connection).c_str());
      return;
    }
    state.SetIterationTime(*seconds);
  }
}
BENCHMARK(BM_ConnectDeviceOnFifthPort)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// A pulled adapter: on a connected link the device's side of the pty is
// closed (SimPty::Stop), as when the cable goes; the time until the operator
// is told "已断开连接!". Long while only the device's silence gives the loss
// away, hence one iteration and two repetitions, whatever the command line
// asks.
void BM_PulledAdapterToLinkLost(benchmark::State& state) {
  for (auto _ : state) {
    Connection connection;
    if (!connection.Start(0)) {
      state.SkipWithError("no simulated processor");
      return;
    }
    if (!connection.Connect()) {
      state.SkipWithError(NoConnection(connection).c_str());
      return;
    }
    const Clock::time_point pulled = Clock::now();
    connection.Device().Stop();
    const auto told = [&] { return connection.window.MessageShown(LinkLostMessage).has_value(); };
    if (!RunUntil(told, LinkLostTimeoutMs)) {
      state.SkipWithError(
          ("no \"已断开连接!\" within 20 s: " + connection.window.MessagesText()).c_str());
      return;
    }
    state.SetIterationTime(
        SecondsBetween(pulled, *connection.window.MessageShown(LinkLostMessage)));
  }
}
BENCHMARK(BM_PulledAdapterToLinkLost)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);

}  // namespace
}  // namespace aec
