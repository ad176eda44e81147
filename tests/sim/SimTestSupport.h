// Test helpers: a host-side reading of what the simulated processor sends,
// following the host's receive rules, and the host's download sequence.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Frames.h"
#include "ParamTables.h"
#include "SimProcessor.h"

namespace aec::simtest {

// One message as the host's receiver sees it: an acknowledgement or a frame.
struct HostMessage {
  bool isAck = false;
  Bytes bytes;  // the whole message

  ParamAddress Address() const { return static_cast<ParamAddress>((bytes[4] << 8) | bytes[5]); }
  Bytes Payload() const { return Bytes(bytes.begin() + 6, bytes.end() - 1); }
  bool ChecksumOk() const {
    const Bytes payload = Payload();
    return FrameChecksum(bytes[3], Address(), payload) == bytes.back();
  }
};

// Splits device output into acknowledgements and frames. Anything else fails
// the calling test through the returned nullopt.
std::optional<std::vector<HostMessage>> SplitMessages(const Bytes& out);

// What the host holds after a download.
struct HostCopy {
  ChannelBlockTable block;
  std::array<std::string, ModeCount> names;
  std::string systemPassword;
  std::string keyLockPassword;
  Bytes identifier;
  int answered = 0;  // requests that got exactly one good frame back
};

// The 42 requests of the full download, in order.
std::vector<Bytes> DownloadRequests();
// Sends the nine channel requests (and with `full` the other 33) one by one,
// each answer decoded the way the host stores it.
HostCopy Download(SimProcessor& device, bool full = true);

Bytes Concat(const std::vector<SimChunk>& chunks);

}  // namespace aec::simtest
