// Reading the stored lines of a preset back: the round trip and every way a
// file is refused.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PresetFormat.h"

namespace aec {

// Readable failure output for lists of parsed cells.
void PrintTo(const PresetValue& v, std::ostream* out) {
  *out << "(" << v.channel << ", " << v.column << ", " << v.value << ")";
}

namespace {

using Lines = std::vector<std::string>;

// Every written cell gets a distinct value, negatives and the extremes included.
ChannelBlockTable PatternBlock() {
  ChannelBlockTable block;
  int n = 0;
  for (int c = 0; c < PresetChannelCount; ++c) {
    for (int j = 0; j <= PresetLastColumn(c); ++j, ++n) {
      block.Set(c, j, (n % 3 == 0 ? -1 : 1) * (n * 977 + c));
    }
  }
  block.Set(0, 0, INT_MAX);
  block.Set(8, 53, INT_MIN);
  block.Set(4, 8, 65535);
  return block;
}

// The values an upload sends of each audio channel (music with its Dance
// set); a written file carries one more column of each, which is not sent.
constexpr int UploadedColumns[EqChannelCount] = {106, 79, 79, 28, 8, 55, 43, 53, 53};

// The cells a file of PatternBlock() applies, in file order: channels 0 to 8,
// each from column 0 up to its upload count, so 504 of them.
std::vector<PresetValue> PatternValues() {
  const ChannelBlockTable block = PatternBlock();
  std::vector<PresetValue> values;
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int j = 0; j < UploadedColumns[c]; ++j) values.push_back({c, j, block.Get(c, j)});
  }
  return values;
}

TEST(PresetParse, RoundTripGivesBackEveryUploadedCell) {
  const ChannelBlockTable original = PatternBlock();
  const PresetReadResult result = ParsePresetLines(PresetLines(original));
  ASSERT_TRUE(result.ok()) << static_cast<int>(result.error) << " at " << result.line;
  ASSERT_EQ(result.values.size(), 504u);
  EXPECT_EQ(result.values.front(), (PresetValue{0, 0, INT_MAX}));
  EXPECT_EQ(result.values.back(), (PresetValue{8, 52, original.Get(8, 52)}));
  EXPECT_EQ(result.values, PatternValues());

  // The column past each channel's uploaded ones is written but not taken back.
  ChannelBlockTable loaded;
  ApplyPresetValues(result.values, loaded);
  for (int c = 0; c < ChannelBlockTable::RowCount; ++c) {
    for (int j = 0; j < ChannelBlockTable::ColumnCount; ++j) {
      const bool uploaded = c < EqChannelCount && j < UploadedColumns[c];
      ASSERT_EQ(loaded.Get(c, j), uploaded ? original.Get(c, j) : 0) << c << "," << j;
    }
  }
  EXPECT_NE(original.Get(8, 53), 0);
}

// A hand-made file may carry lines for cells an upload never sends: the
// access level, a volume, the column past a channel's values. They count in
// the checksum, the file is accepted, and only the audio cell is applied.
TEST(PresetParse, CellsTheUploadDoesNotSendAreReadButNotApplied) {
  const struct {
    int address;
    std::int32_t value;
  } cells[] = {
      {0x090C, 1},   // manager level
      {0x0920, 70},  // music volume
      {0x090D, 1},   // keypad lock on
      {0x0537, 9},   // main output, the column past its 55 values
      {0x0500, 33},  // main output, music level: applied
      {0x006A, 4},   // music, the column past its 106 values
  };
  Lines lines{ScrambleLine("Q7 233"), ScrambleLine("Orvel 89")};
  std::int32_t sum = 0;
  int k = 2;
  for (const auto& cell : cells) {
    lines.push_back(
        ScrambleLine(std::to_string(cell.address ^ k) + " " + std::to_string(cell.value ^ k)));
    sum += cell.value;
    ++k;
  }
  lines.push_back(ScrambleLine("Intoal: " + std::to_string(k)));
  lines.push_back(ScrambleLine("CCCCK: " + std::to_string(PresetChecksum(sum))));

  const PresetReadResult result = ParsePresetLines(lines);
  ASSERT_TRUE(result.ok()) << static_cast<int>(result.error) << " at " << result.line;
  EXPECT_EQ(result.values, (std::vector<PresetValue>{{5, 0, 33}}));
  ChannelBlockTable block;
  ApplyPresetValues(result.values, block);
  EXPECT_EQ(block.Get(ChannelSystem, 12), 0);
  EXPECT_EQ(block.Get(ChannelSystem, 32), 0);
  EXPECT_EQ(block.Get(5, 55), 0);
  EXPECT_EQ(block.Get(5, 0), 33);

  // The skipped lines still count: a checksum of the applied cell alone fails.
  lines.back() = ScrambleLine("CCCCK: " + std::to_string(PresetChecksum(33)));
  EXPECT_EQ(ParsePresetLines(lines).error, PresetError::BadChecksum);
}

TEST(PresetParse, FourLineFileChangesNothingAndPasses) {
  const Lines lines{ScrambleLine("Q7 233"), ScrambleLine("Orvel 89"), ScrambleLine("Intoal: 2"),
                    ScrambleLine("CCCCK: 0")};
  const PresetReadResult result = ParsePresetLines(lines);
  EXPECT_TRUE(result.ok());
  EXPECT_TRUE(result.values.empty());
}

TEST(PresetParse, HeaderWordsAndSecondHeaderValueAreNotCompared) {
  const Lines lines{ScrambleLine("X 233"), ScrambleLine("Y -7"), ScrambleLine("Z 2"),
                    ScrambleLine("W 0")};
  EXPECT_TRUE(ParsePresetLines(lines).ok());
}

TEST(PresetParse, ReaderAcceptsAnyValidAddressInAnyOrder) {
  // Three value lines (k = 2, 3, 4): the surround channel, then the music
  // channel twice; the later line for a cell wins when applied.
  const int a = 0 * 256 + 34;
  const int b = 8 * 256 + 3;
  const Lines lines{ScrambleLine("Q7 233"),
                    ScrambleLine("Orvel 89"),
                    ScrambleLine(std::to_string(b ^ 2) + " " + std::to_string(1 ^ 2)),
                    ScrambleLine(std::to_string(a ^ 3) + " " + std::to_string(5 ^ 3)),
                    ScrambleLine(std::to_string(a ^ 4) + " " + std::to_string(7 ^ 4)),
                    ScrambleLine("Intoal: 5"),
                    ScrambleLine("CCCCK: " + std::to_string(PresetChecksum(13)))};
  const PresetReadResult result = ParsePresetLines(lines);
  ASSERT_TRUE(result.ok());
  const std::vector<PresetValue> expected{{8, 3, 1}, {0, 34, 5}, {0, 34, 7}};
  EXPECT_EQ(result.values, expected);
  ChannelBlockTable block;
  ApplyPresetValues(result.values, block);
  EXPECT_EQ(block.Get(0, 34), 7);
  EXPECT_EQ(block.Get(8, 3), 1);
}

TEST(PresetParse, LowerCaseAndOddTrailingCharactersAreRead) {
  Lines lines = PresetLines(PatternBlock());
  for (std::string& line : lines) {
    for (char& ch : line) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    line += '\r';  // a stray CR before the line end
  }
  const PresetReadResult result = ParsePresetLines(lines);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.values, PatternValues());
}

std::string UnscrambledOrEmpty(const std::string& line) {
  std::string plain;
  return UnscrambleLine(line, plain) ? plain : std::string();
}

TEST(PresetParse, PiecesAfterTheSecondAreNotRead) {
  Lines lines = PresetLines(PatternBlock());
  const std::string header = UnscrambledOrEmpty(lines[0]);
  const std::string value = UnscrambledOrEmpty(lines[2]);
  lines[0] = ScrambleLine(header + " ");
  lines[2] = ScrambleLine(value + " x");
  const PresetReadResult result = ParsePresetLines(lines);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.values.size(), ParsePresetLines(PresetLines(PatternBlock())).values.size());
  EXPECT_EQ(result.values, PatternValues());
}

// One way of spoiling a good file, and what the reader must say.
struct BadCase {
  const char* what;
  std::function<void(Lines& stored)> spoil;
  PresetError error;
  int line;
};

void SetPlain(Lines& stored, std::size_t k, const std::string& plain) {
  stored.at(k) = ScrambleLine(plain);
}

std::string ValueLine(int k, std::int32_t address, std::int32_t value) {
  return std::to_string(address ^ k) + " " + std::to_string(value ^ k);
}

const std::vector<BadCase>& BadCases() {
  static const std::vector<BadCase> cases = {
      {"empty file", [](Lines& s) { s.clear(); }, PresetError::BadHeader, 0},
      {"one line", [](Lines& s) { s.resize(1); }, PresetError::BadHeader, 1},
      {"wrong model", [](Lines& s) { SetPlain(s, 0, "Q7 234"); }, PresetError::BadHeader, 0},
      {"model without number", [](Lines& s) { SetPlain(s, 0, "Q7"); }, PresetError::BadHeader, 0},
      {"model with stray space", [](Lines& s) { SetPlain(s, 0, "Q7  233"); },
       PresetError::BadHeader, 0},
      {"second header not a number", [](Lines& s) { SetPlain(s, 1, "Orvel 8x"); },
       PresetError::BadHeader, 1},
      {"headers only", [](Lines& s) { s.resize(2); }, PresetError::BadLineCount, -1},
      {"three lines",
       [](Lines& s) {
         s = {s[0], ScrambleLine("Orvel 1"), s[516]};
       },
       PresetError::BadLineCount, -1},
      {"count one short", [](Lines& s) { SetPlain(s, 515, "Intoal: 514"); },
       PresetError::BadLineCount, 515},
      {"count not a number", [](Lines& s) { SetPlain(s, 515, "Intoal: x"); },
       PresetError::BadLineCount, 515},
      {"extra empty line at the end", [](Lines& s) { s.emplace_back(); }, PresetError::BadLineCount,
       516},
      {"truncated", [](Lines& s) { s.resize(300); }, PresetError::BadLineCount, 298},
      {"non-hex character", [](Lines& s) { s[200][4] = 'G'; }, PresetError::NotHex, 200},
      {"CR inside a line", [](Lines& s) { s[7].insert(2, "\r"); }, PresetError::NotHex, 7},
      {"value not a number", [](Lines& s) { SetPlain(s, 2, "2 x"); }, PresetError::BadNumber, 2},
      {"value line with one number", [](Lines& s) { SetPlain(s, 2, "23"); }, PresetError::BadNumber,
       2},
      {"value line with leading space", [](Lines& s) { SetPlain(s, 2, " 2 3"); },
       PresetError::BadNumber, 2},
      {"value with plus sign", [](Lines& s) { SetPlain(s, 2, "2 +3"); }, PresetError::BadNumber, 2},
      {"value beyond 32 bits", [](Lines& s) { SetPlain(s, 2, "2 2147483648"); },
       PresetError::BadNumber, 2},
      {"address beyond 32 bits", [](Lines& s) { SetPlain(s, 2, "-2147483649 3"); },
       PresetError::BadNumber, 2},
      {"empty value line", [](Lines& s) { s[5].clear(); }, PresetError::BadNumber, 5},
      {"channel 10", [](Lines& s) { SetPlain(s, 2, ValueLine(2, 10 * 256, 1)); },
       PresetError::BadAddress, 2},
      {"column 113", [](Lines& s) { SetPlain(s, 2, ValueLine(2, 113, 1)); },
       PresetError::BadAddress, 2},
      {"negative address", [](Lines& s) { SetPlain(s, 2, ValueLine(2, -1, 1)); },
       PresetError::BadAddress, 2},
      {"most negative address", [](Lines& s) { SetPlain(s, 2, ValueLine(2, INT_MIN, 1)); },
       PresetError::BadAddress, 2},
      {"value changed", [](Lines& s) { SetPlain(s, 2, ValueLine(2, 0, 12345)); },
       PresetError::BadChecksum, 516},
      {"checksum changed", [](Lines& s) { SetPlain(s, 516, "CCCCK: 1"); }, PresetError::BadChecksum,
       516},
      {"checksum missing", [](Lines& s) { SetPlain(s, 516, "CCCCK:"); }, PresetError::BadChecksum,
       516},
  };
  return cases;
}

TEST(PresetParse, EverySpoiledFileIsRefusedWithItsReason) {
  const Lines good = PresetLines(PatternBlock());
  ASSERT_TRUE(ParsePresetLines(good).ok());
  for (const BadCase& c : BadCases()) {
    Lines stored = good;
    c.spoil(stored);
    const PresetReadResult result = ParsePresetLines(stored);
    EXPECT_EQ(result.error, c.error) << c.what;
    EXPECT_EQ(result.line, c.line) << c.what;
    EXPECT_TRUE(result.values.empty()) << c.what;
  }
}

TEST(PresetParse, MessagesShownForEachReason) {
  EXPECT_EQ(PresetErrorText(PresetError::None), "");
  EXPECT_EQ(PresetErrorText(PresetError::FileNotFound), "文件不存在");
  EXPECT_EQ(PresetErrorText(PresetError::BadHeader), "文件格式错误!");
  EXPECT_EQ(PresetErrorText(PresetError::BadLineCount), "数据文件损坏!");
  EXPECT_EQ(PresetErrorText(PresetError::BadChecksum), "数据文件损坏!");
  EXPECT_EQ(PresetErrorMessage(PresetError::FileNotFound).english, "File not find!");
  EXPECT_EQ(PresetErrorMessage(PresetError::BadHeader).english, "File format error!");
  EXPECT_EQ(PresetErrorMessage(PresetError::BadChecksum).english, "Data file is corrupted!");
  // Every failure has a text of its own kind to show.
  for (PresetError e : {PresetError::FileTooLarge, PresetError::NotHex, PresetError::BadNumber,
                        PresetError::BadAddress, PresetError::BadName, PresetError::WriteFailed}) {
    EXPECT_FALSE(PresetErrorText(e).empty()) << static_cast<int>(e);
    EXPECT_FALSE(PresetErrorMessage(e).english.empty()) << static_cast<int>(e);
  }
}

}  // namespace
}  // namespace aec
