// The EQ graph's model, free of any drawing: the 17 curve slots of the channel
// on show (loaded from ParamImage), the graph's coordinate mappings, where
// each marker and the readout go, and the summed curve's pixel points.
//
// Curves belong to slots, not to channels: a one-slot redraw sums the new
// curve with the other slots' curves from earlier redraws, so every change of
// channel starts with a full redraw (band 20).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "FilterResponse.h"
#include "ParamTables.h"

namespace aec {

inline constexpr int CurveSlotCount = 17;  // slots 0 to 16
inline constexpr int MarkerCount = 17;     // EP1 to EP15, HPF, LPF
inline constexpr int HighPassMarker = 15;  // Tag of HPF, and the slot its pane is kept at
inline constexpr int LowPassMarker = 16;   // Tag of LPF
inline constexpr int FullRedrawBand = 20;  // RedrawEqGraph: every slot of the channel
inline constexpr int BandMarkerSize = 14;
inline constexpr int FilterMarkerSize = 24;

// Which member of a ControlTable entry a slot's value goes to when its marker
// is dragged. The graph keeps the entry's address; the window resolves it.
enum class SlotControlMember : std::uint8_t { None, Main, Display };
struct SlotControlRef {
  SlotControlMember member = SlotControlMember::None;
  ParamAddress address = 0;
  bool operator==(const SlotControlRef&) const = default;
};

struct CurveSlot {
  int type = CurvePeaking;  // curve type code; its low byte goes to ComputeEqCurve
  float frequency = 1000.0f;
  float gain = 0.0f;
  float q = 1.0f;
  EqCurve curve{};  // kept until the slot is recomputed
  SlotControlRef frequencyControl;
  SlotControlRef gainControl;
  SlotControlRef qControl;
};

// What LoadEqCurveSlots found for a channel: it uses slots 0 to lastSlot, its
// band slots first and its filterCount filter slots (0 to 2) after them.
struct LoadedCurveSlots {
  int lastSlot = 0;
  int filterCount = 0;

  int LastBandSlot() const { return lastSlot - filterCount; }
  bool operator==(const LoadedCurveSlots&) const = default;
};

// The graph's axes. The x mappings use the image width of the last
// background build (462 until the first one, a step of 1 pixel per point);
// the y mappings use the image height.
struct GraphAxis {
  int width = GraphIntervals;
  int height = 1;

  double Step() const { return width / static_cast<double>(GraphIntervals); }
  double FreqToGraphX(double hz) const;
  double GraphXToFreq(double x) const;
  double GainToGraphY(double db) const;
  double GraphYToGain(double y) const;
};

struct GraphPoint {
  int x = 0;
  int y = 0;
  bool operator==(const GraphPoint&) const = default;
};
using GraphCurvePoints = std::array<GraphPoint, EqCurvePoints>;

class EqCurveSlots {
 public:
  // Fills the channel's filter slots, and its band slots (every one for band
  // 20, else only that band) from ParamImage. Values outside their scales are
  // clamped first. Returns the slots the channel uses; channels 9 and up load
  // nothing and return {0, 0}.
  LoadedCurveSlots LoadEqCurveSlots(const ParamImageTable& image, int band, int channel);

  // Recomputes the curve of slot i (0 to 16; others are ignored).
  void ComputeSlot(int i);

  // Point-by-point sum of slots 0 to last (single precision, from 0).
  EqCurve SummedCurve(int last) const;

  const CurveSlot& Slot(int i) const { return slots_.at(static_cast<std::size_t>(i)); }

 private:
  void LoadBand(const ParamImageTable& image, int channel, int first, int band);
  CurveSlot& At(int i) { return slots_.at(static_cast<std::size_t>(i)); }

  std::array<CurveSlot, CurveSlotCount> slots_{};
};

// The marker that shows a slot: the slot's own band marker for band types,
// HPF for high-pass types (100 to 199), LPF for low-pass types (200 up).
int MarkerOfSlot(int slot, int type);
inline int MarkerSize(int marker) {
  return marker >= HighPassMarker ? FilterMarkerSize : BandMarkerSize;
}

// Top-left corner of a marker of height m centred on the slot's frequency
// and gain.
GraphPoint MarkerTopLeft(const CurveSlot& slot, int m, const GraphAxis& axis);

// Where a square marker of size m whose place is topLeft is shown: moved the
// least that puts all of it inside the image, so a band at +12 dB or -24 dB
// shows its whole marker against the edge. A marker larger than the image
// keeps to its top and left edges.
GraphPoint MarkerInsideImage(GraphPoint topLeft, int m, const GraphAxis& axis);

// Which markers a full redraw shows: the channel's band markers, HPF with at
// least one filter slot, LPF with two.
std::array<bool, MarkerCount> MarkerVisibility(const LoadedCurveSlots& loaded);

// The readout of a slot: "-3.0dB", "Q:1.40", "1000.00Hz" on three lines for
// a band; "OFF" or "303.00Hz" for a filter.
std::string ReadoutText(const CurveSlot& slot);

// Where the readout goes for a slot shown by a marker at markerTopLeft of
// size m, given the readout's own size: centred under the marker, below it
// for a gain of 0 dB or more, above it for a cut; a filter readout overlaps
// its marker's lower edge by 5 pixels.
GraphPoint ReadoutTopLeft(const CurveSlot& slot, GraphPoint markerTopLeft, int m, int readoutWidth,
                          int readoutHeight);

// Pixel points of a summed curve in an image of width x height pixels.
GraphCurvePoints CurvePoints(const EqCurve& sum, int width, int height);

}  // namespace aec
