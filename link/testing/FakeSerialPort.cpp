/*
 * Implements the test port: opens can fail by name, writes go into one shared record, and received
 * bytes wait in a queue until Read takes them. The port can also be lost. Siblings point at a root
 * port that owns the shared settings and records and lists its living siblings. Each destructor
 * unlinks its side, so no pointer is left dangling.
 */
#include "FakeSerialPort.h"

#include <algorithm>

namespace aec {

FakeSerialPort::~FakeSerialPort() {
  if (root_ != nullptr) std::erase(root_->siblings_, this);
  for (FakeSerialPort* sibling : siblings_) sibling->root_ = nullptr;
}

// Root() is used, so a sibling of a sibling joins the first port and the tree stays one level
// deep.
std::unique_ptr<SerialPort> FakeSerialPort::NewSibling() {
  auto sibling = std::make_unique<FakeSerialPort>();
  FakeSerialPort& root = Root();
  sibling->root_ = &root;
  root.siblings_.push_back(sibling.get());
  return sibling;
}

// Self-adoption and other kinds are refused. Closing first counts in CloseCount; then the open
// state, name and unread bytes move here, and the sibling is left closed and empty.
bool FakeSerialPort::Adopt(SerialPort& sibling) {
  auto* other = dynamic_cast<FakeSerialPort*>(&sibling);
  if (other == nullptr || other == this) return false;
  Close();
  open_ = other->open_;
  name_ = other->name_;
  incoming_ = std::move(other->incoming_);
  other->incoming_.clear();
  other->open_ = false;
  return true;
}

FakeSerialPort* FakeSerialPort::Sibling(const QString& name) const {
  for (FakeSerialPort* sibling : Root().siblings_) {
    if (sibling->open_ && sibling->name_ == name) return sibling;
  }
  return nullptr;
}

// The attempt is logged before any check, so failed opens are recorded too, and the name is kept
// even when opening fails.
bool FakeSerialPort::Open(const QString& name) {
  (root_ != nullptr ? root_->siblingOpens_ : openAttempts_).push_back(name);
  open_ = false;
  name_ = name;
  const auto& failing = Root().failingNames_;
  if (name.isEmpty() || failing.contains(name)) {
    error_ = QStringLiteral("cannot open '%1'").arg(name);
    // An empty name that was not listed fails with the Other reason.
    openFailure_ = failing.value(name, {PortProblem::Other, {}});
    return false;
  }
  openFailure_ = {};
  open_ = true;
  return true;
}

void FakeSerialPort::Close() {
  // Only a change from open to closed counts, so closing twice counts once.
  if (open_) ++closeCount_;
  open_ = false;
}

bool FakeSerialPort::Write(std::span<const std::uint8_t> bytes) {
  if (!open_) {
    error_ = QStringLiteral("port not open");
    return false;
  }
  // FailWrites stores its text on the root, so it fails writes on every sibling.
  if (!Root().writeError_.isEmpty()) {
    error_ = Root().writeError_;
    return false;
  }
  Root().writes_.push_back({name_, Bytes(bytes.begin(), bytes.end())});
  return true;
}

// With 5 bytes waiting and room for 3, three are copied and two remain.
std::size_t FakeSerialPort::Read(std::span<std::uint8_t> out) {
  const std::size_t n = std::min(out.size(), incoming_.size());
  std::copy_n(incoming_.begin(), n, out.begin());
  incoming_.erase(incoming_.begin(), incoming_.begin() + static_cast<std::ptrdiff_t>(n));
  return n;
}

// No notification when nothing is waiting, for example when an empty span is delivered to an empty
// queue.
void FakeSerialPort::Deliver(std::span<const std::uint8_t> bytes) {
  Queue(bytes);
  if (!incoming_.empty()) NotifyBytesArrived();
}

void FakeSerialPort::Queue(std::span<const std::uint8_t> bytes) {
  incoming_.insert(incoming_.end(), bytes.begin(), bytes.end());
}

// Does nothing on a closed port; any waiting bytes are dropped.
void FakeSerialPort::Lose() {
  if (!open_) return;
  open_ = false;
  incoming_.clear();
  error_ = QStringLiteral("device vanished");
  NotifyPortLost();
}

std::vector<Bytes> FakeSerialPort::Frames() const {
  std::vector<Bytes> frames;
  frames.reserve(Writes().size());
  for (const Written& w : Writes()) frames.push_back(w.bytes);
  return frames;
}

}  // namespace aec
