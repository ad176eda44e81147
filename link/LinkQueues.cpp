#include "LinkQueues.h"

namespace aec {

void QueueValueWrite(PacedValueQueue& queue, ValueEntry entry) {
  int n = queue.Count;
  // A single waiting write is never merged: the second one gets its own slot.
  if (n > 1 && queue.Slot[n].Address == entry.Address) {
    queue.Slot[n].Value = entry.Value;
    return;
  }
  n = n > PacedValueQueue::MaxCount - 1 ? PacedValueQueue::MaxCount - 1 : n + 1;
  queue.Slot[n] = entry;
  queue.Count = n;
}

void QueueBandWrite(PacedEqQueue& queue, EqEntry entry) {
  int n = queue.Count;
  n = n > PacedEqQueue::MaxCount - 1 ? PacedEqQueue::MaxCount - 1 : n + 1;
  queue.Slot[n] = entry;
  queue.Count = n;
}

}  // namespace aec
