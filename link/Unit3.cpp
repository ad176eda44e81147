/*
 * Sets up TForm3: its three timers, the port's receive hook and the status text, which is both
 * stored and passed to the window. It also holds the rounding of transfer progress. The timers run
 * on the event loop and call Timer1Timer, Timer2Timer and HoldTimerTimer.
 */
#include "Unit3.h"

namespace aec {

namespace {
constexpr int SearchIntervalMs = 1000;
constexpr int TransferIntervalMs = 100;
constexpr int HoldIntervalMs = 20;
}  // namespace

// Rounds half to even. With step 3 and limit 8, 300/8 gives 37 with rest 4; 8 equals the limit and
// 37 is odd, so 38. With step 1 and limit 8, 12 stays.
int TransferProgress(int step, int limit) {
  if (limit <= 0 || step <= 0) return 0;
  const int scaled = step * 100;
  int percent = scaled / limit;
  const int twiceRest = 2 * (scaled % limit);
  if (twiceRest > limit || (twiceRest == limit && percent % 2 != 0)) ++percent;
  return percent;
}

TForm3::TForm3(SerialPort& port, LinkWindow& window, PortLister lister, QObject* parent)
    : QObject(parent), Port(port), Window(window), Lister(std::move(lister)) {
  StatusText = QStringLiteral("设备未连接");
  Timer1.setInterval(SearchIntervalMs);
  Timer2.setInterval(TransferIntervalMs);
  HoldTimer.setInterval(HoldIntervalMs);
  connect(&Timer1, &QTimer::timeout, this, &TForm3::Timer1Timer);
  connect(&Timer2, &QTimer::timeout, this, &TForm3::Timer2Timer);
  connect(&HoldTimer, &QTimer::timeout, this, &TForm3::HoldTimerTimer);
  Port.SetBytesArrivedHandler([this] { ComPortRxChar(); });
}

// Clearing the handler stops the port from calling into a destroyed object.
TForm3::~TForm3() {
  Port.SetBytesArrivedHandler({});
}

QString TForm3::HexDump(std::span<const std::uint8_t> bytes) {
  return QString::fromStdString(HexBytes(bytes));
}

void TForm3::SetStatusText(const QString& text) {
  StatusText = text;
  Window.SetLinkStatusText(text);
}

void TForm3::UpdateDialog() {
  Window.UpdateStatusDialog(StatusText, ProgressPercent());
}

}  // namespace aec
