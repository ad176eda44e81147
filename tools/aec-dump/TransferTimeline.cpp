/*
 * Sorts the read requests sent during a connection into download phases and turns their timing
 * into report lines. FrameSent looks at each outgoing frame, keeps only read requests whose
 * address falls in a known group, and counts consecutive requests of one kind as a single phase
 * that starts at its first request. Connected records the end of the download. Lines measures each
 * phase up to the next phase's start, or up to the connected time for the last one. FrameSent
 * needs its times in rising order.
 */
#include "TransferTimeline.h"

#include <array>

#include "Frames.h"
#include "ParamTables.h"

namespace aec {

namespace {

// PhaseKinds is the count of kinds and sizes PhaseNames, so the names must stay in the same order
// as the enum.
enum PhaseKind { Channels, ModeNames, SystemValues, Volumes, DeviceId, PhaseKinds };
constexpr std::array<const char*, PhaseKinds> PhaseNames{"channels", "mode names", "system values",
                                                         "volumes", "device id"};

// The download phase a read request belongs to; nothing for other frames.
std::optional<int> PhaseOf(std::span<const std::uint8_t> frame) {
  constexpr std::size_t AddressEnd = 6;  // FC B1, length, command, address
  // Byte 3 is the command. Frames of fewer than six bytes, or with any command other than a read,
  // belong to no phase.
  if (frame.size() < AddressEnd || frame[3] != CmdRead) return std::nullopt;
  // The address is big-endian in bytes 4 and 5, so bytes 0x12 0x34 give 0x1234.
  const auto address = static_cast<ParamAddress>(frame[4] << 8 | frame[5]);
  if (address == AddrChannelRequest) return Channels;
  if (address == AddrModeName) return ModeNames;
  if (address >= AddrModeSave && address < AddrChannelUpload) return SystemValues;
  if (address >= AddrMusicVolume && address <= AddrEffectVolume) return Volumes;
  if (address == AddrDeviceId) return DeviceId;
  return std::nullopt;
}

QString Seconds(double ms) {
  return QStringLiteral("%1 s").arg(ms / 1000.0, 0, 'f', 3);
}

}  // namespace

void TransferTimeline::FrameSent(double ms, std::span<const std::uint8_t> frame) {
  const std::optional<int> kind = PhaseOf(frame);
  if (!kind) return;
  // A new entry opens only when the kind changes. A kind that comes back after another phase gets
  // a second entry and is listed twice.
  if (phases_.empty() || phases_.back().kind != *kind) {
    phases_.push_back({*kind, ms, 0});
  }
  ++phases_.back().requests;
}

QStringList TransferTimeline::Lines() const {
  QStringList lines;
  if (phases_.empty()) return lines;
  lines << QStringLiteral("search ") + Seconds(phases_.front().startMs);
  if (connectedMs_) {
    lines << QStringLiteral("download ") + Seconds(*connectedMs_ - phases_.front().startMs);
  }
  // For example, starts at 1004 and 1266 ms with connected at 1456 ms give "search 1.004 s",
  // "download 0.452 s", then 0.262 s and 0.190 s.
  for (std::size_t k = 0; k < phases_.size(); ++k) {
    const Phase& phase = phases_[k];
    const std::optional<double> end =
        k + 1 < phases_.size() ? std::optional(phases_[k + 1].startMs) : connectedMs_;
    // Until Connected has been called, the last phase has no end and is left out.
    if (!end) break;
    lines << QStringLiteral("  %1 %2 (%3 %4)")
                 .arg(QString::fromLatin1(PhaseNames[static_cast<std::size_t>(phase.kind)]),
                      Seconds(*end - phase.startMs), QString::number(phase.requests),
                      phase.requests == 1 ? QStringLiteral("request") : QStringLiteral("requests"));
  }
  return lines;
}

}  // namespace aec
