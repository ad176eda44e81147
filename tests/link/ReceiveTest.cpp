// Receiving side: assembling acknowledgements and frames from bursts,
// checksum diagnostics, and where each kind of frame is stored.
#include <gmock/gmock.h>

#include "LinkFixture.h"

namespace aec::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Receive : public LinkFixture {
 protected:
  // The port is opened but the link is never connected; the tests below show that arriving bytes
  // are received and stored regardless.
  Receive() { port.Open(QStringLiteral("ttyS0")); }
};

TEST(ReceiveHexDump, PairsSeparatedBySingleSpaces) {
  EXPECT_EQ(DeviceLink::HexDump(Bytes{0x0C, 0xA7}), QStringLiteral("0C A7"));
  EXPECT_EQ(DeviceLink::HexDump(Bytes{0xFF}), QStringLiteral("FF"));
  EXPECT_EQ(DeviceLink::HexDump(Bytes{}), QString());
}

TEST_F(Receive, AcknowledgementAndFrameInOneBurstAreBothTaken) {
  // One delivery holds an acknowledgement and an eleven-byte frame. Both are consumed within that
  // single arrival, and the port is left empty.
  port.Deliver(Concat({kAck, ValuesFrame(0x0003, {1, 2})}));
  EXPECT_TRUE(peer.DeviceReady());
  EXPECT_TRUE(peer.DeviceAnswered());
  EXPECT_EQ(link.Params().ChannelBlock.Get(0, 3), 1);
  EXPECT_EQ(link.Params().ChannelBlock.Get(0, 4), 2);
  EXPECT_EQ(peer.TransferPhase(), PhaseFrameArrived);
  EXPECT_EQ(peer.RxState(), RxHunting);
  EXPECT_EQ(port.BytesWaiting(), 0u);
  EXPECT_THAT(window.Log, ElementsAre(QStringLiteral("缓存长度K:C:L=11 11 7")));
}

TEST_F(Receive, AFrameArrivingByteByByteIsTakenWhenItsLastByteArrives) {
  const Bytes frame = ValuesFrame(0x0105, {300});
  for (std::size_t k = 0; k + 1 < frame.size(); ++k) {
    port.Deliver(std::span(&frame[k], 1));
    EXPECT_EQ(link.Params().ChannelBlock.Get(1, 5), 0);
  }
  // The body is not read piecemeal: it waits in the port until it is whole.
  EXPECT_EQ(peer.RxState(), RxBody);
  // Eight of the nine bytes have arrived: the four header bytes FC B1 L command were taken, and
  // the four body bytes stay in the port until the fifth arrives.
  EXPECT_EQ(port.BytesWaiting(), 4u);
  port.Deliver(std::span(&frame.back(), 1));
  EXPECT_EQ(link.Params().ChannelBlock.Get(1, 5), 300);
  EXPECT_EQ(peer.RxState(), RxHunting);
  EXPECT_THAT(window.Log, ElementsAre(QStringLiteral("缓存长度K:C:L=5 5 5")));
}

TEST_F(Receive, EveryWholeMessageOfABurstIsTakenAndATrailingPartWaits) {
  const Bytes third = ValuesFrame(0x0207, {9, 9, 9});
  // The burst is a frame, an acknowledgement, a second frame, and the first six bytes of the
  // thirteen-byte third frame.
  const Bytes burst = Concat({ValuesFrame(0x0001, {1}), kAck, ValuesFrame(0x0002, {2}),
                              Bytes(third.begin(), third.begin() + 6)});
  port.Deliver(burst);
  EXPECT_EQ(link.Params().ChannelBlock.Get(0, 1), 1);
  EXPECT_EQ(link.Params().ChannelBlock.Get(0, 2), 2);
  EXPECT_TRUE(peer.DeviceReady());
  EXPECT_EQ(peer.RxState(), RxBody);
  EXPECT_EQ(link.Params().ChannelBlock.Get(2, 7), 0);

  // The remaining seven bytes complete the third frame, whose three values fill columns 7 to 9 of
  // row 2.
  port.Deliver(Bytes(third.begin() + 6, third.end()));
  EXPECT_EQ(link.Params().ChannelBlock.Get(2, 9), 9);
}

TEST_F(Receive, GarbageIsSkippedAndTheFollowingFrameStillRead) {
  const struct {
    const char* name;
    const char* garbage;
  } cases[] = {
      {"bytes before a start byte", "00 11 22 B1"},
      {"FE with a wrong second byte", "FE 12"},
      {"FE directly before the frame", "FE"},
      {"FC then junk", "FC 00 00"},
      {"FC directly before the frame", "FC"},
      {"header with a wrong command", "FC B1 08 55"},
      {"header with a length below 4", "FC B1 02 A7"},
      {"second header byte wrong", "FC B0 06 A7 00 05"},
  };
  // A fresh port and link for each case keep leftover receive state from one garbage pattern out
  // of the next. The cases with FE or FC right before the frame show that the frame's own FC is
  // still taken as a start byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSerialPort port;
    RecordingLinkWindow window;
    DeviceLink link(port, window, {});
    DeviceLinkTestPeer peer(link);
    port.Open(QStringLiteral("ttyS0"));
    port.Deliver(Concat({Hex(c.garbage), ValuesFrame(0x0410, {77})}));
    EXPECT_EQ(link.Params().ChannelBlock.Get(4, 16), 77);
    // None of the garbage patterns counts as an acknowledgement.
    EXPECT_FALSE(peer.DeviceReady());
    EXPECT_EQ(peer.RxState(), RxHunting);
    EXPECT_EQ(port.BytesWaiting(), 0u);
    EXPECT_TRUE(peer.RxPending().empty());
  }
}

TEST_F(Receive, BothAcknowledgementFormsSignalReadiness) {
  for (const char* ack : {"FE BB", "FE AA"}) {
    peer.DeviceReady() = false;
    peer.DeviceAnswered() = false;
    peer.TransferPhase() = PhaseIdle;
    port.Deliver(Hex(ack));
    EXPECT_TRUE(peer.DeviceReady()) << ack;
    EXPECT_TRUE(peer.DeviceAnswered()) << ack;
    EXPECT_EQ(peer.TransferPhase(), PhaseAckArrived) << ack;
  }
}

TEST(ReceiveSplitAcknowledgement, CountsOnceWhenItsSecondByteArrives) {
  for (const char* tail : {"BB", "AA"}) {
    SCOPED_TRACE(tail);
    FakeSerialPort port;
    RecordingLinkWindow window;
    DeviceLink link(port, window, {});
    DeviceLinkTestPeer peer(link);
    port.Open(QStringLiteral("ttyS0"));
    peer.LinkState() = LinkConnected;
    peer.paceTimer().start();
    // Two writes are queued while the device has not acknowledged, so the pace tick below has
    // nothing it may send.
    link.WriteParam(0x0105, 1);
    link.WriteParam(0x0106, 2);
    ASSERT_EQ(peer.ValueQueue().Count, 2);

    port.Deliver(Hex("FE"));  // half an acknowledgement is none
    EXPECT_FALSE(peer.DeviceReady());
    EXPECT_FALSE(peer.DeviceAnswered());
    EXPECT_EQ(peer.RxState(), RxHeader);
    link.OnPaceTick();
    EXPECT_THAT(port.Frames(), IsEmpty());

    // Completing the acknowledgement sends the first queued write (0105 = 1) at once and uses up
    // the readiness it gave, so later ticks send nothing until another acknowledgement arrives.
    // Its checksum: FC + A7 + 01 + 05 + 01 is 1AA, and AA XOR B1 gives 1B.
    port.Deliver(Hex(tail));
    EXPECT_TRUE(peer.DeviceAnswered());
    EXPECT_EQ(peer.RxState(), RxHunting);
    // The acknowledgement releases one waiting write at once, and only one.
    EXPECT_FALSE(peer.DeviceReady());
    EXPECT_THAT(port.Frames(), ElementsAre(Hex("FC B1 06 A7 01 05 01 00 1B")));
    for (int tick = 0; tick < 3; ++tick) link.OnPaceTick();
    EXPECT_THAT(port.Frames(), ElementsAre(Hex("FC B1 06 A7 01 05 01 00 1B")));
    EXPECT_EQ(peer.ValueQueue().Count, 1);
    EXPECT_FALSE(peer.DeviceReady());
  }
}

TEST_F(Receive, ChecksumMismatchIsLoggedAndTheDataStoredAnyway) {
  Bytes frame = ValuesFrame(0x0103, {5});
  const unsigned good = frame.back();
  frame.back() = 0x11;
  port.Deliver(frame);
  EXPECT_EQ(link.Params().ChannelBlock.Get(1, 3), 5);
  // After the first line come a marker line, then the computed checksum in decimal beside 17 (the
  // received 11 in decimal), then the whole frame as received, in hex.
  ASSERT_EQ(window.Log.size(), 4);
  EXPECT_EQ(window.Log[1], QStringLiteral("1********************"));
  EXPECT_EQ(window.Log[2], QStringLiteral("校验数据匹配不一致:%1得到的验证数据：17").arg(good));
  EXPECT_EQ(window.Log[3], QStringLiteral("接收到的错误数据：FC B1 06 A7 01 03 05 00 11"));
}

TEST_F(Receive, ChannelDataIsStoredAsARunOfValuesAndCutAtTheEndOfTheRow) {
  port.Deliver(PayloadFrame(0x0502, Hex("01 00 02 01")));           // L 8: two values
  port.Deliver(PayloadFrame(0x0602, Hex("03 00 04 00 FF")));        // L 9: the odd byte ignored
  port.Deliver(ValuesFrame(MakeAddress(3, 110), {1, 2, 3, 4, 5}));  // past column 112
  const ChannelBlockTable& block = link.Params().ChannelBlock;
  EXPECT_EQ(block.Get(5, 2), 1);
  // The payload 01 00 02 01 is read two bytes at a time, low byte first, as 1 and 0102 = 258.
  EXPECT_EQ(block.Get(5, 3), 258);
  EXPECT_EQ(block.Get(6, 2), 3);
  EXPECT_EQ(block.Get(6, 3), 4);
  EXPECT_EQ(block.Get(6, 4), 0);
  // Columns 110 to 112 take 1, 2 and 3; the values 4 and 5 would fall past column 112 and are
  // dropped.
  EXPECT_EQ(block.Get(3, 112), 3);
  EXPECT_EQ(block.Get(4, 0), 0);  // nothing spills into the next row
  EXPECT_EQ(block.Get(4, 1), 0);
}

TEST_F(Receive, FramesBeyondTheTablesOrTooShortStoreNothing) {
  const ChannelBlockTable before = link.Params().ChannelBlock;
  port.Deliver(ValuesFrame(0x0A00, {1, 2}));      // channel 10
  port.Deliver(ValuesFrame(0xFF10, {1}));         // channel 255
  port.Deliver(PayloadFrame(0x0903, Hex("07")));  // system value needs two bytes
  port.Deliver(PayloadFrame(0x0940, Hex("12 34 AB")));
  port.Deliver(PayloadFrame(0x0005, {}));
  EXPECT_TRUE(link.Params().ChannelBlock == before);
  EXPECT_EQ(window.DeviceId, QString());
  EXPECT_EQ(peer.TransferPhase(), PhaseFrameArrived);  // each still answers a request

  // Called directly with fewer bytes than a frame has.
  link.DecodeFrame(Bytes{});
  // Six bytes with no checksum byte are rejected without storing anything.
  link.DecodeFrame(Hex("FC B1 03 A7 09 40"));
  EXPECT_TRUE(link.Params().ChannelBlock == before);
}

TEST_F(Receive, SystemFramesGoToTheirPlaces) {
  const struct {
    ParamAddress address;
    const char* payload;
    int storedAt;  // ChannelBlock row 9 column expected to hold 0x0201, or -1
  } cases[] = {
      {0x0903, "01 02", 3},  {0x0920, "01 02", 32}, {0x092F, "01 02", 47},
      {0x0901, "01 02", -1}, {0x0902, "01 02", -1}, {0x090F, "01 02", -1},
      {0x0910, "01 02", -1}, {0x0930, "01 02", -1}, {0x0931, "01 02", -1},
  };
  // A fresh link for each case means a value stored by one address cannot be found while checking
  // the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.address);
    FakeSerialPort port;
    RecordingLinkWindow window;
    DeviceLink link(port, window, {});
    DeviceLinkTestPeer peer(link);
    port.Open(QStringLiteral("ttyS0"));
    port.Deliver(PayloadFrame(c.address, Hex(c.payload)));
    int stored = -1;
    for (int column = 0; column < ChannelBlockColumns; ++column) {
      if (link.Params().ChannelBlock.Get(9, column) == 0x0201) stored = column;
    }
    // The addresses that do store 0201 put it at the column equal to the address's low byte: 20
    // goes to column 32 and 2F to column 47.
    EXPECT_EQ(stored, c.storedAt);
  }
  // The system password is taken even from a frame marked as a read. Each byte becomes its number
  // in decimal, so the key-lock bytes 09 00 0A 03 give 9, 0, 10, 3, which is "90103".
  port.Deliver(PayloadFrame(0x0904, Hex("01 02 03 04 05 06"), CmdRead));
  port.Deliver(PayloadFrame(0x0905, Hex("09 00 0A 03")));
  // Only the first four bytes make up the device identifier; the fifth, 55, is dropped.
  port.Deliver(PayloadFrame(0x0940, Hex("12 34 AB CD 55")));
  EXPECT_EQ(link.Params().SystemPassword, "123456");
  EXPECT_EQ(link.Params().KeyLockPassword, "90103");
  EXPECT_EQ(window.DeviceId, QStringLiteral("1234ABCD"));
}

TEST_F(Receive, ModeNamesGoToTheRequestedSlotOnly) {
  Bytes name22(22, 0x21);  // 'A' ... after the shift
  for (std::size_t k = 0; k < name22.size(); ++k) name22[k] = static_cast<std::uint8_t>(0x21 + k);
  // The counter is one past the slot: 4 fills slot 3 and 1 fills slot 0. The twenty-two bytes 21
  // onward decode to letters from A, cut to twenty.
  peer.ModeNameIndex() = 4;
  port.Deliver(PayloadFrame(0x0900, name22));
  EXPECT_EQ(link.Params().ModeNames[3], "ABCDEFGHIJKLMNOPQRST");

  peer.ModeNameIndex() = 1;
  port.Deliver(PayloadFrame(0x0900, Hex("28 41 4C 5F 60")));
  EXPECT_EQ(link.Params().ModeNames[0], std::string("Hal\x7F?"));

  // No request outstanding, or a counter past the slots: dropped.
  for (int counter : {0, 22, -3}) {
    peer.ModeNameIndex() = counter;
    port.Deliver(PayloadFrame(0x0900, Hex("21 22")));
  }
  // Slots 0 and 3 are the only ones that took a name.
  for (std::size_t slot = 0; slot < link.Params().ModeNames.size(); ++slot) {
    if (slot == 0 || slot == 3) continue;
    EXPECT_EQ(link.Params().ModeNames[slot], "") << slot;
  }
}

// The device's answer to the current-mode request names the mode it is in;
// anything that is not a mode number leaves the host's value alone.
TEST_F(Receive, TheCurrentModeIsTakenFromTheDevicesAnswer) {
  const struct {
    const char* payload;
    int held;
  } cases[] = {
      {"04 00", 4}, {"00 00", 0}, {"0E 00", 14}, {"0F 00", 3}, {"01 02", 3}, {"05", 3}, {"", 3},
  };
  // Each case first resets the held mode to 3. The answers 04, 00 and 0E are taken as modes 4, 0
  // and 14. The answers 0F, the two-byte value 0201, a single byte and an empty payload leave 3 in
  // place, and no other system column changes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    link.Params().ChannelBlock.Set(ChannelSystem, 2, 3);
    port.Deliver(PayloadFrame(AddrCurrentMode, Hex(c.payload)));
    EXPECT_EQ(link.Params().ChannelBlock.Get(ChannelSystem, 2), c.held);
    for (int column = 0; column < ChannelBlockColumns; ++column) {
      if (column == 2) continue;
      ASSERT_EQ(link.Params().ChannelBlock.Get(ChannelSystem, column), 0) << column;
    }
  }
}

TEST_F(Receive, NothingArrivesIntoParamImage) {
  // Both channel frames and system frames land only in ChannelBlock, so ParamImage keeps its
  // defaults.
  port.Deliver(ValuesFrame(0x0000, {1, 2, 3, 4}));
  port.Deliver(ValuesFrame(0x0903, {2}));
  EXPECT_TRUE(link.Params().ParamImage == ParamImageTable{});
}

}  // namespace
}  // namespace aec::test
