/*
 * Turns doubles and exact fractions into fixed-decimal text, rounding halves away from zero, and
 * rounds doubles to the nearest integer with halves going to even. FormatFixed cuts a double to
 * its 15 significant digits in scientific form. It rebuilds those digits as one integer and scales
 * it by a power of ten to an integer count of the last decimal. FormatRational reaches the same
 * count with integer division. Both pass the count to ScaledToText, which splits it into integer
 * part and fraction. Decimals are clamped to 0..6 so that every power needed is in the table.
 */
#include "NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace aec {

namespace {

// 10^0 to 10^18, every one exact in 64 bits; indexes come from decimals (at most 6) or from a
// shift of at most 18.
constexpr std::array<std::uint64_t, 19> PowersOfTen = [] {
  std::array<std::uint64_t, 19> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

constexpr int MaxDecimals = 6;

// Writes magnitude / 10^decimals with exactly `decimals` decimals.
std::string ScaledToText(bool negative, std::uint64_t magnitude, int decimals) {
  const std::uint64_t unit = PowersOfTen[static_cast<std::size_t>(decimals)];
  // A zero count gets no sign, so -0.004 at 2 decimals prints "0.00".
  std::string text = (negative && magnitude != 0) ? "-" : "";
  text += std::to_string(magnitude / unit);
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % unit);
    text += '.';
    // Left-pads the fraction: magnitude 1205 at 2 decimals gives "12" and "5", padded to "12.05".
    text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    text += fraction;
  }
  return text;
}

}  // namespace

double Nearest(double x) {
  if (!std::isfinite(x)) return x;
  const double below = std::floor(x);
  const double rest = x - below;  // exact for every finite double
  if (rest < 0.5) return below;
  if (rest > 0.5) return below + 1.0;
  // Only an exact .5 gets here: 2.5 keeps the even 2, and 3.5 goes up to 4.
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

std::string FormatFixed(double value, int decimals) {
  decimals = std::clamp(decimals, 0, MaxDecimals);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e12) {
    // Far beyond anything a pane shows; the binary value printed as it is.
    std::array<char, 400> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                   std::chars_format::fixed, decimals);
    // If to_chars fails, the text is empty.
    std::string text(buffer.data(), ec == std::errc{} ? end : buffer.data());
    return negative ? "-" + text : text;
  }

  // 15 significant digits: d.dddddddddddddde±x
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                 std::chars_format::scientific, 14);
  // Precision 14 gives one digit before the point and 14 after, so 15 significant digits.
  if (ec != std::errc{}) return "NAN";
  const std::string_view sci(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t ePos = sci.find('e');
  std::uint64_t digits = 0;  // the 15 digits as one integer, < 10^15
  for (char ch : sci.substr(0, ePos)) {
    if (ch != '.') digits = digits * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  int exponent = 0;
  // from_chars takes no leading '+', so the sign after 'e' is skipped by hand.
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                  exponent);

  // magnitude * 10^decimals = digits * 10^shift
  const int shift = exponent - 14 + decimals;
  // Stays 0 when the shift is below -15: digits < 10^15 is then under half the unit. Trace: 0.05
  // at 1 decimal has digits 5*10^14, exponent -2 and shift -15; the quotient is 0 and the
  // remainder doubled is 10^15, so the result is 1 and the text "0.1".
  std::uint64_t scaled = 0;
  if (shift >= 0) {
    scaled = digits * PowersOfTen[static_cast<std::size_t>(shift)];  // < 10^18: magnitude < 10^12
  } else if (-shift <= 15) {
    const std::uint64_t unit = PowersOfTen[static_cast<std::size_t>(-shift)];
    scaled = digits / unit;
    if ((digits % unit) * 2 >= unit) ++scaled;  // halves away from zero
  }
  return ScaledToText(negative, scaled, decimals);
}

std::string FormatRational(std::int64_t numerator, std::int64_t denominator, int decimals) {
  decimals = std::clamp(decimals, 0, MaxDecimals);
  if (denominator == 0) return numerator == 0 ? "NAN" : (numerator < 0 ? "-INF" : "INF");
  const bool negative = (numerator < 0) != (denominator < 0);
  const std::uint64_t unit = PowersOfTen[static_cast<std::size_t>(decimals)];
  // Magnitudes as unsigned, so even the extreme int64 values negate safely.
  const auto magnitudeOf = [](std::int64_t v) {
    // Negates in unsigned arithmetic, so INT64_MIN becomes 2^63 with no overflow.
    return v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
  };
  const std::uint64_t num = magnitudeOf(numerator);
  const std::uint64_t den = magnitudeOf(denominator);
  // Keeps num * unit inside 64 bits. It also keeps the doubled remainder (below den) from
  // overflowing.
  if (num > UINT64_MAX / unit || den > UINT64_MAX / 2) {
    // Too large for exact arithmetic; the panes never get near this.
    return FormatFixed(static_cast<double>(numerator) / static_cast<double>(denominator), decimals);
  }
  const std::uint64_t scaled = num * unit;
  std::uint64_t quotient = scaled / den;
  // 1/8 at 2 decimals: 100 / 8 = 12 with remainder 4, and 8 >= 8 rounds it to 13, giving "0.13";
  // 1/3 gives 33 and "0.33".
  if ((scaled % den) * 2 >= den) ++quotient;  // halves away from zero
  return ScaledToText(negative, quotient, decimals);
}

}  // namespace aec
