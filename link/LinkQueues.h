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
  std::uint32_t Seq = 0;  // order of queueing across both queues (not compared)
  bool operator==(const ValueEntry& other) const {
    return Address == other.Address && Value == other.Value;
  }
};

struct EqEntry {
  ParamAddress BlockAddress = 0;  // EqBlockAddress of the band's channel
  int Band = 0;
  // The Sing/Dance set the band was edited in: its frame carries that set's
  // values, whatever set the window shows when it leaves.
  std::uint8_t Set = 0;
  std::uint32_t Seq = 0;  // order of queueing across both queues (not compared)
  bool operator==(const EqEntry& other) const {
    return BlockAddress == other.BlockAddress && Band == other.Band && Set == other.Set;
  }
};

// The Sing/Dance switch: the device keeps two sets of the music and output
// channels and stores every band frame in the set it is switched to, so band
// frames edited before a switch must reach it before the switch.
inline constexpr ParamAddress SetSwitchAddress = AddrSingDance;

template <typename Entry, int SlotCount, int RoomCount>
struct PacedQueue {
  static constexpr int Slots = SlotCount;
  static constexpr int MaxCount = SlotCount - 1;
  // Waiting writes up to which every write gets an entry of its own (the
  // value queue merges with the newest one); beyond it a write for something
  // that already waits only updates it, so nothing is ever lost.
  static constexpr int Room = RoomCount;

  std::array<Entry, SlotCount> Slot{};
  int Count = 0;

  // Slot 1 moves to slot 0, slot 2 to slot 1 ... slot Count to Count - 1.
  // The count is left to the caller: the band path logs it before lowering it.
  void ShiftDown() {
    for (int k = 1; k <= Count && k < SlotCount; ++k) Slot[k - 1] = Slot[k];
  }
  // The newest waiting slot (1 to Count) that `match` accepts; 0 when none.
  template <typename Match>
  int NewestWaiting(Match match) const {
    for (int k = Count; k >= 1; --k) {
      if (match(Slot[static_cast<std::size_t>(k)])) return k;
    }
    return 0;
  }
};

// Every address a write can be stored at, and every band of the EQ tables.
inline constexpr int WritableAddressCount = ChannelCount * ParamImageColumns;
inline constexpr int BandCount = [] {
  int n = 0;
  for (int bands : EqBandCount) n += bands;
  return n;
}();

// Room for 61 waiting value writes and 49 waiting band writes, and beyond
// that for one more entry per address and per band: a full queue never has
// to drop a write.
inline constexpr int ValueWriteRoom = 61;
inline constexpr int BandWriteRoom = 49;
using PacedValueQueue =
    PacedQueue<ValueEntry, 1 + ValueWriteRoom + WritableAddressCount, ValueWriteRoom>;
using PacedEqQueue = PacedQueue<EqEntry, 1 + BandWriteRoom + BandCount, BandWriteRoom>;

// Queues one value write. When more than one write waits and the newest of
// them is for the same address, it takes the new value instead (never for
// the Sing/Dance switch, which keeps its place among the band writes). Once 61
// writes wait, a write for an address that already waits updates the newest
// entry for it, and a write for any other address is appended.
void QueueValueWrite(PacedValueQueue& queue, ValueEntry entry);

// Appends one band write; band writes are not merged while fewer than 49
// wait. From then on a band that already waits gets no second entry: its
// waiting frame carries the band's values when it leaves.
void QueueBandWrite(PacedEqQueue& queue, EqEntry entry);

}  // namespace aec
