// Pseudo-random traffic through the receiver, so every build covers what the
// fuzzer explores: well-formed streams cut anywhere decode exactly like a
// reference model, and arbitrary bytes never break the receiver's invariants
// nor stop it from reading the next good frame.
#include <gtest/gtest.h>

#include <random>

#include "LinkFixture.h"
#include "ReceiverInvariants.h"

namespace aec::test {
namespace {

class ReceiverReplay : public LinkFixture {
 protected:
  ReceiverReplay() { port.Open(QStringLiteral("ttyS0")); }

  // Delivers `stream` in chunks of 1 to `maxChunk` bytes.
  void DeliverInChunks(const Bytes& stream, std::size_t maxChunk) {
    std::uniform_int_distribution<std::size_t> size(1, maxChunk);
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min(size(random), stream.size() - at);
      port.Deliver(std::span(stream).subspan(at, n));
      at += n;
      ASSERT_EQ(ReceiverInvariantViolation(link), "");
    }
  }

  std::mt19937 random{20240611};
};

TEST_F(ReceiverReplay, WellFormedStreamsCutAnywhereDecodeExactly) {
  ChannelBlockTable expected;
  Bytes stream;
  int frames = 0;
  std::uniform_int_distribution<int> kind(0, 9), channel(0, 8), index(0, 120), count(0, 60),
      value(0, 65535);
  for (int k = 0; k < 3000; ++k) {
    if (kind(random) < 2) {
      stream.insert(stream.end(), {AckStart, k % 2 ? AckReady : AckReadyAlt});
      continue;
    }
    const int c = channel(random);
    const int first = index(random);
    Bytes payload;
    for (int j = 0, n = count(random); j < n; ++j) {
      const int v = value(random);
      AppendValue16(payload, static_cast<std::uint16_t>(v));
      expected.Set(c, first + j, v);  // cells past the row are dropped by Set as well
    }
    const Bytes frame = PayloadFrame(MakeAddress(c, first), payload, k % 3 ? CmdWrite : CmdRead);
    stream.insert(stream.end(), frame.begin(), frame.end());
    ++frames;
  }
  DeliverInChunks(stream, 64);
  EXPECT_TRUE(link.Params().ChannelBlock == expected);
  EXPECT_EQ(window.Log.size(), frames);  // one receive line each, no checksum complaints
  EXPECT_EQ(peer.RxState(), RxHunting);
  EXPECT_EQ(port.BytesWaiting(), 0u);
}

TEST_F(ReceiverReplay, ArbitraryBytesNeverStopTheNextGoodFrame) {
  // Bytes that matter to the receiver come often, the rest stand for line noise.
  const std::uint8_t interesting[] = {0xFC, 0xFE, 0xB1, 0xA7, 0xA0, 0xBB, 0xAA, 0x00, 0x09, 0x04};
  std::uniform_int_distribution<int> pick(0, 19), any(0, 255), length(1, 80);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    peer.ModeNameIndex() = any(random) % 30;
    Bytes noise;
    for (int k = 0; k < 100; ++k) {
      for (int b = 0, n = length(random); b < n; ++b) {
        const int p = pick(random);
        noise.push_back(p < 10 ? interesting[p] : static_cast<std::uint8_t>(any(random)));
      }
    }
    DeliverInChunks(noise, 40);

    // Enough filler to finish any body the noise started, then a good frame.
    const ParamAddress address = MakeAddress(round % 9, round);
    const Bytes good = Concat({Bytes(260, 0x00), ValuesFrame(address, {round + 1000})});
    DeliverInChunks(good, 300);
    EXPECT_EQ(link.Params().ChannelBlock.Get(ChannelOf(address), IndexOf(address)), round + 1000);
    EXPECT_EQ(peer.RxState(), RxHunting);
  }
}

}  // namespace
}  // namespace aec::test
