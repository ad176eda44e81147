/*
 * Checks ValueToIndex, which turns a box's value into a scale index, together with the frequency
 * sub-ranges and the gain rule it inverts. Frequency snaps to the nearest entry, and gain follows
 * a linear rule with halves to even. Q takes the first entry at or above the value, and any other
 * kind passes the value through unchanged.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Scales.h"

namespace aec {
namespace {

// One expected mapping. The index is a double because unknown kinds return the value itself, which
// may be fractional.
struct Case {
  int kind;
  double value;
  double index;
};

TEST(ValueToIndex, Cases) {
  // Neither gain nor Q is clamped. Gain -30 dB gives (−30 + 24) · 5 = −30, and 20 dB gives 220. A
  // Q above the top entry gives 101, one past the last index 100.
  const Case cases[] = {
      // Frequency: nearest entry, ties to the lower index.
      {ValueKindFrequency, 19.7, 0},
      {ValueKindFrequency, 5, 0},
      {ValueKindFrequency, -100, 0},
      {ValueKindFrequency, 1000, 204},
      {ValueKindFrequency, 1010, 204},  // exactly between 1000.0 and 1020.0
      {ValueKindFrequency, 1015, 205},
      {ValueKindFrequency, 1009.9, 204},
      {ValueKindFrequency, 91.9, 80},
      {ValueKindFrequency, 20200, 360},
      {ValueKindFrequency, 20300, 361},  // top interval: always the last entry
      {ValueKindFrequency, 20600, 361},
      {ValueKindFrequency, 99999, 361},
      // Gain: (dB + 24) * 5, halves to even, not clamped.
      {ValueKindGain, -24, 0},
      {ValueKindGain, 0, 120},
      {ValueKindGain, 12, 180},
      {ValueKindGain, 13, 185},
      {ValueKindGain, -30, -30},
      {ValueKindGain, 20, 220},
      {ValueKindGain, 0.1, 120},  // 120.5 -> 120 (even)
      {ValueKindGain, 0.3, 122},  // 121.5 -> 122 (even)
      {ValueKindGain, -23.9, 0},  // 0.5 -> 0 although binary -23.9 lands a hair above
      {ValueKindGain, -23.7, 2},  // 1.5 -> 2
      {ValueKindGain, 0.11, 121},
      {ValueKindGain, 5.9, 150},
      // Q: the first entry at or above the value.
      {ValueKindQ, 0.40, 0},
      {ValueKindQ, 0.41, 1},
      {ValueKindQ, 0.1, 0},
      {ValueKindQ, 1.0, 16},
      {ValueKindQ, 1.01, 17},
      {ValueKindQ, 128, 100},
      {ValueKindQ, 200, 101},
      // Other kinds: unchanged.
      {7, 3.5, 3.5},
      {0, -12.25, -12.25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueToIndex(c.kind, c.value), c.index) << "kind " << c.kind << " value " << c.value;
  }
}

// Every entry of each scale, and GainDb of every gain index, must map back to its own index, so
// ValueToIndex exactly inverts the tables.
TEST(ValueToIndex, EveryScaleEntryMapsToItsOwnIndex) {
  for (int i = 0; i < FreqScale.size(); ++i) {
    EXPECT_EQ(ValueToIndex(ValueKindFrequency, FreqScale.Value(i)), i);
  }
  for (int i = 0; i < QScale.size(); ++i) EXPECT_EQ(ValueToIndex(ValueKindQ, QScale.Value(i)), i);
  for (int g = 0; g <= GainIndexMax; ++g) EXPECT_EQ(ValueToIndex(ValueKindGain, GainDb(g)), g);
}

// A NaN frequency gives the top index 361, and a NaN Q gives 101, one past the end. A NaN gain
// stays NaN. Minus infinity in frequency gives 0, and an infinite gain passes through unclamped.
TEST(ValueToIndex, NonFiniteValuesHaveAClearOutcome) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ValueToIndex(ValueKindFrequency, nan), 361);
  EXPECT_EQ(ValueToIndex(ValueKindFrequency, -inf), 0);
  EXPECT_EQ(ValueToIndex(ValueKindQ, nan), 101);
  EXPECT_TRUE(std::isnan(ValueToIndex(ValueKindGain, nan)));
  EXPECT_EQ(ValueToIndex(ValueKindGain, inf), inf);
}

// FilterFreqIndex keeps position 0 for Off, shifts the rest down by one, and clamps at 361.
// LowPassFreqIndex adds 168 (the 500 Hz entry), clamps below at 168, and returns nullopt from 194
// on.
TEST(FreqSubRanges, OffPositionsAndOffsets) {
  EXPECT_EQ(FilterFreqIndex(0), std::nullopt);
  EXPECT_EQ(FilterFreqIndex(-3), std::nullopt);
  EXPECT_EQ(FilterFreqIndex(1), 0);
  EXPECT_EQ(FilterFreqIndex(143), 142);  // 303.0 Hz, top of the output high-pass bars
  EXPECT_EQ(FreqScale.Text(*FilterFreqIndex(241)), "2000.0");  // top of the effect bars
  EXPECT_EQ(FilterFreqIndex(5000), 361);
  EXPECT_EQ(LowPassFreqIndex(0), 168);
  EXPECT_EQ(FreqScale.Text(*LowPassFreqIndex(0)), "500.0");
  EXPECT_EQ(LowPassFreqIndex(193), 361);
  EXPECT_EQ(LowPassFreqIndex(194), std::nullopt);
  EXPECT_EQ(LowPassFreqIndex(500), std::nullopt);
  EXPECT_EQ(LowPassFreqIndex(-1), 168);
}

// GainDb is index / 5 − 24, so 120 is 0 dB. GainText writes the result with one decimal, so 119
// gives -0.2.
TEST(GainRule, TextAndValue) {
  EXPECT_EQ(GainDb(0), -24.0);
  EXPECT_EQ(GainDb(120), 0.0);
  EXPECT_EQ(GainDb(180), 12.0);
  EXPECT_EQ(GainText(0), "-24.0");
  EXPECT_EQ(GainText(119), "-0.2");
  EXPECT_EQ(GainText(120), "0.0");
  EXPECT_EQ(GainText(121), "0.2");
  EXPECT_EQ(GainText(180), "12.0");
}

}  // namespace
}  // namespace aec
