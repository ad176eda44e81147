// An in-memory serial port for tests: records every write with the name of
// the port it went to, lets the test deliver received bytes, and can fail an
// open (per port name), every write, or lose the port.
//
// Its siblings (the device search opens one per further port) share its
// settings and its record of writes, so Writes() lists every frame that went
// to any port in order; Sibling(name) lets a test answer on one of them.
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

  FakeSerialPort() = default;
  ~FakeSerialPort() override;
  FakeSerialPort(const FakeSerialPort&) = delete;
  FakeSerialPort& operator=(const FakeSerialPort&) = delete;

  bool Open(const QString& name) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  bool Write(std::span<const std::uint8_t> bytes) override;
  QString ErrorText() const override { return error_; }
  std::size_t BytesWaiting() const override { return incoming_.size(); }
  std::size_t Read(std::span<std::uint8_t> out) override;
  std::unique_ptr<SerialPort> NewSibling() override;
  bool Adopt(SerialPort& sibling) override;

  // The open sibling on port `name`, or nullptr.
  FakeSerialPort* Sibling(const QString& name) const;
  // Ports opened on siblings, in order (the own port's opens are in OpenAttempts).
  const std::vector<QString>& SiblingOpenAttempts() const { return Root().siblingOpens_; }

  // Received bytes: Deliver raises the receive event, Queue only stores them.
  void Deliver(std::span<const std::uint8_t> bytes);
  void Queue(std::span<const std::uint8_t> bytes);
  // Pulls the plug while open: closes and raises the port-lost handler.
  void Lose();

  // Opening `name` fails, for the given reason.
  void FailOpen(const QString& name, PortOpenFailure why = {PortProblem::Other, {}}) {
    Root().failingNames_.insert(name, why);
  }
  PortOpenFailure LastOpenFailure() const override { return openFailure_; }
  void FailWrites(const QString& errorText) { Root().writeError_ = errorText; }
  void AcceptWrites() { Root().writeError_.clear(); }

  const std::vector<Written>& Writes() const { return Root().writes_; }
  // Just the bytes of each write, in order.
  std::vector<Bytes> Frames() const;
  void ClearWrites() { Root().writes_.clear(); }
  const QString& Name() const { return name_; }
  const std::vector<QString>& OpenAttempts() const { return openAttempts_; }
  int CloseCount() const { return closeCount_; }

 private:
  FakeSerialPort& Root() { return root_ != nullptr ? *root_ : *this; }
  const FakeSerialPort& Root() const { return root_ != nullptr ? *root_ : *this; }

  FakeSerialPort* root_ = nullptr;         // the port this one is a sibling of
  std::vector<FakeSerialPort*> siblings_;  // the root's living siblings
  std::vector<QString> siblingOpens_;      // the root's record of siblings' opens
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
