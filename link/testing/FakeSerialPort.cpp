#include "FakeSerialPort.h"

#include <algorithm>

namespace aec {

bool FakeSerialPort::Open(const QString& name) {
  openAttempts_.push_back(name);
  open_ = false;
  name_ = name;
  if (name.isEmpty() || failingNames_.contains(name)) {
    error_ = QStringLiteral("cannot open '%1'").arg(name);
    openFailure_ = failingNames_.value(name, {PortProblem::Other, {}});
    return false;
  }
  openFailure_ = {};
  open_ = true;
  return true;
}

void FakeSerialPort::Close() {
  if (open_) ++closeCount_;
  open_ = false;
}

bool FakeSerialPort::Write(std::span<const std::uint8_t> bytes) {
  if (!open_) {
    error_ = QStringLiteral("port not open");
    return false;
  }
  if (!writeError_.isEmpty()) {
    error_ = writeError_;
    return false;
  }
  writes_.push_back({name_, Bytes(bytes.begin(), bytes.end())});
  return true;
}

std::size_t FakeSerialPort::Read(std::span<std::uint8_t> out) {
  const std::size_t n = std::min(out.size(), incoming_.size());
  std::copy_n(incoming_.begin(), n, out.begin());
  incoming_.erase(incoming_.begin(), incoming_.begin() + static_cast<std::ptrdiff_t>(n));
  return n;
}

void FakeSerialPort::Deliver(std::span<const std::uint8_t> bytes) {
  Queue(bytes);
  if (!incoming_.empty()) NotifyBytesArrived();
}

void FakeSerialPort::Queue(std::span<const std::uint8_t> bytes) {
  incoming_.insert(incoming_.end(), bytes.begin(), bytes.end());
}

void FakeSerialPort::Lose() {
  if (!open_) return;
  open_ = false;
  incoming_.clear();
  error_ = QStringLiteral("device vanished");
  NotifyPortLost();
}

std::vector<Bytes> FakeSerialPort::Frames() const {
  std::vector<Bytes> frames;
  frames.reserve(writes_.size());
  for (const Written& w : writes_) frames.push_back(w.bytes);
  return frames;
}

}  // namespace aec
