// The simulated processor: the device side of the serial protocol as pure
// logic. Host bytes go in, the bytes the device writes back come out; no I/O,
// no threads, no clock (delays are only handed to the transport).
//
// What the device does with each frame from the host:
//   - A write (A7) is carried out, then answered with FE BB (or FE AA).
//   - A read request (A0) is answered with a frame carrying the data, never
//     with an acknowledgement; a request it has no data for gets no answer.
//   - A frame with a wrong checksum is dropped without an answer.
//
// Single values are stored where a real device keeps them: a write to
// (channel, index) lands in memory column BlockIndexOf(channel, index, dance),
// dance being the device's own Sing/Dance selector (music column 1). So after
// a later download the host finds each value where it wrote it.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "SimFrameParser.h"
#include "SimOptions.h"
#include "SimState.h"

namespace aec {

// One write to the line: wait delayMs, then send the bytes.
struct SimChunk {
  Bytes bytes;
  int delayMs = 0;

  bool operator==(const SimChunk&) const = default;
};

class SimProcessor {
 public:
  explicit SimProcessor(SimOptions options = {});

  // Takes any slice of the host's byte stream; returns what the device
  // writes back, in order, after the faults have been applied.
  std::vector<SimChunk> Feed(std::span<const std::uint8_t> bytes);
  // The same, with the chunks joined (delays dropped): handy in memory.
  Bytes FeedBytes(std::span<const std::uint8_t> bytes);

  const SimDeviceState& State() const { return state_; }
  SimDeviceState& MutableState() { return state_; }
  const SimLog& Log() const { return log_; }
  void ClearLog() { log_ = {}; }

  const SimOptions& Options() const { return options_; }
  // Changes protocol variants and faults; the dice keep rolling (no reseed)
  // and the memory stays (the state options count only when it is built).
  void SetOptions(const SimOptions& options) { options_ = options; }
  const SimFaults& Faults() const { return options_.faults; }
  void SetFaults(const SimFaults& faults) { options_.faults = faults; }

  // Silent now, by the switch or because silentAfterFrames has been reached.
  bool IsSilent() const;

 private:
  // The answer to one frame, before faults: an acknowledgement or a reply frame.
  struct Answer {
    Bytes bytes;
    bool isAck = false;
  };

  std::optional<Answer> Handle(const SimReceivedFrame& frame);
  std::optional<Answer> HandleWrite(ParamAddress address, std::span<const std::uint8_t> payload);
  std::optional<Answer> HandleRead(ParamAddress address, std::span<const std::uint8_t> payload);
  void HandleSystemWrite(int index, std::span<const std::uint8_t> payload);

  void StoreRun(int channel, int index, std::span<const std::uint8_t> payload);
  void StoreEqBand(int channel, std::span<const std::uint8_t> payload);
  void StoreUpload(std::span<const std::uint8_t> payload);
  void SaveMode(std::span<const std::uint8_t> payload);
  void SwitchMode(int mode);

  Bytes ReplyFrame(ParamAddress address, std::span<const std::uint8_t> payload) const;
  Bytes Ack() const;

  void LogFrame(const SimReceivedFrame& frame);
  std::vector<SimChunk> Deliver(std::vector<Answer> answers);
  Bytes Garbage();
  int Delay();

  SimOptions options_;
  SimDeviceState state_;
  SimLog log_;
  SimFrameParser parser_;
  std::mt19937 dice_;
};

}  // namespace aec
