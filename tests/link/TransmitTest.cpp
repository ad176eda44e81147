// Sending side: storing, sending at once or queueing, paced replay,
// keep-alive and loss detection, the small senders.
#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include "LinkFixture.h"

namespace aec::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Transmit : public LinkFixture {};

Bytes Write(ParamAddress address, int value) {
  return BuildValueFrame(CmdWrite, address, static_cast<std::uint16_t>(value));
}

const Bytes kKeepAlive = Hex("FC B1 06 A7 09 30 66 00 F3");
const Bytes kRequestChannel0 = Hex("FC B1 06 A0 09 10 00 00 04");

TEST_F(Transmit, FourWritesToOneAddressCoalesceIntoTheNewestWaitingSlot) {
  Connect(/*deviceReady=*/true);
  for (int value : {1, 2, 3, 4}) link.WriteParam(0x0105, value);

  EXPECT_THAT(TakeFrames(), ElementsAre(Write(0x0105, 1)));
  EXPECT_FALSE(peer.DeviceReady());
  EXPECT_EQ(link.WaitingValueWrites(), 2);
  EXPECT_EQ(peer.ValueQueue().Slot[1], (ValueEntry{0x0105, 2}));
  EXPECT_EQ(peer.ValueQueue().Slot[2], (ValueEntry{0x0105, 4}));
  EXPECT_EQ(link.Params().ParamImage.Get(1, 5), 4);
  EXPECT_EQ(link.Params().ChannelBlock.Get(1, 5), 4);
}

TEST_F(Transmit, OnlyTheNewestWaitingWriteTakesALaterValueForItsAddress) {
  Connect(/*deviceReady=*/false);
  const ParamAddress a = 0x0105;
  const ParamAddress b = 0x0106;
  link.WriteParam(a, 1);
  link.WriteParam(b, 2);
  link.WriteParam(a, 3);  // a waits already, but behind b: a slot of its own
  ASSERT_EQ(link.WaitingValueWrites(), 3);
  EXPECT_EQ(peer.ValueQueue().Slot[1], (ValueEntry{a, 1}));
  EXPECT_EQ(peer.ValueQueue().Slot[2], (ValueEntry{b, 2}));
  EXPECT_EQ(peer.ValueQueue().Slot[3], (ValueEntry{a, 3}));

  link.WriteParam(a, 4);  // now a is the newest: it takes the value
  EXPECT_EQ(link.WaitingValueWrites(), 3);
  EXPECT_EQ(peer.ValueQueue().Slot[3], (ValueEntry{a, 4}));
  EXPECT_EQ(peer.ValueQueue().Slot[1], (ValueEntry{a, 1}));

  // The device sees the values in the order they were made, the last twice.
  for (int k = 0; k < 5; ++k) {
    Ack();
    Ticks(1);
  }
  EXPECT_THAT(TakeFrames(), ElementsAre(Write(a, 1), Write(b, 2), Write(a, 4), Write(a, 4)));
}

TEST_F(Transmit, QueuedWritesReplayOnePerAcknowledgementAndTheLastOnceMore) {
  Connect(/*deviceReady=*/false);
  link.WriteParam(0x0003, 10);
  link.WriteParam(0x0004, 20);
  EXPECT_THAT(TakeFrames(), IsEmpty());
  EXPECT_EQ(link.WaitingValueWrites(), 2);

  std::vector<Bytes> perTick;
  std::vector<bool> emptyAfterTick;
  for (int k = 0; k < 4; ++k) {
    Ack();
    Ticks(1);
    const auto frames = TakeFrames();
    perTick.push_back(frames.empty() ? Bytes{} : frames.front());
    emptyAfterTick.push_back(link.QueuesEmpty());
    EXPECT_LE(frames.size(), 1u);
  }
  EXPECT_THAT(perTick,
              ElementsAre(Write(0x0003, 10), Write(0x0004, 20), Write(0x0004, 20), Bytes{}));
  // Nothing is left to send only once the repeat has gone too.
  EXPECT_THAT(emptyAfterTick, ElementsAre(false, false, true, true));

  // The last acknowledgement is unused: the keep-alive goes when the second
  // since the last send (on the third acknowledgement) is up.
  Ticks(47);
  EXPECT_THAT(TakeFrames(), IsEmpty());
  Ticks(1);
  EXPECT_THAT(TakeFrames(), ElementsAre(kKeepAlive));
}

TEST_F(Transmit, AWriteQueuedBetweenEmptyingAndRepeatGoesOnceWithoutRepeat) {
  Connect(/*deviceReady=*/false);
  link.WriteParam(0x0003, 10);
  Ack();
  Ticks(1);  // sends it; the queue is empty and the repeat armed
  EXPECT_TRUE(peer.RepeatLast());
  link.WriteParam(0x0004, 20);
  Ack();
  Ticks(1);
  Ack();
  Ticks(1);
  EXPECT_THAT(TakeFrames(), ElementsAre(Write(0x0003, 10), Write(0x0004, 20)));
  EXPECT_FALSE(peer.RepeatLast());
}

// The frame a band write sends: the band's five fields as the tables hold them.
Bytes BandFrame(const ParamStore& store, int channel, int band) {
  std::array<std::int32_t, EqFieldCount> fields{};
  for (int f = 0; f < EqFieldCount; ++f) {
    fields[static_cast<std::size_t>(f)] = store.BandField(channel, band, f);
  }
  return *BuildBlockFrame(CmdWrite, EqBlockAddress[static_cast<std::size_t>(channel)],
                          EqBandPayload(band, fields));
}

// Writes of every kind at random moments, answered at random moments: a frame
// never goes out while the one before it is unanswered, and every answer
// lets the next waiting frame go at once.
TEST_F(Transmit, OneFrameIsOutstandingAtATime) {
  Connect(/*deviceReady=*/true);
  std::mt19937 dice(7);
  auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(dice); };
  int outstanding = 0;  // frames sent and not yet answered
  for (int step = 0; step < 3000; ++step) {
    switch (roll(4)) {
      case 0:
        link.WriteParam(MakeAddress(ChannelEcho, roll(8)), roll(100));
        break;
      case 1:
        link.WriteEqBand(MakeAddress(ChannelMain, EqFieldIndex(ChannelMain, roll(5), EqFieldGain)),
                         roll(200));
        break;
      case 2:
        if (outstanding > 0) {
          const bool waiting = !link.QueuesEmpty();
          Ack();
          --outstanding;
          // The answer releases the next waiting frame, if any, at once.
          ASSERT_EQ(port.Frames().size(), waiting ? 1u : 0u) << "step " << step;
        }
        break;
      default:
        Ticks(1);
        break;
    }
    outstanding += static_cast<int>(TakeFrames().size());
    ASSERT_LE(outstanding, 1) << "step " << step;
  }
}

// Band writes made before a Sing/Dance switch reach the device before the
// switch, with the values of the set they were made in; band writes made
// after it follow it with the new set's values.
TEST_F(Transmit, BandWritesBeforeASetSwitchGoFirstWithTheirSetsValues) {
  Connect(/*deviceReady=*/false);
  const ParamAddress gain = MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 2, EqFieldGain));
  link.Params().DanceMode = 0;
  link.WriteEqBand(gain, 150);  // the Sing set
  link.Params().DanceMode = 1;  // the window switches to Dance and shows its set
  link.Params().ImageFromBlock(1);
  link.WriteParam(SetSwitchAddress, 1);
  link.WriteEqBand(gain, 90);  // the Dance set
  ASSERT_EQ(link.WaitingBandFrames(), 2);

  std::vector<Bytes> sent;
  for (int k = 0; k < 6; ++k) {
    Ack();
    for (Bytes& f : TakeFrames()) sent.push_back(std::move(f));
  }
  const auto bandFrame = [&](std::uint8_t set) {
    std::array<std::int32_t, EqFieldCount> fields{};
    for (int f = 0; f < EqFieldCount; ++f) {
      fields[static_cast<std::size_t>(f)] = link.Params().ChannelBlock.Get(
          ChannelMusic, BlockIndexOf(ChannelMusic, EqFieldIndex(ChannelMusic, 2, f), set));
    }
    return *BuildBlockFrame(CmdWrite, EqBlockAddress[ChannelMusic], EqBandPayload(2, fields));
  };
  ASSERT_EQ(
      link.Params().ChannelBlock.Get(ChannelMusic, BlockIndexOf(ChannelMusic, IndexOf(gain), 0)),
      150);
  // The switch empties the value queue, so it goes once more, as every such write.
  EXPECT_THAT(sent, ElementsAre(bandFrame(0), Write(SetSwitchAddress, 1),
                                Write(SetSwitchAddress, 1), bandFrame(1)));
  EXPECT_NE(bandFrame(0), bandFrame(1));
}

// A band of microphone group A still waiting when group B is shown leaves
// with group A's values.
TEST_F(Transmit, AWaitingGroupABandKeepsItsValuesWhenGroupBIsShown) {
  Connect(/*deviceReady=*/false);
  const ParamAddress gain = MakeAddress(ChannelMicA, EqFieldIndex(ChannelMicA, 4, EqFieldGain));
  link.WriteEqBand(gain, 140);
  link.Params().MicBSelected = 1;  // the window shows group B in channel 1's controls
  link.Params().ImageFromBlock(0);
  Ack();
  const std::vector<Bytes> sent = TakeFrames();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][sent[0].size() - 1 - 2 * (EqFieldCount - EqFieldGain)], 140)
      << HexBytes(sent[0]);
}

// A busy device, then an operator who changes far more than the old queues
// held: once the device answers, every value reaches it.
TEST_F(Transmit, AFullQueueLosesNoWrite) {
  Connect(/*deviceReady=*/false);
  std::vector<ParamAddress> addresses;
  for (int channel : {ChannelEcho, ChannelReverb, ChannelMain, ChannelSub, ChannelCenter,
                      ChannelSurround, ChannelMusic}) {
    for (int index = 2; index < ChannelParamCount[static_cast<std::size_t>(channel)]; ++index) {
      if (addresses.size() < 200) addresses.push_back(MakeAddress(channel, index));
    }
  }
  ASSERT_EQ(addresses.size(), 200u);
  // Twice each, the second time with the value that must arrive.
  for (int round : {1, 2}) {
    for (std::size_t k = 0; k < addresses.size(); ++k) {
      link.WriteParam(addresses[k], static_cast<int>(k) * 3 + round);
    }
  }
  EXPECT_LE(link.WaitingValueWrites(), PacedValueQueue::Room + 200);
  std::vector<std::pair<int, int>> bands;
  for (int channel = 0; channel < EqChannelCount; ++channel) {
    for (int band = 0; band < EqBandCount[static_cast<std::size_t>(channel)]; ++band) {
      for (int gain : {100, 130 + band}) {
        link.WriteEqBand(MakeAddress(channel, EqFieldIndex(channel, band, EqFieldGain)), gain);
      }
      bands.emplace_back(channel, band);
    }
  }

  std::vector<Bytes> sent;
  for (int k = 0; k < 2000 && !link.QueuesEmpty(); ++k) {
    Ack();
    for (Bytes& f : TakeFrames()) sent.push_back(std::move(f));
  }
  ASSERT_TRUE(link.QueuesEmpty());
  for (std::size_t k = 0; k < addresses.size(); ++k) {
    const Bytes last = Write(addresses[k], static_cast<int>(k) * 3 + 2);
    EXPECT_NE(std::find(sent.begin(), sent.end(), last), sent.end())
        << "address " << std::hex << addresses[k];
  }
  for (const auto& [channel, band] : bands) {
    ASSERT_EQ(link.Params().BandField(channel, band, EqFieldGain), 130 + band);
    EXPECT_NE(std::find(sent.begin(), sent.end(), BandFrame(link.Params(), channel, band)),
              sent.end())
        << "channel " << channel << " band " << band;
  }
}

// While there is room the queues keep their rules: band writes are not merged
// and a value write merges only with the newest waiting one.
TEST_F(Transmit, BelowTheLimitEveryBandWriteWaitsInItsOwnSlot) {
  Connect(/*deviceReady=*/false);
  const ParamAddress gain = MakeAddress(ChannelMain, EqFieldIndex(ChannelMain, 4, EqFieldGain));
  for (int k = 0; k < PacedEqQueue::Room; ++k) link.WriteEqBand(gain, k);
  EXPECT_EQ(link.WaitingBandFrames(), PacedEqQueue::Room);
  link.WriteEqBand(gain, 99);  // at the limit: the band waits already
  EXPECT_EQ(link.WaitingBandFrames(), PacedEqQueue::Room);
  link.WriteEqBand(MakeAddress(ChannelSub, EqFieldIndex(ChannelSub, 0, EqFieldGain)), 5);
  EXPECT_EQ(link.WaitingBandFrames(), PacedEqQueue::Room + 1);
}

TEST(TransmitBlocked, WritesThatMayNotBeSentOnlyStore) {
  const struct {
    bool suppress;
    LinkStateValue linkState;
  } cases[] = {{true, LinkConnected}, {false, LinkNotReady}, {true, LinkNotReady}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "SuppressSend " << c.suppress << " LinkState " << c.linkState);
    // A fresh link for every row: a value stored by an earlier row must not
    // pass for one stored by this row.
    FakeSerialPort port;
    RecordingLinkWindow window;
    DeviceLink link(port, window, {});
    DeviceLinkTestPeer peer(link);
    port.Open(QStringLiteral("ttyS0"));
    peer.paceTimer().start();
    peer.DeviceReady() = true;
    peer.SuppressSend() = c.suppress;
    peer.LinkState() = c.linkState;
    peer.IdleTicks() = 7;
    link.WriteParam(0x0005, 33);
    link.WriteEqBand(EqFieldIndex(ChannelMusic, 1, EqFieldGain), 44);
    EXPECT_EQ(link.Params().ParamImage.Get(0, 5), 33);
    EXPECT_EQ(link.Params().ChannelBlock.Get(0, 5), 33);
    EXPECT_EQ(link.Params().ParamImage.Get(0, EqFieldIndex(ChannelMusic, 1, EqFieldGain)), 44);
    EXPECT_EQ(link.Params().ChannelBlock.Get(0, EqFieldIndex(ChannelMusic, 1, EqFieldGain)), 44);
    EXPECT_THAT(port.Frames(), IsEmpty());
    EXPECT_EQ(link.WaitingValueWrites(), 0);
    EXPECT_EQ(link.WaitingBandFrames(), 0);
    EXPECT_TRUE(peer.DeviceReady());
    EXPECT_EQ(peer.IdleTicks(), 7);
  }
}

TEST_F(Transmit, AddressesOutsideTheTablesAreNeitherStoredNorSent) {
  Connect(/*deviceReady=*/true);
  const ParamImageTable imageBefore = link.Params().ParamImage;
  const ChannelBlockTable blockBefore = link.Params().ChannelBlock;
  link.WriteParam(0x0A00, 1);  // channel 10
  link.WriteParam(0x0956, 1);  // column 86
  link.WriteEqBand(0x0C10, 1);
  EXPECT_THAT(TakeFrames(), IsEmpty());
  EXPECT_TRUE(peer.DeviceReady());
  EXPECT_TRUE(link.Params().ParamImage == imageBefore);
  EXPECT_TRUE(link.Params().ChannelBlock == blockBefore);
}

TEST_F(Transmit, MicrophoneGroupBWritesGoToChannelTwo) {
  Connect(/*deviceReady=*/true);
  link.Params().MicBSelected = 1;
  link.WriteParam(0x0105, 300);
  EXPECT_THAT(TakeFrames(), ElementsAre(Hex("FC B1 06 A7 02 05 2C 01 66")));
  EXPECT_EQ(link.Params().ChannelBlock.Get(2, 5), 300);
  EXPECT_EQ(link.Params().ChannelBlock.Get(1, 5), 0);
}

TEST_F(Transmit, ModeSwitchSentAtOnceArmsTheReload) {
  Connect(/*deviceReady=*/true);
  link.WriteParam(0x0902, 2);
  EXPECT_THAT(TakeFrames(), ElementsAre(Hex("FC B1 06 A7 09 02 02 00 01")));
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("加载中..."));
  EXPECT_EQ(peer.LinkState(), LinkNotReady);
  EXPECT_EQ(peer.PendingEvent(), EventModeSwitched);

  Ack();
  Ticks(1);
  EXPECT_THAT(TakeFrames(), ElementsAre(kRequestChannel0));
  EXPECT_TRUE(peer.transferTimer().isActive());
  EXPECT_FALSE(peer.paceTimer().isActive());
  EXPECT_EQ(peer.TransferLimit(), ChannelTransferLimit);
  EXPECT_FALSE(peer.UploadMode());
  EXPECT_EQ(peer.PendingEvent(), std::nullopt);
}

TEST_F(Transmit, QueuedModeSwitchArmsTheReloadWhenItGoesOut) {
  Connect(/*deviceReady=*/false);
  link.WriteParam(0x0003, 5);
  link.WriteParam(0x0902, 1);
  EXPECT_EQ(peer.PendingEvent(), std::nullopt);
  EXPECT_EQ(peer.LinkState(), LinkConnected);

  Ack();
  Ticks(1);
  EXPECT_EQ(peer.PendingEvent(), std::nullopt);
  peer.MissCount() = 4;
  Ack();
  Ticks(1);
  EXPECT_THAT(TakeFrames(), ElementsAre(Write(0x0003, 5), Write(0x0902, 1)));
  EXPECT_EQ(peer.PendingEvent(), EventModeSwitched);
  EXPECT_EQ(peer.LinkState(), LinkNotReady);
  EXPECT_EQ(peer.MissCount(), 0);
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("加载中..."));

  // The acknowledgement starts the reload; the switch is not sent once more.
  Ack();
  Ticks(1);
  EXPECT_THAT(TakeFrames(), ElementsAre(kRequestChannel0));
  EXPECT_TRUE(peer.transferTimer().isActive());
}

TEST_F(Transmit, QueuedModeSaveArmsItsCompletionWhenItGoesOut) {
  Connect(/*deviceReady=*/false);
  link.WriteParam(0x0901, 3);
  EXPECT_EQ(peer.PendingEvent(), std::nullopt);
  Ack();
  Ticks(1);
  EXPECT_EQ(peer.PendingEvent(), EventModeSaved);
  Ack();
  Ticks(1);
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("保存成功!")));
  EXPECT_EQ(window.ModeListRebuilds, 1);
}

TEST_F(Transmit, BandWriteWhileReadyWaitsForTheTickAndASecondGoesAtOnce) {
  Connect(/*deviceReady=*/true);
  peer.SuppressSend() = true;  // fields of music band 2 as in the worked example
  const int fields[] = {0, 77, 120, 16, 10};
  for (int f = 0; f < EqFieldCount; ++f) {
    link.WriteParam(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 2, f)), fields[f]);
  }
  peer.SuppressSend() = false;

  link.WriteEqBand(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 2, EqFieldGain)), 120);
  EXPECT_THAT(TakeFrames(), IsEmpty());
  EXPECT_EQ(link.WaitingBandFrames(), 1);

  link.WriteEqBand(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 3, EqFieldFreq)), 50);
  const auto atOnce = TakeFrames();
  ASSERT_EQ(atOnce.size(), 1u);
  EXPECT_EQ(atOnce[0][6], 3);  // band 3, ahead of the waiting band 2
  EXPECT_EQ(link.WaitingBandFrames(), 1);
  EXPECT_FALSE(peer.DeviceReady());

  Ticks(1);
  EXPECT_THAT(TakeFrames(), IsEmpty());
  Ack();
  Ticks(1);
  EXPECT_THAT(TakeFrames(),
              ElementsAre(Hex("FC B1 10 A7 00 02 02 00 00 00 4D 00 78 00 10 00 0A 00 37")));
  EXPECT_THAT(window.Log, ElementsAre(QStringLiteral("2:1 2")));
  EXPECT_EQ(link.WaitingBandFrames(), 0);
}

TEST_F(Transmit, BandFramesCarryTheBandsValuesAtTheMomentTheyAreSent) {
  Connect(/*deviceReady=*/false);
  const ParamAddress gain = MakeAddress(ChannelEcho, EqFieldIndex(ChannelEcho, 1, EqFieldGain));
  link.WriteEqBand(gain, 5);
  link.WriteEqBand(gain, 6);
  EXPECT_EQ(link.WaitingBandFrames(), 2);

  Ack();
  Ticks(1);
  peer.SuppressSend() = true;
  link.WriteParam(gain, 7);
  peer.SuppressSend() = false;
  Ack();
  Ticks(1);

  const auto frames = TakeFrames();
  ASSERT_EQ(frames.size(), 2u);
  for (const Bytes& f : frames) {
    EXPECT_EQ((std::vector<std::uint8_t>{f[4], f[5], f[6]}),
              (std::vector<std::uint8_t>{3, 0x0B, 1}));
  }
  EXPECT_EQ(frames[0][12], 6);  // gain field: payload offset 2 + 2 * 2
  EXPECT_EQ(frames[1][12], 7);
  EXPECT_THAT(window.Log, ElementsAre(QStringLiteral("2:2 1"), QStringLiteral("2:1 1")));
}

TEST_F(Transmit, ValueWritesGoBeforeBandWrites) {
  Connect(/*deviceReady=*/false);
  link.WriteEqBand(MakeAddress(ChannelMain, EqFieldIndex(ChannelMain, 0, EqFieldFreq)), 3);
  link.WriteParam(0x0507, 8);
  std::vector<int> addressesPerTick;
  for (int k = 0; k < 3; ++k) {
    Ack();
    Ticks(1);
    const auto frames = TakeFrames();
    ASSERT_EQ(frames.size(), 1u);
    addressesPerTick.push_back(frames[0][4] * 256 + frames[0][5]);
  }
  // The value write, its repeat, then the band.
  EXPECT_THAT(addressesPerTick, ElementsAre(0x0507, 0x0507, 0x051C));
}

TEST_F(Transmit, NonBandAddressesGivenToTheBandPathTravelAsValues) {
  Connect(/*deviceReady=*/true);
  link.WriteEqBand(0x0608, 2);  // sub high-pass type: a filter, not a band
  EXPECT_THAT(TakeFrames(), ElementsAre(Write(0x0608, 2)));
  EXPECT_EQ(link.WaitingBandFrames(), 0);
}

TEST_F(Transmit, IdleAnsweringDeviceGetsOneKeepAlivePerFiftyTicks) {
  Connect(/*deviceReady=*/true);
  std::vector<int> keepAliveTicks;
  for (int tick = 1; tick <= 150; ++tick) {
    Ticks(1);
    for (const Bytes& f : TakeFrames()) {
      EXPECT_EQ(f, kKeepAlive);
      keepAliveTicks.push_back(tick);
      Ack();
    }
  }
  EXPECT_THAT(keepAliveTicks, ElementsAre(50, 100, 150));
  EXPECT_TRUE(peer.paceTimer().isActive());
}

TEST_F(Transmit, SilentDeviceIsRetriedEveryThirdSecondAndLostInTheEleventh) {
  Connect(/*deviceReady=*/true);
  link.WriteParam(0x0003, 7);  // goes at once and is never answered
  link.WriteParam(0x0004, 8);  // waits
  TakeFrames();
  std::vector<int> sendTicks;
  for (int tick = 1; tick <= 549; ++tick) {
    Ticks(1);
    for (const Bytes& f : TakeFrames()) {
      EXPECT_EQ(f, Write(0x0003, 7));
      sendTicks.push_back(tick);
    }
  }
  EXPECT_THAT(sendTicks, ElementsAre(150, 300, 450));
  EXPECT_TRUE(peer.paceTimer().isActive());
  EXPECT_THAT(window.Messages, IsEmpty());

  Ticks(1);
  EXPECT_FALSE(peer.paceTimer().isActive());
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("已断开连接!")));
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("设备未连接"));
  EXPECT_EQ(peer.LinkState(), LinkNotReady);
  EXPECT_FALSE(window.ConnectSelected);
}

// A frame lost on the line: the retransmissions in the third, sixth and ninth
// second repeat it rather than send a keep-alive, and the acknowledgement of a
// repeat resumes the link.
class LostWrite : public LinkFixture {
 protected:
  // Ticks through the first retransmission; what went out meanwhile.
  std::vector<Bytes> FirstRetransmission() {
    TakeFrames();
    std::vector<Bytes> sent;
    for (int tick = 0; tick < 150; ++tick) {
      Ticks(1);
      for (Bytes& f : TakeFrames()) sent.push_back(std::move(f));
    }
    return sent;
  }
  void ExpectResumed() {
    for (int k = 0; k < 5; ++k) Ack();
    EXPECT_TRUE(link.QueuesEmpty());
    EXPECT_EQ(peer.LinkState(), LinkConnected);
    EXPECT_TRUE(peer.paceTimer().isActive());
  }
};

TEST_F(LostWrite, AValueFrameIsSentAgain) {
  Connect(/*deviceReady=*/true);
  const ParamAddress value = MakeAddress(ChannelMain, 22);
  link.WriteParam(value, 77);
  EXPECT_THAT(FirstRetransmission(), ElementsAre(Write(value, 77)));
  ExpectResumed();
}

TEST_F(LostWrite, ABandFrameIsSentAgainWithTheBandsValuesOfNow) {
  Connect(/*deviceReady=*/true);
  const ParamAddress gain = MakeAddress(ChannelMain, EqFieldIndex(ChannelMain, 1, EqFieldGain));
  link.WriteEqBand(gain, 140);
  Ticks(1);                     // a band write while ready leaves on the tick
  link.WriteEqBand(gain, 141);  // changed while its frame is lost
  EXPECT_THAT(FirstRetransmission(), ElementsAre(BandFrame(link.Params(), ChannelMain, 1)));
  ExpectResumed();
}

TEST_F(Transmit, SilentDeviceWithNothingQueuedIsSentKeepAlives) {
  Connect(/*deviceReady=*/false);
  int keepAlives = 0;
  for (int tick = 1; tick <= 550; ++tick) {
    Ticks(1);
    for (const Bytes& f : TakeFrames()) keepAlives += f == kKeepAlive ? 1 : 100;
  }
  EXPECT_EQ(keepAlives, 3);
  EXPECT_FALSE(peer.paceTimer().isActive());
}

TEST_F(Transmit, UnansweredModeSwitchEndsTheLinkAfterFiftyOnePeriods) {
  Connect(/*deviceReady=*/true);
  link.WriteParam(0x0902, 0);
  TakeFrames();
  Ticks(51 * 50 - 1);
  EXPECT_TRUE(peer.paceTimer().isActive());
  EXPECT_THAT(TakeFrames(), IsEmpty());  // no keep-alive while the switch is pending
  Ticks(1);
  EXPECT_FALSE(peer.paceTimer().isActive());
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("已断开连接!")));
}

TEST_F(Transmit, ClosedPortSendsNothingButKeepsTheBookkeeping) {
  Connect(/*deviceReady=*/true);
  port.Close();
  link.WriteParam(0x0003, 1);
  EXPECT_FALSE(peer.DeviceReady());
  EXPECT_EQ(peer.ValueQueue().Slot[0], (ValueEntry{0x0003, 1}));
  EXPECT_THAT(port.Writes(), IsEmpty());
}

TEST(TransmitRequests, RequestChannelBuildsEachStepsFrame) {
  const struct {
    int step;
    bool upload;
    const char* frame;  // empty: nothing is sent
  } cases[] = {
      {0, false, "FC B1 06 A0 09 10 00 00 04"},
      {5, false, "FC B1 06 A0 09 10 05 00 0B"},
      {9, false, "FC B1 06 A0 09 00 03 00 19"},  // name request prepared for mode 3
      {10, false, "FC B1 04 A0 09 01 17"},
      {23, false, "FC B1 04 A0 09 0E 02"},
      {24, false, "FC B1 04 A0 09 20 74"},
      {26, false, "FC B1 04 A0 09 22 76"},
      {27, false, "FC B1 04 A0 09 40 54"},
      {28, false, ""},
      {-1, false, ""},
      {4, true, "FC B1 16 A7 09 0F 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0E"},
      {9, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " upload " << c.upload);
    FakeSerialPort port;
    RecordingLinkWindow window;
    DeviceLink link(port, window, {});
    DeviceLinkTestPeer peer(link);
    port.Open(QStringLiteral("ttyS0"));
    peer.ModeNameRequest() = {3, 0};
    peer.DeviceReady() = true;
    EXPECT_TRUE(link.RequestChannel(c.step, c.upload));
    const Bytes expected = Hex(c.frame);
    if (expected.empty()) {
      EXPECT_THAT(port.Frames(), IsEmpty());
    } else {
      EXPECT_THAT(port.Frames(), ElementsAre(expected));
    }
    EXPECT_TRUE(peer.DeviceReady());
  }
}

TEST_F(Transmit, LinkCommandsAreTheThreeCodesOnly) {
  port.Open(QStringLiteral("ttyS0"));
  for (int code : {0x11, 0x66, 0xAA, 0x12, 0}) link.SendLinkCommand(code);
  EXPECT_THAT(TakeFrames(), ElementsAre(Hex("FC B1 06 A7 09 30 11 00 5C"), kKeepAlive,
                                        Hex("FC B1 06 A7 09 30 AA 00 37")));
  port.Close();
  link.SendLinkCommand(0x11);
  EXPECT_THAT(port.Writes(), IsEmpty());
}

TEST_F(Transmit, TextCommandsEncodeNamesAndDigitsAndRefuseOtherText) {
  Connect(/*deviceReady=*/true);
  EXPECT_TRUE(link.SendTextCommand(0x0901, std::string("\x03\x00Hall", 6)));
  EXPECT_TRUE(link.SendTextCommand(0x0904, "123456"));
  EXPECT_FALSE(link.SendTextCommand(0x0905, "12a4"));
  EXPECT_FALSE(link.SendTextCommand(0x0905, ""));
  const auto frames = TakeFrames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], Concat({Hex("FC B1 1A A7 09 01 03 00 28 41 4C 4C"), Bytes(16, 0), {0x00}}));
  EXPECT_EQ(frames[1], Hex("FC B1 0A A7 09 04 01 02 03 04 05 06 74"));
  EXPECT_TRUE(peer.DeviceReady());
  EXPECT_THAT(window.Messages, IsEmpty());
}

TEST_F(Transmit, ModeSaveCompletesOnTheNextTickWhenAnAcknowledgementIsUnused) {
  Connect(/*deviceReady=*/true);
  // What the mode save does: send the name, wait for event 3.
  peer.LinkState() = LinkNotReady;
  ASSERT_TRUE(link.SendTextCommand(0x0901, std::string("\x01\x00Pop", 5)));
  peer.PendingEvent() = EventModeSaved;
  Ticks(1);
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("保存成功!")));
  EXPECT_EQ(peer.LinkState(), LinkConnected);
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("设备已连接"));
  EXPECT_TRUE(peer.DeviceReady());  // serves the next paced send
}

TEST_F(Transmit, FailedBandWriteIsShownAndDoesNotCorruptTheQueue) {
  Connect(/*deviceReady=*/false);
  port.FailWrites(QStringLiteral("Input/output error"));
  link.WriteEqBand(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 0, EqFieldGain)), 1);
  link.WriteEqBand(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 1, EqFieldGain)), 1);
  Ack();
  Ticks(1);
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("Input/output error")));
  EXPECT_EQ(link.WaitingBandFrames(), 1);
  EXPECT_EQ(peer.EqQueue().Slot[1].Band, 1);
  EXPECT_THAT(window.Log, IsEmpty());

  // At once, with band writes waiting: the failure leaves the device ready.
  peer.DeviceReady() = true;
  link.WriteEqBand(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 2, EqFieldGain)), 1);
  EXPECT_TRUE(peer.DeviceReady());
  EXPECT_EQ(window.Messages.size(), 2);
  EXPECT_FALSE(link.SendTextCommand(0x0904, "111111"));
  EXPECT_EQ(window.Messages.size(), 3);
}

}  // namespace
}  // namespace aec::test
