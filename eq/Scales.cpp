#include "Scales.h"

#include <cmath>

#include "NumberFormat.h"

namespace aec {

std::string GainText(int index) {
  // index / 5 - 24 = (index - 120) / 5, formatted exactly.
  return FormatRational(static_cast<std::int64_t>(index) - GainIndexZeroDb, 5, 1);
}

std::optional<int> FilterFreqIndex(int value) {
  if (value <= FilterFreqOffValue) return std::nullopt;
  return value - 1 < FreqScale.size() ? value - 1 : FreqScale.size() - 1;
}

std::optional<int> LowPassFreqIndex(int value) {
  if (value >= LowPassFreqOffValue) return std::nullopt;
  return value < 0 ? LowPassFreqOffset : value + LowPassFreqOffset;
}

namespace {

double NearestFreqIndex(double hz) {
  const int last = FreqScale.size() - 1;
  for (int i = 0; i <= last; ++i) {
    if (hz <= FreqScale.value[static_cast<std::size_t>(i)]) {
      if (i == 0) return 0;
      // Between the last two entries the top one wins, whichever is nearer.
      if (i == last) return last;
      const double below = hz - FreqScale.value[static_cast<std::size_t>(i - 1)];
      const double above = FreqScale.value[static_cast<std::size_t>(i)] - hz;
      return below > above ? i : i - 1;
    }
  }
  return last;  // above the top of the scale
}

double QIndexAtOrAbove(double q) {
  for (int i = 0; i < QScale.size(); ++i) {
    if (q <= QScale.value[static_cast<std::size_t>(i)]) return i;
  }
  return QScale.size();  // one past the last entry
}

// (dB + 24) * 5 to the nearest integer, halves to even. A typed decimal such
// as 0.1 or -23.9 is a half step exactly, but its binary value lands up to a
// few 1e-15 beside the half; so a result within 1e-9 of a half counts as the
// half. The tolerance is far above the arithmetic error (indexes are below
// 10^3, a double carries 15-16 digits) and far below any difference an
// operator can mean in a gain.
double GainIndexOf(double db) {
  const double x = (db + 24.0) * 5.0;
  const double half = std::floor(x) + 0.5;
  if (std::fabs(x - half) <= 1e-9) return Nearest(half);
  return Nearest(x);
}

}  // namespace

double ValueToIndex(int kind, double value) {
  switch (kind) {
    case ValueKindFrequency:
      return NearestFreqIndex(value);
    case ValueKindGain:
      return GainIndexOf(value);
    case ValueKindQ:
      return QIndexAtOrAbove(value);
    default:
      return value;
  }
}

}  // namespace aec
