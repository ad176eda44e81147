// The real serial port: QSerialPort at 57600 baud, 8 data bits, no parity,
// one stop bit, no flow control, DTR and RTS asserted.
#pragma once

#include <QSerialPort>
#include <QStringList>

#include <memory>

#include "SerialPort.h"

namespace aec {

class QtSerialPort final : public SerialPort {
 public:
  QtSerialPort();
  ~QtSerialPort() override;
  QtSerialPort(const QtSerialPort&) = delete;
  QtSerialPort& operator=(const QtSerialPort&) = delete;

  bool Open(const QString& name) override;
  void Close() override;
  bool IsOpen() const override;
  bool Write(std::span<const std::uint8_t> bytes) override;
  QString ErrorText() const override;
  PortOpenFailure LastOpenFailure() const override { return openFailure_; }
  std::size_t BytesWaiting() const override;
  std::size_t Read(std::span<std::uint8_t> out) override;
  std::unique_ptr<SerialPort> NewSibling() override;
  bool Adopt(SerialPort& sibling) override;

  // Names of the serial ports present on this machine, in the system's order.
  static QStringList AvailablePortNames();

 private:
  void OnError(QSerialPort::SerialPortError error);
  PortOpenFailure DiagnoseOpen(const QString& name) const;
  // Routes the QSerialPort's signals to this object's handlers, or stops them.
  void Wire();
  void Unwire();

  // Owned through a pointer so that a sibling's open connection can move here.
  std::unique_ptr<QSerialPort> port_ = std::make_unique<QSerialPort>();
  QString error_;
  PortOpenFailure openFailure_;
};

}  // namespace aec
