// libFuzzer target for the receiver: arbitrary bytes arrive at a link object
// over a fake port in arbitrary chunks, mixed with the sequencer and hold
// ticks that move the mode-name counter and consume what the receiver sets.
// Out-of-bounds access is caught by the sanitizers and the library's bounds
// assertions; the receiver's own invariants are checked after every step.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include "DeviceLink.h"
#include "DeviceLinkTestPeer.h"
#include "FakeSerialPort.h"
#include "ReceiverInvariants.h"
#include "RecordingLinkWindow.h"

namespace {

// Control bytes of the input; every other byte starts a chunk of received data.
constexpr std::uint8_t OpSetNameCounter = 0xF0;  // F0-F7: next byte sets ModeNameIndex
constexpr std::uint8_t OpTransferTick = 0xF8;    // F8-FB: one transferTimer tick
constexpr std::uint8_t OpPaceTick = 0xFC;        // FC-FF: one paceTimer tick
constexpr std::size_t MaxChunk = 64;

void Check(aec::DeviceLink& link) {
  const std::string broken = aec::ReceiverInvariantViolation(link);
  if (broken.empty()) return;
  std::fprintf(stderr, "receiver invariant broken: %s\n", broken.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // DeviceLink's timers need an application object; it lives for the whole run.
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  aec::FakeSerialPort port;
  aec::RecordingLinkWindow window;
  aec::DeviceLink link(port, window, {});
  aec::DeviceLinkTestPeer peer(link);
  port.Open(QStringLiteral("fuzz"));

  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t op = data[at++];
    if (op >= OpPaceTick) {
      link.OnPaceTick();
    } else if (op >= OpTransferTick) {
      link.OnTransferTick();
    } else if (op >= OpSetNameCounter) {
      if (at < size) peer.ModeNameIndex() = data[at++] % 32;
    } else {
      const std::size_t n = std::min<std::size_t>(op % MaxChunk + 1, size - at);
      port.Deliver(std::span(data + at, n));
      at += n;
    }
    Check(link);
  }
  return 0;
}
