// Argument parsing and output of aec-eqcurve, kept apart from main() so the
// tests can drive them directly.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "FilterResponse.h"

namespace aec {

inline constexpr std::string_view EqCurveUsage =
    "usage: aec-eqcurve TYPE FREQ GAIN Q [TYPE FREQ GAIN Q ...]";

struct CurveRequest {
  std::uint8_t type = 0;
  float frequency = 0;
  float gain = 0;
  float q = 0;
};

// Either the curves to sum or the reason the arguments were refused.
using EqCurveArgs = std::variant<std::vector<CurveRequest>, std::string>;

// Reads groups of four arguments: TYPE an integer 0 to 255, FREQ GAIN Q
// finite decimal numbers ("." as separator, whatever the locale).
EqCurveArgs ParseEqCurveArgs(std::span<const std::string_view> args);

// Point-by-point sum of the requested curves.
std::array<double, EqCurvePoints> SumCurves(std::span<const CurveRequest> curves);

// 463 lines "index<TAB>frequency_hz<TAB>dB", frequency with 2 and dB with 4
// decimals.
std::string FormatCurveTable(const std::array<double, EqCurvePoints>& db);

}  // namespace aec
