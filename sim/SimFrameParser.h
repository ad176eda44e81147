// The device's receiver: cuts the host's byte stream into frames
// (FC B1 L command hi lo payload checksum) and checks each checksum.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "Frames.h"

namespace aec {

struct SimReceivedFrame {
  Bytes bytes;  // the whole frame, FC to checksum
  bool checksumOk = false;

  std::uint8_t Command() const { return bytes[3]; }
  ParamAddress Address() const { return static_cast<ParamAddress>((bytes[4] << 8) | bytes[5]); }
  std::span<const std::uint8_t> Payload() const {
    return std::span<const std::uint8_t>(bytes).subspan(6, bytes.size() - FrameOverhead);
  }
};

// Bytes may arrive in any slices. Anything that cannot begin a frame is
// skipped up to the next FC. A header is taken only when its second byte is B1,
// its command A7 or A0 and its length at least 4; otherwise the FC is skipped
// and the search goes on from the byte after it. A complete frame with a wrong
// checksum is reported, and the search resumes one byte after its FC, so a
// stray FC in line noise can delay good frames but never swallow them.
class SimFrameParser {
 public:
  std::vector<SimReceivedFrame> Feed(std::span<const std::uint8_t> bytes);

  std::size_t SkippedBytes() const { return skipped_; }
  std::size_t PendingBytes() const { return buffer_.size(); }

 private:
  Bytes buffer_;
  std::size_t skipped_ = 0;
};

}  // namespace aec
