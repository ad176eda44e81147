/*
 * ConsoleLinkWindow reports link events on stderr and keeps the first message as the reason a run
 * fails. ConsoleLink owns both that window and the DeviceLink. Run presses Connect and then polls
 * on a timer until the tool's step or a recorded failure ends the event loop.
 */
#include "ConsoleLink.h"

#include <QCoreApplication>
#include <QTimer>

#include "QtSerialPort.h"

namespace aec {

namespace {
constexpr int WatchIntervalMs = 10;
}  // namespace

void PrintLine(std::FILE* out, const QString& line) {
  std::fputs(line.toUtf8().constData(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

void ConsoleLinkWindow::SetLinkStatusText(const QString& text) {
  // A status repeated unchanged is printed only once. Because lastStatus_ starts empty, an empty
  // first status prints nothing.
  if (text != lastStatus_) PrintLine(stderr, text);
  lastStatus_ = text;
}

void ConsoleLinkWindow::ShowMessage(const QString& text) {
  PrintLine(stderr, text);
  // Every message is printed, but only the first is kept as the failure.
  if (!failure) failure = text;
}

void ConsoleLinkWindow::RefreshAllPages() {
  // Does nothing until ConsoleLink's constructor has set link.
  if (link == nullptr) return;
  ParamStore& store = link->Params();
  store.ImageFromBlock(store.DanceMode != 0);
  if (refreshed) refreshed();
}

ConsoleLink::ConsoleLink(SerialPort& port, const QStringList& ports)
    : link_(port, window_,
            [ports] { return ports.isEmpty() ? QtSerialPort::AvailablePortNames() : ports; }) {
  window_.link = &link_;
}

int ConsoleLink::Run(const Step& step) {
  int exitCode = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // The failure is checked first, so once a message has arrived, step is never called again.
    const std::optional<int> done = window_.failure ? std::optional<int>(1) : step();
    if (!done) return;
    watch.stop();
    exitCode = *done;
    QCoreApplication::exit(exitCode);
  });
  // The timer is started before Connect is pressed; exec then runs until QCoreApplication::exit
  // passes exitCode.
  watch.start(WatchIntervalMs);
  link_.LinkBtnClick(true);
  QCoreApplication::exec();
  return exitCode;
}

}  // namespace aec
