/*
 * Works out where a dragged EQ graph marker may go and what frequency and gain it then stands for.
 * PositionDrag takes the marker's corner before the move and the pointer delta. It first ignores
 * or pins the markers a page does not let move freely. It then applies the move and clamps the
 * marker to the image and to the frequency and gain limits. It returns the new corner, the
 * centre's frequency in whole hertz and its gain, and the scale indexes of both. SlotFreqIndex and
 * SlotGainIndex map a curve slot's values to the same indexes.
 */
#include "EqDrag.h"

#include <algorithm>

#include "NumberFormat.h"
#include "Scales.h"

namespace aec {

namespace {

constexpr int MicPage = 1;
constexpr int EffectPage = 2;
constexpr int SubPage = 5;
constexpr int FirstSystemPage = 7;

// FreqScale indexes where the pinned markers stop: 309.0, 2040.0, 500.0 Hz.
constexpr int PinnedFilterIndex = 143;
constexpr int EffectHighPassStopIndex = 241;
constexpr int EffectLowPassStopIndex = 168;

// Clamping to a million pixels first keeps the rounded value inside int range before the cast.
int NearestPixel(double x) {
  return static_cast<int>(Nearest(std::clamp(x, -1.0e6, 1.0e6)));
}

// The last marker a page lets move in both directions; the others only
// move sideways and stop at the page's limits.
int LastFreeMarker(int page) {
  // Page 0 and any page past 6 leave every marker up to the low-pass one free. The microphone page
  // frees only the band markers, the effect and subwoofer pages markers 0 to 2, and pages 3, 4 and
  // 6 markers 0 to 4.
  switch (page) {
    case 0:
      return LowPassMarker;
    case MicPage:
      return HighPassMarker - 1;
    case EffectPage:
    case SubPage:
      return 2;
    case 3:
    case 4:
    case 6:
      return 4;
    default:
      return LowPassMarker;
  }
}

}  // namespace

MarkerDragResult PositionDrag(const MarkerDrag& drag, int dx, int dy, const GraphAxis& axis) {
  MarkerDragResult out;
  const int m = drag.size;
  const int half = m / 2;
  int left = drag.left;
  int top = drag.top;
  // The frequency index the marker's centre would reach with the whole dx; the pinning below tests
  // it before the move is applied.
  const int trial =
      static_cast<int>(ValueToIndex(ValueKindFrequency, axis.GraphXToFreq(left + dx + half)));
  // Drops the horizontal move and puts the marker's centre on hz, so the later left += dx leaves
  // it there.
  const auto pinAt = [&](double hz) {
    dx = 0;
    left = NearestPixel(axis.FreqToGraphX(hz) - half);
  };

  // With editing off, page 0 ignores every marker and the other pages ignore only the markers they
  // pin.
  if (!drag.editable && (drag.page == 0 || drag.marker > LastFreeMarker(drag.page))) {
    out.ignored = true;
    return out;
  }
  // Pinned markers on pages 0 to 6 only slide sideways. On the effect page the high-pass marker
  // stops at 2000 Hz once its trial index reaches 241, and the low-pass marker stops at 500 Hz
  // once it falls to 168. On other pages the marker stops at 309 Hz once its trial index reaches
  // 143.
  if (drag.page < FirstSystemPage && drag.marker > LastFreeMarker(drag.page)) {
    dy = 0;
    if (drag.page == EffectPage) {
      if (drag.marker == HighPassMarker && trial >= EffectHighPassStopIndex) {
        pinAt(EffectHighPassStopHz);
      } else if (drag.marker == LowPassMarker && trial <= EffectLowPassStopIndex) {
        pinAt(EffectLowPassStopHz);
      }
    } else if (drag.page != 0 && trial >= PinnedFilterIndex) {
      pinAt(PinnedFilterHz);
    }
  }

  left += dx;
  top += dy;
  const int width = axis.width;
  // Keeps the marker's centre inside the image height.
  top = std::clamp(top, -half, axis.height - half);
  // Worked example with width 400 and size 10: a low-pass marker whose left lands at 397 goes to
  // 395, with its centre on the right edge; at 392 it goes to 390, fully inside.
  if (drag.marker == LowPassMarker) {
    if (left > width - half) {
      left = width - half;
    } else if (left > width - m) {
      left = width - m;
    }
  }
  if (left < axis.FreqToGraphX(DragLowestHz) - half) {
    left = NearestPixel(axis.FreqToGraphX(DragLowestHz)) - half;
  }

  // The frequency is rounded to whole hertz, while the gain stays unrounded and is clamped to
  // -24..+12 dB below.
  double freq = Nearest(axis.GraphXToFreq(left + half));
  double gain = axis.GraphYToGain(top + half);
  if (freq > DragHighestHz) {
    freq = DragHighestHz;
    left = NearestPixel(axis.FreqToGraphX(DragHighestHz) - half);
  }
  gain = std::clamp(gain, -24.0, 12.0);

  out.left = left;
  out.top = top;
  out.dragFreq = static_cast<float>(freq);
  out.dragGain = static_cast<float>(gain);
  out.freqIndex = static_cast<float>(ValueToIndex(ValueKindFrequency, out.dragFreq));
  out.gainIndex = static_cast<float>(ValueToIndex(ValueKindGain, out.dragGain));
  return out;
}

float SlotFreqIndex(const CurveSlot& slot) {
  return static_cast<float>(ValueToIndex(ValueKindFrequency, slot.frequency));
}

float SlotGainIndex(const CurveSlot& slot) {
  // The gain is clamped to the same -24..+12 dB as a drag, so a slot's gain outside that range
  // maps to the end index.
  const double index = ValueToIndex(ValueKindGain, std::clamp<double>(slot.gain, -24.0, 12.0));
  return static_cast<float>(index);
}

}  // namespace aec
