// The whole-page refresh, the common band panel, the EQ reset and the
// controls automatic mode locks, on the real window with a link object on an
// in-memory port.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "Frames.h"
#include "LinkedWindow.h"
#include "ScaleTables.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec::test {
namespace {

// Lets the link send what it queued, the device acknowledging each frame.
void DrainQueues(DeviceLink& link, FakeSerialPort& port) {
  // The fake device answers each frame with these two bytes. Delivering one after every pace tick
  // lets the link go on to its next queued frame.
  const std::uint8_t ack[2] = {0xFE, 0xBB};
  // Forty rounds is a fixed count. Nothing here checks that the queues are empty when the loop
  // ends.
  for (int i = 0; i < 40; ++i) {
    link.OnPaceTick();
    port.Deliver(ack);
  }
}

// A band write is told apart by shape. It is a write command for the channel in byte 4 whose
// length byte (byte 2) is above 6, which leaves out the short keep-alive frames. The size check
// keeps indices 2 to 4 in range.
bool IsBandFrame(const Bytes& frame, int channel) {
  return frame.size() > 6 && frame[3] == CmdWrite && frame[4] == channel && frame[2] > 6;
}

// The store is filled so that every kind of control must change, and then one refresh runs.
// Afterwards no frame may be sent, sending must not stay suppressed and the refresh flag must be
// clear. This shows the handlers the refresh fires stay silent and undo their guards.
TEST_F(LinkedWindowTest, RefreshOfAllChannelsSendsNothingWhileItsHandlersRun) {
  Connected();
  ParamStore& store = link.Params();
  // Values that make every kind of control change: bars, signs, mutes,
  // choice groups, lists, EQ boxes, volume bars, access, the mode.
  for (int channel = 0; channel < ChannelCount; ++channel) {
    for (int slot = 0; slot < ChannelParamCount[channel]; ++slot) {
      // The values alternate between 0 and 1. For example, channel 1 slot 2 gives (7 + 6) % 2 = 1
      // and slot 3 gives (7 + 9) % 2 = 0, so neighbouring toggles take opposite states.
      store.StoreWrite(MakeAddress(channel, slot), (channel * 7 + slot * 3) % 2);
    }
  }
  store.StoreWrite(0x0500, 30);                 // main music level
  store.StoreWrite(0x0300, 0);                  // echo effect phase "-"
  store.StoreWrite(0x0302, 1);                  // echo direct phase "+"
  store.StoreWrite(0x0101, 2);                  // microphone feedback choice 2
  store.StoreWrite(0x0903, 12);                 // input level list: item 12 mod 10
  store.StoreWrite(0x0920, 60);                 // music volume
  store.StoreWrite(0x090C, 1);                  // manager
  store.StoreWrite(0x0003, 1);                  // music EQ bypassed
  store.StoreWrite(0x0000, 1);                  // manual
  store.ChannelBlock.Set(ChannelSystem, 2, 2);  // current mode 3
  store.ModeNames[2] = "KTV";
  // The access group is enabled first, so a disabled group afterwards proves the refresh locked
  // it.
  Find("SysUserMangerGrop")->setEnabled(true);

  window.RefreshAllControls(AllChannels);

  // One pace tick gives the link its chance to send. An empty port after it means the refresh
  // queued nothing.
  link.OnPaceTick();
  EXPECT_TRUE(port.Frames().empty());
  EXPECT_FALSE(link.SendsSuppressed());
  EXPECT_FALSE(window.Bindings().DisplayRefreshing);
  EXPECT_EQ(Find<QSlider>("MainMusLevelBar")->value(), 30);
  EXPECT_EQ(Find<PictureButton>("EchoEffPhaseBtn")->text(), "-");
  EXPECT_EQ(Find<PictureButton>("EchoDirectPhaseBtn")->text(), "+");
  // A selected choice button shows its down picture in the up look as well, so equal cache keys
  // mean the third feedback button shows as pressed.
  auto* feedback = Find<PictureButton>("MicFBERadioBtn3");
  EXPECT_EQ(feedback->Picture(PictureButton::LookUp).cacheKey(),
            feedback->Picture(PictureButton::LookDown).cacheKey());
  EXPECT_EQ(Find<QComboBox>("SysMusInputLevelBox")->currentIndex(), 2);
  EXPECT_EQ(Find<QSlider>("SysMusNormalVolBar")->value(), 60);
  EXPECT_EQ(Find<QLabel>("SysMusNormalVolPane")->text(), "60");
  auto* pass = Find<PictureButton>("MusEQAllpassBtn");
  EXPECT_EQ(Hint(pass), "1");
  EXPECT_EQ(window.EqPassState[0], 1);
  EXPECT_FALSE(Find("EQPassLabel")->isHidden());
  // Manager access (0x090C = 1) locks the access group but enables the save button and the sign
  // group.
  EXPECT_FALSE(Find("SysUserMangerGrop")->isEnabled());
  EXPECT_TRUE(Find("RzBmpButton138")->isEnabled());
  EXPECT_TRUE(Find("SignRzGroup")->isEnabled());
  auto* modes = Find<QComboBox>("SysModeBox");
  ASSERT_EQ(modes->count(), ModeCount);
  EXPECT_EQ(modes->currentIndex(), 2);
  // Mode index 2 is shown one-based with its name, as "3-KTV" from ModeNames[2].
  EXPECT_EQ(modes->currentText(), "3-KTV");
  EXPECT_EQ(Find<QLineEdit>("PresetModeEdit")->text(), "KTV");
  EXPECT_EQ(Find<QLabel>("CurrentModeLabel")->text(), "（当前模式：3 ）");
  // Manual mode (0x0000 = 1) leaves the scene controls enabled.
  EXPECT_TRUE(Find("MusScrollBox")->isEnabled());
  // What the handlers stored is what the device holds: nothing changed.
  EXPECT_EQ(store.ParamImage.Get(5, 0), 30);
  EXPECT_EQ(store.ParamImage.Get(1, 1), 2);
}

// This uses the opposite values to the first test: user access, automatic mode and the music EQ
// not bypassed. Every lock must show, and with no mode written the label reads mode 1.
TEST_F(LinkedWindowTest, RefreshShowsAccessAndAutomaticModeFromTheDevice) {
  ParamStore& store = link.Params();
  store.StoreWrite(0x090C, 0);
  store.StoreWrite(0x0000, 0);
  store.StoreWrite(0x0003, 0);
  window.RefreshAllControls(AllChannels);
  EXPECT_FALSE(Find("RzBmpButton138")->isEnabled());
  EXPECT_FALSE(Find("SignRzGroup")->isEnabled());
  EXPECT_FALSE(Find("SysUserMangerGrop")->isEnabled());
  EXPECT_FALSE(Find("MusScrollBox")->isEnabled());
  EXPECT_FALSE(Find("SingModeBtn")->isEnabled());
  // Automatic mode also makes the EQ boxes read-only.
  EXPECT_FALSE(window.EqEditable());
  EXPECT_EQ(Hint(Find("MusEQAllpassBtn")), "0");
  EXPECT_TRUE(Find("EQPassLabel")->isHidden());
  EXPECT_EQ(Find<QLabel>("CurrentModeLabel")->text(), "（当前模式：1 ）");
}

// Each group gets its own frequency in the same field. MicBSelected decides which one the
// microphone page's first box shows: 100 for group B, 50 for group A.
TEST_F(LinkedWindowTest, RefreshOfMicrophoneGroupBShowsGroupBOnTheMicrophonePage) {
  ParamStore& store = link.Params();
  // The field index is worked out for group A and reused for group B, so this relies on both
  // groups sharing one band layout.
  const int freq = EqFieldIndex(ChannelMicA, 0, EqFieldFreq);
  store.ChannelBlock.Set(ChannelMicA, BlockIndexOf(ChannelMicA, freq, 0), 50);
  store.ChannelBlock.Set(ChannelMicB, BlockIndexOf(ChannelMicB, freq, 0), 100);
  store.MicBSelected = 1;
  window.RefreshAllControls(ChannelMicB);
  EXPECT_EQ(Find<QLineEdit>("MicFreEdit1")->text(), QString::fromLatin1(FreqScale.Text(100)));
  store.MicBSelected = 0;
  window.RefreshAllControls(ChannelMicA);
  EXPECT_EQ(Find<QLineEdit>("MicFreEdit1")->text(), QString::fromLatin1(FreqScale.Text(50)));
}

TEST_F(LinkedWindowTest, CommonBandPanelShowsTheBandOfAnAddress) {
  ParamStore& store = link.Params();
  store.StoreWrite(0x0005, 204);  // music band 1: 1000 Hz
  store.StoreWrite(0x0006, 105);  // -3 dB
  store.StoreWrite(0x0007, 20);   // peaking Q
  store.StoreWrite(0x0008, 10);   // shelving Q
  auto* label = Find<QLabel>("COMEQlabel");
  auto* qBar = Find<QSlider>("ComEQQvalueBar");
  // Each case pairs the address shown with the Q address the panel's Q controls must carry. A gain
  // address picks the peaking Q at 0x0007; the shelving-Q address keeps 0x0008.
  struct Case {
    int address;
    bool shown;
    int qAddress;
  };
  for (const Case& c : {Case{0x0006, true, 0x0007}, Case{0x0008, true, 0x0008}}) {
    label->setText(QStringLiteral("unchanged"));
    // For a band field, the call returns the address it was given.
    EXPECT_EQ(window.ShowCommonEqBand(c.address), c.address);
    EXPECT_EQ(label->text(), "调节当前EQ段：1");
    // A control's tag is the address it writes to.
    EXPECT_EQ(Tag(qBar), c.qAddress);
    EXPECT_EQ(Tag(Find("ComEQQvalueUpDownBtn")), c.qAddress);
    EXPECT_EQ(Tag(Find("ComEQGainBar")), 0x0006);
    EXPECT_EQ(Tag(Find("ComEQFreUpDownBtn")), 0x0005);
    // The low byte is the slot in channel 0, so the bar shows 20 for 0x0007 and 10 for 0x0008.
    EXPECT_EQ(qBar->value(), store.ParamImage.Get(0, c.qAddress & 0xFF));
    EXPECT_EQ(Find<QLineEdit>("ComEQGainEdit")->text(), "-3.0dB");
    EXPECT_EQ(Find<QLineEdit>("ComEQFreEdit")->text(), "1000.0");
    EXPECT_EQ(Find<QSlider>("ComEQFreBar")->value(), 204);
  }
  // A type field and a filter parameter leave the panel as it is.
  for (int address : {0x0004, 0x0100}) {
    label->setText(QStringLiteral("unchanged"));
    window.ShowCommonEqBand(address);
    EXPECT_EQ(label->text(), "unchanged") << address;
  }
  // Showing the panel only updates widgets; it sends nothing.
  EXPECT_TRUE(port.Frames().empty());
}

// With a shelving type and no band changed yet, the refresh picks band 1. It tags the Q controls
// with the shelving Q 0x0008 (value 14), not the peaking Q.
TEST_F(LinkedWindowTest, AfterADownloadThePanelAndReadoutShowTheSelectedBand) {
  // No band has been changed by the operator yet (LastChangedAddress 0).
  ParamStore& store = link.Params();
  store.StoreWrite(0x0004, 1);    // music band 1: low shelf
  store.StoreWrite(0x0005, 204);  // 1000 Hz
  store.StoreWrite(0x0006, 135);  // +3 dB
  store.StoreWrite(0x0008, 14);   // shelving Q
  // Page 0 holds the music band boxes, so band 1 of the music channel is the one on show.
  window.ShowPage(0);
  window.RefreshAllControls(AllChannels);
  EXPECT_EQ(Find<QLabel>("COMEQlabel")->text(), "调节当前EQ段：1");
  EXPECT_EQ(Find<QLineEdit>("ComEQGainEdit")->text(), "3.0dB");
  EXPECT_EQ(Find<QLineEdit>("ComEQFreEdit")->text(), "1000.0");
  EXPECT_EQ(Find<QLineEdit>("ComEQQvalueEdit")->text(), QString::fromLatin1(QScale.Text(14)));
  EXPECT_EQ(Tag(Find("ComEQQvalueBar")), 0x0008);  // the Q the band's box shows
  // The readout has three lines: the gain, the Q text, and the frequency with two decimals and
  // "Hz".
  EXPECT_EQ(Find<QLabel>("EQlabel")->text(),
            QStringLiteral("3.0dB\nQ:%1\n1000.00Hz").arg(QString::fromLatin1(QScale.Text(14))));
}

// Resetting only the echo channel changes its bands in the store, sends one write per band and
// refreshes only that channel's controls.
TEST_F(LinkedWindowTest, EqResetOfOneChannelSendsItsBandsAndRefreshesOnlyIt) {
  Connected();
  ParamStore& store = link.Params();
  // This value is stored but not yet shown. If the reset refreshed every channel, the main level
  // bar would show 40.
  store.StoreWrite(0x0500, 40);  // main level, not yet shown
  window.ResetEq(ChannelEcho);
  DrainQueues(link, port);
  std::vector<Bytes> bands;
  for (const Bytes& frame : port.Frames()) {
    // A frame can appear more than once in the port's record, so only distinct band frames are
    // counted.
    if (IsBandFrame(frame, ChannelEcho) &&
        std::find(bands.begin(), bands.end(), frame) == bands.end()) {
      bands.push_back(frame);
    }
  }
  ASSERT_EQ(bands.size(), 3u);
  std::vector<Bytes> expected;
  for (int b = 0; b < 3; ++b) {
    // The reset frequencies step by 120 from 5, giving 5, 125 and 245. Gain 120 is the 0 dB step;
    // other tests read 150 as 6.0 and 105 as -3.0.
    EXPECT_EQ(store.BandField(ChannelEcho, b, EqFieldFreq), 5 + 120 * b);
    EXPECT_EQ(store.BandField(ChannelEcho, b, EqFieldGain), 120);
    EXPECT_EQ(store.BandField(ChannelEcho, b, EqFieldQ), 16);
    EXPECT_EQ(store.BandField(ChannelEcho, b, EqFieldQAlt), 10);
    std::array<std::int32_t, EqFieldCount> fields{};
    for (int f = 0; f < EqFieldCount; ++f) fields[f] = store.BandField(ChannelEcho, b, f);
    // The expected frames are built from the store after the reset, so a match proves each band
    // went out exactly as stored.
    expected.push_back(
        BuildBlockFrame(CmdWrite, EqBlockAddress[ChannelEcho], EqBandPayload(b, fields)).value());
  }
  // The queue decides the order; each band goes out with its reset values.
  std::sort(bands.begin(), bands.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(bands, expected);
  // The second band's box shows 125, the middle reset frequency.
  EXPECT_EQ(Find<QLineEdit>("EchoFreEdit2")->text(), QString::fromLatin1(FreqScale.Text(125)));
  EXPECT_NE(Find<QSlider>("MainMusLevelBar")->value(), 40);  // channel 5 not refreshed
}

// Resetting all channels only changes the store. The port sees nothing longer than a keep-alive.
TEST_F(LinkedWindowTest, EqResetOfAllChannelsSendsNothingAndKeepsTwoMusicSets) {
  Connected();
  window.ResetEq(AllChannels);
  DrainQueues(link, port);
  for (const Bytes& frame : port.Frames()) EXPECT_LE(frame[2], 6) << "only keep-alives";
  const ParamStore& store = link.Params();
  for (int b = 0; b < 10; ++b) {
    const int freq = EqFieldIndex(ChannelMusic, b, EqFieldFreq);
    // The music channel keeps two sets, in block offsets 0 and 1. Set 0 steps by 36 from 5 and set
    // 1 by 24 from 11, so band 9 is 329 and 227.
    EXPECT_EQ(store.ChannelBlock.Get(0, BlockIndexOf(0, freq, 0)), 5 + 36 * b) << b;
    EXPECT_EQ(store.ChannelBlock.Get(0, BlockIndexOf(0, freq, 1)), 11 + 24 * b) << b;
  }
  // The main channel's bands step by 72 from 5.
  const int mainBands[5] = {5, 77, 149, 221, 293};
  for (int b = 0; b < 5; ++b) EXPECT_EQ(store.BandField(ChannelMain, b, EqFieldFreq), mainBands[b]);
  EXPECT_EQ(store.BandField(ChannelMicA, 14, EqFieldFreq), 341);
}

// Locking covers the music scroll box, the level bars, phase buttons and scene buttons. Delays,
// band boxes and the system volume stay usable.
TEST_F(LinkedWindowTest, AutomaticModeLocksTheSceneControlsOnly) {
  window.SetSceneControlsEnabled(false);
  for (const char* name : {"MusScrollBox", "MainMusLevelBar", "MainMusPhaseBtn", "SingModeBtn",
                           "DiscoModeBtn", "SurMusLevelBar"}) {
    EXPECT_FALSE(Find(name)->isEnabled()) << name;
  }
  for (const char* name : {"MainLdelayBar", "MainFreEdit1", "MicFreEdit1", "SysMusNormalVolBar"}) {
    EXPECT_TRUE(Find(name)->isEnabled()) << name;
  }
  window.SetSceneControlsEnabled(true);
  EXPECT_TRUE(Find("MainMusLevelBar")->isEnabled());
}

}  // namespace
}  // namespace aec::test
