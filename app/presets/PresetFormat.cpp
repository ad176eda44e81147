/*
 * Turns ChannelBlock into scrambled preset lines and back. PresetPlainLines builds the header,
 * value and trailer lines while summing the values, ScrambleLine hides each line as hex, and
 * JoinPresetLines adds the line ends. Reading runs the other way: SplitPresetFileLines, then
 * ParsePresetLines, which unscrambles every line before it checks the headers, the counter line,
 * each address and the checksum, collecting values but storing none. On both sides each value
 * line's own index k is the XOR mask for its two numbers.
 */
#include "PresetFormat.h"

#include <charconv>
#include <optional>

#include "Frames.h"

namespace aec {

namespace {

// Index of the first value line, right after the two headers; also its mask k.
constexpr int FirstValueLine = 2;
constexpr std::string_view HexDigits = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A whole piece as a decimal 32-bit integer: an optional "-" and digits,
// nothing else.
std::optional<std::int32_t> ParseDecimal(std::string_view piece) {
  // A "+" is refused, and an out-of-range or partly numeric piece such as "12x" gives nullopt
  // below.
  if (piece.empty() || piece.front() == '+') return std::nullopt;
  std::int32_t value = 0;
  const char* end = piece.data() + piece.size();
  const auto [ptr, ec] = std::from_chars(piece.data(), end, value, 10);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// The number after the word of a line ("Intoal: 515", "2 3" ...). Pieces
// after the second are not read, so a trailing space does not spoil a file.
std::optional<std::int32_t> SecondNumber(std::string_view plain) {
  const std::vector<std::string_view> pieces = SplitText(plain, ' ');
  // A doubled space makes pieces[1] empty, which ParseDecimal refuses.
  if (pieces.size() < 2) return std::nullopt;
  return ParseDecimal(pieces[1]);
}

std::string PlainLine(std::string_view word, std::int32_t number) {
  std::string line(word);
  line += std::to_string(number);
  return line;
}

}  // namespace

bool PresetAppliesCell(int channel, int column) {
  return channel >= 0 && channel < PresetChannelCount && column >= 0 &&
         static_cast<std::size_t>(column) < ChannelUploadValueCount(channel);
}

int PresetValueLineCount() {
  int count = 0;
  for (int c = 0; c < PresetChannelCount; ++c) count += PresetLastColumn(c) + 1;
  return count;
}

int PresetWrittenLineCount() {
  return PresetValueLineCount() + 4;
}

std::string ScrambleLine(std::string_view plain) {
  std::string text;
  text.reserve(plain.size() * 2);
  for (std::size_t p = 0; p < plain.size(); ++p) {
    const auto byte = static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain[p]) ^
                                                PresetKey[p % PresetKey.size()]);
    text += HexDigits[byte >> 4];
    text += HexDigits[byte & 0x0F];
  }
  return text;
}

bool UnscrambleLine(std::string_view text, std::string& plain) {
  plain.clear();
  // An empty stored line decodes to an empty plain line and succeeds.
  const std::size_t n = text.size() / 2;
  plain.reserve(n);
  for (std::size_t j = 0; j < n; ++j) {
    const int high = HexValue(text[2 * j]);
    const int low = HexValue(text[2 * j + 1]);
    if (high < 0 || low < 0) return false;
    plain += static_cast<char>((high << 4 | low) ^ PresetKey[j % PresetKey.size()]);
  }
  return true;
}

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string_view TextBeforeDot(std::string_view text) {
  return text.substr(0, text.find('.'));
}

std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  // Adding as unsigned wraps modulo 2^32 with no signed overflow; converting back gives the
  // two's-complement result.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t PresetChecksum(std::int32_t sum) {
  const std::int32_t flipped = WrappingAdd(sum ^ 0xFFFF, 1);
  // Sum 0: 0xFFFF + 1 = 65536, checksum 0. Sum 1: 65535, checksum 255. Sum -1: -65536 + 1 =
  // -65535, checksum -255, as % keeps the sign.
  return flipped % 256;
}

std::vector<std::string> PresetPlainLines(const ChannelBlockTable& block) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(PresetWrittenLineCount()));
  lines.push_back(PlainLine("Q7 ", ModelCode ^ HeaderXor));
  lines.push_back(PlainLine("Orvel ", HeaderSubCode ^ HeaderXor));
  // k starts one below FirstValueLine and rises before each value line, so each mask equals that
  // line's index; the final ++k gives the counter line its own index.
  std::int32_t k = FirstValueLine - 1;
  std::int32_t sum = 0;
  for (int c = 0; c < PresetChannelCount; ++c) {
    for (int j = 0; j <= PresetLastColumn(c); ++j) {
      ++k;
      const std::int32_t value = block.Get(c, j);
      // Channel 5, column 3 at index 10 writes 1283 XOR 10 = 1289, then the value XOR 10.
      lines.push_back(std::to_string((c * 256 + j) ^ k) + " " + std::to_string(value ^ k));
      // The raw value, not its masked form, enters the sum, just as ParsePresetLines sums after
      // unmasking.
      sum = WrappingAdd(sum, value);
    }
  }
  ++k;
  lines.push_back(PlainLine("Intoal: ", k));
  lines.push_back(PlainLine("CCCCK: ", PresetChecksum(sum)));
  return lines;
}

std::vector<std::string> PresetLines(const ChannelBlockTable& block) {
  std::vector<std::string> lines = PresetPlainLines(block);
  for (std::string& line : lines) line = ScrambleLine(line);
  return lines;
}

std::vector<std::string> PresetLines(const ParamStore& store) {
  return PresetLines(store.ChannelBlock);
}

std::string JoinPresetLines(std::span<const std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

std::vector<std::string> SplitPresetFileLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    // Without a final LF the last line runs to the end; start then passes size, so no empty line
    // follows.
    const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

PresetReadResult ParsePresetLines(std::span<const std::string> lines) {
  PresetReadResult result;
  // Each failure records the error and line, drops any collected values and returns a copy, so a
  // failed result never carries values.
  auto fail = [&result](PresetError error, int line) {
    result.error = error;
    result.line = line;
    result.values.clear();
    return result;
  };

  // A non-hex character on any line fails as NotHex before any structure check.
  std::vector<std::string> plain(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!UnscrambleLine(lines[i], plain[i])) return fail(PresetError::NotHex, static_cast<int>(i));
  }
  const int count = static_cast<int>(plain.size());

  // Headers: the model must match; the second header only has to be a number.
  for (int i = 0; i < 2; ++i) {
    if (i >= count) return fail(PresetError::BadHeader, i);
    const std::optional<std::int32_t> number = SecondNumber(plain[static_cast<std::size_t>(i)]);
    if (!number || (i == 0 && (*number ^ HeaderXor) != ModelCode)) {
      return fail(PresetError::BadHeader, i);
    }
  }

  // The line before the checksum names its own index; it has to follow the headers.
  const int last = count - 1;
  const int countLine = last - 1;
  // Three lines give countLine 1, so no single line is blamed (-1). Four lines give countLine 2
  // and no value lines, which passes when the counter reads 2 and the checksum is 0.
  if (countLine < FirstValueLine) return fail(PresetError::BadLineCount, -1);
  const std::optional<std::int32_t> counted =
      SecondNumber(plain[static_cast<std::size_t>(countLine)]);
  if (!counted || *counted != countLine) return fail(PresetError::BadLineCount, countLine);

  std::int32_t sum = 0;
  result.values.reserve(static_cast<std::size_t>(countLine - FirstValueLine));
  for (int k = FirstValueLine; k < countLine; ++k) {
    const std::vector<std::string_view> pieces = SplitText(plain[static_cast<std::size_t>(k)], ' ');
    if (pieces.size() < 2) return fail(PresetError::BadNumber, k);
    const std::optional<std::int32_t> address = ParseDecimal(pieces[0]);
    const std::optional<std::int32_t> value = ParseDecimal(pieces[1]);
    if (!address || !value) return fail(PresetError::BadNumber, k);
    const std::int32_t a = *address ^ k;
    const std::int32_t v = *value ^ k;
    // A negative address would give a negative column: outside the table as well.
    const int channel = a / 256;
    const int column = a % 256;
    // a = 1283 gives channel 5, column 3. Contains decides BadAddress; the narrower
    // PresetAppliesCell only decides whether the value is kept.
    if (a < 0 || !ChannelBlockTable::Contains(channel, column)) {
      return fail(PresetError::BadAddress, k);
    }
    if (PresetAppliesCell(channel, column)) result.values.push_back({channel, column, v});
    // Values that are passed over still count, so the checksum covers every value line.
    sum = WrappingAdd(sum, v);
  }

  const std::optional<std::int32_t> checksum = SecondNumber(plain[static_cast<std::size_t>(last)]);
  if (!checksum || *checksum != PresetChecksum(sum)) return fail(PresetError::BadChecksum, last);
  return result;
}

void ApplyPresetValues(std::span<const PresetValue> values, ChannelBlockTable& block) {
  for (const PresetValue& cell : values) block.Set(cell.channel, cell.column, cell.value);
}

}  // namespace aec
