// The built programs run as child processes against the simulated processor
// on a pty at the pace of the device's line (57600 baud, 2 ms per frame):
// "aec-preset save" and "aec-preset load" from spawn to exit, and
// "aec-controller --port PTY" from spawn until the device has taken the
// download's last request.
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>

#include "Frames.h"
#include "SimPty.h"

namespace aec {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int ToolTimeoutMs = 120000;
constexpr std::chrono::seconds DownloadTimeout{60};
constexpr int StopTimeoutMs = 10000;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

SimOptions LineRateDevice(bool randomState) {
  SimOptions options;
  options.line = DeviceLine();
  options.randomState = randomState;
  return options;
}

QString PathOf(const SimPty& device) {
  return QString::fromStdString(device.SlavePath());
}

struct ToolRun {
  double seconds = 0;
  std::optional<int> exitCode;  // nothing: it did not finish, or crashed
  std::string errorText;
};

// Runs aec-preset with `args` to its end.
ToolRun RunPresetTool(const QStringList& args) {
  QProcess tool;
  ToolRun run;
  const Clock::time_point spawned = Clock::now();
  tool.start(QStringLiteral(AEC_PRESET_PATH), args);
  const bool finished = tool.waitForFinished(ToolTimeoutMs);
  run.seconds = SecondsBetween(spawned, Clock::now());
  run.errorText = tool.readAllStandardError().toStdString();
  if (finished && tool.exitStatus() == QProcess::NormalExit) run.exitCode = tool.exitCode();
  return run;
}

std::string Failed(const char* what, const ToolRun& run) {
  return std::string(what) + " did not exit with 0: " + run.errorText;
}

// What a preset carries: channels 0 to 8, as many values each as a channel
// upload holds.
bool SameAudioChannels(const ChannelBlockTable& a, const ChannelBlockTable& b) {
  for (int c = 0; c < EqChannelCount; ++c) {
    const auto count = static_cast<int>(ChannelUploadValueCount(c));
    for (int k = 0; k < count; ++k) {
      if (a.Get(c, k) != b.Get(c, k)) return false;
    }
  }
  return true;
}

// "aec-preset save FILE --port PTY": search, download, write the file, goodbye.
void BM_PresetToolSave(benchmark::State& state) {
  QTemporaryDir directory;
  if (!directory.isValid()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  int run = 0;
  for (auto _ : state) {
    SimPty device(LineRateDevice(true));
    if (!device.Start()) {
      state.SkipWithError("no simulated processor");
      return;
    }
    const QString file = directory.filePath(QStringLiteral("saved%1.Zmcf").arg(run++));
    const ToolRun save =
        RunPresetTool({QStringLiteral("save"), file, QStringLiteral("--port"), PathOf(device)});
    if (save.exitCode != 0) {
      state.SkipWithError(Failed("aec-preset save", save).c_str());
      return;
    }
    if (QFileInfo(file).size() == 0) {
      state.SkipWithError("aec-preset save wrote no file");
      return;
    }
    state.SetIterationTime(save.seconds);
  }
}
BENCHMARK(BM_PresetToolSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// "aec-preset load FILE --port PTY": check the file, search, download, upload
// the nine audio channels, goodbye. The file comes from a device of its own,
// so afterwards the loaded device must hold that device's channels.
void BM_PresetToolLoad(benchmark::State& state) {
  QTemporaryDir directory;
  SimPty source(LineRateDevice(true));
  if (!directory.isValid() || !source.Start()) {
    state.SkipWithError("no temporary directory or no simulated processor");
    return;
  }
  const QString file = directory.filePath(QStringLiteral("source.Zmcf"));
  const ToolRun save =
      RunPresetTool({QStringLiteral("save"), file, QStringLiteral("--port"), PathOf(source)});
  if (save.exitCode != 0) {
    state.SkipWithError(Failed("aec-preset save", save).c_str());
    return;
  }
  const ChannelBlockTable saved = source.Snapshot().memory;
  source.Stop();
  for (auto _ : state) {
    SimPty device(LineRateDevice(false));
    if (!device.Start()) {
      state.SkipWithError("no simulated processor");
      return;
    }
    const ToolRun load =
        RunPresetTool({QStringLiteral("load"), file, QStringLiteral("--port"), PathOf(device)});
    if (load.exitCode != 0) {
      state.SkipWithError(Failed("aec-preset load", load).c_str());
      return;
    }
    if (!SameAudioChannels(device.Snapshot().memory, saved)) {
      state.SkipWithError("the device does not hold the file's channels");
      return;
    }
    state.SetIterationTime(load.seconds);
  }
}
BENCHMARK(BM_PresetToolLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The download's last request asks for the device identifier.
bool TookIdentifierRequest(const SimLog& log) {
  for (const Bytes& frame : log.frames) {
    constexpr std::size_t CommandAt = 3;  // FC B1 L command addrHi addrLo ...
    if (frame.size() > CommandAt + 2 && frame[CommandAt] == CmdRead &&
        (frame[CommandAt + 1] << 8 | frame[CommandAt + 2]) == AddrDeviceId) {
      return true;
    }
  }
  return false;
}

// The real program, "aec-controller --port PTY" on the offscreen platform,
// from spawn until the device has taken the download's last request (its
// reply, 11 bytes, crosses the line about 4 ms later; the whole-page refresh
// that follows is not seen from outside). Then the program is ended.
void BM_ProgramLaunchToLastDownloadRequest(benchmark::State& state) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  for (auto _ : state) {
    SimPty device(LineRateDevice(true));
    if (!device.Start()) {
      state.SkipWithError("no simulated processor");
      return;
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    const Clock::time_point spawned = Clock::now();
    program.start(QStringLiteral(AEC_CONTROLLER_PATH), {QStringLiteral("--port"), PathOf(device)});
    const bool downloaded = device.WaitFor(TookIdentifierRequest, DownloadTimeout);
    const Clock::time_point taken = Clock::now();
    program.terminate();
    if (!program.waitForFinished(StopTimeoutMs)) {
      program.kill();
      program.waitForFinished(StopTimeoutMs);
    }
    if (!downloaded) {
      state.SkipWithError(
          ("the download did not reach its last request: " + program.readAllStandardError())
              .toStdString()
              .c_str());
      return;
    }
    state.SetIterationTime(SecondsBetween(spawned, taken));
  }
}
BENCHMARK(BM_ProgramLaunchToLastDownloadRequest)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace aec
