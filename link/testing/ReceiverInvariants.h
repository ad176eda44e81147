// What must hold of the receiver after any bytes whatsoever: used by the
// replay test and the fuzzer.
#pragma once

#include <string>

#include "DeviceLink.h"
#include "DeviceLinkTestPeer.h"

namespace aec {

// Empty when everything holds, else what broke.
inline std::string ReceiverInvariantViolation(DeviceLink& link) {
  constexpr std::size_t LongestFrame = 255 + 3;
  DeviceLinkTestPeer peer(link);
  if (peer.RxState() > RxBody) return "RxState out of range";
  if (peer.RxPending().size() > 3) return "more than three bytes handed back";
  if (peer.RxBuffer().size() > LongestFrame) return "RxBuffer longer than any frame";
  if (peer.RxState() == RxBody && (peer.RxNeed() < 3 || peer.RxNeed() > 254))
    return "impossible body length";
  if (peer.RxState() == RxHeader && peer.RxGot() > peer.RxNeed()) return "header overrun";
  if (!(link.Params().ParamImage == ParamImageTable{})) return "received data reached ParamImage";
  for (const std::string& name : link.Params().ModeNames) {
    if (name.size() > ModeNameChars) return "mode name longer than 20 characters";
  }
  return {};
}

}  // namespace aec
