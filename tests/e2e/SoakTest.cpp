/*
 * Drives a connected link with 5000 parameter and EQ-band writes at the pace of a hand dragging
 * controls, while the simulated device waits a random 0 to 15 ms before each acknowledgement. At
 * the end the link must still be connected, and the device memory must match the host's ParamStore
 * for every address that was written. The Soak fixture only changes the simulator options handed
 * to LinkOnPty. The test draws its own choices from a fixed-seed generator, so every run sends the
 * same sequence of writes.
 */
#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "LinkFixture.h"

namespace aec::e2e {
namespace {

// Acknowledgements come back after a random 0 to 15 ms.
class Soak : public LinkOnPty {
 protected:
  // A fixed seed makes the device's random delays repeat from run to run; the two bounds set the 0
  // to 15 ms range each acknowledgement waits.
  static SimOptions Options() {
    SimOptions options;
    options.seed = 7;
    options.faults.delayMinMs = 0;
    options.faults.delayMaxMs = 15;
    return options;
  }
  Soak() : LinkOnPty(Options()) {}
};

// Plain parameters an operator drags (none of them changes the mode, the
// Sing/Dance set or the microphone group).
const ParamAddress kValueControls[] = {
    MakeAddress(ChannelMusic, 2),    MakeAddress(ChannelMicA, 1),    MakeAddress(ChannelMicA, 3),
    MakeAddress(ChannelEcho, 0),     MakeAddress(ChannelEcho, 2),    MakeAddress(ChannelEcho, 6),
    MakeAddress(ChannelReverb, 1),   MakeAddress(ChannelReverb, 3),  MakeAddress(ChannelMain, 2),
    MakeAddress(ChannelMain, 22),    MakeAddress(ChannelSub, 4),     MakeAddress(ChannelCenter, 6),
    MakeAddress(ChannelSurround, 8), MakeAddress(ChannelSystem, 32), MakeAddress(ChannelSystem, 33),
};

TEST_F(Soak, FiveThousandWritesAtAnOperatorsPaceAllArrive) {
  ASSERT_TRUE(ConnectNow());
  std::mt19937 dice(20261212);
  auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(dice); };
  std::set<ParamAddress> written;
  int writes = 0;
  // Each outer pass drags one control for 5 to 30 steps. The inner loop also checks writes < 5000,
  // so a drag can be cut short and the total comes out at exactly 5000.
  while (writes < 5000) {
    const int steps = roll(5, 30);
    // A roll of 0 out of 0..2 makes about one drag in three an EQ-band drag.
    const bool band = roll(0, 2) == 0;
    ParamAddress address;
    if (band) {
      // Band writes draw only from the seven channel numbers listed; the roll of 0..6 indexes into
      // that list.
      const int channel = std::array{0, 1, 3, 5, 6, 7, 8}[static_cast<std::size_t>(roll(0, 6))];
      // The band number runs from 0 to that channel's band count minus one, so every address is a
      // valid band field.
      const int b = roll(0, EqBandCount[static_cast<std::size_t>(channel)] - 1);
      const int field = roll(EqFieldFreq, EqFieldQ);
      address = MakeAddress(channel, EqFieldIndex(channel, b, field));
    } else {
      address = kValueControls[roll(0, std::size(kValueControls) - 1)];
    }
    int value = roll(0, 100);
    for (int s = 0; s < steps && writes < 5000; ++s, ++writes) {
      // A random walk of -3 to +3 per step, clamped to 0..180: for example 179 + 3 gives 180, and
      // 1 - 3 gives 0.
      value = std::clamp(value + roll(-3, 3), 0, 180);
      if (band) {
        link->WriteEqBand(address, value);
      } else {
        link->WriteParam(address, value);
      }
      QTest::qWait(roll(8, 16));  // one mouse step
    }
    // The set keeps each address once, however many drags touched it.
    written.insert(address);
    QTest::qWait(roll(0, 60));  // the hand moves to the next control
  }
  // WaitIdle gets 60 s here to drain whatever is still queued after the last write.
  ASSERT_TRUE(WaitIdle(60000));
  ASSERT_TRUE(link->IsConnected()) << "the link must survive the soak";

  const ParamStore& store = link->Params();
  // The device may still be storing the last frame when its ack leaves.
  WaitUntil(
      [&] {
        const SimDeviceState held = device.Snapshot();
        for (ParamAddress a : written) {
          const int column = BlockIndexOf(ChannelOf(a), IndexOf(a), 0);
          if (held.memory.Get(ChannelOf(a), column) !=
              store.ChannelBlock.Get(ChannelOf(a), column)) {
            return false;
          }
        }
        return true;
      },
      10000);
  // The WaitUntil result above is not asserted; any address that still differs is reported here,
  // printed in hex.
  const SimDeviceState held = device.Snapshot();
  for (ParamAddress a : written) {
    EXPECT_EQ(held.memory.Get(ChannelOf(a), IndexOf(a)),
              store.ChannelBlock.Get(ChannelOf(a), IndexOf(a)))
        << std::hex << a;
  }
  // Records how many distinct addresses were covered in the test's output properties.
  RecordProperty("addresses_written", static_cast<int>(written.size()));
}

}  // namespace
}  // namespace aec::e2e
