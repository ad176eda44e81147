// Reading what the operator typed into an EQ box: a plain decimal number,
// with "," taken as the decimal point as readily as ".", the box's own unit
// ("dB" after a gain, "Hz" after a frequency) and, in a frequency box, "k"
// for thousands ("2.5k" is 2500 Hz). Anything else (exponents, a second
// separator or sign, letters elsewhere) is not a number, so the box gets its
// value back instead of a guess.
#pragma once

#include <optional>
#include <string_view>

namespace aec {

// `kind` is the box's ValueKind (Scales.h); other kinds take plain numbers
// only. Spaces around the number and its unit are allowed.
std::optional<double> ReadTypedValue(int kind, std::string_view text);

}  // namespace aec
