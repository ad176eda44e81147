// Dragging the EQ graph's markers, free of any widget: the drag state and
// where a marker goes, and which scale indexes it stands for, when the
// pointer moves. The pointer moves the marker pixel by pixel while the values
// move in scale steps; each page pins the markers it does not let move freely.
#pragma once

#include "EqGraph.h"

namespace aec {

inline constexpr int NoMarker = -1;

// One drag, from the press on a marker to the release.
struct EqDragState {
  bool dragging = false;
  int marker = NoMarker;  // 0-14 bands, 15 HPF, 16 LPF
  int grabX = 0;          // pointer position inside the marker at the press
  int grabY = 0;
  bool grabInImage = false;  // Q steps went on over the graph image: grab is in its coordinates
  bool qAdjust = false;      // right button on a band marker: moves step the Q
  int lastMarker = 0;        // the marker whose values were computed last
  float dragFreq = 0;        // Hz, whole
  float dragGain = 0;        // dB
  float freqIndex = 0;
  float gainIndex = 0;
  float sentFreqIndex = 0;  // the indexes last handed to the controls
  float sentGainIndex = 0;
};

// Where a dragged marker is and what it may do.
struct MarkerDrag {
  int page = 0;          // the page on show, 0 to 7
  bool editable = true;  // false on the music page in automatic mode
  int marker = 0;
  int left = 0;  // the marker's top-left corner in graph image coordinates
  int top = 0;
  int size = BandMarkerSize;  // markers are square
};

struct MarkerDragResult {
  bool ignored = false;  // the page does not let this marker move now
  int left = 0;
  int top = 0;
  float dragFreq = 0;
  float dragGain = 0;
  float freqIndex = 0;
  float gainIndex = 0;
};

// Frequencies the pinned filter markers stop at.
inline constexpr double PinnedFilterHz = 309.0;  // microphone and outputs
inline constexpr double EffectHighPassStopHz = 2000.0;
inline constexpr double EffectLowPassStopHz = 500.0;
inline constexpr double DragLowestHz = 19.5;
inline constexpr double DragHighestHz = 20600.0;

// Moves the marker by (dx, dy) pixels inside an image of the axis' width and
// height and gives its new place and the values of its centre.
MarkerDragResult PositionDrag(const MarkerDrag& drag, int dx, int dy, const GraphAxis& axis);

// The scale indexes a curve slot stands for now (frequency index of its
// frequency, gain index of its gain).
float SlotFreqIndex(const CurveSlot& slot);
float SlotGainIndex(const CurveSlot& slot);

}  // namespace aec
