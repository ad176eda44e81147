// Conversions between device indexes and physical values: the gain rule, the
// sub-ranges of FreqScale that the filter frequency controls use, and the
// reverse mapping from a typed or dragged value back to an index.
#pragma once

#include <optional>
#include <string>

#include "ScaleTables.h"

namespace aec {

// Gain of an EQ band: index 0 to 180, dB = index / 5 - 24 in 0.2 dB steps.
inline constexpr int GainIndexMax = 180;
inline constexpr int GainIndexZeroDb = 120;
constexpr double GainDb(int index) {
  return index / 5.0 - 24.0;
}
// The gain as the edit boxes show it: "#0.0" of index / 5 - 24, no unit.
std::string GainText(int index);

// High-pass (and the subwoofer's low-pass) frequency controls with an off
// position: value 0 is off, value v >= 1 is FreqScale[v - 1]. Returns the
// FreqScale index, or nothing for off; values past the top give index 361.
inline constexpr int FilterFreqOffValue = 0;
std::optional<int> FilterFreqIndex(int value);

// Effect low-pass frequency controls: value v from 0 to 193 is
// FreqScale[v + 168] (500.0 to 20600.0 Hz), 194 is off. Returns the FreqScale
// index, or nothing for off (any value from 194 up); negative values give 168.
inline constexpr int LowPassFreqOffValue = 194;
inline constexpr int LowPassFreqOffset = 168;
std::optional<int> LowPassFreqIndex(int value);

// The kinds of ValueToIndex; the same numbers as the role codes of the EQ
// edit boxes.
enum ValueKind : int {
  ValueKindFrequency = 2,  // Hz -> nearest FreqScale index, ties to the lower one
  ValueKindGain = 3,       // dB -> gain index, not clamped
  ValueKindQ = 4,          // Q -> first QScale index at or above the value
};

// Turns a physical value into a scale index; any other kind returns the value
// unchanged. Frequency results are 0 to 361 (NaN gives 361, like a value past
// the top); Q results are 0 to 101 (101: above the last entry, NaN included);
// gain results are not clamped (NaN and infinities pass through), the caller
// clamps.
double ValueToIndex(int kind, double value);

}  // namespace aec
