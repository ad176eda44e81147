// What must hold of the receiver after any bytes whatsoever: used by the
// replay test and the fuzzer.
#pragma once

#include <string>

#include "Unit3.h"

namespace aec {

// Empty when everything holds, else what broke.
inline std::string ReceiverInvariantViolation(const TForm3& link) {
  constexpr std::size_t LongestFrame = 255 + 3;
  if (link.RxState > RxBody) return "RxState out of range";
  if (link.RxPending.size() > 3) return "more than three bytes handed back";
  if (link.RxBuffer.size() > LongestFrame) return "RxBuffer longer than any frame";
  if (link.RxState == RxBody && (link.RxNeed < 3 || link.RxNeed > 254))
    return "impossible body length";
  if (link.RxState == RxHeader && link.RxGot > link.RxNeed) return "header overrun";
  if (!(link.Params().ParamImage == ParamImageTable{})) return "received data reached ParamImage";
  for (const std::string& name : link.Params().ModeNames) {
    if (name.size() > ModeNameChars) return "mode name longer than 20 characters";
  }
  return {};
}

}  // namespace aec
