#include <algorithm>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "FilterResponse.h"
#include "ScaleTables.h"

namespace aec {
namespace {

constexpr double Tolerance = 0.01;  // dB

std::size_t At(int i) {
  return static_cast<std::size_t>(i);
}

int PeakPoint(const EqCurve& curve) {
  return static_cast<int>(std::max_element(curve.begin(), curve.end()) - curve.begin());
}

TEST(GraphAxis, EndsAndRoundTrip) {
  EXPECT_NEAR(FreqToPointIndex(10), 0, 1e-12);
  EXPECT_NEAR(FreqToPointIndex(24000), 462, 1e-9);
  EXPECT_NEAR(PointIndexToFreq(0), 10, 1e-12);
  EXPECT_NEAR(PointIndexToFreq(462), 24000, 1e-8);
  EXPECT_EQ(FreqToPointIndex(0.2), FreqToPointIndex(1));  // below 1 Hz counts as 1 Hz
  EXPECT_EQ(FreqToPointIndex(-5), FreqToPointIndex(1));
  for (double n : {0.0, 38.0, 273.35, 461.0})
    EXPECT_NEAR(FreqToPointIndex(PointIndexToFreq(n)), n, 1e-9);
}

TEST(SnapToGraph, WholeHertzOnAGraphPoint) {
  EXPECT_EQ(SnapToGraph(1000.0f), 994.0);
  EXPECT_EQ(SnapToGraph(994.4f), 994.0);
  EXPECT_NEAR(FreqToPointIndex(SnapToGraph(19.0f)), 38, 0.5);
}

TEST(PeakingCurve, CentreSkirtsAndEnds) {
  const EqCurve curve = ComputeEqCurve(CurvePeaking, 1000.0f, 6.0f, 1.0f);
  EXPECT_EQ(PeakPoint(curve), 273);
  EXPECT_NEAR(curve[273], 6.0, Tolerance);
  EXPECT_NEAR(curve[253], 3.73, Tolerance);
  EXPECT_NEAR(curve[293], 3.73, Tolerance);
  EXPECT_NEAR(curve[0], 0.0, Tolerance);
  EXPECT_NEAR(curve[462], 0.017, 0.002);
}

TEST(PeakingCurve, CutIsTheMirrorOfBoost) {
  const EqCurve boost = ComputeEqCurve(CurvePeaking, 250.0f, 9.0f, 2.0f);
  const EqCurve cut = ComputeEqCurve(CurvePeaking, 250.0f, -9.0f, 2.0f);
  for (std::size_t i = 0; i < boost.size(); ++i) EXPECT_NEAR(boost[i], -cut[i], 1e-4) << i;
}

TEST(FlatCurves, ZeroEverywhere) {
  auto expectFlat = [](int type, float gain, float q) {
    const EqCurve curve = ComputeEqCurve(static_cast<std::uint8_t>(type), 1000.0f, gain, q);
    for (std::size_t i = 0; i < curve.size(); ++i) {
      ASSERT_EQ(curve[i], 0.0f) << "type " << type << " point " << i;
    }
  };
  for (float q : {0.4f, 1.0f, 12.0f, 128.0f}) expectFlat(CurvePeaking, 0.0f, q);
  for (int type = 5; type <= 99; ++type) expectFlat(type, 6.0f, 1.0f);
  for (int type : {100, 110, 190, 200, 210, 250}) expectFlat(type, 6.0f, 1.0f);
}

TEST(ShelfCurve, LowShelfBoost) {
  const EqCurve curve = ComputeEqCurve(CurveLowShelf, 100.0f, 6.0f, 1.0f);
  EXPECT_NEAR(curve[0], 6.0, Tolerance);
  EXPECT_NEAR(curve[137], 3.0, Tolerance);
  EXPECT_NEAR(curve[177], 0.67, Tolerance);
  EXPECT_NEAR(curve[462], 0.0, Tolerance);
  // Constant more than 123 points to either side of the centre.
  for (int i = 261; i <= 462; ++i) EXPECT_EQ(curve[At(i)], curve[462]) << i;
}

TEST(ShelfCurve, HighShelfCutMirrorsTheLowShelf) {
  const EqCurve curve = ComputeEqCurve(CurveHighShelf, 5000.0f, -6.0f, 1.0f);
  EXPECT_NEAR(curve[0], 0.0, Tolerance);
  EXPECT_NEAR(curve[369], -3.0, Tolerance);
  EXPECT_NEAR(curve[462], -5.99, Tolerance);
  for (int i = 0; i <= 245; ++i) EXPECT_EQ(curve[At(i)], curve[0]) << i;
}

TEST(QReplacement, LargestQValuesAreDrawnNarrower) {
  struct Case {
    float q, drawnAs;
  };
  const Case cases[] = {{128, 103}, {121, 102}, {114, 101}, {108, 100},
                        {102, 98},  {96, 96},   {1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CurveQ(c.q), c.drawnAs);
    const EqCurve drawn = ComputeEqCurve(CurvePeaking, 1000.0f, 6.0f, c.q);
    const EqCurve expected = PeakingCurve(994, 6.0f, c.drawnAs);
    EXPECT_EQ(drawn, expected) << c.q;
  }
  // The replacement changes the picture (peaking Q 128 computed raw is not Q 103).
  EXPECT_NE(PeakingCurve(994, 6.0f, 128.0f), PeakingCurve(994, 6.0f, 103.0f));
}

struct PrototypeCase {
  int point;
  double db;
  double tolerance;
};

TEST(PassPrototype, HighPassButterworthSecondOrder) {
  EqPrototype p;
  PassStagePrototype(p, true, StageButterworth, 1.0f);
  const PrototypeCase cases[] = {{126, -98.7, 0.05},
                                 {200, -8.95, Tolerance},
                                 {231, -3.01, Tolerance},
                                 {300, -0.03, Tolerance}};
  for (const PrototypeCase& c : cases) EXPECT_NEAR(p[At(c.point)], c.db, c.tolerance) << c.point;
  for (int k = 0; k <= 126; ++k) EXPECT_EQ(p[At(k)], p[126]) << k;  // deep stop band
}

TEST(PassPrototype, LowPassButterworthSecondOrder) {
  EqPrototype p;
  PassStagePrototype(p, false, StageButterworth, 1.0f);
  const PrototypeCase cases[] = {
      {200, -0.59, Tolerance}, {231, -3.01, Tolerance}, {300, -22.4, 0.05}, {335, -85.0, 0.05}};
  for (const PrototypeCase& c : cases) EXPECT_NEAR(p[At(c.point)], c.db, c.tolerance) << c.point;
  // At omega = pi the numerator vanishes: the point repeats the one before.
  EXPECT_EQ(p[336], p[335]);
  for (int k = 337; k <= 461; ++k) EXPECT_EQ(p[At(k)], p[337]) << k;
  EXPECT_NE(p[337], p[336]);
  for (float v : p) EXPECT_TRUE(std::isfinite(v));
}

TEST(PassPrototype, FirstOrderStopBand) {
  EqPrototype high;
  PassStagePrototype(high, true, StageFirstOrder, 1.0f);
  EXPECT_NEAR(high[0], -49.4, 0.05);
  EXPECT_NEAR(high[231], -3.01, Tolerance);
  EqPrototype low;
  PassStagePrototype(low, false, StageFirstOrder, 1.0f);
  EXPECT_EQ(low[336], low[335]);  // numerator zero at omega = pi
  for (float v : low) EXPECT_TRUE(std::isfinite(v));
}

// Points worked out by hand from the second-order stage itself, not from this
// code: H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + alpha - 2 cos(w0) z^-1 +
// (1 - alpha) z^-2) with w0 = pi/2, high-pass b = ((1+cos)/2, -(1+cos),
// (1+cos)/2), low-pass b = ((1-cos)/2, 1-cos, (1-cos)/2), evaluated as
// 20 log10 |H(e^jw)| in complex double arithmetic at w = W(k) pi / 462 on
// the pass warp, W(k) = 231 (k - 126) / 105 below the centre and
// 231 + 231 (k - 231) / 105 above it:
//   k = 200: W = 162.8, w = 1.107037    k = 215: W = 195.8, w = 1.331437
//   k = 240: W = 250.8, w = 1.705436
// Bessel: alpha = sin(w0) / (2/sqrt(3)) = 0.866025 (Q 0.5774).
// User Q 2: Q' = min(2, 4) + 0.001 = 2.001, alpha = 1 / 4.002 = 0.249875.
// The same working gives the Butterworth values checked above (-8.95 dB at
// high-pass point 200, -0.59 dB at low-pass point 200); a Butterworth alpha
// in place of either of these would miss each point by more than 1.2 dB.
TEST(PassPrototype, BesselAndUserQStagesAgainstWorkedPoints) {
  struct Case {
    bool highPass;
    int kind;
    float q;
    int point;
    double db;
  };
  const Case cases[] = {
      {true, StageBessel, 1.0f, 200, -10.2020},  // Butterworth: -8.9529
      {false, StageBessel, 1.0f, 240, -6.0492},  // Butterworth: -4.3398
      {true, StageUserQ, 2.0f, 215, 1.0169},     // the resonance rising ahead of fc
      {false, StageUserQ, 2.0f, 240, 3.7330},
  };
  for (const Case& c : cases) {
    EqPrototype p;
    PassStagePrototype(p, c.highPass, c.kind, c.q);
    EXPECT_NEAR(p[At(c.point)], c.db, Tolerance)
        << "kind " << c.kind << (c.highPass ? " high" : " low") << "-pass point " << c.point;
  }
}

TEST(PassDesigns, LevelAtTheFilterFrequency) {
  struct Case {
    int type;
    double db;
  };
  const Case cases[] = {
      {102, -3.01}, {202, -3.01}, {106, -6.02}, {206, -6.02},
      {105, -3.01}, {205, -3.01}, {109, -6.02},  // 2 x (0 dB + -3.01 dB)
  };
  for (const Case& c : cases) {
    const EqCurve curve = ComputeEqCurve(static_cast<std::uint8_t>(c.type), 1000.0f, 0.0f, 1.0f);
    EXPECT_NEAR(curve[273], c.db, Tolerance) << c.type;
  }
}

TEST(PassDesigns, CascadesAreSumsOfTheirStages) {
  const double fc = 994;
  struct Case {
    int design;
    int kind1, order1, section1, kind2, order2, section2;
    double factor;
  };
  const Case cases[] = {
      {3, StageFirstOrder, 0, 0, StageFirstOrder, 0, 0, 1},
      {4, StageBessel, 0, 0, StageBessel, 0, 0, 1},
      {5, StageButterworthSection, 4, 0, StageButterworthSection, 4, 1, 1},
      {6, StageButterworth, 0, 0, StageButterworth, 0, 0, 1},
      {8, StageUserQ, 0, 0, StageUserQ, 0, 0, 1},
      {9, StageButterworthSection, 3, 0, StageFirstOrder, 0, 0, 2},
  };
  for (bool high : {true, false}) {
    const auto stage = high ? HighPassStage : LowPassStage;
    for (const Case& c : cases) {
      const int type = (high ? 100 : 200) + c.design;
      const EqCurve design = ComputeEqCurve(static_cast<std::uint8_t>(type), 1000.0f, 0.0f, 2.0f);
      const EqCurve first = stage(fc, c.kind1, 2.0f, c.order1, c.section1);
      const EqCurve second = stage(fc, c.kind2, 2.0f, c.order2, c.section2);
      for (std::size_t i = 0; i < design.size(); ++i) {
        ASSERT_FLOAT_EQ(design[i], static_cast<float>(c.factor * (double{first[i]} + second[i])))
            << "type " << type << " point " << i;
      }
    }
  }
}

TEST(PassDesigns, Design9FallsThreeTimesAsSteeplyAsDesign2) {
  const EqCurve d2 = ComputeEqCurve(102, 1000.0f, 0.0f, 1.0f);
  const EqCurve d9 = ComputeEqCurve(109, 1000.0f, 0.0f, 1.0f);
  // One octave is about 41 graph points; take the octave two octaves below fc.
  const double slope2 = d2[232] - d2[191];
  const double slope9 = d9[232] - d9[191];
  EXPECT_NEAR(slope9 / slope2, 3.0, 0.1);
  EXPECT_NEAR(d9[0], 3.0 * d2[0], 0.05);
}

TEST(PassDesigns, UserQCodesAndDesignDigits) {
  EXPECT_EQ(ComputeEqCurve(CurveHighPassUserQ, 300.0f, 0.0f, 2.0f),
            ComputeEqCurve(107, 300.0f, 0.0f, 2.0f));
  EXPECT_EQ(ComputeEqCurve(CurveLowPassUserQ, 300.0f, 0.0f, 2.0f),
            ComputeEqCurve(207, 300.0f, 0.0f, 2.0f));
  EXPECT_EQ(ComputeEqCurve(116, 300.0f, 0.0f, 2.0f), ComputeEqCurve(106, 300.0f, 0.0f, 2.0f));
  EXPECT_EQ(ComputeEqCurve(255, 300.0f, 0.0f, 2.0f), ComputeEqCurve(205, 300.0f, 0.0f, 2.0f));
  // The user Q is capped at 4 (+0.001): Q 4 and Q 20 draw the same.
  EXPECT_EQ(ComputeEqCurve(107, 300.0f, 0.0f, 4.0f), ComputeEqCurve(107, 300.0f, 0.0f, 20.0f));
  EXPECT_NE(ComputeEqCurve(107, 300.0f, 0.0f, 1.0f), ComputeEqCurve(107, 300.0f, 0.0f, 2.0f));
}

TEST(Placement, LowFrequencies) {
  // The "off" high-pass frequency of the graph: 19 Hz sits on point 38.
  const EqCurve offHighPass = ComputeEqCurve(102, 19.0f, 0.0f, 1.0f);
  EXPECT_NEAR(offHighPass[38], -3.01, Tolerance);
  EXPECT_EQ(PeakPoint(ComputeEqCurve(CurvePeaking, 19.0f, 6.0f, 4.0f)), 38);
  // Below 10 Hz the centre is point 0.
  for (float hz : {9.4f, 5.0f, 0.0f, -50.0f}) {
    const EqCurve curve = ComputeEqCurve(CurvePeaking, hz, 6.0f, 1.0f);
    EXPECT_NEAR(curve[0], 6.0, Tolerance) << hz;
    EXPECT_EQ(PeakPoint(curve), 0) << hz;
  }
}

TEST(Placement, EveryScaleFrequencyCentresInsideTheGraph) {
  for (int i = 0; i < FreqScale.size(); ++i) {
    const auto hz = static_cast<float>(FreqScale.Value(i));
    const EqCurve curve = ComputeEqCurve(CurvePeaking, hz, 6.0f, 20.0f);
    const int c = PeakPoint(curve);
    // Rounding to whole hertz moves the lowest frequencies by up to ~1.6 points.
    EXPECT_NEAR(c, FreqToPointIndex(hz), 2.0) << i;
    EXPECT_LE(c, 453) << i;
    EXPECT_NEAR(curve[At(c)], 6.0, Tolerance) << i;
  }
}

TEST(Placement, EndsRepeatThePrototypeEnds) {
  EqPrototype p;
  for (std::size_t k = 0; k < p.size(); ++k) p[k] = static_cast<float>(k);
  EqCurve curve;
  PlacePrototype(p, 994, curve);  // centre 273
  EXPECT_EQ(curve[273], 231.0f);
  EXPECT_EQ(curve[42], 0.0f);
  EXPECT_EQ(curve[0], 0.0f);
  EXPECT_EQ(curve[100], 58.0f);
  EXPECT_EQ(curve[462], 420.0f);
  PlacePrototype(p, 5.0, curve);  // centre 0
  EXPECT_EQ(curve[0], 231.0f);
  EXPECT_EQ(curve[230], 461.0f);
  EXPECT_EQ(curve[462], 461.0f);
}

TEST(OddInput, StaysFiniteAndInBounds) {
  struct Case {
    int type;
    float hz, gain, q;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {CurvePeaking, 3e38f, 6, 1},
      {CurvePeaking, nan, 6, 1},
      {CurvePeaking, 1000, 1e6f, 1},
      {CurvePeaking, 1000, 6, -0.01f},
      {CurvePeaking, 1000, nan, nan},
      {CurveLowShelf, 1000, 300, 1},
      {CurveHighShelf, 1000, -1e9f, -0.001f},
      {CurveHighPassUserQ, 1000, 0, -0.001f},
      {209, 1e20f, 0, 1},
      {105, -1e20f, 0, 1},
  };
  for (const Case& c : cases) {
    const EqCurve curve = ComputeEqCurve(static_cast<std::uint8_t>(c.type), c.hz, c.gain, c.q);
    for (std::size_t i = 0; i < curve.size(); ++i) {
      ASSERT_TRUE(std::isfinite(curve[i])) << "type " << c.type << " hz " << c.hz << " point " << i;
    }
  }
  EqPrototype p;
  PassStagePrototype(p, true, StageButterworthSection, 1.0f, 0, 0);  // order 0: no division by 0
  for (float v : p) EXPECT_TRUE(std::isfinite(v));
  PassStagePrototype(p, true, 5, 1.0f);  // no such kind: flat
  for (float v : p) EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace aec
