// The simulated processor wired to a link object's fake port in memory: the
// frames the host writes reach the device (unless one of the device's faults
// loses them on the line), and its answers come straight back, each raising
// the host's receive event. Nothing moves unless the test pumps.
#pragma once

#include "FakeSerialPort.h"
#include "SimProcessor.h"

namespace aec::test {

class WiredDevice {
 public:
  explicit WiredDevice(FakeSerialPort& port, SimOptions options = {})
      : port_(port), device_(options) {}

  // Carries the oldest frame the host has written to the device and its
  // answer back. False when the host has written nothing.
  bool PumpOne() {
    if (sent_ >= port_.Writes().size()) return false;
    const Bytes frame = port_.Writes()[sent_++].bytes;
    const Bytes answer = device_.FeedBytes(frame);
    if (!answer.empty()) port_.Deliver(answer);
    return true;
  }
  // Until the host writes nothing more.
  void Pump() {
    while (PumpOne()) {
    }
  }

  SimProcessor& Device() { return device_; }

 private:
  FakeSerialPort& port_;
  SimProcessor device_;
  std::size_t sent_ = 0;  // host writes already carried
};

}  // namespace aec::test
