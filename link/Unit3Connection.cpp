// Connection manager: the device search (Timer1), the transfer sequencer
// (Timer2), the connection events and the Connect/Disconnect buttons.
#include "Unit3.h"

namespace aec {

namespace {
constexpr int TickCeiling = 100;           // TransferTick stops counting here
constexpr int AnswerWaitTicks = 10;        // beyond this a request counts as unanswered
constexpr int GraceTicks = 100;            // then this long before the transfer fails
constexpr int LastModeNumber = ModeCount;  // the name counter wraps above it
}  // namespace

void TForm3::SelectPort(int position) {
  PortSelection = position >= 0 && position < Ports.size() ? position : -1;
}

void TForm3::LinkBtnClick(bool connect) {
  // A mode switch or save still waiting for its acknowledgement belongs to
  // the link being left: its completion must not fire on the next one.
  PendingEvent = 0;
  if (connect) {
    Window.ShowLinkButtons(true);
    DeviceAnswered = 0;
    PortIndex = 0;
    SuppressSend = 0;
    // Read the port list afresh so an adapter plugged in since start-up is tried.
    Ports = Lister ? Lister() : QStringList{};
    SelectPort(0);
    Timer1.start();
    Timer2.stop();
    HoldTimer.stop();
    SetStatusText(QStringLiteral("设备搜索..."));
    TransferStep = 0;
    TransferLimit = ChannelTransferLimit;
    UpdateDialog();
    Window.SetStatusDialogVisible(true);
    return;
  }
  Window.ShowLinkButtons(false);
  LinkState = 0;
  Timer1.stop();
  Timer2.stop();
  HoldTimer.stop();
  SendLinkCommand(LinkGoodbye);  // the port stays open
  SetStatusText(QStringLiteral("设备未连接"));
  TransferLimit = ChannelTransferLimit;
  UpdateDialog();
  Window.SetStatusDialogVisible(false);
}

void TForm3::FormCloseQuery() {
  if (LinkState == LinkConnected) SendLinkCommand(LinkGoodbye);
}

void TForm3::Timer1Timer() {
  Window.SetStatusDialogVisible(true);
  if (DeviceAnswered == 1) {
    ConnectionEvent(EventDeviceFound);
    return;
  }
  if (PortIndex > LastPortIndex + 1 || PortSelection < 0) {
    PortIndex = 0;
    ConnectionEvent(EventConnectFailed);
    return;
  }
  // One port per tick; it stays open until the next tick to catch the
  // acknowledgement of the greeting. Failures just move on to the next port.
  Port.Close();
  SelectPort(PortIndex);
  const QString name = PortSelection >= 0 ? Ports[PortSelection] : QString();
  LastPortIndex = PortSelection;
  if (Port.Open(name)) SendLinkCommand(LinkGreeting);
  ++PortIndex;
}

void TForm3::Timer2Timer() {
  if (TransferTick < TickCeiling) ++TransferTick;
  UpdateDialog();
  Window.SetStatusDialogVisible(true);

  if (PartlyAnswered && TransferPhase == PhaseGrace && TransferTick >= GraceTicks) {
    // The second copy's acknowledgement never came: that copy was lost, and
    // the acknowledgement that did come answers the step.
    TransferPhase = PhaseAckArrived;
  }

  // The receiver lets through only what answers the request that waits: the
  // requested reply for a download step, any frame or acknowledgement for an
  // upload step (both copies' when the step went out twice).
  const bool answered =
      TransferPhase == PhaseFrameArrived || (TransferPhase == PhaseAckArrived && UploadMode == 1);
  if (answered) {
    if (TransferStep >= TransferLimit) {
      TransferPhase = PhaseIdle;
      Timer2.stop();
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
    }
    TransferPhase = PhaseRequestSent;
    TransferTick = 0;
    UnansweredCopies = 1;
    PartlyAnswered = false;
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

void TForm3::ConnectionEvent(int event) {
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
    case EventConnectFailed:
      EndWithFailure(QStringLiteral("连接失败!"));
      return;
    default:
      return;
  }
}

void TForm3::OnConnected() {
  Store.DanceMode = Store.ChannelBlock.Get(ChannelMusic, 1);
  Window.RefreshAllPages();
  LinkState = LinkConnected;
  ClearQueues();
  Window.ShowLinkButtons(true);
  SetStatusText(QStringLiteral("设备已连接"));
  UpdateDialog();
  Window.SetStatusDialogVisible(false);
  HoldTimer.start();
}

void TForm3::StartTransfer(int limit, int upload) {
  Timer1.stop();
  Timer2.start();
  HoldTimer.stop();
  TransferStep = 0;
  TransferLimit = limit;
  UploadMode = upload;
  UnansweredCopies = 1;
  PartlyAnswered = false;
}

void TForm3::OnModeSwitched() {
  StartTransfer(ChannelTransferLimit, 0);
  ClearQueues();
  SetStatusText(QStringLiteral("加载中..."));
  RequestChannel(0, 0);  // a value frame: cannot fail
  // The first request is timed like every later one.
  TransferPhase = PhaseRequestSent;
  TransferTick = 0;
  LinkState = 0;
}

bool TForm3::StartModeSave(int mode, const std::string& name) {
  if (mode < 0 || mode >= ModeCount) return false;
  Store.ModeNames[static_cast<std::size_t>(mode)] = name;
  if (LinkState != LinkConnected) return true;  // the next download brings the device's name back
  std::string text;
  text.push_back(static_cast<char>(mode));
  text.push_back('\0');
  text += name;
  const bool sent = SendTextCommand(AddrModeSave, text);
  // An acknowledgement of an earlier frame must not report the save done.
  DeviceReady = 0;
  PendingEvent = EventModeSaved;
  SetStatusText(QStringLiteral("保存中..."));
  LinkState = 0;
  MissCount = 0;
  return sent;
}

void TForm3::OnModeSaved() {
  Window.RebuildModeList();
  LinkState = LinkConnected;
  SetStatusText(QStringLiteral("设备已连接"));
  Window.ShowMessage(QStringLiteral("保存成功!"));
}

void TForm3::OnDeviceFound() {
  StartTransfer(FullDownloadLimit, 0);
  ClearQueues();
  RequestChannel(0, 0);
  TransferPhase = PhaseRequestSent;
  TransferTick = 0;
  LinkState = 0;
  SetStatusText(QStringLiteral("连接中..."));
}

void TForm3::OnUpload() {
  if (LinkState != LinkConnected) return;
  StartTransfer(ChannelTransferLimit, 1);
  ValueQueue.Count = 0;
  RepeatLast = 0;
  SetStatusText(QStringLiteral("下载数据..."));
  LinkState = 0;
  // Channel 0 must be acknowledged before channel 1 goes: an acknowledgement
  // left over from before the upload does not count.
  TransferPhase = PhaseRequestSent;
  TransferTick = 0;
  if (!RequestChannel(0, 1)) EndWithFailure(Port.ErrorText());
}

void TForm3::OnLinkLost() {
  Timer2.stop();
  Timer1.stop();
  HoldTimer.stop();
  SuppressSend = 0;
  LinkState = 0;
  Window.ShowLinkButtons(false);
  SetStatusText(QStringLiteral("设备未连接"));
  UpdateDialog();
  Window.SetStatusDialogVisible(false);
  Window.ShowMessage(QStringLiteral("已断开连接!"));
}

void TForm3::EndWithFailure(const QString& message) {
  Timer2.stop();
  Timer1.stop();
  TransferPhase = PhaseIdle;
  SuppressSend = 0;
  SetStatusText(QStringLiteral("设备未连接"));
  UpdateDialog();
  Window.ShowLinkButtons(false);
  Window.SetStatusDialogVisible(false);
  Window.ShowMessage(message);
}

}  // namespace aec
