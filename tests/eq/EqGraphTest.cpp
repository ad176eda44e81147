// The graph's model: curve slots loaded from ParamImage, the axis mappings,
// marker and readout placement and the summed curve's pixel points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "EqGraph.h"
#include "ScaleTables.h"

namespace aec {
namespace {

// One ParamImage cell to write before loading: its index within the channel's row and the value
// stored there.
struct Cell {
  int index;
  int value;
};

// One parametrised loading case: the cells written for channel, the band passed to
// LoadEqCurveSlots (FullRedrawBand or a single band), the LoadedCurveSlots it must return, then
// which slot to inspect and that slot's expected type, frequency, gain and Q.
struct SlotCase {
  const char* name;
  int channel;
  std::vector<Cell> cells;
  int band;
  LoadedCurveSlots expected;
  int slot;
  int type;
  float frequency;
  float gain;
  float q;
};

// Band cells: type, frequency, gain, Q (peaking), Q (shelves) of band b.
std::vector<Cell> Band(int channel, int b, int type, int freq, int gain, int q, int qAlt) {
  // The five fields of band b sit one after another from EqFieldIndex(channel, b, 0), so offsets 0
  // to 4 are type, frequency, gain, Q and the shelf Q.
  const int at = EqFieldIndex(channel, b, 0);
  return {{at, type}, {at + 1, freq}, {at + 2, gain}, {at + 3, q}, {at + 4, qAlt}};
}

// Expected values go through the scale tables, so a case stays right if a table entry changes.
float Freq(int i) {
  return static_cast<float>(FreqScale.Value(i));
}
float Q(int i) {
  return static_cast<float>(QScale.Value(i));
}

// The slots each channel uses: {last slot, filter slots}.
constexpr LoadedCurveSlots MusicSlots{9, 0};
constexpr LoadedCurveSlots MicASlots{15, 1};  // 15 bands and the high-pass
// Last slot 14 with no filter slot gives 15 band slots.
constexpr LoadedCurveSlots MicBSlots{14, 0};
constexpr LoadedCurveSlots EchoSlots{4, 2};    // 3 bands, high- and low-pass
constexpr LoadedCurveSlots ReverbSlots{0, 0};  // one band slot read from the row start
constexpr LoadedCurveSlots OutputSlots{5, 1};  // main, centre, surround: 5 bands and a high-pass
// The sub cases below put the high-pass in slot 3 and the low-pass in slot 4, after three band
// slots.
constexpr LoadedCurveSlots SubSlots{4, 2};

// Each case writes only its own cells and every other cell keeps the table's default. In these
// cases gain cell 120 reads as 0 dB, 150 as +6 dB and 105 as -3 dB. Shelf type 1 takes its Q from
// the fifth cell (10 gives Q(10)), and peaking type 0 takes it from the fourth (28 gives 2.0). The
// high-pass cell 143 reads as Freq(142), and 0 reads as off type 100 at 19 Hz. On the low-pass,
// 194 gives off type 200 at 20600 Hz.
const SlotCase SlotCases[] = {
    {"MusicShelfUsesAltQ", 0, Band(0, 2, 1, 204, 150, 28, 10), FullRedrawBand, MusicSlots, 2, 1,
     1000.0f, 6.0f, Q(10)},
    {"MusicPeakUsesQ", 0, Band(0, 9, 0, 100, 105, 28, 10), 9, MusicSlots, 9, 0, 135.0f, -3.0f,
     2.0f},
    {"MicHighPassOff", 1, {{0, 0}}, FullRedrawBand, MicASlots, 15, 100, 19.0f, 0.0f, 1.0f},
    {"MicHighPassOn", 1, {{0, 143}}, FullRedrawBand, MicASlots, 15, 102, Freq(142), 0.0f, 1.0f},
    {"MicBNoFilter", 2, Band(2, 14, 2, 300, 120, 0, 5), 14, MicBSlots, 14, 2, Freq(300), 0.0f,
     Q(5)},
    {"EchoHighPass", 3, {{4, 241}}, FullRedrawBand, EchoSlots, 3, 102, 2000.0f, 0.0f, 1.0f},
    {"EchoLowPassOff", 3, {{5, 194}}, FullRedrawBand, EchoSlots, 4, 200, 20600.0f, 0.0f, 1.0f},
    {"EchoLowPassBottom", 3, {{5, 0}}, FullRedrawBand, EchoSlots, 4, 202, 500.0f, 0.0f, 1.0f},
    {"ReverbBandFromRowStart",
     4,
     {{0, 0}, {1, 204}, {2, 130}, {3, 16}},
     FullRedrawBand,
     ReverbSlots,
     0,
     0,
     1000.0f,
     2.0f,
     1.0f},
    {"MainSlopeButton",
     5,
     {{16, 5}, {18, 1}},
     FullRedrawBand,
     OutputSlots,
     5,
     105,
     Freq(4),
     0.0f,
     1.0f},
    {"CenterNoSlope",
     7,
     {{16, 5}, {18, 0}},
     FullRedrawBand,
     OutputSlots,
     5,
     102,
     Freq(4),
     0.0f,
     1.0f},
    {"SurroundIgnoresSlope",
     8,
     {{16, 5}, {18, 1}},
     FullRedrawBand,
     OutputSlots,
     5,
     102,
     Freq(4),
     0.0f,
     1.0f},
    {"SubHighPassType",
     6,
     {{8, 2}, {10, 143}, {12, 16}},
     FullRedrawBand,
     SubSlots,
     3,
     106,
     303.0f,
     0.0f,
     1.0f},
    {"SubHighPassOff",
     6,
     {{8, 4}, {10, 0}, {12, 16}},
     FullRedrawBand,
     SubSlots,
     3,
     100,
     19.0f,
     0.0f,
     1.0f},
    {"SubLowPassPlain",
     6,
     {{14, 4}, {16, 100}, {18, 23}},
     FullRedrawBand,
     SubSlots,
     4,
     208,
     135.0f,
     0.0f,
     1.5f},
    // Values outside their scales are clamped before use.
    {"GainAbove", 0, Band(0, 0, 0, 204, 999, 16, 10), FullRedrawBand, MusicSlots, 0, 0, 1000.0f,
     12.0f, 1.0f},
    {"GainBelow", 0, Band(0, 0, 0, 204, -5, 16, 10), FullRedrawBand, MusicSlots, 0, 0, 1000.0f,
     -24.0f, 1.0f},
    {"FreqAbove", 0, Band(0, 0, 0, 5000, 120, 16, 10), FullRedrawBand, MusicSlots, 0, 0, 20600.0f,
     0.0f, 1.0f},
    {"FreqBelow", 0, Band(0, 0, 0, -7, 120, 16, 10), FullRedrawBand, MusicSlots, 0, 0, 19.7f, 0.0f,
     1.0f},
    {"QAbove", 0, Band(0, 0, 0, 204, 120, 500, 10), FullRedrawBand, MusicSlots, 0, 0, 1000.0f, 0.0f,
     128.0f},
    {"NegativeType", 0, Band(0, 0, -3, 204, 120, 16, 10), FullRedrawBand, MusicSlots, 0, 0, 1000.0f,
     0.0f, 1.0f},
    {"TypeStaysABand", 0, Band(0, 0, 250, 204, 120, 16, 10), FullRedrawBand, MusicSlots, 0, 99,
     1000.0f, 0.0f, Q(10)},
    {"SubTypeListAbove",
     6,
     {{14, 9}, {16, -1}, {18, 0}},
     FullRedrawBand,
     SubSlots,
     4,
     208,
     19.7f,
     0.0f,
     0.4f},
    {"HighPassAbove", 1, {{0, 9999}}, FullRedrawBand, MicASlots, 15, 102, 20600.0f, 0.0f, 1.0f},
    {"EchoLowPassNegative", 3, {{5, -4}}, FullRedrawBand, EchoSlots, 4, 202, 500.0f, 0.0f, 1.0f},
};

// The fixture is empty; GetParam supplies each SlotCase.
class SlotLoading : public testing::TestWithParam<SlotCase> {};

TEST_P(SlotLoading, FillsTheSlotFromParamImage) {
  const SlotCase& c = GetParam();
  ParamImageTable image;
  // Cells go into the case's channel; the index is relative to that channel's row.
  for (const Cell& cell : c.cells) image.Set(c.channel, cell.index, cell.value);
  // A fresh EqCurveSlots per case, so no slot carries over from an earlier load.
  EqCurveSlots slots;
  EXPECT_EQ(slots.LoadEqCurveSlots(image, c.band, c.channel), c.expected);
  const CurveSlot& slot = slots.Slot(c.slot);
  EXPECT_EQ(slot.type, c.type);
  EXPECT_FLOAT_EQ(slot.frequency, c.frequency);
  EXPECT_FLOAT_EQ(slot.gain, c.gain);
  EXPECT_FLOAT_EQ(slot.q, c.q);
}

// Test names come from each case's name field, so every name must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(Channels, SlotLoading, testing::ValuesIn(SlotCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SlotLoading, SlotsOfEveryChannel) {
  const ParamImageTable image;
  // used[] is indexed by channel number: 5, 7 and 8 share the output layout and 6 is the sub.
  const LoadedCurveSlots used[] = {MusicSlots,  MicASlots, MicBSlots,   EchoSlots,  ReverbSlots,
                                   OutputSlots, SubSlots,  OutputSlots, OutputSlots};
  for (int channel = 0; channel < EqChannelCount; ++channel) {
    EqCurveSlots slots;
    const LoadedCurveSlots loaded = slots.LoadEqCurveSlots(image, FullRedrawBand, channel);
    EXPECT_EQ(loaded, used[channel]) << channel;
    // Every channel except reverb has EqBandCount band slots before its filter slots; reverb loads
    // exactly one.
    EXPECT_EQ(loaded.LastBandSlot() + 1, channel == ChannelReverb ? 1 : EqBandCount[channel])
        << channel;
  }
  EqCurveSlots slots;
  // Channel numbers outside 0 to 8 (9 and -1 here) return a default LoadedCurveSlots.
  EXPECT_EQ(slots.LoadEqCurveSlots(image, FullRedrawBand, 9), LoadedCurveSlots{});
  EXPECT_EQ(slots.LoadEqCurveSlots(image, FullRedrawBand, -1), LoadedCurveSlots{});
}

// Gain cell 150 (+6 dB) is written for all ten bands, but loading band 4 fills only slot 4. The
// other slots keep the 0 dB of a fresh EqCurveSlots.
TEST(SlotLoading, OneBandLoadsOnlyThatBand) {
  ParamImageTable image;
  for (int b = 0; b < 10; ++b) image.Set(0, EqFieldIndex(0, b, EqFieldGain), 150);
  EqCurveSlots slots;
  slots.LoadEqCurveSlots(image, 4, ChannelMusic);
  for (int b = 0; b < 10; ++b) EXPECT_FLOAT_EQ(slots.Slot(b).gain, b == 4 ? 6.0f : 0.0f) << b;
}

// Uses an empty image: control references are expected to depend only on the channel and slot.
TEST(SlotLoading, ControlReferences) {
  EqCurveSlots slots;
  slots.LoadEqCurveSlots(ParamImageTable{}, FullRedrawBand, ChannelEcho);
  const CurveSlot& band1 = slots.Slot(1);
  const ParamAddress band1Freq = 0x0300 + 13 + 5 + EqFieldFreq;
  // Band controls are Main references whose gain and Q addresses follow the frequency address at
  // +1 and +2.
  EXPECT_EQ(band1.frequencyControl, (SlotControlRef{SlotControlMember::Main, band1Freq}));
  EXPECT_EQ(band1.gainControl, (SlotControlRef{SlotControlMember::Main, band1Freq + 1}));
  EXPECT_EQ(band1.qControl, (SlotControlRef{SlotControlMember::Main, band1Freq + 2}));
  // The filter slots (3 and 4) and their markers share Display references, so a marker drag and
  // the slot point at the same control.
  const SlotControlRef hp{SlotControlMember::Display, 0x0304};
  const SlotControlRef lp{SlotControlMember::Display, 0x0305};
  EXPECT_EQ(slots.Slot(3).frequencyControl, hp);
  EXPECT_EQ(slots.Slot(4).frequencyControl, lp);
  EXPECT_EQ(slots.Slot(HighPassMarker).frequencyControl, hp);
  EXPECT_EQ(slots.Slot(LowPassMarker).frequencyControl, lp);
  // Filter slots and their markers carry the default reference as gain control.
  EXPECT_EQ(slots.Slot(3).gainControl, SlotControlRef{});
  EXPECT_EQ(slots.Slot(LowPassMarker).gainControl, SlotControlRef{});
}

// Three sub bands, cells 8 and 10 for the high-pass and cells 14, 16 and 18 for the low-pass fill
// all five sub slots.
TEST(SummedCurve, IsThePointwiseSumOfTheSlotCurves) {
  ParamImageTable image;
  for (const auto& cells : {Band(6, 0, 0, 204, 150, 16, 10), Band(6, 1, 1, 100, 90, 16, 20),
                            Band(6, 2, 2, 300, 130, 16, 28)}) {
    for (const Cell& cell : cells) image.Set(ChannelSub, cell.index, cell.value);
  }
  image.Set(ChannelSub, 8, 1);
  image.Set(ChannelSub, 10, 40);
  image.Set(ChannelSub, 14, 3);
  image.Set(ChannelSub, 16, 250);
  image.Set(ChannelSub, 18, 12);
  EqCurveSlots slots;
  const int last = slots.LoadEqCurveSlots(image, FullRedrawBand, ChannelSub).lastSlot;
  ASSERT_EQ(last, 4);
  // SummedCurve reads computed slot curves, so ComputeSlot runs on slots 0 to last first.
  for (int i = 0; i <= last; ++i) slots.ComputeSlot(i);

  EqCurve expected{};
  // The expected sum adds the float curves in slot order, the same order the exact ASSERT_EQ below
  // relies on.
  for (int i = 0; i <= last; ++i) {
    const CurveSlot& s = slots.Slot(i);
    const EqCurve curve =
        ComputeEqCurve(static_cast<std::uint8_t>(s.type), s.frequency, s.gain, s.q);
    for (std::size_t j = 0; j < expected.size(); ++j) expected[j] += curve[j];
  }
  const EqCurve sum = slots.SummedCurve(last);
  for (std::size_t j = 0; j < sum.size(); ++j) ASSERT_EQ(sum[j], expected[j]) << j;
  // Every slot contributed: the sub filters pull both ends down.
  EXPECT_LT(sum[0], -20.0f);
  EXPECT_LT(sum[462], -20.0f);
}

TEST(GraphAxis, MappingsAtTheDesignSize) {
  // Width 1078, height 297: the gain axis runs from 12 dB at y 0 to -24 dB at y 296. That puts 0
  // dB at 296 * 12 / 36 = 98.67.
  const GraphAxis axis{1078, 297};
  EXPECT_NEAR(axis.FreqToGraphX(20), 96.0, 0.05);
  EXPECT_NEAR(axis.FreqToGraphX(1000), 637.8, 0.05);
  EXPECT_NEAR(axis.FreqToGraphX(20000), 1052.7, 0.05);
  // 10 Hz is the left edge and 24000 Hz the right edge, the same span as the response model's
  // points 0 to 462.
  EXPECT_DOUBLE_EQ(axis.FreqToGraphX(10), 0.0);
  EXPECT_NEAR(axis.FreqToGraphX(24000), 1078.0, 1e-9);
  EXPECT_NEAR(axis.GainToGraphY(0), 98.67, 0.005);
  EXPECT_DOUBLE_EQ(axis.GainToGraphY(-24), 296.0);
  EXPECT_DOUBLE_EQ(axis.GainToGraphY(12), 0.0);
  // For each frequency, x must equal the point index scaled by 1078 / 462, and x back to hertz
  // must round-trip.
  for (double hz : {19.0, 91.9, 1000.0, 20600.0}) {
    // The same axis as the response model's points.
    EXPECT_NEAR(axis.FreqToGraphX(hz), FreqToPointIndex(hz) * 1078.0 / 462.0, 1e-9) << hz;
    EXPECT_NEAR(axis.GraphXToFreq(axis.FreqToGraphX(hz)), hz, 1e-9 * hz) << hz;
  }
  EXPECT_NEAR(axis.GraphYToGain(axis.GainToGraphY(-7.4)), -7.4, 1e-12);
}

TEST(Markers, SitOnTheirFrequencyAndGain) {
  const GraphAxis axis{1078, 297};
  CurveSlot band;
  band.frequency = 1000.0f;
  band.gain = 6.0f;
  // At 1000 Hz and +6 dB the centre is (637.8, 49.33). Taking off half of the size 14 gives
  // (630.8, 42.33), which rounds to (631, 42).
  EXPECT_EQ(MarkerTopLeft(band, 14, axis), (GraphPoint{631, 42}));  // 637.8 - 7, 49.33 - 7
  CurveSlot off;
  off.type = 100;
  off.frequency = 19.0f;
  off.gain = 0.0f;
  // An off high-pass rests at 19 Hz on the 0 dB line.
  const GraphPoint at = MarkerTopLeft(off, 24, axis);
  // With marker size 24, adding the half size 12 back to x gives the rounded 19 Hz position.
  EXPECT_EQ(at.x + 12, static_cast<int>(std::lround(axis.FreqToGraphX(19.0))));
  EXPECT_EQ(at.y, 87);  // nearest(98.67 - 12)

  // A band type keeps the slot as its marker. Types 100 and 102 map to HighPassMarker, and 200 and
  // 208 to LowPassMarker.
  EXPECT_EQ(MarkerOfSlot(3, 2), 3);
  EXPECT_EQ(MarkerOfSlot(3, 102), HighPassMarker);
  EXPECT_EQ(MarkerOfSlot(15, 100), HighPassMarker);
  EXPECT_EQ(MarkerOfSlot(4, 200), LowPassMarker);
  EXPECT_EQ(MarkerOfSlot(4, 208), LowPassMarker);
}

TEST(Markers, VisibilityOfAFullRedraw) {
  // Band markers shown equal lastSlot + 1 minus the filter slots. For example EchoSlots {4, 2}
  // gives 3 bands; one filter slot shows the high-pass marker and two also show the low-pass.
  const struct {
    LoadedCurveSlots loaded;
    int bands;
    bool hpf;
    bool lpf;
  } cases[] = {{MusicSlots, 10, false, false}, {MicASlots, 15, true, false},
               {MicBSlots, 15, false, false},  {EchoSlots, 3, true, true},
               {ReverbSlots, 1, false, false}, {OutputSlots, 5, true, false}};
  for (const auto& c : cases) {
    const auto shown = MarkerVisibility(c.loaded);
    // Markers 0 to 14 are band markers; each is shown only below the band count.
    for (int m = 0; m < 15; ++m) EXPECT_EQ(shown[m], m < c.bands) << c.bands << " " << m;
    EXPECT_EQ(shown[HighPassMarker], c.hpf) << c.bands;
    EXPECT_EQ(shown[LowPassMarker], c.lpf) << c.bands;
  }
}

TEST(Readout, TextsAndPlacement) {
  CurveSlot cut;
  cut.gain = -3.0f;
  cut.q = 1.4f;
  cut.frequency = 1000.0f;
  // Gain with one decimal, Q and frequency with two, on three lines.
  EXPECT_EQ(ReadoutText(cut), "-3.0dB\nQ:1.40\n1000.00Hz");
  // Above the marker for a cut, below it for 0 dB or more.
  EXPECT_EQ(ReadoutTopLeft(cut, {100, 50}, 14, 60, 40), (GraphPoint{77, 9}));
  CurveSlot flat = cut;
  flat.gain = 0.0f;
  // At 0 dB the readout starts at the marker's bottom edge, 50 + 14 = 64.
  EXPECT_EQ(ReadoutTopLeft(flat, {100, 50}, 14, 60, 40), (GraphPoint{77, 64}));

  CurveSlot filter;
  filter.type = 100;
  filter.frequency = 19.0f;
  // Off high-pass (100) and off low-pass (200) show OFF; other filter types show only the
  // frequency.
  EXPECT_EQ(ReadoutText(filter), "OFF");
  filter.type = 200;
  EXPECT_EQ(ReadoutText(filter), "OFF");
  filter.type = 102;
  filter.frequency = 303.0f;
  EXPECT_EQ(ReadoutText(filter), "303.00Hz");
  filter.type = 208;
  filter.frequency = 91.9f;
  EXPECT_EQ(ReadoutText(filter), "91.90Hz");
  EXPECT_EQ(ReadoutTopLeft(filter, {100, 50}, 24, 60, 14), (GraphPoint{82, 69}));
}

TEST(CurvePoints, OnePeakAtTheDesignSize) {
  ParamImageTable image;
  for (int b = 0; b < 10; ++b) {
    // All ten bands sit at 1000 Hz; band 3 has +6 dB and the others 0 dB, so the sum peaks at
    // point 273.
    for (const Cell& cell : Band(0, b, 0, 204, b == 3 ? 150 : 120, 16, 10)) {
      image.Set(ChannelMusic, cell.index, cell.value);
    }
  }
  EqCurveSlots slots;
  ASSERT_EQ(slots.LoadEqCurveSlots(image, FullRedrawBand, ChannelMusic), MusicSlots);
  for (int i = 0; i <= 9; ++i) slots.ComputeSlot(i);
  const EqCurve sum = slots.SummedCurve(9);
  EXPECT_EQ(std::max_element(sum.begin(), sum.end()) - sum.begin(), 273);
  const GraphCurvePoints points = CurvePoints(sum, 1078, 297);
  // x = 273 * 1078 / 462 = 637, and +6 dB at y 49.33 rounds to 49.
  EXPECT_EQ(points[273], (GraphPoint{637, 49}));
  // A 0 dB point rounds 98.67 to y 99 at both ends.
  EXPECT_EQ(points[0], (GraphPoint{0, 99}));
  EXPECT_EQ(points[462], (GraphPoint{1078, 99}));
}

// Only the step W / 462 is single precision: at W = 817 point 231 lies a hair
// above 408.5 and rounds to 409 (a float product would give exactly 408.5 -> 408).
TEST(CurvePoints, XRoundsTheExactProductOfTheSingleStep) {
  // A zero curve is enough here, since only the x coordinates are checked.
  const EqCurve flat{};
  EXPECT_EQ(CurvePoints(flat, 817, 297)[231].x, 409);
  EXPECT_EQ(CurvePoints(flat, 817, 297)[462].x, 817);
}

// A huge negative sum still maps to a finite pixel far below the graph, and NaN comes out at y 0.
TEST(CurvePoints, AbsurdSumsStayFinitePixels) {
  EqCurve sum{};
  sum[0] = -1.0e30f;
  sum[1] = std::numeric_limits<float>::quiet_NaN();
  const GraphCurvePoints points = CurvePoints(sum, 100, 50);
  EXPECT_GT(points[0].y, 1000);
  EXPECT_EQ(points[1].y, 0);
}

}  // namespace
}  // namespace aec
