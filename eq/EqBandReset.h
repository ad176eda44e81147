// Where "EQ重置" puts a channel's bands: flat peaking bands spread over the
// frequency scale. The window's reset and the EQ exchange's unused bands
// share these values.
#pragma once

#include <array>

#include "NumberFormat.h"
#include "ParamTables.h"

namespace aec {

// Each band field after a reset: type peaking, frequency (from
// ResetFrequencyIndex), 0 dB, Q 1.00, alternative Q 0.71.
inline constexpr std::array<int, EqFieldCount> EqFieldDefaults{0, 0, 120, 16, 10};

// FreqScale index of band `band` of a channel with `bands` bands after a reset.
inline int ResetFrequencyIndex(int band, int bands) {
  return static_cast<int>(Nearest(360.0 * band / bands)) + 5;
}

}  // namespace aec
