// Connection manager: the device search (searchTimer), the transfer sequencer
// (transferTimer), the connection events, the Connect/Disconnect buttons and the
// link's end when the main window closes.
#include "DeviceLink.h"

namespace aec {

namespace {
constexpr int TickCeiling = 100;           // TransferTick stops counting here
constexpr int AnswerWaitTicks = 10;        // beyond this a request counts as unanswered
constexpr int GraceTicks = 100;            // then this long before the transfer fails
constexpr int LastModeNumber = ModeCount;  // the name counter wraps above it
// How long the greeted ports have to answer, and when the ports that have
// not answered yet are greeted once more within that time.
constexpr int SearchAnswerMs = 1000;
constexpr int SearchGreetAgainMs = 500;
}  // namespace

void DeviceLink::SelectPort(int position) {
  PortSelection = position >= 0 && position < Ports.size() ? position : -1;
}

void DeviceLink::LinkBtnClick(bool connect) {
  if (Closed) return;
  // A mode switch or save still waiting for its acknowledgement belongs to
  // the link being left: its completion must not fire on the next one. Edits
  // recorded for after a transfer go with it; the next download brings the
  // device's state.
  PendingEvent.reset();
  WaitingSave.reset();
  DropRecordedEdits();
  if (connect) {
    Window.ShowLinkButtons(true);
    DeviceAnswered = false;
    SuppressSend = false;
    Diagnosis.Clear();
    // Read the port list afresh so an adapter plugged in since start-up is tried.
    Ports = Lister ? Lister() : QStringList{};
    SelectPort(-1);
    transferTimer.stop();
    paceTimer.stop();
    SetStatusText(QStringLiteral("设备搜索..."));
    TransferStep = 0;
    TransferLimit = ChannelTransferLimit;
    UpdateDialog();
    Window.SetStatusDialogVisible(true);
    StartSearch();
    return;
  }
  Window.ShowLinkButtons(false);
  LinkState = LinkNotReady;
  searchTimer.stop();
  Search.CloseSiblings();
  transferTimer.stop();
  paceTimer.stop();
  SendLinkCommand(LinkGoodbye);
  // Released, so that other programs may use the port while the window stays
  // open; the goodbye has been handed to the line first. The search opens it again.
  Port.Close();
  SetStatusText(QStringLiteral("设备未连接"));
  TransferLimit = ChannelTransferLimit;
  UpdateDialog();
  Window.SetStatusDialogVisible(false);
}

void DeviceLink::FormCloseQuery() {
  if (Closed) return;
  // The device has answered on this port when the link is connected, or
  // transfers, or waits for a mode switch or save (both need the paceTimer).
  const bool deviceAnswered = Port.IsOpen() && (LinkState == LinkConnected ||
                                                transferTimer.isActive() || paceTimer.isActive());
  Closed = true;
  searchTimer.stop();
  transferTimer.stop();
  paceTimer.stop();
  PendingEvent.reset();
  WaitingSave.reset();
  DropRecordedEdits();
  ClearQueues();
  TransferPhase = PhaseIdle;
  LinkState = LinkNotReady;
  Search.CloseSiblings();
  if (deviceAnswered) SendLinkCommand(LinkGoodbye);
  Port.Close();
  Window.SetStatusDialogVisible(false);
}

void DeviceLink::StartSearch() {
  ResetReceiver();
  const Bytes greeting = BuildValueFrame(CmdWrite, AddrLinkCommand, LinkGreeting);
  const int greeted = Search.GreetAll(Ports, greeting, [this] { OnSiblingAnswered(); });
  // Each greeted port has the same second to answer, and is greeted again
  // half-way; with none greeted the failure is reported at once, from the
  // event loop.
  GreetedAgain = greeted == 0;
  searchTimer.start(greeted > 0 ? SearchGreetAgainMs : 0);
}

void DeviceLink::OnSearchTick() {
  if (Closed) return;
  Window.SetStatusDialogVisible(true);
  if (DeviceAnswered) {
    ConnectionEvent(EventDeviceFound);
    return;
  }
  if (!GreetedAgain) {
    GreetedAgain = true;
    Search.GreetAgain(BuildValueFrame(CmdWrite, AddrLinkCommand, LinkGreeting));
    searchTimer.start(SearchAnswerMs - SearchGreetAgainMs);
    return;
  }
  Search.GiveUp(Diagnosis);
  ConnectionEvent(EventConnectFailed);
}

void DeviceLink::OnSiblingAnswered() {
  if (Closed || !searchTimer.isActive() || DeviceAnswered) return;
  // The device answered on another port than the link's own: that connection
  // becomes the link's port, and the acknowledgement it read counts as if
  // the receiver had seen it.
  if (!Search.TakeAnsweringSibling()) return;
  ResetReceiver();
  OnAcknowledgement();
}

void DeviceLink::OnPortGone() {
  if (Closed) return;
  // The port itself says it is gone (adapter pulled, device file removed):
  // a link whose device has answered ends now rather than after the silence
  // detection. During the search the port just never answers.
  if (LinkState == LinkConnected || transferTimer.isActive() || paceTimer.isActive()) {
    ConnectionEvent(EventLinkLost);
  }
}

bool DeviceLink::StepAnswered() const {
  // The receiver lets through only what answers the request that waits: the
  // requested reply for a download step, any frame or acknowledgement for an
  // upload step (both copies' when the step went out twice).
  return TransferPhase == PhaseFrameArrived || (TransferPhase == PhaseAckArrived && UploadMode);
}

void DeviceLink::AdvanceTransfer() {
  if (TransferStep >= TransferLimit) {
    TransferPhase = PhaseIdle;
    transferTimer.stop();
    ConnectionEvent(EventConnected);
  } else {
    if (TransferStep == StepModeName) {
      ModeNameRequest = {static_cast<std::uint8_t>(ModeNameIndex), 0};
      ++ModeNameIndex;
      if (ModeNameIndex > LastModeNumber) {
        ModeNameIndex = 0;
        ++TransferStep;
      }
    } else {
      if (TransferStep == ChannelTransferLimit) {
        ModeNameRequest = {static_cast<std::uint8_t>(ModeNameIndex), 0};
        ++ModeNameIndex;
      }
      ++TransferStep;
    }
    if (!RequestChannel(TransferStep, UploadMode)) {
      EndWithFailure(Port.ErrorText());
      return;
    }
    UpdateDialog();
  }
  TransferPhase = PhaseRequestSent;
  TransferTick = 0;
  UnansweredCopies = 1;
  PartlyAnswered = false;
}

void DeviceLink::TakeNextStep(bool acknowledgement) {
  if (acknowledgement && searchTimer.isActive() && DeviceAnswered) {
    // The greeting was acknowledged: the download starts now, not on the
    // search's next tick.
    Window.SetStatusDialogVisible(true);
    ConnectionEvent(EventDeviceFound);
  } else if (transferTimer.isActive() && StepAnswered()) {
    AdvanceTransfer();
  } else if (acknowledgement && paceTimer.isActive() && !PendingEvent) {
    // Everything that waits goes on the acknowledgement that frees the line,
    // and a mode save once nothing else waits.
    if (SendNextWaitingFrame()) SendWaitingSave();
  } else if (acknowledgement && paceTimer.isActive() && PendingEvent == EventModeSwitched) {
    // The recall's acknowledgement starts the reload at once. A mode save
    // completes on the tick instead: its message box must not open inside
    // the receive handler.
    TickPendingEvent();
  }
}

void DeviceLink::OnTransferTick() {
  if (Closed) return;
  if (TransferTick < TickCeiling) ++TransferTick;
  UpdateDialog();
  Window.SetStatusDialogVisible(true);

  if (PartlyAnswered && TransferPhase == PhaseGrace && TransferTick >= GraceTicks) {
    // The second copy's acknowledgement never came: that copy was lost, and
    // the acknowledgement that did come answers the step.
    TransferPhase = PhaseAckArrived;
  }

  if (StepAnswered()) {
    AdvanceTransfer();
  } else if (TransferPhase == PhaseRequestSent && TransferTick > AnswerWaitTicks) {
    // The first request goes once more, unless one copy has been answered.
    if (TransferStep == 0 && !PartlyAnswered) {
      if (!RequestChannel(0, UploadMode)) {
        EndWithFailure(Port.ErrorText());
        return;
      }
      ++UnansweredCopies;
    }
    TransferPhase = PhaseGrace;
    TransferTick = 0;
  } else if (TransferPhase == PhaseGrace && TransferTick >= GraceTicks) {
    TransferPhase = PhaseIdle;
    ConnectionEvent(EventConnectFailed);
  }
}

void DeviceLink::ConnectionEvent(LinkEvent event) {
  if (Closed) return;
  switch (event) {
    case EventConnected:
      OnConnected();
      return;
    case EventModeSwitched:
      OnModeSwitched();
      return;
    case EventModeSaved:
      OnModeSaved();
      return;
    case EventDeviceFound:
      OnDeviceFound();
      return;
    case EventUpload:
      OnUpload();
      return;
    case EventLinkLost:
      OnLinkLost();
      return;
    case EventConnectFailed: {
      // After a search, one line per port the operator can do something about.
      QStringList lines{QStringLiteral("连接失败!")};
      lines << Diagnosis.Lines();
      Diagnosis.Clear();
      EndWithFailure(lines.join('\n'));
      return;
    }
    default:
      return;
  }
}

void DeviceLink::OnConnected() {
  // After an upload or a reload the operator's edits made meanwhile win: they
  // go into the tables before the pages are shown, and to the device once
  // connected. A reload starts them from the set of the mode it brought.
  if (RecordingEdits && !UploadMode) {
    EditsStartSet = static_cast<std::uint8_t>(Store.ChannelBlock.Get(ChannelMusic, 1) != 0);
  }
  const std::uint8_t set = EditsStartSet;
  const std::vector<RecordedEdit> edits = TakeRecordedEdits();
  StoreRecordedEdits(edits, set);
  Store.DanceMode = Store.ChannelBlock.Get(ChannelMusic, 1);
  Window.RefreshAllPages();
  LinkState = LinkConnected;
  ClearQueues();
  Window.ShowLinkButtons(true);
  SetStatusText(QStringLiteral("设备已连接"));
  UpdateDialog();
  Window.SetStatusDialogVisible(false);
  paceTimer.start();
  SendRecordedEdits(edits, set);
}

void DeviceLink::StartTransfer(int limit, bool upload) {
  searchTimer.stop();
  transferTimer.start();
  paceTimer.stop();
  TransferStep = 0;
  TransferLimit = limit;
  UploadMode = upload;
  UnansweredCopies = 1;
  PartlyAnswered = false;
}

void DeviceLink::OnModeSwitched() {
  StartTransfer(ChannelTransferLimit, /*upload=*/false);
  ClearQueues();
  SetStatusText(QStringLiteral("加载中..."));
  RequestChannel(0, /*upload=*/false);  // a value frame: cannot fail
  // The first request is timed like every later one.
  TransferPhase = PhaseRequestSent;
  TransferTick = 0;
  LinkState = LinkNotReady;
}

bool DeviceLink::StartModeSave(int mode, const std::string& name) {
  if (Closed || mode < 0 || mode >= ModeCount) return false;
  Store.ModeNames[static_cast<std::size_t>(mode)] = name;
  if (LinkState != LinkConnected) return true;  // the next download brings the device's name back
  std::string text;
  text.push_back(static_cast<char>(mode));
  text.push_back('\0');
  text += name;
  const auto payload = EncodeTextPayload(AddrModeSave, text);
  if (!payload || payload->size() > MaxFramePayload) return false;
  // The device stores what it holds when the frame arrives, so the frame
  // waits for every write before it; edits made meanwhile are recorded and
  // follow the save.
  WaitingSave = text;
  SetStatusText(QStringLiteral("保存中..."));
  LinkState = LinkNotReady;
  MissCount = 0;
  BeginRecordingEdits(static_cast<std::uint8_t>(Store.DanceMode != 0));
  SendWaitingSave();
  return true;
}

void DeviceLink::OnModeSaved() {
  const std::uint8_t set = EditsStartSet;
  const std::vector<RecordedEdit> edits = TakeRecordedEdits();
  Window.RebuildModeList();
  LinkState = LinkConnected;
  SetStatusText(QStringLiteral("设备已连接"));
  // Sent before the message box, which waits for the operator.
  SendRecordedEdits(edits, set);
  Window.ShowMessage(QStringLiteral("保存成功!"));
}

void DeviceLink::OnDeviceFound() {
  Diagnosis.Clear();  // a later failure is the transfer's, not the search's
  // The other greeted ports close without another byte.
  if (const std::optional<int> found = Search.KeepOwnPort()) SelectPort(*found);
  // The download brings the device's state: nothing recorded before counts.
  WaitingSave.reset();
  DropRecordedEdits();
  StartTransfer(FullDownloadLimit, /*upload=*/false);
  ClearQueues();
  RequestChannel(0, /*upload=*/false);
  TransferPhase = PhaseRequestSent;
  TransferTick = 0;
  LinkState = LinkNotReady;
  SetStatusText(QStringLiteral("连接中..."));
}

void DeviceLink::OnUpload() {
  if (LinkState != LinkConnected) return;
  StartTransfer(ChannelTransferLimit, /*upload=*/true);
  // The upload carries channels 0 to 8 as the tables hold them; edits made
  // while it runs are recorded, and so are the system writes still waiting.
  BeginRecordingEdits(static_cast<std::uint8_t>(Store.ChannelBlock.Get(ChannelMusic, 1) != 0));
  RecordWaitingValueWrites(/*systemOnly=*/true);
  ValueQueue.Count = 0;
  RepeatLast = false;
  SetStatusText(QStringLiteral("下载数据..."));
  LinkState = LinkNotReady;
  // Channel 0 must be acknowledged before channel 1 goes: an acknowledgement
  // left over from before the upload does not count.
  TransferPhase = PhaseRequestSent;
  TransferTick = 0;
  if (!RequestChannel(0, /*upload=*/true)) EndWithFailure(Port.ErrorText());
}

void DeviceLink::OnLinkLost() {
  transferTimer.stop();
  searchTimer.stop();
  paceTimer.stop();
  TransferPhase = PhaseIdle;  // a transfer cut short waits for nothing any more
  PendingEvent.reset();
  WaitingSave.reset();
  DropRecordedEdits();
  SuppressSend = false;
  LinkState = LinkNotReady;
  Window.ShowLinkButtons(false);
  SetStatusText(QStringLiteral("设备未连接"));
  UpdateDialog();
  Window.SetStatusDialogVisible(false);
  Window.ShowMessage(QStringLiteral("已断开连接!"));
}

void DeviceLink::EndWithFailure(const QString& message) {
  transferTimer.stop();
  searchTimer.stop();
  TransferPhase = PhaseIdle;
  DropRecordedEdits();
  SuppressSend = false;
  SetStatusText(QStringLiteral("设备未连接"));
  UpdateDialog();
  Window.ShowLinkButtons(false);
  Window.SetStatusDialogVisible(false);
  Window.ShowMessage(message);
}

}  // namespace aec
