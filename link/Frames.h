// Bytes on the serial line: the framed message both sides send, the device's
// two-byte acknowledgement, and the payload encodings of the host's frames.
//
//   FC B1 L command addrHi addrLo payload... checksum
//
// L counts the bytes after itself (payload + 4). The checksum is the low byte
// of FC + command + both address bytes + every payload byte, XOR B1. 16-bit
// payload values go low byte first; the address goes high byte first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ParamTables.h"

namespace aec {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t FrameStart = 0xFC;
inline constexpr std::uint8_t FrameKey = 0xB1;
inline constexpr std::uint8_t CmdWrite = 0xA7;
inline constexpr std::uint8_t CmdRead = 0xA0;
inline constexpr std::uint8_t AckStart = 0xFE;
inline constexpr std::uint8_t AckReady = 0xBB;
inline constexpr std::uint8_t AckReadyAlt = 0xAA;

inline constexpr int FrameOverhead = 7;  // header, length, command, address, checksum
// L = payload + 4 must fit its byte.
inline constexpr std::size_t MaxFramePayload = 255 - 4;
inline constexpr std::size_t NameTextLength = 22;  // mode number, 0, 20 name bytes
inline constexpr std::size_t ModeNameChars = 20;

std::uint8_t FrameChecksum(std::uint8_t command, ParamAddress address,
                           std::span<const std::uint8_t> payload);

// A block frame with any payload; nothing when the payload would not fit the
// length byte.
std::optional<Bytes> BuildBlockFrame(std::uint8_t command, ParamAddress address,
                                     std::span<const std::uint8_t> payload);

// The nine-byte frame carrying one 16-bit value.
Bytes BuildValueFrame(std::uint8_t command, ParamAddress address, std::uint16_t value);

// Appends a 16-bit value low byte first.
void AppendValue16(Bytes& out, std::uint16_t value);

// Band number and the five fields of one band, 12 bytes.
Bytes EqBandPayload(int band, std::span<const std::int32_t, EqFieldCount> fields);

// Channel number, 0, then the row's values: ChannelParamCount of them, 52 more
// for the music channel.
Bytes ChannelUploadPayload(const ChannelBlockTable& block, int channel);
std::size_t ChannelUploadValueCount(int channel);

// Name text: the first two characters unchanged, then characters 3 to 22 each
// minus 0x20 (mod 256), padded with 00 to 22 bytes; longer text is cut.
Bytes EncodeNameText(std::string_view text);
// The mode-save payload: mode number (0-based), 0, then the name.
Bytes ModeSavePayload(int mode, std::string_view name);
// Inverse of the name encoding for up to 20 received bytes; a byte whose
// character would pass 7F shows as '?'.
std::string DecodeNameText(std::span<const std::uint8_t> bytes);

// Digit text: one byte per decimal digit. Nothing when the text is empty or
// holds anything but the digits 0 to 9.
std::optional<Bytes> EncodeDigitText(std::string_view text);
// Received digit bytes written one after another in decimal (01 02 03 -> "123").
std::string DecodeDigitText(std::span<const std::uint8_t> bytes);

// The payload SendTextCommand sends: the name encoding for the mode-save
// address, the digit encoding for any other.
std::optional<Bytes> EncodeTextPayload(ParamAddress address, std::string_view text);

// "FC B1 06 ..." upper-case pairs separated by spaces.
std::string HexBytes(std::span<const std::uint8_t> bytes);

}  // namespace aec
