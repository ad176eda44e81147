#include "QtSerialPort.h"

#include <QDeadlineTimer>
#include <QSerialPortInfo>
#include <QThread>

#include <sys/ioctl.h>

#include <algorithm>

namespace aec {

namespace {
// How long closing waits for bytes the line has not taken yet. A goodbye
// leaves in a few milliseconds; only a line that takes nothing makes the
// close wait this long, and closing the program must still be quick.
constexpr int CloseDrainMs = 500;
}  // namespace

QtSerialPort::QtSerialPort() {
  Wire();
}

QtSerialPort::~QtSerialPort() {
  // The handlers may point into objects that die with us; stay silent from here.
  Unwire();
  if (port_->isOpen()) port_->close();
}

void QtSerialPort::Wire() {
  QObject::connect(port_.get(), &QSerialPort::readyRead, [this] { NotifyBytesArrived(); });
  QObject::connect(port_.get(), &QSerialPort::errorOccurred,
                   [this](QSerialPort::SerialPortError error) { OnError(error); });
}

void QtSerialPort::Unwire() {
  QObject::disconnect(port_.get(), nullptr, nullptr, nullptr);
}

std::unique_ptr<SerialPort> QtSerialPort::NewSibling() {
  return std::make_unique<QtSerialPort>();
}

bool QtSerialPort::Adopt(SerialPort& sibling) {
  auto* other = dynamic_cast<QtSerialPort*>(&sibling);
  if (other == nullptr || other == this) return false;
  Close();
  // The connections swap places, each wired to its new owner; the sibling
  // keeps this port's closed one. Bytes the sibling has received stay in
  // the connection's buffer and are read here.
  Unwire();
  other->Unwire();
  std::swap(port_, other->port_);
  Wire();
  other->Wire();
  openFailure_ = {};
  error_.clear();
  return true;
}

PortOpenFailure QtSerialPort::DiagnoseOpen(const QString& name) const {
  OpenErrorKind kind = OpenErrorKind::Other;
  switch (port_->error()) {
    case QSerialPort::PermissionError:
      kind = OpenErrorKind::Permission;
      break;
    case QSerialPort::DeviceNotFoundError:
      kind = OpenErrorKind::NotFound;
      break;
    case QSerialPort::OpenError:
      kind = OpenErrorKind::InUse;
      break;
    default:
      break;
  }
  const QString path = name.startsWith('/') ? name : QSerialPortInfo(name).systemLocation();
  DeviceFileState file = ProbeDeviceFile(path);
  // Only a missing device file needs the port list: a port the system still
  // lists was there and is going (unplugged); one it does not list never was.
  if (!file.exists) {
    const QList<QSerialPortInfo> present = QSerialPortInfo::availablePorts();
    file.listed = std::any_of(present.begin(), present.end(), [&](const QSerialPortInfo& info) {
      return info.portName() == name || info.systemLocation() == path;
    });
  }
  return ClassifyOpenFailure(kind, file);
}

bool QtSerialPort::Open(const QString& name) {
  if (port_->isOpen()) port_->close();
  port_->setPortName(name);
  port_->setBaudRate(QSerialPort::Baud57600);
  port_->setDataBits(QSerialPort::Data8);
  port_->setParity(QSerialPort::NoParity);
  port_->setStopBits(QSerialPort::OneStop);
  port_->setFlowControl(QSerialPort::NoFlowControl);
  if (name.isEmpty() || !port_->open(QIODevice::ReadWrite)) {
    error_ = name.isEmpty() ? QStringLiteral("no port name") : port_->errorString();
    openFailure_ = name.isEmpty() ? PortOpenFailure{PortProblem::Other, {}} : DiagnoseOpen(name);
    port_->clearError();
    return false;
  }
  openFailure_ = {};
  // A pseudo-terminal has no modem lines; the device does not need them there.
  port_->setDataTerminalReady(true);
  port_->setRequestToSend(true);
  port_->clearError();
  error_.clear();
  return true;
}

void QtSerialPort::Close() {
  if (!port_->isOpen()) return;
  // Closing drops whatever the port still buffers, and restores the line's
  // old settings at once: a goodbye written just before would be lost or go
  // out at the wrong speed. So the bytes go to the driver first, and the
  // driver sends them before the port closes.
  const QDeadlineTimer deadline(CloseDrainMs);
  while (port_->bytesToWrite() > 0 && !deadline.hasExpired()) {
    if (!port_->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) break;
  }
  // The driver's own queue, watched rather than waited on with tcdrain: an
  // adapter that stopped taking bytes must not hold the close.
  const int fd = static_cast<int>(port_->handle());
  int queued = 0;
  while (::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && !deadline.hasExpired()) {
    QThread::usleep(500);
  }
  port_->close();
}

bool QtSerialPort::IsOpen() const {
  return port_->isOpen();
}

bool QtSerialPort::Write(std::span<const std::uint8_t> bytes) {
  const auto size = static_cast<qint64>(bytes.size());
  const qint64 written = port_->write(reinterpret_cast<const char*>(bytes.data()), size);
  if (written != size) {
    error_ = port_->errorString();
    return false;
  }
  // Hand the frame to the driver now rather than at the next event-loop turn,
  // so a goodbye sent while the program closes still leaves.
  port_->flush();
  return true;
}

QString QtSerialPort::ErrorText() const {
  return error_;
}

std::size_t QtSerialPort::BytesWaiting() const {
  return port_->isOpen() ? static_cast<std::size_t>(port_->bytesAvailable()) : 0;
}

std::size_t QtSerialPort::Read(std::span<std::uint8_t> out) {
  if (!port_->isOpen() || out.empty()) return 0;
  const qint64 got =
      port_->read(reinterpret_cast<char*>(out.data()), static_cast<qint64>(out.size()));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

QStringList QtSerialPort::AvailablePortNames() {
  QStringList names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    names << info.portName();
  }
  return names;
}

void QtSerialPort::OnError(QSerialPort::SerialPortError error) {
  // An unplugged adapter reports a resource error. A pseudo-terminal whose far
  // end closed reports read errors, and keeps reporting them as long as the
  // port stays open, so both end the port.
  if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError) return;
  if (!port_->isOpen()) return;
  error_ = port_->errorString();
  port_->close();
  NotifyPortLost();
}

}  // namespace aec
