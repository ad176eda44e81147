// Sending side of the link: every write is stored, then sent at once or parked
// in a queue that is replayed one frame per acknowledgement, as soon as the
// acknowledgement arrives. The 20 ms paceTimer completes mode switches and
// saves, sends the keep-alive, retransmits what went unanswered and notices a
// silent device.
#include "DeviceLink.h"

namespace aec {

namespace {
constexpr int IdlePeriodTicks = 50;       // one second of 20 ms ticks
constexpr int RetransmitEvery = 3;        // periods without an acknowledgement
constexpr int LostAfterPeriods = 10;      // more than this many: link lost
constexpr int PendingGiveUpPeriods = 50;  // a mode switch or save unanswered

bool IsLinkCommand(int code) {
  return code == LinkGreeting || code == LinkKeepAlive || code == LinkGoodbye;
}
}  // namespace

void DeviceLink::EncodeValueFrame(std::uint8_t command, ParamAddress address, std::uint16_t value) {
  if (!Port.IsOpen()) return;
  const Bytes frame = BuildValueFrame(command, address, value);
  Port.Write(frame);  // a lost value frame is covered by retransmission
}

bool DeviceLink::EncodeBlockFrame(std::uint8_t command, ParamAddress address,
                                  std::span<const std::uint8_t> payload) {
  const auto frame = BuildBlockFrame(command, address, payload);
  if (!frame) return false;
  if (!Port.IsOpen()) return true;
  return Port.Write(*frame);
}

void DeviceLink::ShowWriteFailure() {
  Window.ShowMessage(Port.ErrorText());
}

bool DeviceLink::SendBandFrame(const EqEntry& entry) {
  // The band as the host holds it for the device: the channel's own row (so
  // a microphone group's band keeps its values when the other group is
  // shown) in the set it was edited in.
  const int channel = ChannelOf(entry.BlockAddress);
  std::array<std::int32_t, EqFieldCount> fields{};
  for (int f = 0; f < EqFieldCount; ++f) {
    const int index = EqFieldIndex(channel, entry.Band, f);
    fields[static_cast<std::size_t>(f)] =
        Store.ChannelBlock.Get(channel, BlockIndexOf(channel, index, entry.Set));
  }
  const Bytes payload = EqBandPayload(entry.Band, fields);
  return EncodeBlockFrame(CmdWrite, entry.BlockAddress, payload);
}

void DeviceLink::ArmCompletion(const ValueEntry& entry) {
  if (entry.Address == AddrCurrentMode) {
    // The device reloads the mode; its acknowledgement starts the reload here.
    SetStatusText(QStringLiteral("加载中..."));
    LinkState = LinkNotReady;
    MissCount = 0;
    PendingEvent = EventModeSwitched;
    // What the operator changes from now on wins over the reloaded values,
    // and so do the writes made after the recall that still wait: the reload
    // would drop them. Band writes made before the recall are overwritten by
    // it on the device and in the tables alike.
    BeginRecordingEdits(static_cast<std::uint8_t>(Store.DanceMode != 0));
    RecordWaitingValueWrites(/*systemOnly=*/false);
    RecordWaitingBandWrites(entry.Seq);
    ClearQueues();
  } else if (entry.Address == AddrModeSave) {
    PendingEvent = EventModeSaved;
  }
}

bool DeviceLink::SetSwitchWaits() const {
  for (int k = 1; k <= ValueQueue.Count; ++k) {
    if (ValueQueue.Slot[static_cast<std::size_t>(k)].Address == SetSwitchAddress) return true;
  }
  return false;
}

void DeviceLink::ClearQueues() {
  ValueQueue.Count = 0;
  EqQueue.Count = 0;
  RepeatLast = false;
  Unanswered = std::monostate{};
}

void DeviceLink::WriteParam(ParamAddress address, std::int32_t value) {
  if (!Store.StoreWrite(address, value)) return;  // not a cell of the tables
  if (SuppressSend) return;                       // the program's own display update
  SubmitValueWrite(Store.ResolveMicAddress(address), value);
}

void DeviceLink::SubmitValueWrite(ParamAddress resolved, std::int32_t value) {
  if (LinkState != LinkConnected) {
    RecordEdit({resolved, value, /*Band=*/false});
    return;
  }
  IdleTicks = 0;
  // The Sing/Dance switch waits for the band writes made before it.
  const bool bandsFirst = resolved == SetSwitchAddress && EqQueue.Count != 0;
  if (DeviceReady && ValueQueue.Count == 0 && !bandsFirst) {
    ValueQueue.Slot[0] = {resolved, value, NextSeq++};
    TransferPhase = PhaseIdle;
    PendingEvent.reset();
    const ValueEntry entry = ValueQueue.Slot[0];
    ArmCompletion(entry);
    SendValueWrite(entry);
    DeviceReady = false;
    return;
  }
  QueueValueWrite(ValueQueue, {resolved, value, NextSeq++});
}

void DeviceLink::WriteEqBand(ParamAddress address, std::int32_t value) {
  const ParamAddress resolved = Store.ResolveMicAddress(address);
  if (!IsBandField(resolved)) {
    // Filters and plain parameters travel as single values.
    WriteParam(address, value);
    return;
  }
  if (!Store.StoreWrite(address, value)) return;
  if (SuppressSend) return;
  SubmitBandWrite(resolved, value, static_cast<std::uint8_t>(Store.DanceMode != 0));
}

void DeviceLink::WriteBand(int channel, int band, const EqBandFields& fields) {
  if (!HasEqBand(channel, band)) return;
  const auto address = [&](int field) {
    return MakeAddress(channel, EqFieldIndex(channel, band, field));
  };
  const bool oneFrame = LinkState == LinkConnected || SuppressSend;
  for (int f = 0; f < EqFieldQAlt; ++f) {
    const int value = fields[static_cast<std::size_t>(f)];
    if (oneFrame) {
      Store.StoreWrite(address(f), value);
    } else if (value != Store.ParamImage.Get(channel, IndexOf(address(f)))) {
      WriteEqBand(address(f), value);
    }
  }
  WriteEqBand(address(EqFieldQAlt), fields[EqFieldQAlt]);
}

void DeviceLink::SubmitBandWrite(ParamAddress resolved, std::int32_t value, std::uint8_t set) {
  if (LinkState != LinkConnected) {
    RecordEdit({resolved, value, /*Band=*/true});
    return;
  }
  TransferPhase = PhaseIdle;
  IdleTicks = 0;
  const int channel = ChannelOf(resolved);
  const int band = EqSlotOfAddress(resolved) >> 8;
  const EqEntry entry{EqBlockAddress[static_cast<std::size_t>(channel)], band, set, NextSeq++};
  if (DeviceReady && EqQueue.Count != 0 && !SetSwitchWaits()) {
    // Goes ahead of the band writes that wait; they keep their places.
    EqQueue.Slot[0] = entry;
    if (!SendBandWrite(entry)) return;
    DeviceReady = false;
    return;
  }
  QueueBandWrite(EqQueue, entry);
}

bool DeviceLink::RequestChannel(int step, bool upload) {
  if (upload) {
    if (step < 0 || step >= EqChannelCount) return true;
    const Bytes payload = ChannelUploadPayload(Store.ChannelBlock, step);
    return EncodeBlockFrame(CmdWrite, AddrChannelUpload, payload);
  }
  if (step >= 0 && step < EqChannelCount) {
    EncodeValueFrame(CmdRead, AddrChannelRequest, static_cast<std::uint16_t>(step));
    return true;
  }
  const std::optional<ParamAddress> address = RequestAddress(step);
  if (!address) return true;
  if (step == StepModeName) return EncodeBlockFrame(CmdRead, *address, ModeNameRequest);
  return EncodeBlockFrame(CmdRead, *address, {});
}

std::optional<ParamAddress> DeviceLink::RequestAddress(int step) {
  if (step == StepModeName) return AddrModeName;
  if (step >= StepFirstSystemValue && step < StepFirstVolume) {
    return static_cast<ParamAddress>(AddrModeSave + step - StepFirstSystemValue);
  }
  if (step >= StepFirstVolume && step < StepDeviceId) {
    return static_cast<ParamAddress>(AddrMusicVolume + step - StepFirstVolume);
  }
  if (step == StepDeviceId) return AddrDeviceId;
  return std::nullopt;
}

void DeviceLink::SendLinkCommand(int code) {
  if (!IsLinkCommand(code)) return;
  EncodeValueFrame(CmdWrite, AddrLinkCommand, static_cast<std::uint16_t>(code));
}

bool DeviceLink::SendTextCommand(ParamAddress address, const std::string& text) {
  const auto payload = EncodeTextPayload(address, text);
  if (!payload) return false;
  if (payload->size() > MaxFramePayload) return false;  // too long for one frame
  if (EncodeBlockFrame(CmdWrite, address, *payload)) return true;
  ShowWriteFailure();
  return false;
}

void DeviceLink::OnPaceTick() {
  if (Closed) return;
  IdleTicks = IdleTicks > IdlePeriodTicks ? IdlePeriodTicks : IdleTicks + 1;
  TickPendingEvent();
  if (!SendNextWaitingFrame()) return;  // a band frame failed: the tick ends here
  SendWaitingSave();
  TickIdlePeriod();
}

bool DeviceLink::SendWaitingSave() {
  if (!WaitingSave || !DeviceReady || !QueuesEmpty()) return false;
  const std::string text = *WaitingSave;
  WaitingSave.reset();
  SendTextCommand(AddrModeSave, text);  // a failed write is shown; the save then times out
  // Only the acknowledgement of this frame completes the save.
  Unanswered = std::monostate{};
  DeviceReady = false;
  PendingEvent = EventModeSaved;
  MissCount = 0;
  IdleTicks = 0;
  return true;
}

void DeviceLink::TickPendingEvent() {
  // A mode switch or save completes on the first acknowledgement after it.
  if (DeviceReady && PendingEvent) {
    const LinkEvent event = *PendingEvent;
    PendingEvent.reset();
    ConnectionEvent(event);
    MissCount = 0;
    IdleTicks = 0;
  } else if (PendingEvent && IdleTicks == IdlePeriodTicks) {
    IdleTicks = 0;
    ++MissCount;
    if (MissCount > PendingGiveUpPeriods) {
      MissCount = 0;
      paceTimer.stop();
      ConnectionEvent(EventLinkLost);
    }
  }
}

bool DeviceLink::SendNextWaitingFrame() {
  if (!DeviceReady) return true;
  // Waiting value writes go first, one per acknowledgement; the write that
  // empties the queue goes out once more on the next one. A Sing/Dance switch
  // lets the band writes made before it go first.
  const bool bandBeforeSwitch = ValueQueue.Count != 0 && EqQueue.Count != 0 &&
                                ValueQueue.Slot[1].Address == SetSwitchAddress &&
                                EqQueue.Slot[1].Seq < ValueQueue.Slot[1].Seq;
  if ((ValueQueue.Count != 0 || RepeatLast) && !bandBeforeSwitch) {
    DeviceReady = false;
    MissCount = 0;
    IdleTicks = 0;
    const bool fresh = ValueQueue.Count >= 1;
    if (fresh) {
      ValueQueue.ShiftDown();
      --ValueQueue.Count;
    }
    RepeatLast = ValueQueue.Count == 0 && !RepeatLast;
    const ValueEntry entry = ValueQueue.Slot[0];
    if (fresh) ArmCompletion(entry);  // not again for the repeat
    SendValueWrite(entry);
    return true;
  }
  if (EqQueue.Count != 0) {
    DeviceReady = false;
    MissCount = 0;
    IdleTicks = 0;
    const int waiting = EqQueue.Count;
    EqQueue.ShiftDown();
    EqQueue.Count = waiting - 1;
    const EqEntry entry = EqQueue.Slot[0];
    if (!SendBandWrite(entry)) return false;  // the entry is used up
    Window.AppendLog(QStringLiteral("2:%1 %2").arg(waiting).arg(entry.Band));
  }
  return true;
}

void DeviceLink::TickIdlePeriod() {
  // A mode save waiting for the writes before it watches the line as well.
  const bool watching = LinkState == LinkConnected || WaitingSave.has_value();
  if (!watching || IdleTicks != IdlePeriodTicks) return;
  IdleTicks = 0;
  ++MissCount;
  if (DeviceReady) {
    DeviceReady = false;
    MissCount = 0;
    SendKeepAlive();
  } else if (MissCount % RetransmitEvery == 0) {
    ResendUnanswered();
  }
  if (MissCount > LostAfterPeriods) {
    MissCount = 0;
    paceTimer.stop();
    ConnectionEvent(EventLinkLost);
  }
}

void DeviceLink::SendValueWrite(const ValueEntry& entry) {
  Unanswered = entry;
  EncodeValueFrame(CmdWrite, entry.Address, static_cast<std::uint16_t>(entry.Value));
}

bool DeviceLink::SendBandWrite(const EqEntry& entry) {
  Unanswered = entry;
  if (SendBandFrame(entry)) return true;
  ShowWriteFailure();
  return false;
}

void DeviceLink::SendKeepAlive() {
  Unanswered = std::monostate{};
  SendLinkCommand(LinkKeepAlive);
}

void DeviceLink::ResendUnanswered() {
  // The frame itself may have been lost on the line: it goes again, the
  // band's frame with the band's values as they are now. With nothing
  // unanswered but a keep-alive, a keep-alive asks whether the device is there.
  if (const auto* value = std::get_if<ValueEntry>(&Unanswered)) {
    EncodeValueFrame(CmdWrite, value->Address, static_cast<std::uint16_t>(value->Value));
  } else if (const auto* band = std::get_if<EqEntry>(&Unanswered)) {
    if (!SendBandFrame(*band)) ShowWriteFailure();
  } else {
    SendLinkCommand(LinkKeepAlive);
  }
}

}  // namespace aec
