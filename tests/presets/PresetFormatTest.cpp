// Line scrambling, the text helpers, the checksum and the lines a preset
// file holds, checked against values worked out by hand.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "PresetFormat.h"

namespace aec {
namespace {

// One plain line paired with its scrambled hex form; KnownLines checks both directions for each
// pair.
struct ScrambleCase {
  std::string plain;
  std::string scrambled;
};

// Each byte XOR 5C 3E 91 0A D7 62 18 F4 (restarting every line), in upper-case hex.
const std::vector<ScrambleCase> ScrambleCases = {
    {"", ""},
    {"2 3", "6E1EA2"},
    {"Q7 233", "0D09B138E451"},
    {"Orvel 89", "134CE76FBB4220CD"},
    {"Intoal: 515", "1550E565B60E22D4690FA4"},  // longer than the key: it starts again
    {"CCCCK: 212", "1F7DD2499C5838C66D0C"},
    {"2615 -515", "6E08A03FF74F2DC569"},
};

// ScrambleLine must give exactly the upper-case hex, and UnscrambleLine must both succeed and
// restore the plain text.
TEST(PresetScramble, KnownLines) {
  for (const ScrambleCase& c : ScrambleCases) {
    EXPECT_EQ(ScrambleLine(c.plain), c.scrambled) << c.plain;
    std::string plain;
    ASSERT_TRUE(UnscrambleLine(c.scrambled, plain)) << c.scrambled;
    EXPECT_EQ(plain, c.plain);
  }
}

// All 256 byte values, NUL and bytes above 127 included, go through one line that runs far past
// the key length, to show no byte is lost or changed.
TEST(PresetScramble, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string back;
  ASSERT_TRUE(UnscrambleLine(ScrambleLine(all), back));
  EXPECT_EQ(back, all);
}

// Lower-case hex reads like upper-case, and one character left over after the last full pair is
// dropped rather than refused, whether it is a hex digit or a CR.
TEST(PresetScramble, LowerCaseAndTrailingOddCharacter) {
  std::string plain;
  ASSERT_TRUE(UnscrambleLine("0d09b138e451", plain));
  EXPECT_EQ(plain, "Q7 233");
  ASSERT_TRUE(UnscrambleLine("6E1EA2F", plain));
  EXPECT_EQ(plain, "2 3");
  ASSERT_TRUE(UnscrambleLine("6E1EA2\r", plain));
  EXPECT_EQ(plain, "2 3");
}

// A bad digit, a space or CR between pairs, a 0x prefix and a sign each make UnscrambleLine return
// false; the plain text is not checked after a refusal.
TEST(PresetScramble, NonHexPairsAreRefused) {
  std::string plain;
  for (const char* text : {"6E1EG2", "6E 1EA2", "6E\r1EA2", "0x6E1E", "+1"}) {
    EXPECT_FALSE(UnscrambleLine(text, plain)) << text;
  }
}

// Empty pieces are kept: in every case here, n separators give n + 1 pieces, so empty text yields
// one empty piece and doubled or edge separators yield empty strings.
TEST(PresetText, SplitText) {
  using Pieces = std::vector<std::string_view>;
  EXPECT_EQ(SplitText("2 3", ' '), (Pieces{"2", "3"}));
  EXPECT_EQ(SplitText("abc", ' '), (Pieces{"abc"}));
  EXPECT_EQ(SplitText("", ' '), (Pieces{""}));
  EXPECT_EQ(SplitText("a  b", ' '), (Pieces{"a", "", "b"}));
  EXPECT_EQ(SplitText(" a ", ' '), (Pieces{"", "a", ""}));
}

// Only the text before the first dot is kept, so later dots and suffixes go, a name without a dot
// comes back whole, and a leading dot gives empty text.
TEST(PresetText, TextBeforeDot) {
  EXPECT_EQ(TextBeforeDot("x.Zmcf"), "x");
  EXPECT_EQ(TextBeforeDot("x.y.Zmcf"), "x");
  EXPECT_EQ(TextBeforeDot("x.Zmcf.bak"), "x");
  EXPECT_EQ(TextBeforeDot("plain"), "plain");
  EXPECT_EQ(TextBeforeDot(".Zmcf"), "");
}

// Worked from the table: 300 has low byte 44 and 256 - 44 = 212; -300 gives -212 with the sign
// kept; a low byte of 0 (256, -256, INT_MIN) gives 0, not 256; INT_MAX has low byte 255, so 1.
TEST(PresetChecksum, TwoComplementOfLowByteWithSignOfSum) {
  struct Case {
    std::int32_t sum;
    std::int32_t checksum;
  };
  for (const Case& c : std::vector<Case>{{0, 0},
                                         {1, 255},
                                         {256, 0},
                                         {300, 212},
                                         {-1, -255},
                                         {-300, -212},
                                         {-256, 0},
                                         {INT_MAX, 1},
                                         {INT_MIN, 0}}) {
    EXPECT_EQ(PresetChecksum(c.sum), c.checksum) << c.sum;
  }
}

// Sums wrap around in two's complement instead of overflowing, so values that add past INT_MAX
// still give a defined checksum input.
TEST(PresetChecksum, SumWrapsInThirtyTwoBits) {
  EXPECT_EQ(WrappingAdd(INT_MAX, 1), INT_MIN);
  EXPECT_EQ(WrappingAdd(INT_MIN, -1), INT_MAX);
  EXPECT_EQ(WrappingAdd(-5, 3), -2);
}

// Each expected count is a channel's last written column plus one, which adds up to 513 value
// lines; the two header lines, the count line and the checksum line make 517.
TEST(PresetLayout, ValueLinesPerChannel) {
  const std::vector<int> expected{107, 80, 80, 29, 9, 56, 44, 54, 54};
  for (int c = 0; c < PresetChannelCount; ++c) {
    EXPECT_EQ(PresetLastColumn(c) + 1, expected[static_cast<std::size_t>(c)]) << c;
    // Every written column lies inside ChannelBlock.
    EXPECT_TRUE(ChannelBlockTable::Contains(c, PresetLastColumn(c)));
  }
  EXPECT_EQ(PresetValueLineCount(), 513);
  EXPECT_EQ(PresetWrittenLineCount(), 517);
}

// ChannelBlock[0][0] = 1 and [5][3] = 299: the sum 300 gives the checksum 212.
// Channel 5 starts at line 2 + 107 + 80 + 80 + 29 + 9 = 307, so column 3 is
// line 310: 1283 XOR 310 = 1077, 299 XOR 310 = 29.
TEST(PresetLines, SmallBlockWorkedByHand) {
  ChannelBlockTable block;
  block.Set(0, 0, 1);
  block.Set(5, 3, 299);
  block.Set(9, 0, 777);    // the system channel is not written
  block.Set(0, 112, 555);  // nor columns past the music channel's Dance set

  // Value line k holds the address (channel * 256 + column) and the value, each XORed with k; the
  // count line carries its own index, 515, and the checksum covers 1 + 299 = 300.
  const std::vector<std::string> plain = PresetPlainLines(block);
  ASSERT_EQ(plain.size(), 517u);
  EXPECT_EQ(plain[0], "Q7 233");
  EXPECT_EQ(plain[1], "Orvel 89");
  EXPECT_EQ(plain[2], "2 3");
  EXPECT_EQ(plain[3], "2 3");        // (0,1) = 0: 1 XOR 3, 0 XOR 3
  EXPECT_EQ(plain[108], "6 108");    // (0,106), the last music column: 106 XOR 108
  EXPECT_EQ(plain[109], "365 109");  // (1,0): 256 XOR 109
  EXPECT_EQ(plain[310], "1077 29");
  EXPECT_EQ(plain[514], "2615 514");  // (8,53): 2101 XOR 514
  EXPECT_EQ(plain[515], "Intoal: 515");
  EXPECT_EQ(plain[516], "CCCCK: 212");

  // The stored lines are the plain lines scrambled one by one, so entry 310 is the hex form of
  // "1077 29".
  const std::vector<std::string> stored = PresetLines(block);
  ASSERT_EQ(stored.size(), 517u);
  EXPECT_EQ(stored[0], "0D09B138E451");
  EXPECT_EQ(stored[1], "134CE76FBB4220CD");
  EXPECT_EQ(stored[2], "6E1EA2");
  EXPECT_EQ(stored[310], "6D0EA63DF75021");
  EXPECT_EQ(stored[515], "1550E565B60E22D4690FA4");
  EXPECT_EQ(stored[516], "1F7DD2499C5838C66D0C");
}

// The last cell holds -1: -1 XOR 514 is -515, so the sign survives the XOR, and a sum of -1 gives
// the checksum -255.
TEST(PresetLines, NegativeValueAndNegativeChecksum) {
  ChannelBlockTable block;
  block.Set(8, 53, -1);
  const std::vector<std::string> stored = PresetLines(block);
  ASSERT_EQ(stored.size(), 517u);
  EXPECT_EQ(stored[514], "6E08A03FF74F2DC569");      // "2615 -515"
  EXPECT_EQ(stored[516], "1F7DD2499C5838D96E0BA4");  // "CCCCK: -255"
}

// Every line gets CR LF after it, including the empty one and the last one.
TEST(PresetLines, FileBytesEndEveryLineWithCrLf) {
  const std::vector<std::string> lines{"AB", "", "CD"};
  EXPECT_EQ(JoinPresetLines(lines), "AB\r\n\r\nCD\r\n");
}

// CR LF and bare LF both end a line, and one final line ending is dropped while an empty line
// before it is kept; only a CR directly before the LF is stripped, so "A\r\r\n" keeps one CR.
TEST(PresetLines, SplitFileBytes) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(SplitPresetFileLines(""), Lines{});
  EXPECT_EQ(SplitPresetFileLines("A\r\nB\r\n"), (Lines{"A", "B"}));
  EXPECT_EQ(SplitPresetFileLines("A\r\nB"), (Lines{"A", "B"}));
  EXPECT_EQ(SplitPresetFileLines("A\nB\n"), (Lines{"A", "B"}));
  EXPECT_EQ(SplitPresetFileLines("A\r\nB\r\n\r\n"), (Lines{"A", "B", ""}));
  EXPECT_EQ(SplitPresetFileLines("A\r\r\n"), (Lines{"A\r"}));
  EXPECT_EQ(SplitPresetFileLines("\r\n"), (Lines{""}));
}

}  // namespace
}  // namespace aec
