#include "ExactBiquad.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace aec {

namespace {

// The normalised angle of fc, kept just below pi: a filter at or above the
// Nyquist frequency has no meaning at this rate, and sin(w0) must stay
// positive for every design to be stable. Such a filter acts as one at the
// top of the band.
double AngleOf(double fc, double sampleRate) {
  constexpr double Pi = std::numbers::pi;
  const double w0 = 2.0 * Pi * fc / sampleRate;
  return std::clamp(w0, 0.0, Pi * (1.0 - 1e-9));
}

}  // namespace

BiquadCoefficients CookbookPeaking(double fc, double gainDb, double q, double sampleRate) {
  const double w0 = AngleOf(fc, sampleRate);
  const double a = std::pow(10.0, gainDb / 40.0);
  const double alpha = std::sin(w0) / (2.0 * q);
  const double c = std::cos(w0);
  return {1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * c, 1.0 - alpha / a};
}

BiquadCoefficients CookbookShelf(double fc, double gainDb, double slope, bool high,
                                 double sampleRate) {
  const double w0 = AngleOf(fc, sampleRate);
  const double a = std::pow(10.0, gainDb / 40.0);
  const double alpha =
      std::sin(w0) / 2.0 * std::sqrt(std::fabs((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0));
  const double r = 2.0 * std::sqrt(a) * alpha;
  const double c = std::cos(w0);
  if (high) {
    return {a * ((a + 1) + (a - 1) * c + r), -2 * a * ((a - 1) + (a + 1) * c),
            a * ((a + 1) + (a - 1) * c - r), (a + 1) - (a - 1) * c + r,
            2 * ((a - 1) - (a + 1) * c),     (a + 1) - (a - 1) * c - r};
  }
  return {a * ((a + 1) - (a - 1) * c + r), 2 * a * ((a - 1) - (a + 1) * c),
          a * ((a + 1) - (a - 1) * c - r), (a + 1) + (a - 1) * c + r,
          -2 * ((a - 1) + (a + 1) * c),    (a + 1) + (a - 1) * c - r};
}

double BiquadMagnitudeDb(const BiquadCoefficients& c, double hz, double sampleRate) {
  const double w = 2.0 * std::numbers::pi * hz / sampleRate;
  const std::complex<double> z1 = std::polar(1.0, -w);  // z^-1 on the unit circle
  const std::complex<double> z2 = z1 * z1;
  const double num = std::norm(c.b0 + c.b1 * z1 + c.b2 * z2);
  const double den = std::norm(c.a0 + c.a1 * z1 + c.a2 * z2);
  double ratio = num / den;
  if (!(ratio >= 1e-300)) ratio = 1e-300;  // NaN included
  if (ratio > 1e300) ratio = 1e300;
  return 10.0 * std::log10(ratio);
}

}  // namespace aec
