// Fitting a text's filters to a channel's bands, and how far the device's
// curve from the fitted bands lies from the file's filters.
#include <algorithm>
#include <cmath>
#include <memory>

#include "EqBandReset.h"
#include "EqExchange.h"
#include "EqGraph.h"
#include "EqTextNumbers.h"
#include "ExactBiquad.h"
#include "ParamTables.h"
#include "ScaleTables.h"
#include "Scales.h"

namespace aec {

using eqtext::Shown;
using eqtext::Signed;

namespace {

constexpr std::array<std::string_view, EqChannelCount> ChannelDescriptions{
    "the music channel",  "microphone group A", "microphone group B",   "the echo",
    "the reverb",         "the main output",    "the subwoofer output", "the centre output",
    "the surround output"};

constexpr int GraphPointCount = EqCurvePoints;
constexpr double LowestFidelityHz = 20.0;
constexpr double HighestFidelityHz = 20000.0;

// Index of the entry of values[0..last] nearest to x (> 0) on a log scale;
// ties go to the lower index.
int NearestByLog(std::span<const double> values, double x) {
  const auto above = std::lower_bound(values.begin(), values.end(), x);
  if (above == values.begin()) return 0;
  if (above == values.end()) return static_cast<int>(values.size()) - 1;
  const auto i = static_cast<int>(above - values.begin());
  const double down = std::log(x / values[static_cast<std::size_t>(i - 1)]);
  const double up = std::log(*above / x);
  return up < down ? i : i - 1;
}

bool IsShelf(EqFilterKind kind) {
  return kind != EqFilterKind::Peaking;
}

// The part of QScale a band's type uses: the peaking type all of it, the
// shelves up to 2.00 (what the window's Q box and its steps allow them).
std::span<const double> QTableOf(EqFilterKind kind) {
  const int last = IsShelf(kind) ? QIndexLastShelf : QIndexLastPeaking;
  return std::span<const double>(QScale.value).first(static_cast<std::size_t>(last) + 1);
}

EqBandFields FitFilter(const TextFilter& f, const EqBandFields& current,
                       std::vector<std::string>& clamped) {
  const std::string filter = "Filter " + std::to_string(f.number);
  EqBandFields band = current;
  band[EqFieldType] = static_cast<int>(f.kind);

  const int freq = NearestByLog(FreqScale.value, f.frequencyHz);
  band[EqFieldFreq] = freq;
  if (f.frequencyHz < FreqScale.value.front() || f.frequencyHz > FreqScale.value.back()) {
    clamped.push_back(filter + ": frequency " + Shown(f.frequencyHz) + " Hz set to " +
                      std::string(FreqScale.Text(freq)) + " Hz");
  }

  const double gainIndex = ValueToIndex(ValueKindGain, f.gainDb);
  const int gain = static_cast<int>(std::clamp(gainIndex, 0.0, double{GainIndexMax}));
  band[EqFieldGain] = gain;
  if (gainIndex != gain) {
    clamped.push_back(filter + ": gain " + Signed(Shown(f.gainDb)) + " dB set to " +
                      Signed(GainText(gain)) + " dB");
  }

  const std::span<const double> qTable = QTableOf(f.kind);
  const int q = NearestByLog(qTable, f.q);
  band[IsShelf(f.kind) ? EqFieldQAlt : EqFieldQ] = q;
  if (f.q < qTable.front() || f.q > qTable.back()) {
    clamped.push_back(filter + ": Q " + Shown(f.q) + " set to " + std::string(QScale.Text(q)));
  }
  return band;
}

// The graph's total curve of the bands: loaded and computed the way the
// window loads a channel, and summed the way the graph sums its band slots.
EqCurve ModelCurve(int channel, std::span<const EqBandFields> bands) {
  ParamImageTable image;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    for (int f = 0; f < EqFieldCount; ++f) {
      image.Set(channel, EqFieldIndex(channel, static_cast<int>(b), f),
                bands[b][static_cast<std::size_t>(f)]);
    }
  }
  const auto slots = std::make_unique<EqCurveSlots>();
  const LoadedCurveSlots loaded = slots->LoadEqCurveSlots(image, FullRedrawBand, channel);
  for (int b = 0; b <= loaded.LastBandSlot(); ++b) slots->ComputeSlot(b);
  return slots->SummedCurve(loaded.LastBandSlot());
}

// A file's filter as the cookbook computes it at 48 kHz.
//
// The device's shelves take their "Q" as the cookbook's shelf slope S: the
// graph's model computes them from S = Q (+ 0.001). Read that way, a shelf
// on the device's grid stays within about 0.35 dB of the model at +-6 dB and
// 100 Hz (the rest is the model's warped prototype); read as the cookbook's
// shelf Q instead (alpha = sin w0 / 2Q), the same shelves differ by up to
// 1.5 dB at Q 1.00 and 3.7 dB at Q 2.00. So a file's shelf Q is the slope,
// which also keeps an exported shelf what it was when read back.
BiquadCoefficients ExactFilter(const TextFilter& f) {
  switch (f.kind) {
    case EqFilterKind::LowShelf:
      return CookbookShelf(f.frequencyHz, f.gainDb, f.q, false);
    case EqFilterKind::HighShelf:
      return CookbookShelf(f.frequencyHz, f.gainDb, f.q, true);
    case EqFilterKind::Peaking:
      break;
  }
  return CookbookPeaking(f.frequencyHz, f.gainDb, f.q);
}

double MaxDeviationDb(std::span<const TextFilter> filters, const EqCurve& model) {
  std::vector<BiquadCoefficients> exact;
  exact.reserve(filters.size());
  for (const TextFilter& f : filters) exact.push_back(ExactFilter(f));
  double worst = 0;
  for (int i = 0; i < GraphPointCount; ++i) {
    const double hz = PointIndexToFreq(i);
    if (hz < LowestFidelityHz || hz > HighestFidelityHz) continue;
    double sum = 0;
    for (const BiquadCoefficients& c : exact) sum += BiquadMagnitudeDb(c, hz);
    worst = std::max(worst, std::fabs(sum - model[static_cast<std::size_t>(i)]));
  }
  return worst;
}

}  // namespace

std::vector<EqBandFields> HeldBands(const ParamStore& store, int channel) {
  const bool eq = channel >= 0 && channel < EqChannelCount;
  std::vector<EqBandFields> bands(eq ? EqBandCount[static_cast<std::size_t>(channel)] : 0);
  for (std::size_t b = 0; b < bands.size(); ++b)
    bands[b] = store.Band(channel, static_cast<int>(b));
  return bands;
}

std::vector<EqBandFields> ResetBands(int channel) {
  const bool eq = channel >= 0 && channel < EqChannelCount;
  const int count = eq ? EqBandCount[static_cast<std::size_t>(channel)] : 0;
  std::vector<EqBandFields> bands(static_cast<std::size_t>(count));
  for (int b = 0; b < count; ++b) {
    EqBandFields& band = bands[static_cast<std::size_t>(b)];
    std::copy(EqFieldDefaults.begin(), EqFieldDefaults.end(), band.begin());
    band[EqFieldFreq] = ResetFrequencyIndex(b, count);
  }
  return bands;
}

std::variant<EqFitReport, EqFitError> FitToChannel(const ParsedEqText& text, int channel,
                                                   std::span<const EqBandFields> current) {
  if (channel < 0 || channel >= EqChannelCount) {
    return EqFitError{"there is no EQ channel " + std::to_string(channel) + " (0 to 8)"};
  }
  const auto c = static_cast<std::size_t>(channel);
  const int bands = EqBandCount[c];
  const std::string name(ChannelDescriptions[c]);
  if (bands == 0) return EqFitError{name + " has no EQ bands"};
  if (current.size() != static_cast<std::size_t>(bands)) {
    return EqFitError{std::to_string(current.size()) + " current bands given, but " + name +
                      " has " + std::to_string(bands) + " bands"};
  }
  const std::size_t filters = text.filters.size();
  if (filters > static_cast<std::size_t>(bands)) {
    return EqFitError{std::to_string(filters) + (filters == 1 ? " filter" : " filters") + ", but " +
                      name + " has " + std::to_string(bands) + " bands"};
  }

  EqFitReport report;
  report.skipped = text.skipped;
  report.bands = ResetBands(channel);
  for (std::size_t i = 0; i < filters; ++i) {
    report.bands[i] = FitFilter(text.filters[i], current[i], report.clamped);
  }
  report.maxDeviationDb = MaxDeviationDb(text.filters, ModelCurve(channel, report.bands));
  return report;
}

}  // namespace aec
