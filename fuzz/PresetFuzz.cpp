// libFuzzer target for the preset reader: arbitrary bytes as a preset file.
// The first byte picks how the rest is read: even, the rest are the file's
// bytes as they are; odd, the rest are plain lines that are scrambled first,
// so the fuzzer also reaches the header, line-count, number and checksum
// checks behind the hexadecimal layer. A refused file must yield no values
// (the loader commits nothing then); an accepted one only cells inside the
// table, and applying it changes exactly those cells.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PresetFormat.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "preset reader contract broken: %s\n", what);
  std::abort();
}

std::vector<std::string> ScrambledLines(std::string_view plainText) {
  std::vector<std::string> lines;
  for (const std::string_view line : aec::SplitText(plainText, '\n')) {
    lines.push_back(aec::ScrambleLine(line));
  }
  return lines;
}

aec::ChannelBlockTable PatternedBlock() {
  aec::ChannelBlockTable block;
  for (int c = 0; c < aec::ChannelBlockTable::RowCount; ++c) {
    for (int k = 0; k < aec::ChannelBlockTable::ColumnCount; ++k) block.Set(c, k, c * 1000 + k);
  }
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<std::string> lines =
      (data[0] & 1) != 0 ? ScrambledLines(rest) : aec::SplitPresetFileLines(rest);
  const aec::PresetReadResult result = aec::ParsePresetLines(lines);

  if (!result.ok()) {
    if (!result.values.empty()) Fail("a refused file carries values");
    // A missing header is named by the line it should have been on.
    if (result.line > static_cast<int>(lines.size())) Fail("the faulty line is past the end");
    return 0;
  }
  if (result.line != -1) Fail("an accepted file names a faulty line");

  std::map<std::pair<int, int>, std::int32_t> expected;
  for (const aec::PresetValue& v : result.values) {
    if (!aec::ChannelBlockTable::Contains(v.channel, v.column)) Fail("a value outside the table");
    expected[{v.channel, v.column}] = v.value;  // a later line for the same cell wins
  }
  const aec::ChannelBlockTable before = PatternedBlock();
  aec::ChannelBlockTable block = before;
  aec::ApplyPresetValues(result.values, block);
  for (int c = 0; c < aec::ChannelBlockTable::RowCount; ++c) {
    for (int k = 0; k < aec::ChannelBlockTable::ColumnCount; ++k) {
      const auto found = expected.find({c, k});
      const std::int32_t want = found != expected.end() ? found->second : before.Get(c, k);
      if (block.Get(c, k) != want)
        Fail("applying did not give the named cells their last value and keep the rest");
    }
  }
  return 0;
}
