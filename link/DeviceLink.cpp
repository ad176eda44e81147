// DeviceLink: construction with its timers, the hex dump of frames, the link
// status text and the status dialog's progress.
#include "DeviceLink.h"

namespace aec {

namespace {
constexpr int TransferIntervalMs = 100;
constexpr int PaceIntervalMs = 20;
}  // namespace

int TransferProgress(int step, int limit) {
  // A zero or negative step or limit gives 0, which also avoids dividing by zero.
  if (limit <= 0 || step <= 0) return 0;
  const int scaled = step * 100;
  int percent = scaled / limit;
  const int twiceRest = 2 * (scaled % limit);
  // The remainder decides the rounding, and a half goes to even. For example, 1/8 is 12.5, which
  // stays 12, and 3/8 is 37.5, which becomes 38.
  if (twiceRest > limit || (twiceRest == limit && percent % 2 != 0)) ++percent;
  return percent;
}

DeviceLink::DeviceLink(SerialPort& port, LinkWindow& window, PortLister lister, QObject* parent)
    : QObject(parent), Port(port), Window(window), Lister(std::move(lister)) {
  StatusText = QStringLiteral("设备未连接");
  searchTimer.setSingleShot(true);
  transferTimer.setInterval(TransferIntervalMs);
  paceTimer.setInterval(PaceIntervalMs);
  connect(&searchTimer, &QTimer::timeout, this, &DeviceLink::OnSearchTick);
  connect(&transferTimer, &QTimer::timeout, this, &DeviceLink::OnTransferTick);
  connect(&paceTimer, &QTimer::timeout, this, &DeviceLink::OnPaceTick);
  // Both handlers capture `this`, which is why the destructor clears them. Without that, the port
  // would keep callbacks into a destroyed link.
  Port.SetBytesArrivedHandler([this] { OnBytesArrived(); });
  Port.SetPortLostHandler([this] { OnPortGone(); });
}

DeviceLink::~DeviceLink() {
  Port.SetBytesArrivedHandler({});
  Port.SetPortLostHandler({});
}

QString DeviceLink::HexDump(std::span<const std::uint8_t> bytes) {
  return QString::fromStdString(HexBytes(bytes));
}

void DeviceLink::SetStatusText(const QString& text) {
  StatusText = text;
  Window.SetLinkStatusText(text);
}

void DeviceLink::UpdateDialog() {
  Window.UpdateStatusDialog(StatusText, ProgressPercent());
}

}  // namespace aec
