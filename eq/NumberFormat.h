// Rounding and the number formats "#0", "#0.0" and "#0.00" of the value panes.
// All output uses "." as the decimal separator, whatever the locale.
#pragma once

#include <cstdint>
#include <string>

namespace aec {

// Nearest integer, halves to even, independent of the FPU rounding mode.
// NaN and infinities come back unchanged.
double Nearest(double x);

// "#0" (decimals 0), "#0.0" (1) or "#0.00" (2) of a double: an optional minus
// sign, at least one integer digit, exactly `decimals` decimals, halves
// rounded away from zero.
//
// The value is first reduced to 15 significant decimal digits, the precision
// a double carries, and the half is decided on those digits. So 0.05 (stored
// as 0.05000000000000000277) and 0.15 (stored as 0.1499999999999999944) both
// round up, as their decimal texts say, while any value that differs from a
// half by more than the double's own precision is rounded by its real value.
// A result that rounds to zero has no minus sign. NaN gives "NAN",
// infinities "INF" and "-INF".
std::string FormatFixed(double value, int decimals);

// The same formats for the exact rational numerator / denominator
// (denominator > 0); used where a pane shows integer arithmetic of an index,
// so no binary rounding enters at all.
std::string FormatRational(std::int64_t numerator, std::int64_t denominator, int decimals);

}  // namespace aec
