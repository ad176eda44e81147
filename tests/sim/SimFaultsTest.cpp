// The device's receiver (garbage, resync, bad checksums) and its faults.
#include <gtest/gtest.h>

#include <algorithm>

#include "SimFrameParser.h"
#include "SimProcessor.h"
#include "SimTestSupport.h"

namespace aec {
namespace {

using simtest::Concat;
using simtest::SplitMessages;

const Bytes AckBB{0xFE, 0xBB};
// This is the short frame used as a reliably good frame throughout. With default options the
// device answers it with AckBB only.
const Bytes KeepAlive = BuildValueFrame(CmdWrite, AddrLinkCommand, LinkKeepAlive);
// A read of the device identifier with an empty payload. The `*` takes the frame out of
// BuildBlockFrame's result. Its answer is a whole reply frame, not an acknowledgement, which the
// fault tests use to tell the two apart.
const Bytes IdRequest = *BuildBlockFrame(CmdRead, AddrDeviceId, Bytes{});

// Concatenates the parts in the order given; an empty list gives empty Bytes.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Flips the lowest bit of the last byte, which these tests treat as the checksum. The frame is
// taken by value, so the caller's copy stays intact, and it must not be empty because back() is
// called on it.
Bytes BadChecksum(Bytes frame) {
  frame.back() ^= 0x01;
  return frame;
}

// One parser scenario: the byte stream, and how many frames it should yield with a good and a bad
// checksum. Noise the parser skips while resyncing counts as neither.
struct ParseCase {
  const char* name;
  Bytes stream;
  std::size_t goodFrames;
  std::size_t badFrames;
};

TEST(SimFrameParserTest, FindsFramesAmongNoise) {
  // Each case puts noise ahead of valid frames. The parser must drop the noise without reporting
  // it, and report a complete frame with a wrong checksum as a bad frame. In the last case the
  // header is reported once as bad, yet all 28 keep-alives inside its claimed length still count
  // as good.
  const ParseCase cases[] = {
      {"garbage before", Join({Bytes{0x00, 0x13, 0xFE, 0xBB, 0xB1}, KeepAlive}), 1, 0},
      {"doubled start byte", Join({Bytes{0xFC}, KeepAlive}), 1, 0},
      {"wrong key byte", Join({Bytes{0xFC, 0xB2, 0x06, 0xA7}, KeepAlive}), 1, 0},
      {"unknown command", Join({Bytes{0xFC, 0xB1, 0x06, 0xA5, 0x09}, KeepAlive}), 1, 0},
      {"length too short", Join({Bytes{0xFC, 0xB1, 0x03, 0xA7}, IdRequest}), 1, 0},
      {"bad then good", Join({BadChecksum(KeepAlive), IdRequest}), 1, 1},
      {"two back to back", Join({KeepAlive, IdRequest}), 2, 0},
      // A stray header asking for 240 bytes must not swallow the good frames after it.
      {"stray long header",
       Join({Bytes{0xFC, 0xB1, 0xF0, 0xA7},
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive,
             KeepAlive}),
       28, 1},
  };
  for (const ParseCase& c : cases) {
    // Whole, and one byte at a time: the same frames either way.
    for (bool byByte : {false, true}) {
      // A fresh parser for every case and mode, so bytes pending from an earlier run cannot join
      // this stream.
      SimFrameParser parser;
      std::vector<SimReceivedFrame> frames;
      if (byByte) {
        for (std::uint8_t b : c.stream) {
          // A one-byte span returns only the frames that this byte completes, possibly none. They
          // are moved into the collected list so both modes are compared the same way.
          for (auto& f : parser.Feed(std::span(&b, 1))) frames.push_back(std::move(f));
        }
      } else {
        frames = parser.Feed(c.stream);
      }
      // Frames whose checksum verified. Everything else Feed returned must be a bad frame, because
      // skipped noise never comes back as a frame.
      const auto good = static_cast<std::size_t>(
          std::count_if(frames.begin(), frames.end(), [](const auto& f) { return f.checksumOk; }));
      EXPECT_EQ(good, c.goodFrames) << c.name << (byByte ? " (byte by byte)" : "");
      EXPECT_EQ(frames.size() - good, c.badFrames) << c.name;
    }
  }
}

TEST(SimFrameParserTest, KeepsAPartialFrameForTheNextSlice) {
  SimFrameParser parser;
  const std::span<const std::uint8_t> all(IdRequest);
  // The first five bytes are not a whole frame, so nothing is returned and all five are held back.
  EXPECT_TRUE(parser.Feed(all.first(5)).empty());
  EXPECT_EQ(parser.PendingBytes(), 5u);
  // The rest completes the frame. Its bytes equal the full request, so the held bytes are placed
  // in front of the new slice, and nothing stays pending afterwards.
  const auto frames = parser.Feed(all.subspan(5));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].bytes, IdRequest);
  EXPECT_EQ(frames[0].Address(), AddrDeviceId);
  EXPECT_EQ(parser.PendingBytes(), 0u);
}

TEST(SimFaultsTest, BadChecksumIsIgnoredUnlessAccepted) {
  // In these tests address 0x0503 is read back as ChannelMain column 3. The write carries value 99
  // under a corrupted checksum.
  const Bytes badWrite = BadChecksum(BuildValueFrame(CmdWrite, 0x0503, 99));
  SimProcessor strict;
  EXPECT_TRUE(strict.FeedBytes(badWrite).empty());
  // This only proves something because the default state does not already hold 99 there. The
  // lost-frame test asserts that explicitly.
  EXPECT_NE(strict.State().memory.Get(ChannelMain, 3), 99);
  // A rejected frame goes into badFrames and does not count as received.
  EXPECT_EQ(strict.Log().badFrames.size(), 1u);
  EXPECT_EQ(strict.Log().framesReceived, 0u);

  // Designated initializers must follow the declaration order of SimOptions, so faults is named
  // before acceptBadChecksum.
  SimProcessor lenient(SimOptions{.faults = {}, .acceptBadChecksum = true});
  EXPECT_EQ(lenient.FeedBytes(badWrite), AckBB);
  EXPECT_EQ(lenient.State().memory.Get(ChannelMain, 3), 99);
}

TEST(SimFaultsTest, SilentDeviceLogsFramesButNeitherActsNorAnswers) {
  SimProcessor device(SimOptions{.faults = {.silent = true}});
  // A full copy taken before feeding, compared whole afterwards with SimDeviceState's equality.
  const SimDeviceState before = device.State();
  EXPECT_TRUE(device.FeedBytes(Join({BuildValueFrame(CmdWrite, 0x0503, 99), IdRequest})).empty());
  EXPECT_EQ(device.State(), before);
  // Silence stops acting and answering, not receiving. Both frames are still logged, and each is
  // counted as ignored.
  EXPECT_EQ(device.Log().frames.size(), 2u);
  EXPECT_EQ(device.Log().ignoredWhileSilent, 2u);

  // Faults can change between feeds; with none set, the next frame is acknowledged again.
  device.SetFaults({});  // switched back on while running
  EXPECT_EQ(device.FeedBytes(KeepAlive), AckBB);
}

TEST(SimFaultsTest, SilentAfterAnswersOnlyTheFirstFrames) {
  SimProcessor device(SimOptions{.faults = {.silentAfterFrames = 2}});
  EXPECT_EQ(device.FeedBytes(KeepAlive), AckBB);
  EXPECT_EQ(device.FeedBytes(KeepAlive), AckBB);
  // After two answered frames the device reports itself silent.
  EXPECT_TRUE(device.IsSilent());
  EXPECT_TRUE(device.FeedBytes(KeepAlive).empty());
  EXPECT_TRUE(device.FeedBytes(IdRequest).empty());
  // All four frames are counted, although only the first two were answered.
  EXPECT_EQ(device.Log().framesReceived, 4u);
}

TEST(SimFaultsTest, DroppedAcksStillCarryOutTheWrite) {
  SimProcessor all(SimOptions{.faults = {.dropAckProbability = 1.0}});
  // The acknowledgement is dropped with certainty, yet the write is still applied and the drop is
  // counted.
  EXPECT_TRUE(all.FeedBytes(BuildValueFrame(CmdWrite, 0x0503, 99)).empty());
  EXPECT_EQ(all.State().memory.Get(ChannelMain, 3), 99);
  EXPECT_EQ(all.Log().acksDropped, 1u);
  // Replies to requests are not acknowledgements and are never dropped.
  EXPECT_FALSE(all.FeedBytes(IdRequest).empty());

  // A fixed seed makes the drop pattern repeatable, so the counts below are the same on every run.
  SimProcessor half(SimOptions{.faults = {.dropAckProbability = 0.5}, .seed = 3});
  std::size_t acks = 0;
  // Each KeepAlive yields either AckBB or nothing, so dividing the size by two counts
  // acknowledgements actually sent.
  for (int k = 0; k < 200; ++k) acks += half.FeedBytes(KeepAlive).size() / 2;
  EXPECT_EQ(acks, half.Log().acksSent);
  // Every one of the 200 acknowledgements is counted as either sent or dropped, and each outcome
  // must occur more than 50 times.
  EXPECT_EQ(half.Log().acksSent + half.Log().acksDropped, 200u);
  EXPECT_GT(half.Log().acksSent, 50u);
  EXPECT_GT(half.Log().acksDropped, 50u);
}

TEST(SimFaultsTest, LostHostFramesNeverReachTheDevice) {
  // The first host frame is discarded before it is parsed or logged.
  SimProcessor device(SimOptions{.faults = {.loseHostFrames = 1}});
  const std::int32_t before = device.State().memory.Get(ChannelMain, 3);
  // Guards the test: if the default already held 99, a lost write could not be told from an
  // applied one.
  ASSERT_NE(before, 99);
  EXPECT_TRUE(device.FeedBytes(BuildValueFrame(CmdWrite, 0x0503, 99)).empty());
  EXPECT_EQ(device.State().memory.Get(ChannelMain, 3), before);
  EXPECT_EQ(device.Log().hostFramesLost, 1u);
  EXPECT_EQ(device.Log().framesReceived, 0u);
  // Only the given number is lost: the same frame again is carried out.
  EXPECT_EQ(device.FeedBytes(BuildValueFrame(CmdWrite, 0x0503, 99)), AckBB);
  EXPECT_EQ(device.State().memory.Get(ChannelMain, 3), 99);
}

TEST(SimFaultsTest, CorruptedRepliesFailTheHostsChecksumAndAcksStayIntact) {
  SimProcessor device(SimOptions{.faults = {.corruptReplyChecksum = true}});
  // SplitMessages breaks the output into frames; an empty result or more than one frame fails the
  // assertion.
  const auto reply = SplitMessages(device.FeedBytes(IdRequest));
  ASSERT_TRUE(reply && reply->size() == 1);
  // Only the checksum is spoiled: the identifier payload still reads correctly.
  EXPECT_FALSE((*reply)[0].ChecksumOk());
  EXPECT_EQ((*reply)[0].Payload(), (Bytes{0x12, 0x34, 0xAB, 0xCD}));
  // Acknowledgements come through unchanged under this fault.
  EXPECT_EQ(device.FeedBytes(KeepAlive), AckBB);
}

TEST(SimFaultsTest, GarbageGoesBeforeEachAnswerAndHoldsNoStartByte) {
  SimProcessor clean;
  // A fault-free device gives the undisturbed answer for comparison.
  const Bytes reply = clean.FeedBytes(IdRequest);
  SimProcessor noisy(SimOptions{.faults = {.garbageBytes = 5}, .seed = 9});
  for (int k = 0; k < 20; ++k) {
    const Bytes out = noisy.FeedBytes(IdRequest);
    // Each answer carries between one and five noise bytes.
    ASSERT_GT(out.size(), reply.size());
    ASSERT_LE(out.size(), reply.size() + 5);
    // For example, a 14-byte output with an 11-byte reply means the first 3 bytes are noise and
    // the reply starts at offset 3.
    const std::size_t noise = out.size() - reply.size();
    EXPECT_TRUE(
        std::equal(reply.begin(), reply.end(), out.begin() + static_cast<std::ptrdiff_t>(noise)));
    // The noise must hold neither start byte, so a host resyncing on those bytes is not misled.
    EXPECT_TRUE(std::none_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(noise),
                             [](std::uint8_t b) { return b == FrameStart || b == AckStart; }));
  }
}

TEST(SimFaultsTest, SplitCutsAnswersIntoPiecesThatJoinBackUp) {
  // A read of channel 0's data, giving a long reply worth splitting.
  const Bytes request = BuildValueFrame(CmdRead, AddrChannelRequest, 0);
  SimProcessor whole;
  const Bytes reply = whole.FeedBytes(request);
  SimProcessor split(SimOptions{.faults = {.splitChunkBytes = 4, .splitGapMs = 3}});
  // Feed returns timed chunks, while FeedBytes returns the plain joined output.
  const std::vector<SimChunk> chunks = split.Feed(request);
  // Rounds the chunk count up: for example, a 10-byte reply gives (10 + 3) / 4 = 3 chunks of 4, 4
  // and 2 bytes.
  ASSERT_EQ(chunks.size(), (reply.size() + 3) / 4);
  for (std::size_t k = 0; k < chunks.size(); ++k) {
    EXPECT_LE(chunks[k].bytes.size(), 4u);
    // The first chunk goes out at once; each later chunk waits splitGapMs.
    EXPECT_EQ(chunks[k].delayMs, k == 0 ? 0 : 3);
  }
  EXPECT_EQ(Concat(chunks), reply);
}

TEST(SimFaultsTest, MergeJoinsTheAnswersToOneBurst) {
  // Three frames in one feed: two are acknowledged and one is answered.
  const Bytes burst = Join({KeepAlive, IdRequest, KeepAlive});
  SimProcessor plain;
  const auto separate = plain.Feed(burst);
  ASSERT_EQ(separate.size(), 3u);
  SimProcessor merging(SimOptions{.faults = {.mergeReplies = true}});
  const auto merged = merging.Feed(burst);
  // With merging, all three answers come out as one chunk whose bytes equal the separate answers
  // joined in order.
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].bytes, Concat(separate));
}

TEST(SimFaultsTest, DelaysStayInRangeAndRepeatWithTheSeed) {
  const SimOptions options{.faults = {.delayMinMs = 10, .delayMaxMs = 30}, .seed = 4};
  // Two devices with identical options and seed must produce identical chunks, delays included.
  SimProcessor a(options);
  SimProcessor b(options);
  std::vector<int> seen;
  for (int k = 0; k < 50; ++k) {
    const auto chunksA = a.Feed(KeepAlive);
    const auto chunksB = b.Feed(KeepAlive);
    ASSERT_EQ(chunksA.size(), 1u);
    // This compares the whole chunks, bytes and delay, with SimChunk's equality.
    ASSERT_EQ(chunksA, chunksB);
    EXPECT_GE(chunksA[0].delayMs, 10);
    EXPECT_LE(chunksA[0].delayMs, 30);
    seen.push_back(chunksA[0].delayMs);
  }
  // The delays must vary within the range, not sit at one value.
  EXPECT_GT(*std::max_element(seen.begin(), seen.end()),
            *std::min_element(seen.begin(), seen.end()));
}

TEST(SimFaultsTest, AlternativeAckAndReplyCommand) {
  // Changes the acknowledgement's second byte and the command byte that reply frames carry.
  SimProcessor device(SimOptions{.faults = {}, .ackByte = AckReadyAlt, .replyCommand = CmdRead});
  EXPECT_EQ(device.FeedBytes(KeepAlive), (Bytes{0xFE, 0xAA}));
  const auto reply = SplitMessages(device.FeedBytes(IdRequest));
  ASSERT_TRUE(reply && reply->size() == 1);
  // Index 3 is where these tests read a frame's command byte. The checksum still verifies, so the
  // replaced byte is covered by it.
  EXPECT_EQ((*reply)[0].bytes[3], CmdRead);
  EXPECT_TRUE((*reply)[0].ChecksumOk());
}

TEST(SimFaultsTest, FrameLogKeepsTheNewestFramesUpToItsLimit) {
  // frameLogLimit caps the frame list only, not the counters.
  SimProcessor device(SimOptions{.faults = {}, .frameLogLimit = 3});
  for (int v = 0; v < 5; ++v)
    device.FeedBytes(BuildValueFrame(CmdWrite, 0x0503, static_cast<std::uint16_t>(v)));
  ASSERT_EQ(device.Log().frames.size(), 3u);
  // Of the values 0 to 4 written, the oldest two are gone, so the list starts at the frame
  // carrying 2. framesReceived still counts all five.
  EXPECT_EQ(device.Log().frames.front(), BuildValueFrame(CmdWrite, 0x0503, 2));
  EXPECT_EQ(device.Log().framesReceived, 5u);
}

}  // namespace
}  // namespace aec
