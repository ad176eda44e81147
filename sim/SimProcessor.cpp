/*
 * Runs the device's behaviour for SimProcessor. Feed hands bytes to the frame parser and logs each
 * frame. It drops lost, bad or silenced frames and dispatches the rest to HandleWrite or
 * HandleRead, which change state_ and give at most one Answer per frame. Deliver applies the reply
 * faults to the collected answers and cuts them into timed SimChunks. Every random choice draws
 * from the one dice_ generator, so a given seed and the same input in the same call order repeat
 * the same faults.
 */
#include "SimProcessor.h"

#include <algorithm>

namespace aec {

namespace {

constexpr std::size_t EqBandPayloadBytes = 2 + 2 * EqFieldCount;  // band number + five fields

// The 16-bit value a write carries (low byte first); a single byte counts as
// the low byte; no payload, no value.
std::optional<int> PayloadValue(std::span<const std::uint8_t> payload) {
  if (payload.empty()) return std::nullopt;
  if (payload.size() == 1) return payload[0];
  // {0x34, 0x12} gives 0x1234 and {0x07} gives 7; any bytes after the second are ignored.
  return payload[0] | (payload[1] << 8);
}

int ValueAt(std::span<const std::uint8_t> payload, std::size_t k) {
  // Reads the k-th 16-bit value, low byte first; the caller must make sure bytes 2k and 2k+1
  // exist.
  return payload[2 * k] | (payload[2 * k + 1] << 8);
}

void CopyAudioRows(const ChannelBlockTable& from, ChannelBlockTable& to) {
  // Copies only the audio rows below SimModeChannels, so saving or switching a mode leaves the
  // system row alone.
  for (int c = 0; c < SimModeChannels; ++c) {
    for (int col = 0; col < ChannelBlockColumns; ++col) to.Set(c, col, from.Get(c, col));
  }
}

void PushLimited(std::deque<Bytes>& log, const Bytes& frame, std::size_t limit) {
  // Keeps the newest limit entries; a limit of 0 leaves the log empty.
  log.push_back(frame);
  while (log.size() > limit) log.pop_front();
}

}  // namespace

SimProcessor::SimProcessor(SimOptions options)
    : options_(options), state_(InitialSimState(options)), dice_(options.seed) {}

bool SimProcessor::IsSilent() const {
  const SimFaults& f = options_.faults;
  // With silentAfterFrames 3, three good frames are handled and the fourth is ignored; 0 means
  // silent from the start. Bad-checksum frames never add to framesReceived.
  return f.silent || (f.silentAfterFrames >= 0 &&
                      log_.framesReceived >= static_cast<std::size_t>(f.silentAfterFrames));
}

std::vector<SimChunk> SimProcessor::Feed(std::span<const std::uint8_t> bytes) {
  const std::vector<SimReceivedFrame> frames = parser_.Feed(bytes);
  // Copies the parser's running total, so after ClearLog the next Feed restores the count of every
  // byte skipped since construction.
  log_.garbageBytes = parser_.SkippedBytes();
  std::vector<Answer> answers;
  for (const SimReceivedFrame& frame : frames) {
    // A lost frame is taken before logging, so it is neither counted nor answered; only good
    // frames use up loseHostFrames.
    if (frame.checksumOk && options_.faults.loseHostFrames > 0) {
      --options_.faults.loseHostFrames;
      ++log_.hostFramesLost;
      continue;
    }
    const bool silent = IsSilent();  // decided by the frames before this one
    LogFrame(frame);
    // A bad frame is dropped before the silence check, so it never counts in ignoredWhileSilent.
    if (!frame.checksumOk && !options_.acceptBadChecksum) continue;
    if (silent) {
      ++log_.ignoredWhileSilent;
      continue;
    }
    if (std::optional<Answer> answer = Handle(frame)) answers.push_back(std::move(*answer));
  }
  // All answers to this slice reach Deliver together, which is what lets mergeReplies join them.
  return Deliver(std::move(answers));
}

Bytes SimProcessor::FeedBytes(std::span<const std::uint8_t> bytes) {
  Bytes out;
  for (const SimChunk& chunk : Feed(bytes)) {
    out.insert(out.end(), chunk.bytes.begin(), chunk.bytes.end());
  }
  return out;
}

void SimProcessor::LogFrame(const SimReceivedFrame& frame) {
  if (frame.checksumOk) {
    ++log_.framesReceived;
    PushLimited(log_.frames, frame.bytes, options_.frameLogLimit);
  } else {
    PushLimited(log_.badFrames, frame.bytes, options_.frameLogLimit);
  }
}

std::optional<SimProcessor::Answer> SimProcessor::Handle(const SimReceivedFrame& frame) {
  if (frame.Command() == CmdWrite) return HandleWrite(frame.Address(), frame.Payload());
  return HandleRead(frame.Address(), frame.Payload());
}

std::optional<SimProcessor::Answer> SimProcessor::HandleWrite(
    ParamAddress address, std::span<const std::uint8_t> payload) {
  const int channel = ChannelOf(address);
  const int index = IndexOf(address);
  // For an audio channel, a write to its EQ block address with exactly one band's payload is
  // stored as a band. Any other write is stored as a run of values from index on.
  if (channel < SimModeChannels) {
    const auto c = static_cast<std::size_t>(channel);
    if (address == EqBlockAddress[c] && EqBandCount[c] > 0 &&
        payload.size() == EqBandPayloadBytes) {
      StoreEqBand(channel, payload);
    } else {
      StoreRun(channel, index, payload);
    }
  } else if (channel == ChannelSystem) {
    HandleSystemWrite(index, payload);
  }
  // Channels above 9 hold nothing; the frame is still acknowledged.
  return Answer{Ack(), true};
}

void SimProcessor::StoreRun(int channel, int index, std::span<const std::uint8_t> payload) {
  const auto dance = static_cast<std::uint8_t>(state_.DanceSelected());
  const auto columns = static_cast<int>(ChannelUploadValueCount(channel));
  // Each byte pair is the value for the next index: 6 bytes at index 3 write indices 3, 4 and 5.
  // An odd last byte is ignored, and columns at or past ChannelUploadValueCount are dropped.
  for (std::size_t k = 0; k < payload.size() / 2; ++k) {
    const int column = BlockIndexOf(channel, index + static_cast<int>(k), dance);
    if (column < columns) state_.memory.Set(channel, column, ValueAt(payload, k));
  }
}

void SimProcessor::StoreEqBand(int channel, std::span<const std::uint8_t> payload) {
  const int band = ValueAt(payload, 0);
  // An out-of-range band stores nothing, though the write is still acknowledged.
  if (band >= EqBandCount[static_cast<std::size_t>(channel)]) return;
  const auto dance = static_cast<std::uint8_t>(state_.DanceSelected());
  for (int f = 0; f < EqFieldCount; ++f) {
    // Value 0 of the payload is the band number, so field f is read from value f + 1.
    const int column = BlockIndexOf(channel, EqFieldIndex(channel, band, f), dance);
    state_.memory.Set(channel, column, ValueAt(payload, static_cast<std::size_t>(f) + 1));
  }
}

void SimProcessor::HandleSystemWrite(int index, std::span<const std::uint8_t> payload) {
  const std::optional<int> value = PayloadValue(payload);
  switch (MakeAddress(ChannelSystem, index)) {
    case AddrModeSave:
      SaveMode(payload);
      return;
    case AddrCurrentMode:
      if (value) SwitchMode(*value);
      return;
    case AddrSystemPassword:
    case AddrKeyLockPassword: {
      const bool system = index == IndexOf(AddrSystemPassword);
      const std::size_t digits = system ? SystemPasswordDigits : KeyLockPasswordDigits;
      // Each byte must be a digit value 0 to 9, not a character code, and the count must be exact;
      // otherwise the stored password stays.
      const bool valid = payload.size() == digits &&
                         std::all_of(payload.begin(), payload.end(), [](auto b) { return b <= 9; });
      if (valid)
        (system ? state_.systemPassword : state_.keyLockPassword)
            .assign(payload.begin(), payload.end());
      return;
    }
    case AddrChannelUpload:
      StoreUpload(payload);
      return;
    case AddrLinkCommand:
      // A write without payload has no value and matches none of the link commands.
      if (value == LinkGreeting) ++log_.greetings;
      if (value == LinkKeepAlive) ++log_.keepAlives;
      if (value == LinkGoodbye) {
        ++log_.goodbyes;
        log_.goodbyeReceived = true;
      }
      return;
    case AddrModeName:
    case AddrChannelRequest:
    case AddrDeviceId:
      return;  // nothing to store
    default:
      // Any other system index stores its value straight into the system row, if that row has the
      // index.
      if (value && index < ChannelParamCount[ChannelSystem]) {
        state_.memory.Set(ChannelSystem, index, *value);
      }
      return;
  }
}

void SimProcessor::SwitchMode(int mode) {
  if (mode < 0 || mode >= ModeCount) return;
  CopyAudioRows(state_.modes[static_cast<std::size_t>(mode)].channels, state_.memory);
  state_.memory.Set(ChannelSystem, SimCurrentModeColumn, mode);
}

void SimProcessor::SaveMode(std::span<const std::uint8_t> payload) {
  // Byte 0 is the mode number and byte 1 is not used. Bytes from 2 on are the name, cut to the
  // name array's size.
  if (payload.empty() || payload[0] >= ModeCount) return;
  SimStoredMode& mode = state_.modes[payload[0]];
  CopyAudioRows(state_.memory, mode.channels);
  // Zeroing first means a shorter name leaves no tail of the old one, and a two-byte payload
  // clears the name.
  mode.name.fill(0);
  for (std::size_t k = 2; k < payload.size() && k - 2 < mode.name.size(); ++k) {
    mode.name[k - 2] = payload[k];
  }
}

void SimProcessor::StoreUpload(std::span<const std::uint8_t> payload) {
  // Byte 0 is the channel and byte 1 is unused. Values go straight into columns 0, 1, ... without
  // BlockIndexOf, capped at ChannelBlockColumns.
  if (payload.size() < 2 || payload[0] >= SimModeChannels) return;
  const int channel = payload[0];
  const std::span<const std::uint8_t> values = payload.subspan(2);
  const std::size_t count = std::min<std::size_t>(values.size() / 2, ChannelBlockColumns);
  for (std::size_t k = 0; k < count; ++k) {
    state_.memory.Set(channel, static_cast<int>(k), ValueAt(values, k));
  }
}

std::optional<SimProcessor::Answer> SimProcessor::HandleRead(
    ParamAddress address, std::span<const std::uint8_t> payload) {
  const int index = IndexOf(address);
  Bytes data;
  ParamAddress replyAddress = address;
  bool known = ChannelOf(address) == ChannelSystem;
  // The request's value names the channel. The reply is addressed to that channel's index 0 and
  // carries ChannelUploadValueCount values, low byte first.
  if (address == AddrChannelRequest) {
    const std::optional<int> channel = PayloadValue(payload);
    known = channel && *channel < SimModeChannels;
    if (known) {
      replyAddress = MakeAddress(*channel, 0);
      const std::size_t count = ChannelUploadValueCount(*channel);
      for (std::size_t k = 0; k < count; ++k) {
        AppendValue16(data,
                      static_cast<std::uint16_t>(state_.memory.Get(*channel, static_cast<int>(k))));
      }
    }
  } else if (address == AddrModeName) {
    known = !payload.empty() && payload[0] < ModeCount;
    if (known) {
      const auto& name = state_.modes[payload[0]].name;
      data.assign(name.begin(), name.end());
    }
  } else if (address == AddrSystemPassword) {
    data = state_.systemPassword;
  } else if (address == AddrKeyLockPassword) {
    data = state_.keyLockPassword;
  } else if (address == AddrDeviceId) {
    data.assign(state_.identifier.begin(), state_.identifier.end());
  } else if ((address >= AddrModeSave && address < AddrChannelUpload) ||
             (address >= AddrMusicVolume && address <= AddrEffectVolume)) {
    AppendValue16(data, static_cast<std::uint16_t>(state_.memory.Get(ChannelSystem, index)));
  } else {
    known = false;
  }
  if (!known) {
    ++log_.requestsUnanswered;
    return std::nullopt;
  }
  ++log_.requestsAnswered;
  return Answer{ReplyFrame(replyAddress, data), false};
}

Bytes SimProcessor::ReplyFrame(ParamAddress address, std::span<const std::uint8_t> payload) const {
  // Every reply payload is at most 212 bytes (the music channel), well within a frame.
  return BuildBlockFrame(options_.replyCommand, address, payload).value();
}

Bytes SimProcessor::Ack() const {
  return {AckStart, options_.ackByte};
}

Bytes SimProcessor::Garbage() {
  const int most = options_.faults.garbageBytes;
  if (most <= 0) return {};
  // Each answer gets between 1 and garbageBytes noise bytes.
  const int count = std::uniform_int_distribution<int>(1, most)(dice_);
  Bytes noise;
  std::uniform_int_distribution<int> byte(0, 255);
  while (static_cast<int>(noise.size()) < count) {
    const auto b = static_cast<std::uint8_t>(byte(dice_));
    // FC and FE are redrawn so noise never looks like a frame start or an acknowledgement, which
    // means the dice may roll more times than bytes are kept.
    if (b != FrameStart && b != AckStart) noise.push_back(b);
  }
  return noise;
}

int SimProcessor::Delay() {
  const SimFaults& f = options_.faults;
  if (f.delayMaxMs <= 0) return 0;
  // A MIN above MAX is clamped to MAX, making the delay always MAX. With delayMaxMs 0, the code
  // returns 0 without rolling the dice.
  const int low = std::clamp(f.delayMinMs, 0, f.delayMaxMs);
  return std::uniform_int_distribution<int>(low, f.delayMaxMs)(dice_);
}

std::vector<SimChunk> SimProcessor::Deliver(std::vector<Answer> answers) {
  const SimFaults& f = options_.faults;
  std::vector<Bytes> bursts;
  for (Answer& answer : answers) {
    if (answer.isAck) {
      // The dice roll only when the probability is above 0. A dropped acknowledgement sends
      // nothing, not even garbage, though its write was already carried out.
      if (f.dropAckProbability > 0.0 &&
          std::uniform_real_distribution<double>(0.0, 1.0)(dice_) < f.dropAckProbability) {
        ++log_.acksDropped;
        continue;
      }
      ++log_.acksSent;
    } else if (f.corruptReplyChecksum) {
      // XOR with a non-zero constant always changes the checksum byte; acknowledgements are never
      // altered.
      answer.bytes.back() ^= 0x5A;
    }
    Bytes burst = Garbage();
    burst.insert(burst.end(), answer.bytes.begin(), answer.bytes.end());
    bursts.push_back(std::move(burst));
  }
  // Merging comes after the garbage prefixes, so a merged burst can carry a garbage run before
  // each answer.
  if (f.mergeReplies && bursts.size() > 1) {
    Bytes merged;
    for (const Bytes& b : bursts) merged.insert(merged.end(), b.begin(), b.end());
    bursts.assign(1, std::move(merged));
  }
  std::vector<SimChunk> chunks;
  for (const Bytes& burst : bursts) {
    // Draws one delay per burst and gives it to the first piece; later pieces wait splitGapMs,
    // with a negative value counting as 0. A 7-byte burst with splitChunkBytes 2 gives pieces of
    // 2, 2, 2 and 1 bytes.
    const int delay = Delay();
    const std::size_t piece =
        f.splitChunkBytes > 0 ? static_cast<std::size_t>(f.splitChunkBytes) : burst.size();
    for (std::size_t at = 0; at < burst.size(); at += piece) {
      const std::size_t end = std::min(burst.size(), at + piece);
      chunks.push_back(SimChunk{Bytes(burst.begin() + static_cast<std::ptrdiff_t>(at),
                                      burst.begin() + static_cast<std::ptrdiff_t>(end)),
                                at == 0 ? delay : std::max(0, f.splitGapMs)});
    }
  }
  return chunks;
}

}  // namespace aec
