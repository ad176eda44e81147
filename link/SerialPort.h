// The serial port as the link object sees it. Production uses QtSerialPort;
// unit tests use FakeSerialPort. Everything runs on the user-interface thread
// and nothing here blocks.
#pragma once

#include <QString>

#include "PortDiagnosis.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>

namespace aec {

class SerialPort {
 public:
  using Handler = std::function<void()>;

  virtual ~SerialPort() = default;

  // Opens the port by name (a "/..." name is a device path). False on failure,
  // with the reason in ErrorText().
  virtual bool Open(const QString& name) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Writes all bytes in one piece; false on failure, with the reason in ErrorText().
  virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
  virtual QString ErrorText() const = 0;
  // Why the last Open failed, as far as the operator can act on it.
  virtual PortOpenFailure LastOpenFailure() const { return {PortProblem::Other, {}}; }
  // Bytes received and not yet read.
  virtual std::size_t BytesWaiting() const = 0;
  // Reads up to out.size() bytes that are already waiting; never waits.
  virtual std::size_t Read(std::span<std::uint8_t> out) = 0;

  // The device search greets every port at once: a new, closed port of the
  // same kind, to be opened beside this one.
  virtual std::unique_ptr<SerialPort> NewSibling() = 0;
  // Takes over the open connection of `sibling` (made by NewSibling) with the
  // bytes it has received and not read; this port's own connection closes
  // first, and the sibling is left closed. The handlers stay this port's.
  // False when the sibling is of another kind (nothing changes then).
  virtual bool Adopt(SerialPort& sibling) = 0;

  // Called whenever new bytes are waiting.
  void SetBytesArrivedHandler(Handler handler) { bytesArrived_ = std::move(handler); }
  // Called after the port vanished or failed while open (unplugged adapter,
  // closed pseudo-terminal); the port is already closed then.
  void SetPortLostHandler(Handler handler) { portLost_ = std::move(handler); }

 protected:
  void NotifyBytesArrived() {
    if (bytesArrived_) bytesArrived_();
  }
  void NotifyPortLost() {
    if (portLost_) portLost_();
  }

 private:
  Handler bytesArrived_;
  Handler portLost_;
};

}  // namespace aec
