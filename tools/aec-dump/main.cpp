// aec-dump: finds the device on a serial port, downloads its whole state,
// prints it, keeps the link for a while and says goodbye. A terminal's view
// of the same link object the window uses.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

#include "ConsoleLink.h"
#include "DumpOptions.h"
#include "DumpReport.h"
#include "QtSerialPort.h"
#include "TracingPort.h"

namespace aec {
namespace {

int Run(const DumpOptions& options) {
  QtSerialPort serial;
  std::unique_ptr<TracingPort> tracing;
  SerialPort* port = &serial;
  if (options.trace) {
    tracing =
        std::make_unique<TracingPort>(serial, [](const QString& line) { PrintLine(stdout, line); });
    port = tracing.get();
  }
  ConsoleLink console(*port, options.ports);
  TForm3& link = console.Link();

  bool printed = false;
  QElapsedTimer held;
  const auto holdMs = static_cast<qint64>(options.holdSeconds * 1000);
  return console.Run([&]() -> std::optional<int> {
    if (!printed) {
      if (link.LinkState != LinkConnected) return std::nullopt;
      for (const QString& line : DumpReportLines(link.Params(), console.Window().deviceId)) {
        PrintLine(stdout, line);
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
  QCoreApplication app(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = aec::ParseDumpOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "aec-dump: %s\n%s\n", error.c_str(), aec::DumpUsage);
    return 2;
  }
  return aec::Run(*options);
}
