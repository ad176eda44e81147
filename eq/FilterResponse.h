// The EQ graph's response model: one curve per band or pass filter, in dB at
// each of the graph's 463 log-spaced points.
//
// Each filter is evaluated as a digital biquad prototype whose frequency sits
// at a quarter of the sampling rate, on 462 normalised angles (stretched for
// shelves and pass filters), and the prototype is then laid onto the graph
// with its middle point on the point nearest the filter's frequency. A
// curve's shape depends on type, gain and Q only; the frequency moves it.
#pragma once

#include <array>
#include <cstdint>

namespace aec {

inline constexpr int EqCurvePoints = 463;      // graph points 0 to 462
inline constexpr int EqPrototypePoints = 462;  // prototype points 0 to 461
inline constexpr int PrototypeCentre = 231;    // the prototype's filter frequency
using EqCurve = std::array<float, EqCurvePoints>;
using EqPrototype = std::array<float, EqPrototypePoints>;

// Graph frequency axis: point i stands for 10^(1 + i * L / 462) Hz with
// L = log10(2400), so 10 Hz at point 0 and 24 kHz at point 462.
inline constexpr double GraphDecades = 3.380211241711606;  // log10(2400)
inline constexpr int GraphIntervals = 462;
// Real-valued point of a frequency; anything below 1 Hz (and NaN) counts as 1 Hz.
double FreqToPointIndex(double hz);
double PointIndexToFreq(double point);

// Curve type codes: below 100 an EQ band type, 100 + k a high-pass and
// 200 + k a low-pass filter of design k = code mod 10.
enum CurveType : int {
  CurvePeaking = 0,
  CurveLowShelf = 1,
  CurveHighShelf = 2,
  CurveHighPassUserQ = 3,  // one second-order high-pass stage with the curve's Q
  CurveLowPassUserQ = 4,
  CurveHighPassBase = 100,
  CurveLowPassBase = 200,
};

// Pass-filter stage kinds. Other kind numbers give a flat stage, like kind 0.
enum StageKind : int {
  StageFlat = 0,
  StageBessel = 1,       // second order, Q = 1/sqrt(3)
  StageButterworth = 2,  // second order, Q = 1/sqrt(2)
  StageUserQ = 4,        // second order, Q = min(q, 4) + 0.001
  StageFirstOrder = 6,
  StageButterworthSection = 7,  // section `section` of a Butterworth filter of order `order`
};

// Steps 1-2 of a curve: the frequency rounded to whole hertz, snapped to the
// graph point nearest to it and read back as whole hertz. The result is an
// integral value (held as double so that no frequency can overflow it).
double SnapToGraph(float frequency);
// The five largest QScale values are drawn with a smaller Q (102 -> 98,
// 108 -> 100, 114 -> 101, 121 -> 102, 128 -> 103); other values pass unchanged.
float CurveQ(float q);

// Prototypes, computed in place.
void PeakingPrototype(EqPrototype& p, float gain, float q);
void ShelfPrototype(EqPrototype& p, float gain, float q, bool high);
void PassStagePrototype(EqPrototype& p, bool highPass, int kind, float q, int order = 0,
                        int section = 0);
// Lays a prototype onto the graph with point 231 on the point nearest fc
// (fc below 10 Hz is placed at point 0); points beyond the prototype's ends
// repeat its end values.
void PlacePrototype(const EqPrototype& p, double fc, EqCurve& curve);

// Stage curves at a snapped frequency fc in whole hertz.
EqCurve PeakingCurve(double fc, float gain, float q);
EqCurve ShelfCurve(double fc, float gain, float q, bool high);
EqCurve HighPassStage(double fc, int kind, float q, int order = 0, int section = 0);
EqCurve LowPassStage(double fc, int kind, float q, int order = 0, int section = 0);

// The curve of one band or filter: frequency in Hz, gain in dB, q from QScale.
void ComputeEqCurve(EqCurve& curve, std::uint8_t type, float frequency, float gain, float q);
EqCurve ComputeEqCurve(std::uint8_t type, float frequency, float gain, float q);

}  // namespace aec
