// libFuzzer target for the EQ text exchange: arbitrary bytes as an EQ text,
// read, fitted to the channel the input's length picks and written back.
// A refused text names a line inside it; an accepted one yields only finite
// values in the ranges the reader promises; a fit yields indexes the device
// holds and a finite deviation; and the fitted bands, written and read back,
// fit to exactly the same bands.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "EqExchange.h"
#include "ParamTables.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "EQ exchange contract broken: %s\n", what);
  std::abort();
}

// The count is newlines plus one, so an empty text has one line and a trailing newline adds an
// empty last line.
int LineCount(std::string_view text) {
  int lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

void CheckRefusal(const aec::EqTextError& error, std::string_view text) {
  if (error.reason.empty()) Fail("a refusal without a reason");
  if (error.line < 0 || error.line > LineCount(text))
    Fail("a refusal names a line outside the text");
  const std::string prefix = "line " + std::to_string(error.line) + ": ";
  // `rfind(prefix, 0) == 0` is a starts-with test, so a numbered refusal's message must begin with
  // "line N: ".
  if (error.line > 0 && error.Message().rfind(prefix, 0) != 0) Fail("a message without its line");
}

void CheckFilters(const aec::ParsedEqText& parsed, std::string_view text) {
  const int lines = LineCount(text);
  for (const aec::TextFilter& f : parsed.filters) {
    if (f.line < 1 || f.line > lines) Fail("a filter from a line outside the text");
    if (!(f.frequencyHz > 0 && f.frequencyHz <= 1e6)) Fail("a frequency out of range");
    if (!(std::fabs(f.gainDb) <= 100)) Fail("a gain out of range");
    if (!(f.q >= 0.001 && f.q <= 1e6)) Fail("a Q out of range");
    const int kind = static_cast<int>(f.kind);
    if (kind < 0 || kind > 2) Fail("a filter kind the device has not");
  }
}

void CheckBands(std::span<const aec::EqBandFields> bands) {
  for (const aec::EqBandFields& b : bands) {
    // Any non-zero type counts as a shelf, and a shelf's alternative Q index has the narrower
    // bound of 28 instead of 100.
    const bool shelf = b[aec::EqFieldType] != 0;
    if (b[aec::EqFieldType] < 0 || b[aec::EqFieldType] > 2) Fail("a band type out of range");
    if (b[aec::EqFieldFreq] < 0 || b[aec::EqFieldFreq] > 361)
      Fail("a frequency index out of range");
    if (b[aec::EqFieldGain] < 0 || b[aec::EqFieldGain] > 180) Fail("a gain index out of range");
    if (b[aec::EqFieldQ] < 0 || b[aec::EqFieldQ] > 100) Fail("a Q index out of range");
    if (b[aec::EqFieldQAlt] < 0 || b[aec::EqFieldQAlt] > (shelf ? 28 : 100)) {
      Fail("a shelf Q index out of range");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes are viewed, not copied. They carry no terminator, so everything downstream works
  // from the view's size.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = aec::ParseEqText(text);
  if (const auto* error = std::get_if<aec::EqTextError>(&read)) {
    CheckRefusal(*error, text);
    return 0;
  }
  const aec::ParsedEqText& parsed = std::get<aec::ParsedEqText>(read);
  CheckFilters(parsed, text);

  // Deriving the channel from the input length lets the fuzzer reach every channel without
  // spending input bytes on choosing one.
  const int channel = static_cast<int>(size % aec::EqChannelCount);
  const int bandCount = aec::EqBandCount[static_cast<std::size_t>(channel)];
  std::vector<aec::EqBandFields> current;
  // Each band starts from the same fixed fields except the second, which differs per band, so the
  // bands the fit leaves untouched are told apart.
  for (int b = 0; b < bandCount; ++b) current.push_back({0, 100 + b, 120, 16, 10});
  const auto fit = aec::FitToChannel(parsed, channel, current);
  const bool fits = bandCount > 0 && parsed.filters.size() <= current.size();
  if (std::holds_alternative<aec::EqFitError>(fit) == fits) Fail("a fit refused or taken wrongly");
  if (!fits) return 0;
  const aec::EqFitReport& report = std::get<aec::EqFitReport>(fit);
  if (report.bands.size() != current.size()) Fail("a fit with the wrong band count");
  CheckBands(report.bands);
  // The negated comparison also catches NaN, which fails every ordered comparison.
  if (!std::isfinite(report.maxDeviationDb) || report.maxDeviationDb < 0) {
    Fail("a deviation that is not a finite number");
  }

  const std::string written = aec::ExportEqText(report.bands);
  const auto reread = aec::ParseEqText(written);
  if (!std::holds_alternative<aec::ParsedEqText>(reread)) Fail("written bands are refused");
  // Fitting the reread text against the bands it came from must reproduce them exactly and clamp
  // nothing. If it did not, export and parse would not be inverse on in-range bands.
  const auto refit = aec::FitToChannel(std::get<aec::ParsedEqText>(reread), channel, report.bands);
  if (!std::holds_alternative<aec::EqFitReport>(refit)) Fail("written bands do not fit back");
  const aec::EqFitReport& again = std::get<aec::EqFitReport>(refit);
  if (again.bands != report.bands) Fail("written bands read back as other bands");
  if (!again.clamped.empty()) Fail("written bands read back clamped");
  return 0;
}
