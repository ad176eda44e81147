// Edits made while a transfer keeps the link busy. An upload, the reload
// after a mode recall and a mode save do not send writes; the operator's
// writes meanwhile are stored as usual and recorded here. When the transfer
// has ended they are stored again (a reload has overwritten the tables with
// the device's old values) before the pages are redisplayed, and then sent
// through the paced path, so the operator's last value wins on the screen, in
// the tables and in the device.
//
// Sing/Dance: the edits are replayed in the order they were made, each into
// the set in effect at its place. The set in effect first is the one the
// device is in after the transfer: a recalled mode or a loaded preset may
// bring the other set, and then an edit made before it showed lands in the
// set now shown (the control the operator moved keeps its value; the device
// takes the value the way every write reaches it, in its current set). A
// Sing/Dance press recorded among the edits is replayed in its place, so the
// edits after it land in the set it chose. Microphone groups are kept as
// written: a group B edit was recorded at channel 2.
#include "DeviceLink.h"

#include <algorithm>
#include <set>
#include <utility>

namespace aec {

void DeviceLink::BeginRecordingEdits(std::uint8_t set) {
  if (RecordingEdits) return;  // already recording: the start set stays
  RecordingEdits = true;
  RecordedEdits.clear();
  EditsStartSet = set;
}

void DeviceLink::RecordEdit(const RecordedEdit& edit) {
  if (!RecordingEdits) return;
  if (edit.Address == SetSwitchAddress) {
    // Two presses in a row: the later one decides.
    if (!RecordedEdits.empty() && RecordedEdits.back().Address == SetSwitchAddress) {
      RecordedEdits.back() = edit;
    } else {
      RecordedEdits.push_back(edit);
    }
    return;
  }
  // Since the last Sing/Dance press an address keeps only its last value, in
  // the place of its last edit: a drag leaves one entry, and a write after a
  // recorded mode recall stays after it.
  const auto sincePress =
      std::find_if(RecordedEdits.rbegin(), RecordedEdits.rend(), [](const RecordedEdit& e) {
        return e.Address == SetSwitchAddress;
      }).base();
  RecordedEdits.erase(
      std::remove_if(sincePress, RecordedEdits.end(),
                     [&](const RecordedEdit& e) { return e.Address == edit.Address; }),
      RecordedEdits.end());
  RecordedEdits.push_back(edit);
}

void DeviceLink::RecordWaitingValueWrites(bool systemOnly) {
  for (int k = 1; k <= ValueQueue.Count; ++k) {
    const ValueEntry& entry = ValueQueue.Slot[static_cast<std::size_t>(k)];
    if (systemOnly && ChannelOf(entry.Address) != ChannelSystem) continue;
    RecordEdit({entry.Address, entry.Value, /*Band=*/false});
  }
}

void DeviceLink::RecordWaitingBandWrites(std::uint32_t madeAfter) {
  for (int k = 1; k <= EqQueue.Count; ++k) {
    const EqEntry& entry = EqQueue.Slot[static_cast<std::size_t>(k)];
    if (entry.Seq <= madeAfter) continue;
    // The band's frame would carry all five fields as the tables hold them.
    const int channel = ChannelOf(entry.BlockAddress);
    for (int f = 0; f < EqFieldCount; ++f) {
      const int index = EqFieldIndex(channel, entry.Band, f);
      RecordEdit({MakeAddress(channel, index),
                  Store.ChannelBlock.Get(channel, BlockIndexOf(channel, index, entry.Set)),
                  /*Band=*/true});
    }
  }
}

std::vector<DeviceLink::RecordedEdit> DeviceLink::TakeRecordedEdits() {
  std::vector<RecordedEdit> edits = std::exchange(RecordedEdits, {});
  RecordingEdits = false;
  return edits;
}

void DeviceLink::DropRecordedEdits() {
  RecordedEdits.clear();
  RecordingEdits = false;
}

void DeviceLink::StoreRecordedEdits(const std::vector<RecordedEdit>& edits, std::uint8_t set) {
  for (const RecordedEdit& edit : edits) {
    const int channel = ChannelOf(edit.Address);
    Store.ChannelBlock.Set(channel, BlockIndexOf(channel, IndexOf(edit.Address), set), edit.Value);
    if (edit.Address == SetSwitchAddress) set = static_cast<std::uint8_t>(edit.Value != 0);
  }
}

void DeviceLink::SendRecordedEdits(const std::vector<RecordedEdit>& edits, std::uint8_t set) {
  // One frame per band and set: it carries all five fields as the tables
  // hold them when it leaves.
  std::set<std::pair<ParamAddress, int>> bandsSent;
  for (const RecordedEdit& edit : edits) {
    if (edit.Address == SetSwitchAddress) {
      set = static_cast<std::uint8_t>(edit.Value != 0);
      bandsSent.clear();
    }
    if (!edit.Band) {
      SubmitValueWrite(edit.Address, edit.Value);
      continue;
    }
    // (Should a replayed mode recall have taken the link again, every field
    // is recorded anew.)
    const int band = EqSlotOfAddress(edit.Address) >> 8;
    const bool sent = !bandsSent.emplace(MakeAddress(ChannelOf(edit.Address), 0), band).second;
    if (sent && LinkState == LinkConnected) continue;
    SubmitBandWrite(edit.Address, edit.Value, set);
  }
}

}  // namespace aec
