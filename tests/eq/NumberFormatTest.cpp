/*
 * Checks three rounding rules. Nearest rounds a double to a whole number, sending halves to even.
 * FormatFixed writes a double with a fixed count of decimals, rounding decimal halves away from
 * zero. FormatRational does the same for an exact integer fraction. Each test runs a table of
 * inputs and prints the input on failure.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "NumberFormat.h"

namespace aec {
namespace {

// Halves go to the even neighbour on both signs. 0.49999999999999994 is the largest double below
// one half, and floor(x + 0.5) would wrongly give 1 for it. 4503599627370495.5 is a half just
// below 2^52, whose even neighbour is the value above.
TEST(Nearest, RoundsHalvesToEven) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {{0.5, 0},
                        {1.5, 2},
                        {2.5, 2},
                        {-0.5, -0},
                        {-1.5, -2},
                        {-2.5, -2},
                        {2.49, 2},
                        {2.51, 3},
                        {273.35, 273},
                        {0.49999999999999994, 0},
                        {4503599627370495.5, 4503599627370496}};
  for (const Case& c : cases) EXPECT_EQ(Nearest(c.in), c.out) << c.in;
  // NaN stays NaN and infinity passes through with its sign.
  EXPECT_TRUE(std::isnan(Nearest(std::nan(""))));
  EXPECT_EQ(Nearest(-std::numeric_limits<double>::infinity()),
            -std::numeric_limits<double>::infinity());
}

// Rounding follows the decimal text of the value, not its binary value. So 0.15 and 1.005, stored
// just below their halves, still round up, and 0.04999999 rounds down. A result that rounds to
// zero loses its minus sign.
TEST(FormatFixed, RoundsDecimalHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.05, 1, "0.1"},    // stored a hair above the half
      {0.15, 1, "0.2"},    // stored a hair below the half
      {0.25, 1, "0.3"},    // exact binary half
      {-0.25, 1, "-0.3"},  // away from zero on the negative side too
      {1.005, 2, "1.01"},  // stored as 1.00499999999999989...
      {2.675, 2, "2.68"},  // stored as 2.67499999999999982...
      {0.5, 0, "1"},        {1.5, 0, "2"},          {2.5, 0, "3"},     {-2.5, 0, "-3"},
      {62.5 * 3, 0, "188"}, {0.04, 1, "0.0"},       {-0.04, 1, "0.0"},  // no "-0.0"
      {-24.0, 1, "-24.0"},  {12.0, 1, "12.0"},      {7.0, 2, "7.00"},  {123456.789, 2, "123456.79"},
      {0.0, 0, "0"},        {0.04999999, 1, "0.0"},  // a real value below the half
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(FormatFixed, TenthsOfEveryIndexRoundAsTheirDecimals) {
  // i / 100 to one decimal: the half cases i = 5, 15, 25, ... must all round up.
  for (int i = 0; i <= 5000; ++i) {
    // Adding 5 before dividing by 10 rounds i hundredths to tenths with halves up. For example, i
    // = 15 gives 2, so "0.2", and i = 5000 gives 500, so "50.0".
    const int tenths = (i + 5) / 10;
    const std::string expected = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    ASSERT_EQ(FormatFixed(i / 100.0, 1), expected) << i;
  }
}

TEST(FormatFixed, NonFiniteValues) {
  EXPECT_EQ(FormatFixed(std::nan(""), 1), "NAN");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 0), "INF");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 0), "-INF");
}

// The fraction is rounded exactly, with no double in between: 125/2 = 62.5 becomes 63. A negative
// denominator flips the sign, zero drops it, and the smallest int64 is written in full.
TEST(FormatRational, ExactHalvesAwayFromZero) {
  struct Case {
    std::int64_t num, den;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {125, 2, 0, "63"},
      {-125, 2, 0, "-63"},
      {375, 2, 0, "188"},
      {5, 10, 1, "0.5"},
      {-120, 5, 1, "-24.0"},
      {-1, 5, 1, "-0.2"},
      {1, 20, 1, "0.1"},
      {-1, 20, 1, "-0.1"},
      {1, 3, 2, "0.33"},
      {2, 3, 2, "0.67"},
      {-1, 30, 1, "0.0"},
      {7, -2, 0, "-4"},
      {std::numeric_limits<std::int64_t>::min(), 1, 0, "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatRational(c.num, c.den, c.decimals), c.text) << c.num << "/" << c.den;
  }
}

}  // namespace
}  // namespace aec
