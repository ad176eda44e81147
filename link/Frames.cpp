/*
 * Turns commands, addresses and values into the framed bytes the host writes to the serial line,
 * and converts text to and from its payload encodings. BuildBlockFrame is the one place a frame is
 * assembled. BuildValueFrame and the band, channel and text payload builders feed it, and
 * FrameChecksum closes each frame. Names and digit strings each have an encoder and a decoder, and
 * EncodeTextPayload picks the encoder by address.
 */
#include "Frames.h"

#include <cstdio>

namespace aec {

std::uint8_t FrameChecksum(std::uint8_t command, ParamAddress address,
                           std::span<const std::uint8_t> payload) {
  // The unsigned sum cannot wrap for any payload that fits a frame; only its low byte counts, so a
  // total of 0x1234 yields 0x34 before the XOR.
  unsigned sum = FrameStart + command + (address >> 8) + (address & 0xFF);
  for (std::uint8_t b : payload) sum += b;
  return static_cast<std::uint8_t>((sum & 0xFF) ^ FrameKey);
}

std::optional<Bytes> BuildBlockFrame(std::uint8_t command, ParamAddress address,
                                     std::span<const std::uint8_t> payload) {
  // Checked first so the length byte below, payload + 4, never passes 255: a 251-byte payload
  // gives 0xFF, and 252 bytes are refused.
  if (payload.size() > MaxFramePayload) return std::nullopt;
  Bytes frame;
  frame.reserve(payload.size() + FrameOverhead);
  frame.push_back(FrameStart);
  frame.push_back(FrameKey);
  frame.push_back(static_cast<std::uint8_t>(payload.size() + 4));
  frame.push_back(command);
  frame.push_back(static_cast<std::uint8_t>(address >> 8));
  frame.push_back(static_cast<std::uint8_t>(address & 0xFF));
  frame.insert(frame.end(), payload.begin(), payload.end());
  frame.push_back(FrameChecksum(command, address, payload));
  return frame;
}

void AppendValue16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

Bytes BuildValueFrame(std::uint8_t command, ParamAddress address, std::uint16_t value) {
  Bytes payload;
  AppendValue16(payload, value);
  return *BuildBlockFrame(command, address, payload);  // two bytes always fit
}

Bytes EqBandPayload(int band, std::span<const std::int32_t, EqFieldCount> fields) {
  Bytes payload;
  payload.reserve(2 + 2 * EqFieldCount);
  AppendValue16(payload, static_cast<std::uint16_t>(band));
  // Each field is cut to 16 bits, so a negative value such as -3 goes out as FD FF.
  for (std::int32_t f : fields) AppendValue16(payload, static_cast<std::uint16_t>(f));
  return payload;
}

std::size_t ChannelUploadValueCount(int channel) {
  if (channel < 0 || channel >= ChannelCount) return 0;
  const auto count = static_cast<std::size_t>(ChannelParamCount[static_cast<std::size_t>(channel)]);
  // An out-of-range channel yields zero values, so its payload is just the two leading bytes.
  return channel == ChannelMusic ? count + MusicDanceOffset : count;
}

Bytes ChannelUploadPayload(const ChannelBlockTable& block, int channel) {
  Bytes payload;
  const std::size_t count = ChannelUploadValueCount(channel);
  payload.reserve(2 + 2 * count);
  payload.push_back(static_cast<std::uint8_t>(channel));
  payload.push_back(0);
  for (std::size_t i = 0; i < count; ++i) {
    AppendValue16(payload, static_cast<std::uint16_t>(block.Get(channel, static_cast<int>(i))));
  }
  return payload;
}

Bytes EncodeNameText(std::string_view text) {
  Bytes payload(NameTextLength, 0);
  for (std::size_t k = 0; k < NameTextLength && k < text.size(); ++k) {
    const auto ch = static_cast<std::uint8_t>(text[k]);
    // The subtraction wraps mod 256, so a character below 0x20, such as 0x1F, becomes 0xFF.
    payload[k] = k < 2 ? ch : static_cast<std::uint8_t>(ch - 0x20);
  }
  return payload;
}

Bytes ModeSavePayload(int mode, std::string_view name) {
  std::string text;
  // The mode is stored as a raw byte; EncodeNameText leaves the first two bytes unshifted, so the
  // mode and the 0 arrive unchanged.
  text.push_back(static_cast<char>(mode));
  text.push_back('\0');
  text.append(name);
  return EncodeNameText(text);
}

std::string DecodeNameText(std::span<const std::uint8_t> bytes) {
  std::string name;
  for (std::size_t k = 0; k < bytes.size() && k < ModeNameChars; ++k) {
    // Adding 0x20 undoes the encoder's shift. A received byte above 0x5F would pass 0x7F: 0x60
    // gives 0x80 and shows as '?'.
    const unsigned ch = bytes[k] + 0x20u;
    name.push_back(ch <= 0x7F ? static_cast<char>(ch) : '?');
  }
  return name;
}

std::optional<Bytes> EncodeDigitText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  Bytes payload;
  payload.reserve(text.size());
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    payload.push_back(static_cast<std::uint8_t>(ch - '0'));
  }
  return payload;
}

std::string DecodeDigitText(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Each byte is written in full decimal, so a byte of 12 yields "12". This reverses
  // EncodeDigitText only for bytes 0 to 9.
  for (std::uint8_t b : bytes) text += std::to_string(b);
  return text;
}

std::optional<Bytes> EncodeTextPayload(ParamAddress address, std::string_view text) {
  // The name encoding never fails, so an empty result comes only from digit text that is empty or
  // not all digits.
  if (address == AddrModeSave) return EncodeNameText(text);
  return EncodeDigitText(text);
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  char pair[4];
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    // pair has room for two hex digits and the terminator; a byte never needs more than two
    // digits.
    std::snprintf(pair, sizeof pair, "%02X", bytes[k]);
    if (k > 0) out.push_back(' ');
    out += pair;
  }
  return out;
}

}  // namespace aec
