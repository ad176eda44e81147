// The audio EQ cookbook's peaking and shelving biquads, computed exactly at a
// real sampling rate: the reference the EQ exchange measures its fits
// against. The graph's curve model (FilterResponse.h) is a drawing model with
// no sampling rate; this is what a file's filters do in a 48 kHz processor.
#pragma once

namespace aec {

inline constexpr double ExactSampleRate = 48000.0;

struct BiquadCoefficients {
  double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
};

// Peaking: centre fc in Hz, gain in dB, Q = fc / bandwidth as the cookbook
// defines it for the peaking EQ.
BiquadCoefficients CookbookPeaking(double fc, double gainDb, double q,
                                   double sampleRate = ExactSampleRate);

// Shelves: fc is the mid-gain frequency and `slope` the cookbook's shelf slope
// S (1 is the steepest shelf with no overshoot). As in the graph's model, a
// slope steeper than the gain allows (the cookbook leaves it undefined) takes
// the magnitude of the square root's argument rather than failing.
BiquadCoefficients CookbookShelf(double fc, double gainDb, double slope, bool high,
                                 double sampleRate = ExactSampleRate);

// 20 log10 |H| at `hz`. Always a finite number: the magnitude ratio is held
// between 1e-300 and 1e300 (a pole or zero on the unit circle only occurs
// for degenerate shelves).
double BiquadMagnitudeDb(const BiquadCoefficients& c, double hz,
                         double sampleRate = ExactSampleRate);

}  // namespace aec
