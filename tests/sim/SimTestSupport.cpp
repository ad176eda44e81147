/*
 * Reads the simulated processor's output as the host does and replays the host's download against
 * it. SplitMessages cuts bytes into two-byte acknowledgements and length-prefixed frames. Download
 * sends each request from DownloadRequests on its own, splits the reply and stores good answers in
 * a HostCopy by address. Concat joins sent chunks into one stream.
 */
#include "SimTestSupport.h"

namespace aec::simtest {

std::optional<std::vector<HostMessage>> SplitMessages(const Bytes& out) {
  std::vector<HostMessage> messages;
  std::size_t at = 0;
  while (at < out.size()) {
    if (out[at] == AckStart && at + 1 < out.size() &&
        (out[at + 1] == AckReady || out[at + 1] == AckReadyAlt)) {
      messages.push_back({true, Bytes(out.begin() + at, out.begin() + at + 2)});
      at += 2;
      continue;
    }
    // A frame needs its start, key and length bytes; anything else, or a stream ending inside
    // them, fails the whole split.
    if (out[at] != FrameStart || at + 3 > out.size() || out[at + 1] != FrameKey) {
      return std::nullopt;
    }
    // The length counts the bytes after the three-byte header: a length of 5 gives an 8-byte
    // frame.
    const std::size_t size = out[at + 2] + 3u;
    if (at + size > out.size()) return std::nullopt;
    messages.push_back({false, Bytes(out.begin() + at, out.begin() + at + size)});
    at += size;
  }
  return messages;
}

std::vector<Bytes> DownloadRequests() {
  std::vector<Bytes> requests;
  for (int n = 0; n < EqChannelCount; ++n) {
    requests.push_back(BuildValueFrame(CmdRead, AddrChannelRequest, static_cast<std::uint16_t>(n)));
  }
  for (int m = 0; m < ModeCount; ++m) {
    const Bytes payload{static_cast<std::uint8_t>(m), 0};
    requests.push_back(*BuildBlockFrame(CmdRead, AddrModeName, payload));
  }
  std::vector<ParamAddress> system;
  for (ParamAddress a = AddrModeSave; a <= 0x090E; ++a) system.push_back(a);
  system.insert(system.end(), {AddrMusicVolume, AddrMicVolume, AddrEffectVolume, AddrDeviceId});
  for (ParamAddress a : system) requests.push_back(*BuildBlockFrame(CmdRead, a, Bytes{}));
  return requests;
}

HostCopy Download(SimProcessor& device, bool full) {
  HostCopy copy;
  std::vector<Bytes> requests = DownloadRequests();
  // Without full, only the channel reads are sent.
  if (!full) requests.resize(EqChannelCount);
  int nameSlot = 0;
  for (const Bytes& request : requests) {
    const auto messages = SplitMessages(device.FeedBytes(request));
    // Only a reply of exactly one frame with a good checksum counts; anything else leaves the copy
    // unchanged.
    if (!messages || messages->size() != 1 || (*messages)[0].isAck) continue;
    const HostMessage& m = (*messages)[0];
    if (!m.ChecksumOk()) continue;
    ++copy.answered;
    const Bytes payload = m.Payload();
    const int ch = ChannelOf(m.Address());
    const int index = IndexOf(m.Address());
    if (ch < EqChannelCount) {
      // Little-endian 16-bit pairs fill consecutive columns: bytes 0x34, 0x12 store 0x1234, and an
      // odd last byte is dropped.
      for (std::size_t j = 0; j + 1 < payload.size(); j += 2) {
        copy.block.Set(ch, index + static_cast<int>(j / 2), payload[j] | (payload[j + 1] << 8));
      }
    } else if (m.Address() == AddrModeName) {
      // Slots fill in the order the answers come, so a skipped name answer shifts the later names.
      copy.names.at(static_cast<std::size_t>(nameSlot++)) = DecodeNameText(payload);
    } else if (m.Address() == AddrSystemPassword) {
      copy.systemPassword = DecodeDigitText(payload);
    } else if (m.Address() == AddrKeyLockPassword) {
      copy.keyLockPassword = DecodeDigitText(payload);
    } else if (m.Address() == AddrDeviceId) {
      copy.identifier = payload;
    } else if (m.Address() != AddrModeSave && m.Address() != AddrCurrentMode &&
               payload.size() >= 2) {
      copy.block.Set(ChannelSystem, index, payload[0] | (payload[1] << 8));
    }
  }
  return copy;
}

Bytes Concat(const std::vector<SimChunk>& chunks) {
  Bytes out;
  for (const SimChunk& c : chunks) out.insert(out.end(), c.bytes.begin(), c.bytes.end());
  return out;
}

}  // namespace aec::simtest
