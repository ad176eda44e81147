// aec-dump: finds the device on a serial port, downloads its whole state,
// prints it, keeps the link for a while and says goodbye. A terminal's view
// of the same link object the window uses.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

#include "AecVersion.h"
#include "ConsoleLink.h"
#include "DumpOptions.h"
#include "DumpReport.h"
#include "QtSerialPort.h"
#include "ShownValues.h"
#include "TracingPort.h"
#include "TransferTimeline.h"

namespace aec {
namespace {

int Run(const DumpOptions& options) {
  QtSerialPort serial;
  QElapsedTimer clock;
  clock.start();
  TransferTimeline timeline;
  std::unique_ptr<TracingPort> tracing;
  SerialPort* port = &serial;
  if (options.trace || options.timing) {
    TracingPort::LineSink lines;
    if (options.trace) lines = [](const QString& line) { PrintLine(stdout, line); };
    TracingPort::FrameSink sent;
    if (options.timing) {
      sent = [&](std::span<const std::uint8_t> frame) {
        timeline.FrameSent(static_cast<double>(clock.nsecsElapsed()) / 1e6, frame);
      };
    }
    tracing = std::make_unique<TracingPort>(serial, lines, sent);
    port = tracing.get();
  }
  ConsoleLink console(*port, options.ports);
  DeviceLink& link = console.Link();
  console.Window().refreshed = [&] {
    timeline.Connected(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  };

  bool printed = false;
  QElapsedTimer held;
  const auto holdMs = static_cast<qint64>(options.holdSeconds * 1000);
  clock.restart();  // Connect is pressed as the run begins
  return console.Run([&]() -> std::optional<int> {
    if (!printed) {
      if (!link.IsConnected()) return std::nullopt;
      for (const QString& line : DumpReportLines(link.Params(), console.Window().deviceId)) {
        PrintLine(stdout, line);
      }
      if (options.values) {
        for (const QString& line : ShownValueLines(link.Params())) PrintLine(stdout, line);
      }
      if (options.timing) {
        for (const QString& line : timeline.Lines())
          PrintLine(stdout, QStringLiteral("time ") + line);
      }
      printed = true;
      held.start();
    }
    if (held.elapsed() < holdMs) return std::nullopt;
    link.LinkBtnClick(false);  // goodbye, timers off
    return 0;
  });
}

}  // namespace
}  // namespace aec

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = aec::ParseDumpOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "aec-dump: %s\n%s", error.c_str(), aec::DumpUsage);
    return 2;
  }
  if (options->help) {
    std::printf("%s\n%s", aec::DumpUsage, aec::DumpHelpBody);
    return 0;
  }
  if (options->version) {
    std::printf("aec-dump %s\n", aec::AecVersion);
    return 0;
  }
  if (!options->values) {
    QCoreApplication app(argc, argv);
    return aec::Run(*options);
  }
  // The values are read from the window's own controls, built offscreen:
  // nothing is shown, and no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return aec::Run(*options);
}
