// The tests' way into the link object: references to DeviceLink's private state,
// to put it in a state and to look at what it did. Program code uses DeviceLink's
// own queries and commands instead.
#pragma once

#include <ostream>

#include "DeviceLink.h"

namespace aec {

class DeviceLinkTestPeer {
 public:
  explicit DeviceLinkTestPeer(DeviceLink& link) : link_(link) {}

  // Sending.
  bool& SuppressSend() { return link_.SuppressSend; }
  LinkStateValue& LinkState() { return link_.LinkState; }
  bool& DeviceReady() { return link_.DeviceReady; }
  std::optional<LinkEvent>& PendingEvent() { return link_.PendingEvent; }
  int& IdleTicks() { return link_.IdleTicks; }
  int& MissCount() { return link_.MissCount; }
  bool& RepeatLast() { return link_.RepeatLast; }
  PacedValueQueue& ValueQueue() { return link_.ValueQueue; }
  PacedEqQueue& EqQueue() { return link_.EqQueue; }

  // Receiving.
  bool& DeviceAnswered() { return link_.DeviceAnswered; }
  RxStateValue& RxState() { return link_.RxState; }
  std::uint16_t& RxNeed() { return link_.RxNeed; }
  std::uint16_t& RxGot() { return link_.RxGot; }
  Bytes& RxBuffer() { return link_.RxBuffer; }
  Bytes& RxPending() { return link_.RxPending; }

  // Connection.
  int& TransferStep() { return link_.TransferStep; }
  int& TransferLimit() { return link_.TransferLimit; }
  bool& UploadMode() { return link_.UploadMode; }
  TransferPhaseValue& TransferPhase() { return link_.TransferPhase; }
  int& ModeNameIndex() { return link_.ModeNameIndex; }
  std::array<std::uint8_t, 2>& ModeNameRequest() { return link_.ModeNameRequest; }

  QTimer& searchTimer() { return link_.searchTimer; }
  QTimer& transferTimer() { return link_.transferTimer; }
  QTimer& paceTimer() { return link_.paceTimer; }

 private:
  DeviceLink& link_;
};

// The codes print as their numbers in test messages.
inline std::ostream& operator<<(std::ostream& out, LinkStateValue value) {
  return out << static_cast<int>(value);
}
inline std::ostream& operator<<(std::ostream& out, LinkEvent value) {
  return out << static_cast<int>(value);
}
inline std::ostream& operator<<(std::ostream& out, TransferPhaseValue value) {
  return out << static_cast<int>(value);
}
inline std::ostream& operator<<(std::ostream& out, RxStateValue value) {
  return out << static_cast<int>(value);
}

}  // namespace aec
