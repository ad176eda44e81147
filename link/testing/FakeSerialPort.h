// An in-memory serial port for tests: records every write with the name of
// the port it went to, lets the test deliver received bytes, and can fail an
// open (per port name), every write, or lose the port.
#pragma once

#include <QHash>
#include <QString>

#include <deque>
#include <vector>

#include "Frames.h"
#include "SerialPort.h"

namespace aec {

class FakeSerialPort final : public SerialPort {
 public:
  struct Written {
    QString port;
    Bytes bytes;
  };

  bool Open(const QString& name) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  bool Write(std::span<const std::uint8_t> bytes) override;
  QString ErrorText() const override { return error_; }
  std::size_t BytesWaiting() const override { return incoming_.size(); }
  std::size_t Read(std::span<std::uint8_t> out) override;

  // Received bytes: Deliver raises the receive event, Queue only stores them.
  void Deliver(std::span<const std::uint8_t> bytes);
  void Queue(std::span<const std::uint8_t> bytes);
  // Pulls the plug while open: closes and raises the port-lost handler.
  void Lose();

  // Opening `name` fails, for the given reason.
  void FailOpen(const QString& name, PortOpenFailure why = {PortProblem::Other, {}}) {
    failingNames_.insert(name, why);
  }
  PortOpenFailure LastOpenFailure() const override { return openFailure_; }
  void FailWrites(const QString& errorText) { writeError_ = errorText; }
  void AcceptWrites() { writeError_.clear(); }

  const std::vector<Written>& Writes() const { return writes_; }
  // Just the bytes of each write, in order.
  std::vector<Bytes> Frames() const;
  void ClearWrites() { writes_.clear(); }
  const QString& Name() const { return name_; }
  const std::vector<QString>& OpenAttempts() const { return openAttempts_; }
  int CloseCount() const { return closeCount_; }

 private:
  bool open_ = false;
  QString name_;
  QString error_;
  QString writeError_;
  QHash<QString, PortOpenFailure> failingNames_;
  PortOpenFailure openFailure_;
  std::deque<std::uint8_t> incoming_;
  std::vector<Written> writes_;
  std::vector<QString> openAttempts_;
  int closeCount_ = 0;
};

}  // namespace aec
