#include "EqGraph.h"

#include <algorithm>
#include <cmath>

#include "NumberFormat.h"
#include "Scales.h"

namespace aec {

namespace {

// How a channel's band slots are laid out in its ParamImage row. The reverb
// has no EQ bands of its own, but its first five values are still read as
// one band slot (the device's row starts with them).
struct BandSlots {
  int count;
  int first;
};
constexpr std::array<BandSlots, EqChannelCount> ChannelBands{
    {{10, 4}, {15, 4}, {15, 4}, {3, 13}, {1, 0}, {5, 30}, {3, 28}, {5, 28}, {5, 28}}};

// How a filter slot reads its frequency value v.
enum class FilterFreq : std::uint8_t {
  OffAtZero,  // 0: off at 19.0 Hz; v: FreqScale[v - 1]
  OffAtTop,   // 194: off at FreqScale[361]; v: FreqScale[v + 168]
  Plain,      // FreqScale[v], no off value
};
// How a filter slot gets its design.
enum class FilterDesign : std::uint8_t {
  Butterworth12,  // design 2
  SlopeButton,    // design 5 when the 24 dB slope button is on, else 2
  TypeList,       // design 4 + the type list's item (0 to 4)
};

struct FilterRule {
  int slot;
  bool highPass;
  FilterFreq freq;
  int freqParam;
  FilterDesign design = FilterDesign::Butterworth12;
  int designParam = -1;
  int qParam = -1;  // -1: the slot's Q is not read
};

constexpr int MaxFilterSlots = 2;
struct ChannelFilters {
  int count = 0;
  std::array<FilterRule, MaxFilterSlots> rules{};
};

constexpr FilterRule OutputHighPass{5, true, FilterFreq::OffAtZero, 16};
constexpr FilterRule SlopedHighPass{5, true, FilterFreq::OffAtZero, 16, FilterDesign::SlopeButton,
                                    18};
constexpr std::array<ChannelFilters, EqChannelCount> ChannelFilterSlots{{
    {},                                                     // music
    {1, {FilterRule{15, true, FilterFreq::OffAtZero, 0}}},  // microphone A
    {},                                                     // microphone B
    {2,                                                     // echo
     {FilterRule{3, true, FilterFreq::OffAtZero, 4},        //
      FilterRule{4, false, FilterFreq::OffAtTop, 5}}},      //
    {},                                                     // reverb
    {1, {SlopedHighPass}},                                  // main
    {2,                                                     // sub
     {FilterRule{3, true, FilterFreq::OffAtZero, 10, FilterDesign::TypeList, 8, 12},
      FilterRule{4, false, FilterFreq::Plain, 16, FilterDesign::TypeList, 14, 18}}},
    {1, {SlopedHighPass}},  // centre
    {1, {OutputHighPass}},  // surround
}};

constexpr int BandTypeMax = 99;          // codes 100 up are pass filters, never band types
constexpr int SubFilterTypeItemMax = 4;  // "Besell 24dB" to "USER 24dB"
constexpr float HighPassOffHz = 19.0f;   // where an off high-pass marker sits
constexpr int QIndexMax = QScale.size() - 1;
constexpr int FreqIndexMax = FreqScale.size() - 1;

float FreqAt(int index) {
  return static_cast<float>(FreqScale.Value(std::clamp(index, 0, FreqIndexMax)));
}
float QAt(int index) {
  return static_cast<float>(QScale.Value(std::clamp(index, 0, QIndexMax)));
}

// A coordinate as an integer pixel; absurd values (a deep stop band summed
// many times, NaN) stay far outside any image instead of overflowing.
int ToPixel(double value) {
  if (std::isnan(value)) return 0;
  constexpr double limit = 1.0e6;
  return static_cast<int>(Nearest(std::clamp(value, -limit, limit)));
}

}  // namespace

double GraphAxis::FreqToGraphX(double hz) const {
  return (std::log10(std::max(hz, 1.0e-3)) - 1.0) / GraphDecades * width;
}

double GraphAxis::GraphXToFreq(double x) const {
  return std::pow(10.0, x * GraphDecades / width + 1.0);
}

double GraphAxis::GainToGraphY(double db) const {
  return (12.0 - db) / 36.0 * (height - 1);
}

double GraphAxis::GraphYToGain(double y) const {
  return 12.0 - y / std::max(height - 1, 1) * 36.0;
}

LoadedCurveSlots EqCurveSlots::LoadEqCurveSlots(const ParamImageTable& image, int band,
                                                int channel) {
  if (channel < 0 || channel >= EqChannelCount) return {};
  const auto c = static_cast<std::size_t>(channel);
  const auto P = [&](int index) { return image.Get(channel, index); };

  const ChannelFilters& filters = ChannelFilterSlots[c];
  for (int k = 0; k < filters.count; ++k) {
    const FilterRule& rule = filters.rules[static_cast<std::size_t>(k)];
    CurveSlot& slot = At(rule.slot);
    int design = 2;
    if (rule.design == FilterDesign::SlopeButton) {
      design = P(rule.designParam) != 0 ? 5 : 2;
    } else if (rule.design == FilterDesign::TypeList) {
      design = 4 + std::clamp(P(rule.designParam), 0, SubFilterTypeItemMax);
    }
    const int base = rule.highPass ? CurveHighPassBase : CurveLowPassBase;
    slot.type = base + design;
    const int v = P(rule.freqParam);
    switch (rule.freq) {
      case FilterFreq::OffAtZero:
        if (const auto index = FilterFreqIndex(v)) {
          slot.frequency = FreqAt(*index);
        } else {
          slot.type = base;
          slot.frequency = HighPassOffHz;
        }
        break;
      case FilterFreq::OffAtTop:
        if (const auto index = LowPassFreqIndex(v)) {
          slot.frequency = FreqAt(*index);
        } else {
          slot.type = base;
          slot.frequency = FreqAt(FreqIndexMax);
        }
        break;
      case FilterFreq::Plain:
        slot.frequency = FreqAt(v);
        break;
    }
    if (rule.qParam >= 0) slot.q = QAt(P(rule.qParam));
    slot.gain = 0.0f;
    slot.frequencyControl = {SlotControlMember::Display, MakeAddress(channel, rule.freqParam)};
    slot.gainControl = {};
    slot.qControl = {};
    // The HPF and LPF markers' Tags pick the slot the drag updates.
    At(rule.highPass ? HighPassMarker : LowPassMarker).frequencyControl = slot.frequencyControl;
  }

  const BandSlots bands = ChannelBands[c];
  for (int b = 0; b < bands.count; ++b) {
    if (band == FullRedrawBand || b == band) LoadBand(image, channel, bands.first, b);
  }
  return {bands.count - 1 + filters.count, filters.count};
}

void EqCurveSlots::LoadBand(const ParamImageTable& image, int channel, int first, int band) {
  const int at = first + EqFieldCount * band;
  const auto P = [&](int field) { return image.Get(channel, at + field); };
  CurveSlot& slot = At(band);
  slot.type = std::clamp(P(EqFieldType), 0, BandTypeMax);
  slot.frequency = FreqAt(P(EqFieldFreq));
  slot.gain = static_cast<float>(GainDb(std::clamp(P(EqFieldGain), 0, GainIndexMax)));
  slot.q = QAt(P(slot.type == CurvePeaking ? EqFieldQ : EqFieldQAlt));
  const auto control = [&](int field) {
    return SlotControlRef{SlotControlMember::Main, MakeAddress(channel, at + field)};
  };
  slot.frequencyControl = control(EqFieldFreq);
  slot.gainControl = control(EqFieldGain);
  slot.qControl = control(EqFieldQ);
}

void EqCurveSlots::ComputeSlot(int i) {
  if (i < 0 || i >= CurveSlotCount) return;
  CurveSlot& slot = At(i);
  ComputeEqCurve(slot.curve, static_cast<std::uint8_t>(slot.type & 0xFF), slot.frequency, slot.gain,
                 slot.q);
}

EqCurve EqCurveSlots::SummedCurve(int last) const {
  EqCurve sum{};
  const int end = std::clamp(last, -1, CurveSlotCount - 1);
  for (int i = 0; i <= end; ++i) {
    const EqCurve& curve = slots_[static_cast<std::size_t>(i)].curve;
    for (std::size_t j = 0; j < sum.size(); ++j) sum[j] += curve[j];
  }
  return sum;
}

int MarkerOfSlot(int slot, int type) {
  if (type >= CurveLowPassBase) return LowPassMarker;
  if (type >= CurveHighPassBase) return HighPassMarker;
  return slot;
}

GraphPoint MarkerTopLeft(const CurveSlot& slot, int m, const GraphAxis& axis) {
  return {ToPixel(axis.FreqToGraphX(slot.frequency) - m / 2),
          ToPixel(axis.GainToGraphY(slot.gain) - m / 2)};
}

GraphPoint MarkerInsideImage(GraphPoint topLeft, int m, const GraphAxis& axis) {
  return {std::max(std::min(topLeft.x, axis.width - m), 0),
          std::max(std::min(topLeft.y, axis.height - m), 0)};
}

std::array<bool, MarkerCount> MarkerVisibility(const LoadedCurveSlots& loaded) {
  std::array<bool, MarkerCount> shown{};
  const int lastBand = loaded.LastBandSlot();
  const int filters = loaded.filterCount;
  for (int i = 0; i < HighPassMarker; ++i) shown[static_cast<std::size_t>(i)] = i <= lastBand;
  shown[HighPassMarker] = filters >= 1;
  shown[LowPassMarker] = filters >= 2;
  return shown;
}

std::string ReadoutText(const CurveSlot& slot) {
  if (slot.type < CurveHighPassBase) {
    return FormatFixed(slot.gain, 1) + "dB\nQ:" + FormatFixed(slot.q, 2) + "\n" +
           FormatFixed(slot.frequency, 2) + "Hz";
  }
  if (slot.type == CurveHighPassBase || slot.type == CurveLowPassBase) return "OFF";
  return FormatFixed(slot.frequency, 2) + "Hz";
}

GraphPoint ReadoutTopLeft(const CurveSlot& slot, GraphPoint markerTopLeft, int m, int readoutWidth,
                          int readoutHeight) {
  const int left = markerTopLeft.x + m / 2 - readoutWidth / 2;
  if (slot.type >= CurveHighPassBase) return {left, markerTopLeft.y + m - 5};
  const int top = slot.gain >= 0.0f ? markerTopLeft.y + m : markerTopLeft.y - readoutHeight - 1;
  return {left, top};
}

GraphCurvePoints CurvePoints(const EqCurve& sum, int width, int height) {
  GraphAxis axis;
  axis.width = width;
  axis.height = height;
  const float step = static_cast<float>(width) / static_cast<float>(GraphIntervals);
  GraphCurvePoints points{};
  for (std::size_t j = 0; j < points.size(); ++j) {
    // Only the step is single precision; the product is rounded exactly.
    const double x = static_cast<double>(j) * static_cast<double>(step);
    points[j] = {ToPixel(x), ToPixel(axis.GainToGraphY(sum[j]))};
  }
  return points;
}

}  // namespace aec
