// aec-dump: finds the device on a serial port, downloads its whole state,
// prints it, keeps the link for a while and says goodbye. A terminal's view
// of the same link object the window uses.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "DumpOptions.h"
#include "DumpReport.h"
#include "LinkWindow.h"
#include "QtSerialPort.h"
#include "TracingPort.h"
#include "Unit3.h"

namespace aec {
namespace {

void PrintLine(std::FILE* out, const QString& line) {
  std::fputs(line.toUtf8().constData(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

// The window side of the link for a terminal: status texts and messages go to
// stderr, the refresh rebuilds the image the way the window would.
class ConsoleWindow final : public LinkWindow {
 public:
  TForm3* link = nullptr;
  QString deviceId;
  QString failure;  // the message box text that ended the run

  void SetLinkStatusText(const QString& text) override {
    if (text != lastStatus_) PrintLine(stderr, text);
    lastStatus_ = text;
  }
  void UpdateStatusDialog(const QString&, int) override {}
  void SetStatusDialogVisible(bool) override {}
  void ShowMessage(const QString& text) override {
    PrintLine(stderr, text);
    if (failure.isEmpty()) failure = text;
  }
  void RefreshAllPages() override {
    if (link == nullptr) return;
    ParamStore& store = link->Params();
    store.ImageFromBlock(store.DanceMode != 0);
  }
  void ShowLinkButtons(bool) override {}
  void RebuildModeList() override {}
  void SetDeviceId(const QString& hexDigits) override { deviceId = hexDigits; }
  void AppendLog(const QString&) override {}

 private:
  QString lastStatus_;
};

int Run(const DumpOptions& options) {
  QtSerialPort serial;
  std::unique_ptr<TracingPort> tracing;
  SerialPort* port = &serial;
  if (options.trace) {
    tracing =
        std::make_unique<TracingPort>(serial, [](const QString& line) { PrintLine(stdout, line); });
    port = tracing.get();
  }
  ConsoleWindow window;
  const QStringList ports = options.ports;
  TForm3 link(*port, window,
              [ports] { return ports.isEmpty() ? QtSerialPort::AvailablePortNames() : ports; });
  window.link = &link;

  enum class Stage { Connecting, Holding, Done } stage = Stage::Connecting;
  int exitCode = 0;
  QTimer watch;
  QTimer hold;
  hold.setSingleShot(true);
  QObject::connect(&hold, &QTimer::timeout, [&] {
    stage = Stage::Done;
    link.LinkBtnClick(false);  // goodbye, timers off
    QCoreApplication::exit(0);
  });
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!window.failure.isEmpty()) {
      exitCode = 1;
      watch.stop();
      hold.stop();
      QCoreApplication::exit(1);
      return;
    }
    if (stage == Stage::Connecting && link.LinkState == LinkConnected) {
      stage = Stage::Holding;
      for (const QString& line : DumpReportLines(link.Params(), window.deviceId)) {
        PrintLine(stdout, line);
      }
      hold.start(static_cast<int>(options.holdSeconds * 1000));
    }
  });
  watch.start(10);
  link.LinkBtnClick(true);
  const int loopResult = QCoreApplication::exec();
  return exitCode != 0 ? exitCode : loopResult;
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
