// The codes of the link object's state: link states, connection events,
// transfer phases and receiver states. Each is a scoped type; `using enum`
// keeps the names the program has always used (LinkConnected, EventUpload,
// PhaseGrace, RxBody ...) without the enumeration's name in front.
#pragma once

#include <cstdint>

namespace aec {

// LinkState: whether writes may be sent.
enum class LinkStateValue : int {
  // Searching, transferring, switching or saving a mode, or disconnected:
  // writes are stored and not sent.
  LinkNotReady = 0,
  // Connected and idle: writes may be sent.
  LinkConnected = 2,
};
using enum LinkStateValue;

// Connection events (ConnectionEvent); PendingEvent holds EventModeSwitched
// or EventModeSaved until the acknowledgement that completes it.
enum class LinkEvent : int {
  EventConnected = 1,
  EventModeSwitched = 2,
  EventModeSaved = 3,
  EventDeviceFound = 4,
  EventUpload = 6,
  EventLinkLost = 7,
  EventConnectFailed = 9,
};
using enum LinkEvent;

// TransferPhase: what the transfer sequencer waits for or has received.
enum class TransferPhaseValue : int {
  PhaseIdle = 0,          // nothing awaited
  PhaseAckArrived = 1,    // an acknowledgement arrived
  PhaseFrameArrived = 2,  // a frame arrived
  PhaseRequestSent = 3,   // a request went out and waits for its answer
  PhaseGrace = 4,         // the grace period after a silent request runs
};
using enum TransferPhaseValue;

// Receiver states (RxState).
enum class RxStateValue : std::uint16_t {
  RxHunting = 0,  // looking for a start byte
  RxHeader = 1,   // reading an acknowledgement's tail or a frame's header
  RxBody = 2,     // waiting for a frame's body to be complete
};
using enum RxStateValue;

}  // namespace aec
