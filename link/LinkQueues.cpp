#include "LinkQueues.h"

#include <QtGlobal>

namespace aec {

void QueueValueWrite(PacedValueQueue& queue, ValueEntry entry) {
  const int n = queue.Count;
  const bool mergeable = entry.Address != SetSwitchAddress;
  // A single waiting write is never merged: the second one gets its own slot.
  if (mergeable && n > 1 && queue.Slot[static_cast<std::size_t>(n)].Address == entry.Address) {
    queue.Slot[static_cast<std::size_t>(n)].Value = entry.Value;
    return;
  }
  if (mergeable && n >= PacedValueQueue::Room) {
    const int waiting =
        queue.NewestWaiting([&](const ValueEntry& e) { return e.Address == entry.Address; });
    if (waiting != 0) {
      queue.Slot[static_cast<std::size_t>(waiting)].Value = entry.Value;
      return;
    }
  }
  // Beyond the room only addresses not yet waiting are appended, one each.
  Q_ASSERT(n < PacedValueQueue::MaxCount);
  const int slot = n < PacedValueQueue::MaxCount ? n + 1 : n;
  queue.Slot[static_cast<std::size_t>(slot)] = entry;
  queue.Count = slot;
}

void QueueBandWrite(PacedEqQueue& queue, EqEntry entry) {
  const int n = queue.Count;
  if (n >= PacedEqQueue::Room &&
      queue.NewestWaiting([&](const EqEntry& e) { return e == entry; })) {
    return;  // the waiting frame will carry the new values
  }
  Q_ASSERT(n < PacedEqQueue::MaxCount);
  const int slot = n < PacedEqQueue::MaxCount ? n + 1 : n;
  queue.Slot[static_cast<std::size_t>(slot)] = entry;
  queue.Count = slot;
}

}  // namespace aec
