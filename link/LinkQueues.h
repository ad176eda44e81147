// The two paced send queues. Slot 0 holds the frame sent last (kept for the
// repeat and for retransmission); slots 1 to Count hold waiting writes,
// oldest first. Fixed arrays, filled and shifted in place.
#pragma once

#include <array>
#include <cstdint>

#include "ParamTables.h"

namespace aec {

struct ValueEntry {
  ParamAddress Address = 0;
  std::int32_t Value = 0;
  bool operator==(const ValueEntry&) const = default;
};

struct EqEntry {
  ParamAddress BlockAddress = 0;  // EqBlockAddress of the band's channel
  int Band = 0;
  bool operator==(const EqEntry&) const = default;
};

template <typename Entry, int SlotCount>
struct PacedQueue {
  static constexpr int Slots = SlotCount;
  static constexpr int MaxCount = SlotCount - 1;

  std::array<Entry, SlotCount> Slot{};
  int Count = 0;

  // Slot 1 moves to slot 0, slot 2 to slot 1 ... slot Count to Count - 1.
  // The count is left to the caller: the band path logs it before lowering it.
  void ShiftDown() {
    for (int k = 1; k <= Count && k < SlotCount; ++k) Slot[k - 1] = Slot[k];
  }
};

using PacedValueQueue = PacedQueue<ValueEntry, 62>;
using PacedEqQueue = PacedQueue<EqEntry, 50>;

// Queues one value write. When more than one write waits and the newest of
// them is for the same address, it takes the new value instead. A write that
// arrives while 61 wait overwrites slot 60 and the count drops to 60.
void QueueValueWrite(PacedValueQueue& queue, ValueEntry entry);

// Appends one band write; band writes are never merged. A full queue
// overwrites slot 48 and its count drops to 48.
void QueueBandWrite(PacedEqQueue& queue, EqEntry entry);

}  // namespace aec
