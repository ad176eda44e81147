// Settings of the simulated processor: protocol variants and the faults it can
// inject. Everything here may be changed while the device runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace aec {

// Misbehaviour switched on for tests. All off by default.
struct SimFaults {
  // Frames are still received and logged, but the device neither acts on them
  // nor answers: a dead box at the end of a live line.
  bool silent = false;
  // Go silent once this many frames have been received; negative: never.
  long silentAfterFrames = -1;
  // Each acknowledgement is lost with this probability (the write itself is
  // still carried out).
  double dropAckProbability = 0.0;
  // The next this many good frames from the host are lost on the line: the
  // device never sees them (no effect, no answer). Counts down as they go.
  int loseHostFrames = 0;
  // Reply frames leave with a wrong checksum byte.
  bool corruptReplyChecksum = false;
  // Up to this many garbage bytes (never FC or FE) go out before each answer.
  int garbageBytes = 0;
  // Each burst is written in pieces of this many bytes, splitGapMs apart; 0: whole.
  int splitChunkBytes = 0;
  int splitGapMs = 2;
  // All answers to one burst of host bytes leave in a single write. On the pty
  // the runner gathers host bytes for mergeWindowMs before answering.
  bool mergeReplies = false;
  int mergeWindowMs = 40;
  // Each answer waits a random time in [delayMinMs, delayMaxMs] (pty only).
  int delayMinMs = 0;
  int delayMaxMs = 0;

  bool operator==(const SimFaults&) const = default;
};

// The pace of a real serial line (pty only). The host's bytes take their
// time to arrive, each frame takes processingUs to handle, and the answer's
// bytes reach the host once they have crossed the line, one after another.
// Off (baud 0) by default so tests run at memory speed; aec-device-sim and
// the demo switch it on.
struct SimLine {
  constexpr SimLine() = default;
  constexpr SimLine(int baudRate, int frameProcessingUs)
      : baud(baudRate), processingUs(frameProcessingUs) {}

  int baud = 0;             // 10 bits per byte (8N1); 0: no line emulation
  int processingUs = 2000;  // per frame, before the answer starts

  bool Emulated() const { return baud > 0; }
  // Microseconds `bytes` bytes take on the line.
  long long TransferUs(std::size_t bytes) const {
    return Emulated() ? static_cast<long long>(bytes) * 10 * 1000000 / baud : 0;
  }
  bool operator==(const SimLine&) const = default;
};

// The processor's own line: 57600 baud, 2 ms per frame.
inline constexpr int DeviceBaud = 57600;
inline SimLine DeviceLine() {
  return SimLine{DeviceBaud, 2000};
}

struct SimOptions {
  SimFaults faults;
  // Seeds the fault dice, and the memory content when randomState is set.
  std::uint32_t seed = 1;
  // Start from DefaultSimState(seed), distinct values in every cell, instead of
  // the factory settings. Tests that need every cell (and every stored mode)
  // to differ ask for it.
  bool randomState = false;
  // The passwords the device starts with, as decimal digit text (the host
  // expects 6 and 4 digits). Taken when the device is built; afterwards only
  // the host's password frames change them. A text holding anything but
  // digits leaves 123456 and 1234.
  std::string systemPassword = "123456";
  std::string keyLockPassword = "1234";
  // Second byte of the acknowledgement: BB, or AA.
  std::uint8_t ackByte = 0xBB;
  // Command byte of reply frames; the host takes A7 and A0 alike.
  std::uint8_t replyCommand = 0xA7;
  // Frames with a wrong checksum are dropped unanswered unless this is set,
  // in which case they are carried out like good ones.
  bool acceptBadChecksum = false;
  // The frame log keeps at most this many frames (the oldest go first).
  std::size_t frameLogLimit = 100000;
  // The line's pace; off unless switched on.
  SimLine line{};

  bool operator==(const SimOptions&) const = default;
};

}  // namespace aec
