// Sending side: storing, sending at once or queueing, paced replay,
// keep-alive and loss detection, the small senders.
#include <gmock/gmock.h>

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
  EXPECT_EQ(link.DeviceReady, 0);
  EXPECT_EQ(link.ValueQueue.Count, 2);
  EXPECT_EQ(link.ValueQueue.Slot[1], (ValueEntry{0x0105, 2}));
  EXPECT_EQ(link.ValueQueue.Slot[2], (ValueEntry{0x0105, 4}));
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
  ASSERT_EQ(link.ValueQueue.Count, 3);
  EXPECT_EQ(link.ValueQueue.Slot[1], (ValueEntry{a, 1}));
  EXPECT_EQ(link.ValueQueue.Slot[2], (ValueEntry{b, 2}));
  EXPECT_EQ(link.ValueQueue.Slot[3], (ValueEntry{a, 3}));

  link.WriteParam(a, 4);  // now a is the newest: it takes the value
  EXPECT_EQ(link.ValueQueue.Count, 3);
  EXPECT_EQ(link.ValueQueue.Slot[3], (ValueEntry{a, 4}));
  EXPECT_EQ(link.ValueQueue.Slot[1], (ValueEntry{a, 1}));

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

  std::vector<Bytes> perTick;
  for (int k = 0; k < 4; ++k) {
    Ack();
    Ticks(1);
    const auto frames = TakeFrames();
    perTick.push_back(frames.empty() ? Bytes{} : frames.front());
    EXPECT_LE(frames.size(), 1u);
  }
  EXPECT_THAT(perTick,
              ElementsAre(Write(0x0003, 10), Write(0x0004, 20), Write(0x0004, 20), Bytes{}));

  // The last acknowledgement is unused: the keep-alive goes when the second is up.
  Ticks(48);
  EXPECT_THAT(TakeFrames(), IsEmpty());
  Ticks(1);
  EXPECT_THAT(TakeFrames(), ElementsAre(kKeepAlive));
}

TEST_F(Transmit, AWriteQueuedBetweenEmptyingAndRepeatGoesOnceWithoutRepeat) {
  Connect(/*deviceReady=*/false);
  link.WriteParam(0x0003, 10);
  Ack();
  Ticks(1);  // sends it; the queue is empty and the repeat armed
  EXPECT_EQ(link.RepeatLast, 1);
  link.WriteParam(0x0004, 20);
  Ack();
  Ticks(1);
  Ack();
  Ticks(1);
  EXPECT_THAT(TakeFrames(), ElementsAre(Write(0x0003, 10), Write(0x0004, 20)));
  EXPECT_EQ(link.RepeatLast, 0);
}

TEST_F(Transmit, AFullValueQueueOverwritesSlotSixty) {
  Connect(/*deviceReady=*/false);
  for (int k = 0; k < 61; ++k) link.WriteParam(MakeAddress(1, k), k);
  ASSERT_EQ(link.ValueQueue.Count, 61);
  link.WriteParam(MakeAddress(1, 70), 700);
  EXPECT_EQ(link.ValueQueue.Count, 60);
  EXPECT_EQ(link.ValueQueue.Slot[60], (ValueEntry{MakeAddress(1, 70), 700}));
  link.WriteParam(MakeAddress(1, 71), 710);
  EXPECT_EQ(link.ValueQueue.Count, 61);
  EXPECT_EQ(link.ValueQueue.Slot[61], (ValueEntry{MakeAddress(1, 71), 710}));
}

TEST_F(Transmit, AFullBandQueueOverwritesSlotFortyEight) {
  Connect(/*deviceReady=*/false);
  for (int k = 0; k < 49; ++k)
    link.WriteEqBand(MakeAddress(ChannelMicA, EqFieldIndex(ChannelMicA, k % 15, EqFieldGain)), k);
  ASSERT_EQ(link.EqQueue.Count, 49);
  link.WriteEqBand(MakeAddress(ChannelMain, EqFieldIndex(ChannelMain, 4, EqFieldFreq)), 9);
  EXPECT_EQ(link.EqQueue.Count, 48);
  EXPECT_EQ(link.EqQueue.Slot[48], (EqEntry{0x051C, 4}));
}

TEST(TransmitBlocked, WritesThatMayNotBeSentOnlyStore) {
  const struct {
    int suppress;
    int linkState;
  } cases[] = {{1, LinkConnected}, {0, 0}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "SuppressSend " << c.suppress << " LinkState " << c.linkState);
    // A fresh link for every row: a value stored by an earlier row must not
    // pass for one stored by this row.
    FakeSerialPort port;
    RecordingLinkWindow window;
    TForm3 link(port, window, {});
    port.Open(QStringLiteral("ttyS0"));
    link.HoldTimer.start();
    link.DeviceReady = 1;
    link.SuppressSend = c.suppress;
    link.LinkState = c.linkState;
    link.IdleTicks = 7;
    link.WriteParam(0x0005, 33);
    link.WriteEqBand(EqFieldIndex(ChannelMusic, 1, EqFieldGain), 44);
    EXPECT_EQ(link.Params().ParamImage.Get(0, 5), 33);
    EXPECT_EQ(link.Params().ChannelBlock.Get(0, 5), 33);
    EXPECT_EQ(link.Params().ParamImage.Get(0, EqFieldIndex(ChannelMusic, 1, EqFieldGain)), 44);
    EXPECT_EQ(link.Params().ChannelBlock.Get(0, EqFieldIndex(ChannelMusic, 1, EqFieldGain)), 44);
    EXPECT_THAT(port.Frames(), IsEmpty());
    EXPECT_EQ(link.ValueQueue.Count, 0);
    EXPECT_EQ(link.EqQueue.Count, 0);
    EXPECT_EQ(link.DeviceReady, 1);
    EXPECT_EQ(link.IdleTicks, 7);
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
  EXPECT_EQ(link.DeviceReady, 1);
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
  EXPECT_EQ(link.LinkState, 0);
  EXPECT_EQ(link.PendingEvent, EventModeSwitched);

  Ack();
  Ticks(1);
  EXPECT_THAT(TakeFrames(), ElementsAre(kRequestChannel0));
  EXPECT_TRUE(link.Timer2.isActive());
  EXPECT_FALSE(link.HoldTimer.isActive());
  EXPECT_EQ(link.TransferLimit, ChannelTransferLimit);
  EXPECT_EQ(link.UploadMode, 0);
  EXPECT_EQ(link.PendingEvent, 0);
}

TEST_F(Transmit, QueuedModeSwitchArmsTheReloadWhenItGoesOut) {
  Connect(/*deviceReady=*/false);
  link.WriteParam(0x0003, 5);
  link.WriteParam(0x0902, 1);
  EXPECT_EQ(link.PendingEvent, 0);
  EXPECT_EQ(link.LinkState, LinkConnected);

  Ack();
  Ticks(1);
  EXPECT_EQ(link.PendingEvent, 0);
  link.MissCount = 4;
  Ack();
  Ticks(1);
  EXPECT_THAT(TakeFrames(), ElementsAre(Write(0x0003, 5), Write(0x0902, 1)));
  EXPECT_EQ(link.PendingEvent, EventModeSwitched);
  EXPECT_EQ(link.LinkState, 0);
  EXPECT_EQ(link.MissCount, 0);
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("加载中..."));

  // The acknowledgement starts the reload; the switch is not sent once more.
  Ack();
  Ticks(1);
  EXPECT_THAT(TakeFrames(), ElementsAre(kRequestChannel0));
  EXPECT_TRUE(link.Timer2.isActive());
}

TEST_F(Transmit, QueuedModeSaveArmsItsCompletionWhenItGoesOut) {
  Connect(/*deviceReady=*/false);
  link.WriteParam(0x0901, 3);
  EXPECT_EQ(link.PendingEvent, 0);
  Ack();
  Ticks(1);
  EXPECT_EQ(link.PendingEvent, EventModeSaved);
  Ack();
  Ticks(1);
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("保存成功!")));
  EXPECT_EQ(window.ModeListRebuilds, 1);
}

TEST_F(Transmit, BandWriteWhileReadyWaitsForTheTickAndASecondGoesAtOnce) {
  Connect(/*deviceReady=*/true);
  link.SuppressSend = 1;  // fields of music band 2 as in the worked example
  const int fields[] = {0, 77, 120, 16, 10};
  for (int f = 0; f < EqFieldCount; ++f) {
    link.WriteParam(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 2, f)), fields[f]);
  }
  link.SuppressSend = 0;

  link.WriteEqBand(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 2, EqFieldGain)), 120);
  EXPECT_THAT(TakeFrames(), IsEmpty());
  EXPECT_EQ(link.EqQueue.Count, 1);

  link.WriteEqBand(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 3, EqFieldFreq)), 50);
  const auto atOnce = TakeFrames();
  ASSERT_EQ(atOnce.size(), 1u);
  EXPECT_EQ(atOnce[0][6], 3);  // band 3, ahead of the waiting band 2
  EXPECT_EQ(link.EqQueue.Count, 1);
  EXPECT_EQ(link.DeviceReady, 0);

  Ticks(1);
  EXPECT_THAT(TakeFrames(), IsEmpty());
  Ack();
  Ticks(1);
  EXPECT_THAT(TakeFrames(),
              ElementsAre(Hex("FC B1 10 A7 00 02 02 00 00 00 4D 00 78 00 10 00 0A 00 37")));
  EXPECT_THAT(window.Log, ElementsAre(QStringLiteral("2:1 2")));
  EXPECT_EQ(link.EqQueue.Count, 0);
}

TEST_F(Transmit, BandFramesCarryTheBandsValuesAtTheMomentTheyAreSent) {
  Connect(/*deviceReady=*/false);
  const ParamAddress gain = MakeAddress(ChannelEcho, EqFieldIndex(ChannelEcho, 1, EqFieldGain));
  link.WriteEqBand(gain, 5);
  link.WriteEqBand(gain, 6);
  EXPECT_EQ(link.EqQueue.Count, 2);

  Ack();
  Ticks(1);
  link.SuppressSend = 1;
  link.WriteParam(gain, 7);
  link.SuppressSend = 0;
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
  EXPECT_EQ(link.EqQueue.Count, 0);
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
  EXPECT_TRUE(link.HoldTimer.isActive());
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
  EXPECT_TRUE(link.HoldTimer.isActive());
  EXPECT_THAT(window.Messages, IsEmpty());

  Ticks(1);
  EXPECT_FALSE(link.HoldTimer.isActive());
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("已断开连接!")));
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("设备未连接"));
  EXPECT_EQ(link.LinkState, 0);
  EXPECT_FALSE(window.ConnectSelected);
}

TEST_F(Transmit, SilentDeviceWithNothingQueuedIsSentKeepAlives) {
  Connect(/*deviceReady=*/false);
  int keepAlives = 0;
  for (int tick = 1; tick <= 550; ++tick) {
    Ticks(1);
    for (const Bytes& f : TakeFrames()) keepAlives += f == kKeepAlive ? 1 : 100;
  }
  EXPECT_EQ(keepAlives, 3);
  EXPECT_FALSE(link.HoldTimer.isActive());
}

TEST_F(Transmit, UnansweredModeSwitchEndsTheLinkAfterFiftyOnePeriods) {
  Connect(/*deviceReady=*/true);
  link.WriteParam(0x0902, 0);
  TakeFrames();
  Ticks(51 * 50 - 1);
  EXPECT_TRUE(link.HoldTimer.isActive());
  EXPECT_THAT(TakeFrames(), IsEmpty());  // no keep-alive while the switch is pending
  Ticks(1);
  EXPECT_FALSE(link.HoldTimer.isActive());
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("已断开连接!")));
}

TEST_F(Transmit, ClosedPortSendsNothingButKeepsTheBookkeeping) {
  Connect(/*deviceReady=*/true);
  port.Close();
  link.WriteParam(0x0003, 1);
  EXPECT_EQ(link.DeviceReady, 0);
  EXPECT_EQ(link.ValueQueue.Slot[0], (ValueEntry{0x0003, 1}));
  EXPECT_THAT(port.Writes(), IsEmpty());
}

TEST(TransmitRequests, RequestChannelBuildsEachStepsFrame) {
  const struct {
    int step;
    int upload;
    const char* frame;  // empty: nothing is sent
  } cases[] = {
      {0, 0, "FC B1 06 A0 09 10 00 00 04"},
      {5, 0, "FC B1 06 A0 09 10 05 00 0B"},
      {9, 0, "FC B1 06 A0 09 00 03 00 19"},  // name request prepared for mode 3
      {10, 0, "FC B1 04 A0 09 01 17"},
      {23, 0, "FC B1 04 A0 09 0E 02"},
      {24, 0, "FC B1 04 A0 09 20 74"},
      {26, 0, "FC B1 04 A0 09 22 76"},
      {27, 0, "FC B1 04 A0 09 40 54"},
      {28, 0, ""},
      {-1, 0, ""},
      {4, 1, "FC B1 16 A7 09 0F 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0E"},
      {9, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " upload " << c.upload);
    FakeSerialPort port;
    RecordingLinkWindow window;
    TForm3 link(port, window, {});
    port.Open(QStringLiteral("ttyS0"));
    link.ModeNameRequest = {3, 0};
    link.DeviceReady = 1;
    EXPECT_TRUE(link.RequestChannel(c.step, c.upload));
    const Bytes expected = Hex(c.frame);
    if (expected.empty()) {
      EXPECT_THAT(port.Frames(), IsEmpty());
    } else {
      EXPECT_THAT(port.Frames(), ElementsAre(expected));
    }
    EXPECT_EQ(link.DeviceReady, 1);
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
  EXPECT_EQ(link.DeviceReady, 1);
  EXPECT_THAT(window.Messages, IsEmpty());
}

TEST_F(Transmit, ModeSaveCompletesOnTheNextTickWhenAnAcknowledgementIsUnused) {
  Connect(/*deviceReady=*/true);
  // What the mode save does: send the name, wait for event 3.
  link.LinkState = 0;
  ASSERT_TRUE(link.SendTextCommand(0x0901, std::string("\x01\x00Pop", 5)));
  link.PendingEvent = EventModeSaved;
  Ticks(1);
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("保存成功!")));
  EXPECT_EQ(link.LinkState, LinkConnected);
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("设备已连接"));
  EXPECT_EQ(link.DeviceReady, 1);  // serves the next paced send
}

TEST_F(Transmit, FailedBandWriteIsShownAndDoesNotCorruptTheQueue) {
  Connect(/*deviceReady=*/false);
  port.FailWrites(QStringLiteral("Input/output error"));
  link.WriteEqBand(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 0, EqFieldGain)), 1);
  link.WriteEqBand(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 1, EqFieldGain)), 1);
  Ack();
  Ticks(1);
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("Input/output error")));
  EXPECT_EQ(link.EqQueue.Count, 1);
  EXPECT_EQ(link.EqQueue.Slot[1].Band, 1);
  EXPECT_THAT(window.Log, IsEmpty());

  // At once, with band writes waiting: the failure leaves the device ready.
  Ack();
  link.WriteEqBand(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 2, EqFieldGain)), 1);
  EXPECT_EQ(link.DeviceReady, 1);
  EXPECT_EQ(window.Messages.size(), 2);
  EXPECT_FALSE(link.SendTextCommand(0x0904, "111111"));
  EXPECT_EQ(window.Messages.size(), 3);
}

}  // namespace
}  // namespace aec::test
