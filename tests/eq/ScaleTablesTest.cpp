/*
 * Checks the fixed lookup scales. Each Scale pairs a text array with a value array of the same
 * length, and every value must equal the double its text parses to. Further tests fix the sizes
 * and spot entries, require strict increase and the frequency scale's spacing, clamp out-of-range
 * lookups, and limit which texts ParseScaleText accepts.
 */
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include <gtest/gtest.h>

#include "ScaleTables.h"

namespace aec {
namespace {

// Every number must be exactly what a locale-independent decimal reader
// makes of the text.
template <std::size_t N>
void ExpectNumbersMatchTexts(const Scale<N>& scale) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::string_view text = scale.text[i];
    double parsed = -1;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The parse must succeed and consume the whole text, so a trailing character fails here before
    // any value is compared.
    ASSERT_EQ(ec, std::errc{}) << text;
    ASSERT_EQ(ptr, text.data() + text.size()) << text;
    EXPECT_EQ(scale.value[i], parsed) << "index " << i << " text " << text;
  }
}

// The same parse check runs on all five scales.
TEST(ScaleTables, NumbersEqualTheirParsedTexts) {
  ExpectNumbersMatchTexts(QScale);
  ExpectNumbersMatchTexts(FreqScale);
  ExpectNumbersMatchTexts(RatioScale);
  ExpectNumbersMatchTexts(ReleaseScale);
  ExpectNumbersMatchTexts(AttackScale);
}

TEST(ScaleTables, SizesAndSpotValues) {
  EXPECT_EQ(QScale.size(), 101);
  EXPECT_EQ(FreqScale.size(), 362);
  EXPECT_EQ(RatioScale.size(), 41);
  EXPECT_EQ(ReleaseScale.size(), 8);
  EXPECT_EQ(AttackScale.size(), 16);

  struct Case {
    std::string_view text;
    double value;
    std::string_view expected;
  };
  const Case cases[] = {
      {QScale.text[0], QScale.value[0], "0.40"},
      {QScale.text[16], QScale.value[16], "1.00"},
      {QScale.text[23], QScale.value[23], "1.50"},
      {QScale.text[28], QScale.value[28], "2.00"},
      {QScale.text[100], QScale.value[100], "128.00"},
      {FreqScale.text[0], FreqScale.value[0], "19.7"},
      {FreqScale.text[80], FreqScale.value[80], "91.9"},
      {FreqScale.text[81], FreqScale.value[81], "94.0"},
      {FreqScale.text[204], FreqScale.value[204], "1000.0"},
      {FreqScale.text[205], FreqScale.value[205], "1020.0"},
      {FreqScale.text[361], FreqScale.value[361], "20600.0"},
      {RatioScale.text[26], RatioScale.value[26], "11.4"},
      {RatioScale.text[27], RatioScale.value[27], "12"},
      {RatioScale.text[40], RatioScale.value[40], "100"},
      {ReleaseScale.text[7], ReleaseScale.value[7], "32"},
      {AttackScale.text[0], AttackScale.value[0], "0.5"},
      {AttackScale.text[8], AttackScale.value[8], "8.0"},
      {AttackScale.text[9], AttackScale.value[9], "11"},
  };
  // Each spot entry is checked twice: its text against the expected string, and its value against
  // ParseScaleText of that string. So the two arrays must agree at that index.
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(c.value, ParseScaleText(c.expected));
  }
  // FreqIndex1000Hz must point at the entry whose value is exactly 1000.
  EXPECT_EQ(FreqScale.value[FreqIndex1000Hz], 1000.0);
}

TEST(ScaleTables, ScalesStrictlyIncrease) {
  auto check = [](const auto& scale, const char* name) {
    // Each value is compared with its predecessor, so no two indexes may share a value.
    for (std::size_t i = 1; i < scale.value.size(); ++i) {
      EXPECT_LT(scale.value[i - 1], scale.value[i]) << name << " at " << i;
    }
  };
  check(QScale, "QScale");
  check(FreqScale, "FreqScale");
  check(RatioScale, "RatioScale");
  check(ReleaseScale, "ReleaseScale");
  check(AttackScale, "AttackScale");
}

TEST(ScaleTables, FreqScaleFollowsThirtySixthOctaves) {
  for (int i = 0; i < FreqScale.size(); ++i) {
    // Index 204 is 1000 Hz and each step is a 36th of an octave. Index 240 gives 2000, and index 0
    // gives about 19.69, which the table shows as 19.7. Every entry must be within 0.5% of this
    // ideal.
    const double ideal = 1000.0 * std::exp2((i - 204) / 36.0);
    EXPECT_NEAR(FreqScale.value[static_cast<std::size_t>(i)] / ideal, 1.0, 0.005) << i;
  }
}

// Text and Value clamp the index to 0..N−1: -5 reads entry 0, and 362 reads entry 361.
TEST(ScaleTables, LookupClampsOutOfRangeIndexes) {
  EXPECT_EQ(FreqScale.Text(-5), "19.7");
  EXPECT_EQ(FreqScale.Text(362), "20600.0");
  EXPECT_EQ(QScale.Value(1000), 128.0);
}

TEST(ScaleTables, ParseScaleTextRefusesMalformedText) {
  // Rejected texts: empty, a lone dot, two dots, a comma, a sign, trailing letters and sixteen
  // digits; each must throw invalid_argument.
  for (std::string_view bad : {"", ".", "1.2.3", "1,5", "-1", "12a", "1234567890123456"}) {
    EXPECT_THROW(ParseScaleText(bad), std::invalid_argument) << bad;
  }
  // Trailing zeros in the decimals give the same double as the shorter text.
  EXPECT_EQ(ParseScaleText("10.10"), 10.1);
  EXPECT_EQ(ParseScaleText("0.1"), 0.1);
}

}  // namespace
}  // namespace aec
