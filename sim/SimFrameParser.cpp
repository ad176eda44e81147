/*
 * Carries out the stream search described for SimFrameParser. Bytes collect in buffer_ across Feed
 * calls. Each call returns every frame it can complete, and the unused tail stays buffered for the
 * next call.
 */
#include "SimFrameParser.h"

#include <algorithm>

namespace aec {

namespace {

constexpr std::size_t HeaderBytes = 4;  // FC B1 L command
constexpr std::uint8_t MinLength = 4;   // command, two address bytes, checksum

}  // namespace

std::vector<SimReceivedFrame> SimFrameParser::Feed(std::span<const std::uint8_t> bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  std::vector<SimReceivedFrame> frames;
  std::size_t pos = 0;
  for (;;) {
    const auto start =
        std::find(buffer_.begin() + static_cast<std::ptrdiff_t>(pos), buffer_.end(), FrameStart);
    const auto at = static_cast<std::size_t>(start - buffer_.begin());
    // Bytes before the next FC are counted as skipped; with no FC at all, the whole rest is
    // skipped and pos reaches the end.
    skipped_ += at - pos;
    pos = at;
    // Fewer than four bytes from the FC: keep them and wait for more.
    if (buffer_.size() - pos < HeaderBytes) break;
    const std::uint8_t length = buffer_[pos + 2];
    const std::uint8_t command = buffer_[pos + 3];
    if (buffer_[pos + 1] != FrameKey || (command != CmdWrite && command != CmdRead) ||
        length < MinLength) {
      ++skipped_;
      ++pos;
      continue;
    }
    // L counts the bytes after itself, so a frame holds L + 3 bytes. The minimum L of 4 gives 7
    // bytes: FC B1 04 command hi lo checksum.
    const std::size_t size = static_cast<std::size_t>(length) + 3;
    if (buffer_.size() - pos < size) break;
    SimReceivedFrame frame;
    frame.bytes.assign(buffer_.begin() + static_cast<std::ptrdiff_t>(pos),
                       buffer_.begin() + static_cast<std::ptrdiff_t>(pos + size));
    frame.checksumOk =
        FrameChecksum(frame.Command(), frame.Address(), frame.Payload()) == frame.bytes.back();
    if (frame.checksumOk) {
      pos += size;
    } else {
      ++skipped_;
      ++pos;
    }
    frames.push_back(std::move(frame));
  }
  // Removes only what was consumed or skipped; an incomplete frame stays, starting at its FC.
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos));
  return frames;
}

}  // namespace aec
