// Receiving side of the link: assembles acknowledgements (FE BB, FE AA) and
// frames (FC B1 L command addrHi addrLo payload checksum) from whatever the
// port has delivered, verifies checksums and stores what frames carry.
//
// The receiver only ever reads bytes that are already waiting. Every complete
// message waiting is taken in one receive event; an incomplete one stays where
// it is until the port reports more bytes.
#include "DeviceLink.h"

#include <algorithm>

namespace aec {

namespace {
constexpr std::uint16_t FrameHeaderBytes = 3;  // B1, L, command after FC
constexpr std::uint16_t AckTailBytes = 1;      // BB or AA after FE
constexpr std::uint8_t MinFrameLength = 4;     // command, address, checksum
constexpr std::size_t PayloadOffset = 6;
constexpr std::size_t DeviceIdBytes = 4;

// System channel indices a reply may carry.
constexpr int SysModeName = 0;
constexpr int SysCurrentMode = 2;
constexpr int SysSystemPassword = 4;
constexpr int SysKeyLockPassword = 5;
constexpr int SysLinkCommand = 48;
constexpr int SysDeviceId = 64;

bool IsIgnoredSystemIndex(int index) {
  return index == 1 || index == 15 || index == 16 || index == SysLinkCommand;
}
}  // namespace

std::size_t DeviceLink::RxAvailable() const {
  return RxPending.size() + Port.BytesWaiting();
}

std::size_t DeviceLink::RxTake(std::span<std::uint8_t> out) {
  const std::size_t fromPending = std::min(out.size(), RxPending.size());
  std::copy_n(RxPending.begin(), fromPending, out.begin());
  RxPending.erase(RxPending.begin(), RxPending.begin() + static_cast<std::ptrdiff_t>(fromPending));
  if (fromPending == out.size()) return fromPending;
  return fromPending + Port.Read(out.subspan(fromPending));
}

void DeviceLink::ResetReceiver() {
  RxState = RxHunting;
  RxNeed = 0;
  RxGot = 0;
  RxBuffer.clear();
  RxPending.clear();
}

void DeviceLink::OnBytesArrived() {
  if (Closed) return;
  // Each message of a burst counts from the bytes waiting when it began, as
  // if it had come in an event of its own.
  RxEventCount = RxAvailable();
  while (RxStep()) {
  }
}

bool DeviceLink::RxStep() {
  switch (RxState) {
    case RxHunting:
      return RxHunt();
    case RxHeader:
      return RxReadHeader();
    case RxBody:
      return RxReadBody();
    default:
      RxState = RxHunting;
      return true;
  }
}

bool DeviceLink::RxHunt() {
  std::uint8_t byte = 0;
  if (RxTake(std::span(&byte, 1)) == 0) return false;
  if (byte == FrameStart || byte == AckStart) {
    RxBuffer.assign(1, byte);
    RxState = RxHeader;
    RxNeed = byte == FrameStart ? FrameHeaderBytes : AckTailBytes;
    RxGot = 0;
  }
  return true;  // anything else before a start byte is dropped
}

bool DeviceLink::RxReadHeader() {
  while (RxGot < RxNeed) {
    std::uint8_t byte = 0;
    if (RxTake(std::span(&byte, 1)) == 0) return false;
    RxBuffer.push_back(byte);
    ++RxGot;
  }
  if (RxBuffer.front() == AckStart) {
    const std::uint8_t tail = RxBuffer[1];
    if (tail == AckReady || tail == AckReadyAlt) {
      RxBuffer.clear();
      RxState = RxHunting;
      RxNeed = 0;
      RxGot = 0;
      RxEventCount = RxAvailable();
      OnAcknowledgement();
    } else {
      RxRestartAfterBadHeader();
    }
    return true;
  }
  const std::uint8_t length = RxBuffer[2];
  const std::uint8_t command = RxBuffer[3];
  const bool valid = RxBuffer[1] == FrameKey && (command == CmdWrite || command == CmdRead) &&
                     length >= MinFrameLength;
  if (!valid) {
    RxRestartAfterBadHeader();
    return true;
  }
  RxState = RxBody;
  RxNeed = static_cast<std::uint16_t>(length - 1);  // address, payload, checksum
  RxGot = 0;
  return true;
}

void DeviceLink::RxRestartAfterBadHeader() {
  // The bytes after the start byte may hold the start of the next message.
  RxPending.insert(RxPending.begin(), RxBuffer.begin() + 1, RxBuffer.end());
  RxBuffer.clear();
  RxState = RxHunting;
  RxNeed = 0;
  RxGot = 0;
}

bool DeviceLink::RxReadBody() {
  const std::size_t waiting = RxAvailable();
  if (waiting < RxNeed) return false;  // taken whole once it has all arrived
  Window.AppendLog(QStringLiteral("缓存长度K:C:L=%1 %1 %2").arg(RxEventCount).arg(RxNeed));
  const std::size_t start = RxBuffer.size();
  RxBuffer.resize(start + RxNeed);
  const std::size_t got = RxTake(std::span(RxBuffer).subspan(start));
  RxBuffer.resize(start + got);
  RxGot = static_cast<std::uint16_t>(got);
  // The port reported the bytes, so they are all there; should it ever hand
  // over fewer, the partial frame is dropped and hunting resumes.
  if (RxGot == RxNeed) {
    DecodeFrame(RxBuffer);
    OnFrameArrived(RxBuffer);
  }
  RxBuffer.clear();
  RxState = RxHunting;
  RxNeed = 0;
  RxGot = 0;
  RxEventCount = RxAvailable();
  return true;
}

bool DeviceLink::AwaitingAnswer() const {
  return TransferPhase == PhaseRequestSent || TransferPhase == PhaseGrace;
}

void DeviceLink::OnAcknowledgement() {
  DeviceAnswered = true;
  DeviceReady = true;
  Unanswered = std::monostate{};
  if (!AwaitingAnswer()) {
    TransferPhase = PhaseAckArrived;
  } else if (UploadMode) {
    // An acknowledgement answers an upload step, never a download step: a
    // stray one must not cancel the wait (and its time limit) for a requested frame.
    CountUploadAnswer(PhaseAckArrived);
  }
  TakeNextStep(/*acknowledgement=*/true);
}

void DeviceLink::OnFrameArrived(std::span<const std::uint8_t> frame) {
  if (!AwaitingAnswer()) {
    TransferPhase = PhaseFrameArrived;
  } else if (UploadMode) {
    CountUploadAnswer(PhaseFrameArrived);
  } else if (IsReplyToOutstandingRequest(frame)) {
    // A late copy of an earlier reply has been stored where its address says;
    // it must not be taken for the answer to the request that waits now, or
    // every later reply would be credited one request late.
    TransferPhase = PhaseFrameArrived;
  }
  TakeNextStep(/*acknowledgement=*/false);
}

bool DeviceLink::IsReplyToOutstandingRequest(std::span<const std::uint8_t> frame) const {
  if (frame.size() < PayloadOffset) return false;
  const int channel = frame[4];
  // A channel comes back as its own data, whatever index the run starts at.
  if (TransferStep >= 0 && TransferStep < EqChannelCount) return channel == TransferStep;
  const std::optional<ParamAddress> asked = RequestAddress(TransferStep);
  return asked && MakeAddress(channel, frame[5]) == *asked;
}

void DeviceLink::CountUploadAnswer(TransferPhaseValue phase) {
  if (UnansweredCopies > 1) {
    // One of the two copies is answered; the other one's acknowledgement may
    // still be on its way and must not answer the next step. It gets as long
    // as any request gets before it is taken as lost (OnTransferTick).
    --UnansweredCopies;
    PartlyAnswered = true;
    TransferPhase = PhaseRequestSent;
    TransferTick = 0;
    return;
  }
  UnansweredCopies = 0;
  TransferPhase = phase;
}

void DeviceLink::DecodeFrame(std::span<const std::uint8_t> frame) {
  const std::size_t n = frame.size();
  if (n < MinFrameLength + 3u) return;  // no room for address and checksum

  unsigned sum = frame[0];
  for (std::size_t k = 3; k + 1 < n; ++k) sum += frame[k];
  const unsigned computed = (sum & 0xFF) ^ frame[1];
  const unsigned received = frame[n - 1];
  if (computed != received) {
    Window.AppendLog(QString::number(frame[4]) + QStringLiteral("********************"));
    Window.AppendLog(
        QStringLiteral("校验数据匹配不一致:%1得到的验证数据：%2").arg(computed).arg(received));
    Window.AppendLog(QStringLiteral("接收到的错误数据：") + HexDump(frame));
  }

  // The command byte is not looked at: A7 and A0 frames are stored alike.
  const int channel = frame[4];
  const int index = frame[5];
  const auto payload = frame.subspan(PayloadOffset, n - PayloadOffset - 1);
  if (channel < ChannelSystem) {
    // A run of 16-bit values from `index` on; whatever would pass the end of
    // the row is cut off.
    const std::size_t values = payload.size() / 2;
    for (std::size_t j = 0; j < values; ++j) {
      const int column = index + static_cast<int>(j);
      if (!ChannelBlockTable::Contains(channel, column)) break;
      Store.ChannelBlock.Set(channel, column, payload[2 * j] + 256 * payload[2 * j + 1]);
    }
  } else if (channel == ChannelSystem) {
    StoreSystemValue(index, payload);
  }
  // Channels above the system channel do not exist: nothing is stored.
}

void DeviceLink::StoreSystemValue(int index, std::span<const std::uint8_t> payload) {
  if (IsIgnoredSystemIndex(index)) return;
  switch (index) {
    case SysModeName:
      // The slot is the one the sequencer asked for; without a request
      // outstanding the name has no place and is dropped.
      if (ModeNameIndex >= 1 && ModeNameIndex <= ModeNameSlots) {
        Store.ModeNames[static_cast<std::size_t>(ModeNameIndex - 1)] = DecodeNameText(payload);
      }
      return;
    case SysCurrentMode:
      // The mode the device is in, so the mode list shows it after a
      // reconnect; anything but a mode number is not taken.
      if (payload.size() >= 2) {
        const int mode = payload[0] + 256 * payload[1];
        if (mode < ModeCount) Store.ChannelBlock.Set(ChannelSystem, index, mode);
      }
      return;
    case SysSystemPassword:
      Store.SystemPassword = DecodeDigitText(payload);
      return;
    case SysKeyLockPassword:
      Store.KeyLockPassword = DecodeDigitText(payload);
      return;
    case SysDeviceId:
      if (payload.size() >= DeviceIdBytes) {
        Window.SetDeviceId(HexDump(payload.first(DeviceIdBytes)).remove(QLatin1Char(' ')));
      }
      return;
    default:
      if (index < SysLinkCommand && payload.size() >= 2) {
        Store.ChannelBlock.Set(ChannelSystem, index, payload[0] + 256 * payload[1]);
      }
      return;
  }
}

}  // namespace aec
