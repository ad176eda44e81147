#include "FilterResponse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "NumberFormat.h"

namespace aec {

namespace {

constexpr double Pi = std::numbers::pi;

// The prototype's filter frequency: a quarter of the sampling rate, held as a
// single-precision angle like every angle of the model.
const float Omega0 = static_cast<float>(Pi / 2);

struct Trig {
  double cos;
  double sin;
};
Trig Omega0Trig() {
  return {std::cos(static_cast<double>(Omega0)), std::sin(static_cast<double>(Omega0))};
}

// ---- angle grids ---------------------------------------------------------
//
// Each prototype point k is evaluated at omega = W(k) * pi / 462. Peaking
// bands use W(k) = k; shelves and pass filters stretch the middle of the
// grid so the transition fills the prototype. The magnitude only needs
// s = (2 sin(omega / 2))^2 per point, so the three grids of s are built once.

enum Warp : int { WarpNone = 0, WarpShelf = 1, WarpPass = 2 };

// Shelves: K = nearest(462 * 120 / 512) = 108, transition over 123 points each side.
double ShelfW(int k) {
  if (k < 108) return 1.0;
  if (k <= 231) return 231.0 * (k - 108) / 123.0;
  if (k <= 354) return 231.0 + 231.0 * (k - 231) / 123.0;
  return 461.0;
}

// Pass stages: K = nearest(462 * 140 / 512) = 126, transition over 105 points
// each side; W(336) = 462 is omega = pi exactly.
double PassW(int k) {
  if (k <= 126) return 1.0;
  if (k <= 231) return 231.0 * (k - 126) / 105.0;
  if (k <= 336) return 231.0 + 231.0 * (k - 231) / 105.0;
  return 461.0;
}

using SGrid = std::array<float, EqPrototypePoints>;

SGrid BuildGrid(Warp warp) {
  SGrid grid{};
  for (int k = 0; k < EqPrototypePoints; ++k) {
    const double w = warp == WarpShelf ? ShelfW(k) : warp == WarpPass ? PassW(k) : k;
    const float omega = static_cast<float>(w * Pi / GraphIntervals);
    const double half = 2.0 * std::sin(static_cast<double>(omega) / 2.0);
    grid[static_cast<std::size_t>(k)] = static_cast<float>(half * half);
  }
  return grid;
}

// Built on first use and never changed afterwards.
const SGrid& GridOf(Warp warp) {
  static const std::array<SGrid, 3> grids{BuildGrid(WarpNone), BuildGrid(WarpShelf),
                                          BuildGrid(WarpPass)};
  return grids[static_cast<std::size_t>(warp)];
}

// ---- magnitude of one biquad ---------------------------------------------

struct Biquad {
  float b0, b1, b2, a0, a1, a2;
};

// The per-curve constants of |H|^2 as a quadratic in s; the four sums are
// single precision like the coefficients, the products of two floats exact.
struct MagnitudeTerms {
  double b0b2, n1, n0, a0a2, d1, d0;
};

double AsFloat(double x) {
  return static_cast<float>(x);
}

MagnitudeTerms TermsOf(const Biquad& c) {
  const double b0 = c.b0, b1 = c.b1, b2 = c.b2, a0 = c.a0, a1 = c.a1, a2 = c.a2;
  const double bSum = b0 + b1 + b2, aSum = a0 + a1 + a2;
  return {b0 * b2, AsFloat(b1 * (b0 + b2) + 4.0 * b0 * b2), AsFloat(bSum * bSum),
          a0 * a2, AsFloat(a1 * (a0 + a2) + 4.0 * a0 * a2), AsFloat(aSum * aSum)};
}

// 20 log10 |H| at every grid point. A point whose numerator or denominator
// is not a positive finite number (a low-pass numerator vanishes at omega =
// pi; absurd gains or Q overflow) takes the value of the point before it, and
// point 0 takes 0 dB, so no logarithm of zero or of a negative number is ever
// taken. Points with the same angle as their neighbour share its value.
void FillPrototype(EqPrototype& p, const Biquad& coefficients, Warp warp) {
  const MagnitudeTerms t = TermsOf(coefficients);
  const SGrid& s = GridOf(warp);
  constexpr double Huge = std::numeric_limits<double>::max();
  float previous = 0.0f;
  for (std::size_t k = 0; k < p.size(); ++k) {
    if (k > 0 && s[k] == s[k - 1]) {
      p[k] = previous;
      continue;
    }
    const double sk = s[k];
    const double num = (t.b0b2 * sk - t.n1) * sk + t.n0;
    const double den = (t.a0a2 * sk - t.d1) * sk + t.d0;
    const double ratio = num / den;
    if (num > 0 && den > 0 && ratio > 0 && ratio <= Huge) {
      previous = static_cast<float>(10.0 * std::log10(ratio));
    }
    p[k] = previous;
  }
}

Biquad Coefficients(double b0, double b1, double b2, double a0, double a1, double a2) {
  return {static_cast<float>(b0), static_cast<float>(b1), static_cast<float>(b2),
          static_cast<float>(a0), static_cast<float>(a1), static_cast<float>(a2)};
}

// ---- pass-filter designs --------------------------------------------------

struct StageSpec {
  int kind = StageFlat;
  int order = 0;
  int section = 0;
  friend constexpr bool operator==(const StageSpec&, const StageSpec&) = default;
};

struct PassDesign {
  StageSpec first;
  StageSpec second;  // kind 0 (flat) for single-stage designs
  bool cascade = false;
  double factor = 1.0;  // design 9 doubles the sum of its stages
};

constexpr PassDesign Single(StageSpec stage) {
  return {stage, StageSpec{}, false, 1.0};
}
constexpr PassDesign Cascade(StageSpec first, StageSpec second, double factor = 1.0) {
  return {first, second, true, factor};
}

constexpr StageSpec Bessel{StageBessel, 0, 0};
constexpr StageSpec Butterworth{StageButterworth, 0, 0};
constexpr StageSpec FirstOrder{StageFirstOrder, 0, 0};
constexpr StageSpec UserQ{StageUserQ, 0, 0};

// Design k of the pass filters, k = type code mod 10.
constexpr std::array<PassDesign, 10> PassDesigns{
    Single(StageSpec{}),                      // 0: off
    Single(Bessel),                           // 1: 12 dB/oct, Q 1/sqrt(3)
    Single(Butterworth),                      // 2: 12 dB/oct, Q 1/sqrt(2)
    Cascade(FirstOrder, FirstOrder),          // 3: 12 dB/oct from two first-order stages
    Cascade(Bessel, Bessel),                  // 4: "Besell 24dB"
    Cascade({StageButterworthSection, 4, 0},  // 5: "Butterworth 24dB"
            {StageButterworthSection, 4, 1}),
    Cascade(Butterworth, Butterworth),                          // 6: "Link Riley 24dB"
    Single(UserQ),                                              // 7: "USER 12dB"
    Cascade(UserQ, UserQ),                                      // 8: "USER 24dB"
    Cascade({StageButterworthSection, 3, 0}, FirstOrder, 2.0),  // 9: 36 dB/oct, sum doubled
};

EqCurve StageCurve(double fc, bool highPass, const StageSpec& stage, float q) {
  EqPrototype p;
  PassStagePrototype(p, highPass, stage.kind, q, stage.order, stage.section);
  EqCurve curve;
  PlacePrototype(p, fc, curve);
  return curve;
}

void PassDesignCurve(EqCurve& curve, double fc, bool highPass, int design, float q) {
  const PassDesign& d = PassDesigns[static_cast<std::size_t>(design % 10)];
  const EqCurve first = StageCurve(fc, highPass, d.first, q);
  if (!d.cascade) {
    curve = first;
    return;
  }
  if (d.second == d.first) {  // two equal stages: one computation, twice the value
    for (std::size_t i = 0; i < curve.size(); ++i) {
      curve[i] = static_cast<float>(d.factor * (2.0 * first[i]));
    }
    return;
  }
  const EqCurve second = StageCurve(fc, highPass, d.second, q);
  for (std::size_t i = 0; i < curve.size(); ++i) {
    curve[i] = static_cast<float>(d.factor *
                                  (static_cast<double>(first[i]) + static_cast<double>(second[i])));
  }
}

}  // namespace

double FreqToPointIndex(double hz) {
  const double f = hz >= 1.0 ? hz : 1.0;
  return (std::log10(f) - 1.0) / GraphDecades * GraphIntervals;
}

double PointIndexToFreq(double point) {
  return std::pow(10.0, point * GraphDecades / GraphIntervals + 1.0);
}

double SnapToGraph(float frequency) {
  const double f = Nearest(static_cast<double>(frequency));
  const double n = Nearest(FreqToPointIndex(f));
  return Nearest(PointIndexToFreq(n));
}

float CurveQ(float q) {
  struct Replacement {
    float from, to;
  };
  static constexpr std::array<Replacement, 5> Replacements{
      {{102.0f, 98.0f}, {108.0f, 100.0f}, {114.0f, 101.0f}, {121.0f, 102.0f}, {128.0f, 103.0f}}};
  for (const Replacement& r : Replacements) {
    if (q == r.from) return r.to;
  }
  return q;
}

void PeakingPrototype(EqPrototype& p, float gain, float q) {
  const Trig t = Omega0Trig();
  const double a = std::pow(10.0, gain / 40.0);
  const double qe = (q + 0.01) / (5.0 / 14.0);
  const double alpha = t.sin / (2.0 * qe);
  FillPrototype(p,
                Coefficients(1.0 + alpha * a, -2.0 * t.cos, 1.0 - alpha * a, 1.0 + alpha / a,
                             -2.0 * t.cos, 1.0 - alpha / a),
                WarpNone);
}

void ShelfPrototype(EqPrototype& p, float gain, float q, bool high) {
  const Trig t = Omega0Trig();
  const double a = std::pow(10.0, gain / 40.0);
  const double slope = std::min(static_cast<double>(q), 4.0) + 0.001;
  const double alpha =
      t.sin / 2.0 * std::sqrt(std::fabs((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0));
  const double r = 2.0 * std::sqrt(a) * alpha;
  const double c = t.cos;
  const Biquad coefficients =
      high ? Coefficients(a * ((a + 1) + (a - 1) * c + r), -2 * a * ((a - 1) + (a + 1) * c),
                          a * ((a + 1) + (a - 1) * c - r), (a + 1) - (a - 1) * c + r,
                          2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - r)
           : Coefficients(a * ((a + 1) - (a - 1) * c + r), 2 * a * ((a - 1) - (a + 1) * c),
                          a * ((a + 1) - (a - 1) * c - r), (a + 1) + (a - 1) * c + r,
                          -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - r);
  FillPrototype(p, coefficients, WarpShelf);
}

void PassStagePrototype(EqPrototype& p, bool highPass, int kind, float q, int order, int section) {
  const Trig t = Omega0Trig();
  const double c = t.cos, sn = t.sin;
  if (kind == StageFirstOrder) {
    const double a0 = sn + c + 1, a1 = sn - c - 1;
    FillPrototype(
        p,
        highPass ? Coefficients(c + 1, -(c + 1), 0, a0, a1, 0) : Coefficients(sn, sn, 0, a0, a1, 0),
        WarpPass);
    return;
  }
  double alpha = 0;
  switch (kind) {
    case StageBessel:
      alpha = sn / (2.0 / std::sqrt(3.0));
      break;
    case StageButterworth:
      alpha = sn / std::sqrt(2.0);
      break;
    case StageUserQ:
      alpha = sn / (2.0 * (std::min(static_cast<double>(q), 4.0) + 0.001));
      break;
    case StageButterworthSection: {
      const int m = std::max(order, 1);
      const double theta = Pi / m * (section + 0.5);
      alpha = sn * std::sin(theta);
      break;
    }
    default:  // kind 0 and unknown kinds: flat
      p.fill(0.0f);
      return;
  }
  const double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
  FillPrototype(p,
                highPass ? Coefficients((1 + c) / 2, -(1 + c), (1 + c) / 2, a0, a1, a2)
                         : Coefficients((1 - c) / 2, 1 - c, (1 - c) / 2, a0, a1, a2),
                WarpPass);
}

void PlacePrototype(const EqPrototype& p, double fc, EqCurve& curve) {
  const double placed = fc >= 10.0 ? fc : 10.0;  // NaN counts as 10 Hz too
  // Centres far right of the axis only show the prototype's left end; the
  // clamp keeps the conversion to int defined for any frequency.
  constexpr double FarRight = EqCurvePoints + PrototypeCentre;
  const int c = static_cast<int>(std::min(Nearest(FreqToPointIndex(placed)), FarRight));
  for (int i = 0; i < EqCurvePoints; ++i) {
    const int k = std::clamp(PrototypeCentre + i - c, 0, EqPrototypePoints - 1);
    curve[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(k)];
  }
}

EqCurve PeakingCurve(double fc, float gain, float q) {
  EqPrototype p;
  PeakingPrototype(p, gain, q);
  EqCurve curve;
  PlacePrototype(p, fc, curve);
  return curve;
}

EqCurve ShelfCurve(double fc, float gain, float q, bool high) {
  EqPrototype p;
  ShelfPrototype(p, gain, q, high);
  EqCurve curve;
  PlacePrototype(p, fc, curve);
  return curve;
}

EqCurve HighPassStage(double fc, int kind, float q, int order, int section) {
  return StageCurve(fc, true, {kind, order, section}, q);
}

EqCurve LowPassStage(double fc, int kind, float q, int order, int section) {
  return StageCurve(fc, false, {kind, order, section}, q);
}

void ComputeEqCurve(EqCurve& curve, std::uint8_t type, float frequency, float gain, float q) {
  const double fc = SnapToGraph(frequency);
  q = CurveQ(q);
  switch (type) {
    case CurvePeaking:
      curve = PeakingCurve(fc, gain, q);
      return;
    case CurveLowShelf:
      curve = ShelfCurve(fc, gain, q, false);
      return;
    case CurveHighShelf:
      curve = ShelfCurve(fc, gain, q, true);
      return;
    case CurveHighPassUserQ:
      curve = HighPassStage(fc, StageUserQ, q);
      return;
    case CurveLowPassUserQ:
      curve = LowPassStage(fc, StageUserQ, q);
      return;
    default:
      break;
  }
  if (type < CurveHighPassBase) {
    curve = PeakingCurve(fc, 0.0f, q);  // unknown band types draw flat
  } else {
    PassDesignCurve(curve, fc, type < CurveLowPassBase, type % 10, q);
  }
}

EqCurve ComputeEqCurve(std::uint8_t type, float frequency, float gain, float q) {
  EqCurve curve;
  ComputeEqCurve(curve, type, frequency, gain, q);
  return curve;
}

}  // namespace aec
