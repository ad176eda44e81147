/*
 * Wraps a SerialPort so that its traffic appears as trace lines. Write logs the outgoing bytes,
 * then passes them on. Read passes incoming bytes through a TraceSplitter, which regroups them
 * into whole acknowledgements and frames before they are logged. NewSibling wraps the inner port's
 * sibling with the same sinks, and Adopt unwraps both wrappers so the inner ports do the adopting.
 */
#include "TracingPort.h"

namespace aec {

void TraceSplitter::Feed(std::span<const std::uint8_t> bytes) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  std::size_t start = 0;
  while (start < pending_.size()) {
    const std::size_t left = pending_.size() - start;
    std::size_t length = 1;  // a stray byte
    if (pending_[start] == AckStart) {
      // An incomplete message breaks out of the loop and waits in pending_ for the next Feed.
      if (left < 2) break;
      length = 2;
    } else if (pending_[start] == FrameStart) {
      if (left < 3) break;
      // The third byte holds the payload length, and 3 more bytes are added to it: a third byte of
      // 0x05 gives an 8-byte frame.
      length = static_cast<std::size_t>(pending_[start + 2]) + 3;
      if (left < length) break;
    }
    sink_(Bytes(pending_.begin() + static_cast<std::ptrdiff_t>(start),
                pending_.begin() + static_cast<std::ptrdiff_t>(start + length)));
    start += length;
  }
  // Only bytes already handed to the sink are dropped, so a partial message at the end carries
  // over to the next Feed.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start));
}

TracingPort::TracingPort(SerialPort& inner, LineSink sink, FrameSink sent)
    : inner_(inner),
      sink_(std::move(sink)),
      sent_(std::move(sent)),
      received_([this](const Bytes& message) {
        if (sink_) sink_(QStringLiteral("< ") + QString::fromStdString(HexBytes(message)));
      }) {
  // The inner port's handlers are moved to this wrapper, so code listening to the TracingPort
  // hears data arrivals and port loss.
  inner_.SetBytesArrivedHandler([this] { NotifyBytesArrived(); });
  inner_.SetPortLostHandler([this] { NotifyPortLost(); });
}

TracingPort::TracingPort(std::unique_ptr<SerialPort> inner, LineSink sink, FrameSink sent)
    : TracingPort(*inner, std::move(sink), std::move(sent)) {
  owned_ = std::move(inner);
}

std::unique_ptr<SerialPort> TracingPort::NewSibling() {
  std::unique_ptr<SerialPort> inner = inner_.NewSibling();
  if (!inner) return nullptr;
  return std::unique_ptr<SerialPort>(new TracingPort(std::move(inner), sink_, sent_));
}

bool TracingPort::Adopt(SerialPort& sibling) {
  auto* other = dynamic_cast<TracingPort*>(&sibling);
  return other != nullptr && other != this && inner_.Adopt(other->inner_);
}

bool TracingPort::Write(std::span<const std::uint8_t> bytes) {
  // Writes while the port is closed are not traced, but they still go to the inner port so it can
  // report the failure.
  if (inner_.IsOpen()) {
    if (sink_) sink_(QStringLiteral("> ") + QString::fromStdString(HexBytes(bytes)));
    if (sent_) sent_(bytes);
  }
  return inner_.Write(bytes);
}

std::size_t TracingPort::Read(std::span<std::uint8_t> out) {
  const std::size_t got = inner_.Read(out);
  // Only the got bytes actually read are fed, not the whole buffer.
  received_.Feed(out.first(got));
  return got;
}

}  // namespace aec
