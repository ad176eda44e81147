// Edits made while an upload, the reload after a mode recall or a mode save
// keeps the link busy, against the simulated processor wired in memory: the
// operator's last value ends up on screen (ParamImage after the refresh), in
// the tables and in the device. And a mode save waits for the writes before it.
#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "LinkFixture.h"
#include "WiredDevice.h"

namespace aec::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WiredLink : public LinkFixture {
 protected:
  WiredLink() : wire(port, SimOptions{.faults = {}, .randomState = true}) {
    portNames = {QStringLiteral("ttyS0")};
    // What the main window's whole-page refresh does to the tables.
    window.OnRefresh = [this] {
      ParamStore& store = link.Params();
      store.ImageFromBlock(static_cast<std::uint8_t>(store.DanceMode != 0));
      store.DanceMode = store.ParamImage.Get(ChannelMusic, 1) != 0 ? 1 : 0;
    };
  }

  // The search, the greeting and the whole download, against the device.
  void ConnectToDevice() {
    link.LinkBtnClick(true);
    wire.Pump();
    ASSERT_TRUE(link.IsConnected());
  }

  // Ticks and answers until the link is connected and nothing waits.
  void Settle() {
    for (int tick = 0; tick < 500; ++tick) {
      wire.Pump();
      if (link.IsConnected() && link.QueuesEmpty() && link.IsDeviceReady()) return;
      Ticks(1);
    }
    FAIL() << "the link did not settle";
  }

  SimDeviceState& Device() { return wire.Device().MutableState(); }

  // The value (channel, index) holds in the host's block, in its image and
  // in the device's memory, in the set `dance`.
  struct Held {
    int block, image, device;
    bool operator==(const Held&) const = default;
    friend void PrintTo(const Held& h, std::ostream* os) {
      *os << "block " << h.block << " image " << h.image << " device " << h.device;
    }
  };
  Held HeldAt(int channel, int index, std::uint8_t dance = 0) {
    const int column = BlockIndexOf(channel, index, dance);
    return {link.Params().ChannelBlock.Get(channel, column),
            link.Params().ParamImage.Get(channel, index), Device().memory.Get(channel, column)};
  }
  static Held Everywhere(int value) { return {value, value, value}; }

  WiredDevice wire;
};

// --- Edits during a transfer ---------------------------------------------------

struct TransferKind {
  const char* name;
  // Starts the transfer on a connected link.
  std::function<void(DeviceLink&)> start;
  // Lets it run halfway: channels 0 to 3 are through.
  std::function<void(DeviceLink&, WiredDevice&)> advance;
  friend void PrintTo(const TransferKind& k, std::ostream* os) { *os << k.name; }
};

class EditsDuringATransfer : public WiredLink,
                             public ::testing::WithParamInterface<TransferKind> {};

const ParamAddress kMusicVolume = AddrMusicVolume;  // channel 9: never uploaded or reloaded
const ParamAddress kMainPlain = MakeAddress(ChannelMain, 22);
const ParamAddress kEchoPlain = MakeAddress(ChannelEcho, 2);
const ParamAddress kMicPlain = MakeAddress(ChannelMicA, 5);
const ParamAddress kMusicGain =
    MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 1, EqFieldGain));

TEST_P(EditsDuringATransfer, TheOperatorsLastValuesWinOnScreenInTheTablesAndInTheDevice) {
  ConnectToDevice();
  ASSERT_NE(HeldAt(ChannelMusic, IndexOf(kMusicGain)).device, 150);
  GetParam().start(link);
  ASSERT_FALSE(link.IsConnected());

  // At once: a master volume, a main output value, a group B value.
  link.WriteParam(kMusicVolume, 10);
  link.WriteParam(kMainPlain, 55);
  link.Params().MicBSelected = 1;
  link.WriteParam(kMicPlain, 77);
  link.Params().MicBSelected = 0;  // group A is shown again

  GetParam().advance(link, wire);
  ASSERT_FALSE(link.IsConnected());
  // Halfway: channels that have already gone, and the volume again.
  link.WriteParam(kMusicVolume, 33);
  link.WriteParam(kEchoPlain, 66);
  link.WriteEqBand(kMusicGain, 150);

  Settle();
  EXPECT_EQ(HeldAt(ChannelSystem, IndexOf(kMusicVolume)), Everywhere(33));
  EXPECT_EQ(HeldAt(ChannelMain, IndexOf(kMainPlain)), Everywhere(55));
  EXPECT_EQ(HeldAt(ChannelEcho, IndexOf(kEchoPlain)), Everywhere(66));
  EXPECT_EQ(HeldAt(ChannelMusic, IndexOf(kMusicGain)), Everywhere(150));
  // Group B's edit is group B's, whichever group is shown.
  EXPECT_EQ(HeldAt(ChannelMicB, IndexOf(kMicPlain)), Everywhere(77));
  EXPECT_NE(Device().memory.Get(ChannelMicA, IndexOf(kMicPlain)), 77);
  EXPECT_EQ(link.Params().ChannelBlock.Get(ChannelMicA, IndexOf(kMicPlain)),
            Device().memory.Get(ChannelMicA, IndexOf(kMicPlain)));
  for (const QString& message : window.Messages) {
    EXPECT_EQ(message, QStringLiteral("保存成功!"));
  }
}

// A preset's values, distinct from what the device holds; Sing selected.
void FillPreset(ChannelBlockTable& block) {
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int i = 0; i < static_cast<int>(ChannelUploadValueCount(c)); ++i) {
      block.Set(c, i, 20 + (c * 7 + i) % 90);
    }
  }
  block.Set(ChannelMusic, 1, 0);
}

void PumpFrames(WiredDevice& wire, int frames) {
  for (int k = 0; k < frames; ++k) ASSERT_TRUE(wire.PumpOne());
}

const TransferKind kTransfers[] = {
    {"Upload",
     [](DeviceLink& link) {
       FillPreset(link.Params().ChannelBlock);
       link.ConnectionEvent(EventUpload);
     },
     [](DeviceLink&, WiredDevice& wire) { PumpFrames(wire, 4); }},
    {"ReloadAfterAModeRecall", [](DeviceLink& link) { link.WriteParam(AddrCurrentMode, 4); },
     [](DeviceLink& link, WiredDevice& wire) {
       PumpFrames(wire, 1);  // the recall's acknowledgement ...
       link.OnPaceTick();    // ... starts the reload on the tick
       PumpFrames(wire, 4);
     }},
    {"ModeSave", [](DeviceLink& link) { ASSERT_TRUE(link.StartModeSave(2, "Keep")); },
     [](DeviceLink&, WiredDevice& wire) { PumpFrames(wire, 1); }},
};

INSTANTIATE_TEST_SUITE_P(Transfers, EditsDuringATransfer, ::testing::ValuesIn(kTransfers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aec::test

namespace aec::test {
namespace {

// --- The mode save waits for the writes before it ------------------------------

TEST_F(WiredLink, AModeSaveStoresTheWritesMadeBeforeItAndNotThoseAfter) {
  ConnectToDevice();
  link.WriteParam(kMainPlain, 41);  // goes at once and is not answered yet
  link.WriteParam(kEchoPlain, 42);  // these wait
  link.WriteEqBand(kMusicGain, 143);
  ASSERT_TRUE(link.StartModeSave(5, "Evening"));
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("保存中..."));
  link.WriteParam(kEchoPlain, 7);  // after the press: not part of the saved mode

  Settle();
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("保存成功!")));
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("设备已连接"));
  const SimStoredMode& saved = Device().modes[5];
  EXPECT_EQ(Device().ModeName(5), "Evening");
  EXPECT_EQ(saved.channels.Get(ChannelMain, IndexOf(kMainPlain)), 41);
  EXPECT_EQ(saved.channels.Get(ChannelEcho, IndexOf(kEchoPlain)), 42);
  EXPECT_EQ(saved.channels.Get(ChannelMusic, IndexOf(kMusicGain)), 143);
  // The edit made while the save waited reached the device after it.
  EXPECT_EQ(HeldAt(ChannelEcho, IndexOf(kEchoPlain)), Everywhere(7));

  // The save frame left only once the last write before it had been
  // answered, the repeat of the last value write included.
  const auto& frames = wire.Device().Log().frames;
  const auto save = std::find_if(frames.begin(), frames.end(), [](const Bytes& f) {
    return f[3] == CmdWrite && f[4] == 0x09 && f[5] == 0x01;
  });
  ASSERT_NE(save, frames.end());
  const auto before = std::vector<Bytes>(save - 4, save);
  EXPECT_THAT(before, ElementsAre(BuildValueFrame(CmdWrite, kMainPlain, 41),
                                  BuildValueFrame(CmdWrite, kEchoPlain, 42),
                                  BuildValueFrame(CmdWrite, kEchoPlain, 42), ::testing::_));
  EXPECT_EQ((*(save - 1))[5], IndexOf(EqBlockAddress[ChannelMusic]));  // the band frame
}

// Nothing waits and the device has answered: the save frame goes at once.
TEST_F(WiredLink, AModeSaveWithNothingWaitingGoesAtOnce) {
  ConnectToDevice();
  const std::size_t before = port.Writes().size();
  ASSERT_TRUE(link.StartModeSave(1, "Now"));
  ASSERT_EQ(port.Writes().size(), before + 1);
  EXPECT_EQ(port.Writes().back().bytes[5], IndexOf(AddrModeSave));
  Settle();
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("保存成功!")));
}

}  // namespace
}  // namespace aec::test

namespace aec::test {
namespace {

// --- Sing/Dance and failed transfers -----------------------------------------------

// The recalled mode brings the Dance set while the operator, shown the Sing
// set, moves a band: the control keeps its value, in the set now shown.
TEST_F(WiredLink, AnEditWhileARecalledModeLoadsLandsInTheSetItBrings) {
  ConnectToDevice();
  ASSERT_EQ(link.Params().DanceMode, 0);
  Device().modes[4].channels.Set(ChannelMusic, 1, 1);
  const int index = IndexOf(kMusicGain);
  const int recalledSing = Device().modes[4].channels.Get(ChannelMusic, index);
  ASSERT_NE(Device().modes[4].channels.Get(ChannelMusic, index + MusicDanceOffset), 150);

  link.WriteParam(AddrCurrentMode, 4);
  link.WriteEqBand(kMusicGain, 150);
  Settle();
  EXPECT_EQ(link.Params().DanceMode, 1);
  EXPECT_TRUE(Device().DanceSelected());
  EXPECT_EQ(HeldAt(ChannelMusic, index, /*dance=*/1), Everywhere(150));
  EXPECT_EQ(Device().memory.Get(ChannelMusic, index), recalledSing);
  EXPECT_EQ(link.Params().ChannelBlock.Get(ChannelMusic, index), recalledSing);
}

// A Sing/Dance press among the edits is replayed in its place: the edits
// before it stay in the set they were made in, those after it land in the
// set it chose, and the device ends in that set.
TEST_F(WiredLink, ASingDancePressDuringAnUploadSwitchesTheSetForTheEditsAfterIt) {
  ConnectToDevice();
  FillPreset(link.Params().ChannelBlock);
  link.ConnectionEvent(EventUpload);
  link.WriteEqBand(kMusicGain, 100);
  // The window's Dance button: the switch, the set, the set's values shown.
  link.WriteParam(SetSwitchAddress, 1);
  link.Params().DanceMode = 1;
  link.Params().ImageFromBlock(1);
  link.WriteEqBand(kMusicGain, 120);

  Settle();
  const int index = IndexOf(kMusicGain);
  EXPECT_EQ(link.Params().DanceMode, 1);
  EXPECT_TRUE(Device().DanceSelected());
  EXPECT_EQ(HeldAt(ChannelMusic, index, /*dance=*/1), Everywhere(120));
  EXPECT_EQ(link.Params().ChannelBlock.Get(ChannelMusic, index), 100);
  EXPECT_EQ(Device().memory.Get(ChannelMusic, index), 100);
}

// A reload that never comes: the link is lost, and what was recorded for
// after it is dropped; the next download shows what the device holds.
TEST_F(WiredLink, EditsRecordedForATransferThatFailsAreDropped) {
  ConnectToDevice();
  const int volume = Device().memory.Get(ChannelSystem, IndexOf(kMusicVolume));
  wire.Device().SetFaults({.silent = true});
  link.WriteParam(AddrCurrentMode, 4);
  link.WriteParam(kMusicVolume, 33);
  for (int tick = 0; tick < 3000 && window.Messages.isEmpty(); ++tick) {
    wire.Pump();
    Ticks(1);
  }
  ASSERT_THAT(window.Messages, ElementsAre(QStringLiteral("已断开连接!")));

  wire.Device().SetFaults({});
  ConnectToDevice();
  Settle();
  EXPECT_EQ(HeldAt(ChannelSystem, IndexOf(kMusicVolume)), Everywhere(volume));
}

}  // namespace
}  // namespace aec::test

namespace aec::test {
namespace {

// --- A band frame lost on the line ---------------------------------------------

// Two different bands wait; the first one's frame is lost on the line. The
// retransmission in the third silent second carries that band (not the one
// waiting behind it), and the device ends with both.
TEST_F(WiredLink, ALostBandFrameIsTheOneSentAgainAndBothBandsArrive) {
  ConnectToDevice();
  const ParamAddress first = MakeAddress(ChannelMain, EqFieldIndex(ChannelMain, 1, EqFieldGain));
  const ParamAddress second = MakeAddress(ChannelMain, EqFieldIndex(ChannelMain, 3, EqFieldGain));
  link.WriteParam(kEchoPlain, 5);  // goes at once; the bands wait behind it
  link.WriteEqBand(first, 131);
  link.WriteEqBand(second, 133);
  ASSERT_EQ(link.WaitingBandFrames(), 2);
  wire.PumpOne();  // the value write is answered: the first band's frame leaves ...
  wire.Device().SetFaults({.loseHostFrames = 1});
  const std::size_t firstFrame = port.Writes().size() - 1;
  ASSERT_EQ(port.Writes()[firstFrame].bytes[6], 1);  // band 1
  wire.PumpOne();                                    // ... and is lost on the line
  ASSERT_EQ(wire.Device().Log().hostFramesLost, 1u);

  std::vector<int> sendTicks;
  for (int tick = 1; tick <= 150; ++tick) {
    const std::size_t before = port.Writes().size();
    Ticks(1);
    if (port.Writes().size() != before) sendTicks.push_back(tick);
  }
  ASSERT_EQ(sendTicks, std::vector<int>{150});
  EXPECT_EQ(HexBytes(port.Writes().back().bytes), HexBytes(port.Writes()[firstFrame].bytes));

  Settle();
  EXPECT_EQ(HeldAt(ChannelMain, IndexOf(first)), Everywhere(131));
  EXPECT_EQ(HeldAt(ChannelMain, IndexOf(second)), Everywhere(133));
  EXPECT_TRUE(link.IsConnected());
  EXPECT_THAT(window.Messages, IsEmpty());
}

}  // namespace
}  // namespace aec::test

namespace aec::test {
namespace {

// --- Mode recalls among the edits ---------------------------------------------------

// A write made after a mode recall while the device was still busy waits
// behind the recall; the reload that follows must not drop it.
TEST_F(WiredLink, AWriteQueuedBehindAModeRecallArrivesAfterTheReload) {
  ConnectToDevice();
  link.WriteParam(kEchoPlain, 5);  // goes at once, unanswered for now
  link.WriteParam(AddrCurrentMode, 4);
  link.WriteParam(kMusicVolume, 44);
  link.WriteParam(kMainPlain, 45);
  ASSERT_EQ(link.WaitingValueWrites(), 3);

  Settle();
  EXPECT_EQ(Device().CurrentMode(), 4);
  EXPECT_EQ(HeldAt(ChannelSystem, IndexOf(kMusicVolume)), Everywhere(44));
  EXPECT_EQ(HeldAt(ChannelMain, IndexOf(kMainPlain)), Everywhere(45));
  // The write made before the recall is the recalled mode's now.
  const int recalled = Device().modes[4].channels.Get(ChannelEcho, IndexOf(kEchoPlain));
  EXPECT_EQ(HeldAt(ChannelEcho, IndexOf(kEchoPlain)), Everywhere(recalled));
}

// A mode recall made during an upload is replayed in its place: what was
// changed before it gives way to the recalled mode, what was changed after it
// stays.
TEST_F(WiredLink, AModeRecallDuringAnUploadIsReplayedInItsPlace) {
  ConnectToDevice();
  FillPreset(link.Params().ChannelBlock);
  link.ConnectionEvent(EventUpload);
  link.WriteParam(kEchoPlain, 61);
  link.WriteParam(AddrCurrentMode, 4);
  link.WriteParam(kMainPlain, 62);
  link.WriteParam(kMusicVolume, 63);

  Settle();
  EXPECT_EQ(Device().CurrentMode(), 4);
  EXPECT_EQ(link.Params().ChannelBlock.Get(ChannelSystem, 2), 4);
  const int recalled = Device().modes[4].channels.Get(ChannelEcho, IndexOf(kEchoPlain));
  EXPECT_EQ(HeldAt(ChannelEcho, IndexOf(kEchoPlain)), Everywhere(recalled));
  EXPECT_EQ(HeldAt(ChannelMain, IndexOf(kMainPlain)), Everywhere(62));
  EXPECT_EQ(HeldAt(ChannelSystem, IndexOf(kMusicVolume)), Everywhere(63));
  EXPECT_THAT(window.Messages, IsEmpty());
}

}  // namespace
}  // namespace aec::test
