// Where a dragged marker goes and what it stands for, page by page, at the
// design size of the graph.
#include <gtest/gtest.h>

#include "EqDrag.h"
#include "NumberFormat.h"
#include "Scales.h"

namespace aec {
namespace {

const GraphAxis Design{817, 297};

int LeftAt(double hz, int m) {
  return static_cast<int>(Nearest(Design.FreqToGraphX(hz) - m / 2));
}

struct PinCase {
  const char* what;
  int page;
  int marker;
  int dx;
  double stopHz;  // where the marker is held
};

TEST(PositionDrag, FilterMarkersStopWherePagesPinThem) {
  const PinCase cases[] = {
      {"microphone HPF to the right", 1, HighPassMarker, 2000, 309.0},
      {"effect HPF to the right", 2, HighPassMarker, 2000, 2000.0},
      {"effect LPF to the left", 2, LowPassMarker, -2000, 500.0},
      {"main HPF to the right", 3, HighPassMarker, 2000, 309.0},
      {"sub LPF to the right", 5, LowPassMarker, 2000, 309.0},
      {"surround HPF to the right", 6, HighPassMarker, 2000, 309.0},
  };
  for (const PinCase& c : cases) {
    const MarkerDrag drag{c.page, true, c.marker, LeftAt(1000, 24), 100, FilterMarkerSize};
    const MarkerDragResult r = PositionDrag(drag, c.dx, -50, Design);
    EXPECT_FALSE(r.ignored) << c.what;
    EXPECT_EQ(r.left, LeftAt(c.stopHz, FilterMarkerSize)) << c.what;
    EXPECT_EQ(r.top, 100) << c.what << ": filter markers move only sideways";
    EXPECT_EQ(r.freqIndex, ValueToIndex(ValueKindFrequency, r.dragFreq)) << c.what;
    EXPECT_NEAR(r.dragFreq, c.stopHz, c.stopHz * 0.01) << c.what;
  }
}

TEST(PositionDrag, EffectLowPassIsHeldFromThePixelWhereTheTrialReaches500Hz) {
  const int m = FilterMarkerSize;
  for (const GraphAxis& axis : {Design, GraphAxis{3000, 297}}) {
    SCOPED_TRACE(axis.width);
    const int start = static_cast<int>(Nearest(axis.FreqToGraphX(2000) - m / 2));
    const MarkerDrag drag{2, true, LowPassMarker, start, 100, m};
    const int held = PositionDrag(drag, -5000, 0, axis).left;
    ASSERT_EQ(held, static_cast<int>(Nearest(axis.FreqToGraphX(500) - m / 2)));
    // Moving left pixel by pixel: every move whose trial index is 168 is held,
    // the last one before them (169) is not.
    const auto trialAt = [&](int dx) {
      return static_cast<int>(
          ValueToIndex(ValueKindFrequency, axis.GraphXToFreq(start + dx + m / 2)));
    };
    int dx = 0;
    while (trialAt(dx) > 168) --dx;
    ASSERT_EQ(trialAt(dx + 1), 169);
    EXPECT_EQ(PositionDrag(drag, dx + 1, 0, axis).left, start + dx + 1);
    ASSERT_NE(start + dx + 1, held);
    bool anotherPlace = false;  // a pixel of index 168 that is not the held place
    for (; trialAt(dx) == 168; --dx) {
      EXPECT_EQ(PositionDrag(drag, dx, 0, axis).left, held) << dx;
      anotherPlace = anotherPlace || start + dx != held;
    }
    ASSERT_TRUE(anotherPlace);
  }
}

TEST(PositionDrag, BandMarkersMoveFreelyWithinTheLimits) {
  const int m = BandMarkerSize;
  // Up and right past every edge: the centre on the top line, 20600 Hz.
  MarkerDragResult r = PositionDrag({3, true, 0, 100, 100, m}, 5000, -5000, Design);
  EXPECT_EQ(r.top, -m / 2);
  EXPECT_EQ(r.gainIndex, 180);
  EXPECT_EQ(r.dragFreq, 20600.0f);
  EXPECT_EQ(r.freqIndex, 361);
  EXPECT_EQ(r.left, LeftAt(20600, m));
  // Down and left: the bottom line and 19.5 Hz.
  r = PositionDrag({3, true, 0, 100, 100, m}, -5000, 5000, Design);
  EXPECT_EQ(r.top, Design.height - m / 2);
  EXPECT_EQ(r.gainIndex, 0);
  EXPECT_EQ(r.left, static_cast<int>(Nearest(Design.FreqToGraphX(19.5))) - m / 2);
  EXPECT_EQ(r.freqIndex, 0);
  // A small move keeps its exact pixel offset.
  r = PositionDrag({1, true, 14, 300, 100, m}, 3, 4, Design);
  EXPECT_EQ(r.left, 303);
  EXPECT_EQ(r.top, 104);
}

TEST(PositionDrag, MusicPageFollowsAutomaticModeAndLetsFiltersMoveUp) {
  EXPECT_TRUE(PositionDrag({0, false, 0, 300, 100, BandMarkerSize}, 10, 10, Design).ignored);
  const MarkerDragResult r =
      PositionDrag({0, true, HighPassMarker, 300, 100, FilterMarkerSize}, 10, 10, Design);
  EXPECT_FALSE(r.ignored);
  EXPECT_EQ(r.left, 310);
  EXPECT_EQ(r.top, 110);
}

TEST(PositionDrag, LowPassMarkerAtTheRightEdgeStandsFor20600Hz) {
  const int m = FilterMarkerSize;
  const MarkerDragResult r = PositionDrag({2, true, LowPassMarker, 700, 100, m}, 5000, 0, Design);
  EXPECT_EQ(r.freqIndex, 361);
  EXPECT_EQ(r.left, LeftAt(20600, m));
  // Other widths map the same frequencies to their own pixels.
  const GraphAxis wide{1500, 400};
  const MarkerDragResult w = PositionDrag({2, true, LowPassMarker, 900, 100, m}, 5000, 0, wide);
  EXPECT_EQ(w.freqIndex, 361);
  EXPECT_EQ(w.left, static_cast<int>(Nearest(wide.FreqToGraphX(20600) - m / 2)));
}

}  // namespace
}  // namespace aec
