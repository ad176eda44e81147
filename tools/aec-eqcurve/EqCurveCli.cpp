/*
 * Parses aec-eqcurve's arguments, sums the filter curves they describe and formats the result as a
 * table. EqCurveRequestOf scans every argument first, so help or version wins wherever it appears.
 * ParseEqCurveArgs reads groups of four into CurveRequests, or returns the first refusal as a
 * string. SumCurves adds each computed curve point by point, and FormatCurveTable writes one line
 * per point.
 */
#include "EqCurveCli.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace aec {

namespace {

bool ParseType(std::string_view text, std::uint8_t& type) {
  int value = -1;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be a decimal integer, so "7x", "-1" and "300" are all refused.
  if (ec != std::errc{} || ptr != end || value < 0 || value > 255) return false;
  type = static_cast<std::uint8_t>(value);
  return true;
}

bool ParseFinite(std::string_view text, float& number) {
  // One leading '+' is stripped. "+-1" is then refused, because from_chars would otherwise accept
  // the minus that follows.
  if (text.starts_with('+')) {  // from_chars takes "-" but not "+"
    text.remove_prefix(1);
    if (text.starts_with('-')) return false;
  }
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars does not depend on the locale and accepts forms like "0.5" and "1e3". Out-of-range
  // text fails through ec.
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc{} || ptr != end) return false;
  number = static_cast<float>(value);
  // "inf" and "nan" parse as doubles, and a value such as 1e300 becomes infinity as a float.
  // isfinite refuses all of these.
  return std::isfinite(number);  // also refuses values beyond single precision
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Writes a number with fixed decimals; a value that rounds to zero has no sign.
void AppendFixed(std::string& out, double value, int decimals) {
  std::array<char, 64> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, decimals);
  // If to_chars fails, nothing is appended.
  std::string_view text(buffer.data(), ec == std::errc{} ? end : buffer.data());
  // For example, -0.00004 at 4 decimals gives "-0.0000", which is written as "0.0000".
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos) {
    text.remove_prefix(1);
  }
  out += text;
}

}  // namespace

EqCurveRequest EqCurveRequestOf(std::span<const std::string_view> args) {
  for (std::string_view arg : args) {
    if (arg == "--help" || arg == "-h") return EqCurveRequest::Help;
  }
  // Help is looked for across all arguments before version, so "--version --help" gives help.
  for (std::string_view arg : args) {
    if (arg == "--version") return EqCurveRequest::Version;
  }
  return EqCurveRequest::Curves;
}

EqCurveArgs ParseEqCurveArgs(std::span<const std::string_view> args) {
  // An empty argument list is refused too, with "got 0".
  if (args.empty() || args.size() % 4 != 0) {
    return "expected groups of four arguments, got " + std::to_string(args.size());
  }
  std::vector<CurveRequest> curves;
  for (std::size_t i = 0; i < args.size(); i += 4) {
    CurveRequest request;
    if (!ParseType(args[i], request.type)) {
      return "TYPE must be an integer from 0 to 255: " + Quoted(args[i]);
    }
    // The three fields are filled in argument order: FREQ, GAIN, Q.
    float* fields[] = {&request.frequency, &request.gain, &request.q};
    for (std::size_t f = 0; f < 3; ++f) {
      if (!ParseFinite(args[i + 1 + f], *fields[f])) {
        return "not a finite number: " + Quoted(args[i + 1 + f]);
      }
    }
    curves.push_back(request);
  }
  return curves;
}

std::array<double, EqCurvePoints> SumCurves(std::span<const CurveRequest> curves) {
  std::array<double, EqCurvePoints> sum{};
  // A single curve buffer is reused for every request and added into the zero-started sum.
  EqCurve curve;
  for (const CurveRequest& r : curves) {
    ComputeEqCurve(curve, r.type, r.frequency, r.gain, r.q);
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += curve[i];
  }
  return sum;
}

std::string FormatCurveTable(const std::array<double, EqCurvePoints>& db) {
  std::string out;
  // The reserve is an estimate of about 28 characters per line. Longer lines only cause the string
  // to grow.
  out.reserve(db.size() * 28);
  for (int i = 0; i < EqCurvePoints; ++i) {
    out += std::to_string(i);
    out += '\t';
    AppendFixed(out, PointIndexToFreq(i), 2);
    out += '\t';
    AppendFixed(out, db[static_cast<std::size_t>(i)], 4);
    out += '\n';
  }
  return out;
}

}  // namespace aec
