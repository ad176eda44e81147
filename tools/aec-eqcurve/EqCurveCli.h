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
    "usage: aec-eqcurve TYPE FREQ GAIN Q [TYPE FREQ GAIN Q ...]\n"
    "       aec-eqcurve --help | --version\n";

inline constexpr std::string_view EqCurveHelpBody =
    "Prints the summed response of EQ bands and pass filters on the EQ graph's\n"
    "463 points (10 Hz to 24 kHz), computed as the program draws its curves:\n"
    "one line 'index<TAB>frequency_hz<TAB>dB' a point.\n"
    "\n"
    "Each curve is four arguments:\n"
    "  TYPE   the curve's type code, 0 to 255:\n"
    "           0        peaking band (PEQ)\n"
    "           1        low shelf (LSEQ)\n"
    "           2        high shelf (HSEQ)\n"
    "           3        high-pass, one 12 dB/octave stage with the given Q\n"
    "           4        low-pass, one 12 dB/octave stage with the given Q\n"
    "           100 + k  high-pass of design k\n"
    "           200 + k  low-pass of design k (k is the code's last digit)\n"
    "           5 to 99  flat (an unknown band type)\n"
    "         designs k: 0 off (flat), 1 Bessel 12 dB/oct, 2 Butterworth 12 dB/oct,\n"
    "           3 two first-order stages 12 dB/oct, 4 Bessel 24 dB/oct ('Besell\n"
    "           24dB'), 5 Butterworth 24 dB/oct, 6 Linkwitz-Riley 24 dB/oct ('Link\n"
    "           Riley 24dB'), 7 user Q 12 dB/oct ('USER 12dB'), 8 user Q 24 dB/oct\n"
    "           ('USER 24dB'), 9 36 dB/oct\n"
    "  FREQ   frequency in Hz\n"
    "  GAIN   gain in dB (bands and shelves; pass filters ignore it)\n"
    "  Q      Q, as the program's Q list gives it (0.40 to 128.00)\n"
    "Numbers take '.' as the decimal separator whatever the locale.\n"
    "\n"
    "Options:\n"
    "  --help     show this text\n"
    "  --version  print the version\n"
    "\n"
    "Examples:\n"
    "  aec-eqcurve 0 1000 6 1.41              a 6 dB peak at 1 kHz\n"
    "  aec-eqcurve 1 100 -3 0.71 105 40 0 1   a low shelf and a 24 dB/oct high-pass\n"
    "\n"
    "Exit status: 0 done, 1 output failed, 2 usage error.\n";

// What the command line asks for besides curves.
enum class EqCurveRequest { Curves, Help, Version };
// Help or Version when any argument is "--help" ("-h") or "--version" (no
// number looks like them).
EqCurveRequest EqCurveRequestOf(std::span<const std::string_view> args);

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
