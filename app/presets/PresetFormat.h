// The preset file format: every line of the file is the scrambled form of a
// plain line. Plain lines, with N value lines:
//   0          "Q7 233"                 model header (ModelCode XOR 0x58)
//   1          "Orvel 89"               second header (HeaderSubCode XOR 0x58)
//   k = 2..N+1 "<A XOR k> <V XOR k>"    A = channel * 256 + column, V = ChannelBlock cell
//   N + 2      "Intoal: <N + 2>"        the line's own index
//   N + 3      "CCCCK: <C>"             checksum of the values
// Lines end with CR LF. Pure logic: no files here (see PresetFiles.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ParamTables.h"
#include "PresetErrors.h"

namespace aec {

inline constexpr std::array<std::uint8_t, 8> PresetKey{0x5C, 0x3E, 0x91, 0x0A,
                                                       0xD7, 0x62, 0x18, 0xF4};
inline constexpr std::uint8_t ModelCode = 0xB1;
inline constexpr std::uint8_t HeaderSubCode = 0x01;
inline constexpr std::uint8_t HeaderXor = 0x58;

// Channels 0 to 8 are written; each from column 0 up to and including its
// parameter count (the music channel's count grows by its Dance set).
inline constexpr int PresetChannelCount = EqChannelCount;
// Last column written for a channel (inclusive).
constexpr int PresetLastColumn(int channel) {
  return ChannelParamCount[static_cast<std::size_t>(channel)] +
         (channel == ChannelMusic ? MusicDanceOffset : 0);
}
// Value lines a written file holds (513), and all its lines (517).
int PresetValueLineCount();
int PresetWrittenLineCount();

// Each byte XOR the key byte of its position (the key restarts every line),
// as two upper-case hexadecimal digits.
std::string ScrambleLine(std::string_view plain);

// The reverse of ScrambleLine; upper- and lower-case digits are read alike and
// a trailing odd character is ignored. Returns false (and leaves `plain`
// unspecified) when a pair holds a character that is not a hexadecimal digit.
bool UnscrambleLine(std::string_view text, std::string& plain);

// The pieces of `text` between the separators; no separator gives one piece,
// two separators in a row give an empty piece.
std::vector<std::string_view> SplitText(std::string_view text, char separator);

// The characters before the first "." (the whole text when it has none).
std::string_view TextBeforeDot(std::string_view text);

// C = ((S XOR 0xFFFF) + 1) rem 256 for the signed 32-bit sum S of the values;
// the remainder takes the sign of S (so -255 to 255).
std::int32_t PresetChecksum(std::int32_t sum);

// Sum of values in signed 32-bit arithmetic, wrapping on overflow.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b);

// The plain lines of a file holding `block`, and their scrambled forms (what
// is stored, one entry per line, without line ends).
std::vector<std::string> PresetPlainLines(const ChannelBlockTable& block);
std::vector<std::string> PresetLines(const ChannelBlockTable& block);
std::vector<std::string> PresetLines(const ParamStore& store);

// The bytes of a file: every line followed by CR LF.
std::string JoinPresetLines(std::span<const std::string> lines);

// The lines of a file's bytes: split at LF, a CR ending a line dropped; the
// line end after the last line is optional and makes no further line.
std::vector<std::string> SplitPresetFileLines(std::string_view bytes);

// One ChannelBlock cell carried by a value line.
struct PresetValue {
  int channel = 0;
  int column = 0;
  std::int32_t value = 0;
  bool operator==(const PresetValue&) const = default;
};

// The cells a preset may change: exactly those the upload sends to the
// device (channels 0 to 8, each from column 0 up to its upload count). The
// column past them that a written file also carries, and the system
// channel (access level, volumes, keypad lock), are never uploaded, so a
// file must not change them on the host either.
bool PresetAppliesCell(int channel, int column);

struct PresetReadResult {
  PresetError error = PresetError::None;
  int line = -1;  // 0-based line where the file failed; -1 when no one line is at fault
  // The value lines that name a cell PresetAppliesCell accepts, in file
  // order; empty unless ok().
  std::vector<PresetValue> values;
  bool ok() const { return error == PresetError::None; }
};

// Checks and decodes the stored (scrambled) lines of a file. Nothing is
// stored anywhere: a caller commits `values` only when the result is ok.
// Every value line counts in the checksum; one naming a table cell that a
// preset does not apply is passed over, and the file stays accepted.
PresetReadResult ParsePresetLines(std::span<const std::string> lines);

// Stores the values in order (a later line for the same cell wins). Values
// outside the table are passed over; ParsePresetLines never yields them.
void ApplyPresetValues(std::span<const PresetValue> values, ChannelBlockTable& block);

}  // namespace aec
