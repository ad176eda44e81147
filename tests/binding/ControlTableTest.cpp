/*
 * Checks the control table that Binding builds over the window: the tag and hint each control
 * carries, lookups by address and member, per-channel counts of bound slots, and the references
 * kept beside the table. It also checks what building does to the link and the store, and the free
 * functions EffectiveAddress and PageOfAddress. A second block covers the MissingControls report
 * and the registrations Register refuses. The fixture tests use the fixture's binding and window
 * as they come, with the table already in place. The EffectiveAddress and PageOfAddress tests run
 * on a bare ParamImageTable and plain addresses.
 */
#include <QComboBox>
#include <QLabel>

#include "BindingFixture.h"
#include "Stamp.h"

namespace aec::test {
namespace {

struct StampCase {
  const char* name;
  // Expected stamp: channel in the high byte, slot in the low byte.
  int tag;
};

// Every control of a slot carries that slot's address. The Q edit and Q spin carry the second Q
// slot (0x0008 for music band 1), the EQ gain bar carries its gain slot, both slope buttons carry
// 0x0512, and the display button ManulModeBtn carries slot 0 like its Main.
TEST_F(BindingTest, StampsCarryTheSlotAddress) {
  const StampCase cases[] = {
      {"MusFreEdit1", 0x0005},        {"MusGainEdit1", 0x0006},
      {"MusQEdit1", 0x0008},          {"MusQUpDownBtn1", 0x0008},
      {"MIcQUpDownBtn1", 0x0108},     {"MusEQGainBar1", 0x0006},
      {"MainMusHPslope2", 0x0512},    {"MainMusHPslope", 0x0512},
      {"SysInput", 0x090E},           {"SurRmuteBtn", 0x0819},
      {"EchoRPreDelayPane", 0x030A},  {"SubMusLPuserQUpDownBtn", 0x0612},
      {"SysMusNormalVolBar", 0x0920}, {"CenterQEdit5", 0x0734},
      {"MicModeBox15", 0x014A},       {"SurEQGainBar5", 0x0832},
      {"EchoFreEdit3", 0x0318},       {"ManulModeBtn", 0x0000},
      {"SingModeBtn", 0x0001},        {"RvbLPFreUpDownBtn", 0x0407},
  };
  for (const StampCase& c : cases) {
    EXPECT_EQ(Tag(Find(c.name)), c.tag) << c.name;
  }
}

// Main band 2's three type pictures share the type slot 0x0523, and each one's hint is its
// position among the three, as text.
TEST_F(BindingTest, TypePicturesCarryTheTypeSlotAndTheirTypeNumber) {
  const char* names[3] = {"MainPEQBtn2", "MainLSQBtn2", "MainHSQBtn2"};
  for (int k = 0; k < 3; ++k) {
    QWidget* picture = Find(names[k]);
    EXPECT_EQ(Tag(picture), 0x0523) << names[k];
    EXPECT_EQ(Hint(picture), QString::number(k)) << names[k];
  }
}

TEST_F(BindingTest, LookupsReturnTheBoundMembers) {
  EXPECT_EQ(binding.Main(0x0004), Find("MusModeBox1"));
  // Extra index 1 on the type slot is the second type picture.
  EXPECT_EQ(binding.Extra(0x0004, 1), Find("MusLSQBtn1"));
  EXPECT_EQ(binding.Extra(0x0006, 0), Find("MusEQGainBar1"));
  EXPECT_EQ(binding.Spin(0x0007), Find("MusQUpDownBtn1"));
  // Both Q slots return the same spin buttons.
  EXPECT_EQ(binding.Spin(0x0008), Find("MusQUpDownBtn1"));
  EXPECT_EQ(binding.Display(0x0000), Find("ManulModeBtn"));
  EXPECT_EQ(binding.Display(0x0100), Find("MicHPFrePane"));
  // The frequency slot has no extra member.
  EXPECT_EQ(binding.Extra(0x0005, 0), nullptr);
  EXPECT_EQ(binding.Main(0x0205), nullptr);  // group B is reached through channel 1
  EXPECT_EQ(binding.Main(0x0951), nullptr);  // beyond the table
  // Channel 10 is past the last channel.
  EXPECT_EQ(binding.Main(0x0A00), nullptr);
  // Extra takes the indexes 0 to 2 only.
  EXPECT_EQ(binding.Extra(0x0004, 3), nullptr);
}

TEST_F(BindingTest, EveryBoundSlotOfEveryChannelFindsItsControl) {
  // Slots with a Main control, counted from the channel tables: single slots
  // plus five per EQ band.
  const int expected[ChannelCount] = {3 + 50,  2 + 75,  0,       11 + 15, 8,
                                      18 + 25, 16 + 15, 16 + 25, 17 + 25, 14};
  // Each count is single slots plus five Main slots per band (type, frequency, gain and both Q
  // slots). Music has 3 singles and 10 bands, giving 3 + 50; reverb has no strip, and channel 2
  // has nothing.
  for (int channel = 0; channel < ChannelCount; ++channel) {
    int found = 0;
    for (const SlotControls& slot : binding.Table()[static_cast<std::size_t>(channel)]) {
      if (slot.Main) ++found;
    }
    EXPECT_EQ(found, expected[channel]) << "channel " << channel;
  }
}

TEST_F(BindingTest, ReferencesBesideTheTable) {
  // PageButtons indexes count from 0, while the button names count from 1.
  EXPECT_EQ(binding.PageButtons[0], Find("FormTabBtn1"));
  EXPECT_EQ(binding.PageButtons[5], Find("FormTabBtn6"));
  EXPECT_EQ(binding.EqPointLabels[2][0], Find("EffEQPointLabel1"));
  EXPECT_EQ(binding.EqPointLabels[1][14], Find("MicEQPointLabel15"));
  // Music has 10 bands, so its eleventh label place is empty.
  EXPECT_EQ(binding.EqPointLabels[0][10], nullptr);
  EXPECT_EQ(binding.RadioGroupButtons[0], Find("SysMusInputLevel"));
  EXPECT_EQ(binding.RadioGroupButtons[2], Find("SysMusInputLevel3"));
  // Only three input-level buttons exist, so the fourth place is empty.
  EXPECT_EQ(binding.RadioGroupButtons[3], nullptr);
  // Right after building, the first music frequency box is active and no box is highlighted.
  EXPECT_EQ(binding.ActiveEdit, Find("MusFreEdit1"));
  EXPECT_EQ(binding.HighlightedEdit, nullptr);
  EXPECT_FALSE(binding.DisplayRefreshing);
}

TEST_F(BindingTest, BuildingSendsNothingAndKeepsTexts) {
  // Building writes nothing through the link and leaves the texts and bar positions the window
  // already showed.
  EXPECT_TRUE(link.writes.empty());
  EXPECT_EQ(Find<QLineEdit>("MusGainEdit1")->text(), "-24.0dB");
  EXPECT_EQ(Find<QSlider>("MusEQGainBar1")->value(), 180);
  EXPECT_EQ(Find<QLabel>("MainRmsLevelPane")->text(), "-20");
}

TEST_F(BindingTest, BuildingMarksTheMusicSelectorManual) {
  // A second binding built over the same window, with the music selector set to 7 in the store,
  // rewrites that value to 1.
  link.store.ChannelBlock.Set(0, 0, 7);
  Binding fresh(link);
  fresh.BuildControlTable(&window);
  EXPECT_EQ(link.store.ChannelBlock.Get(0, 0), 1);
}

TEST_F(BindingTest, ParameterBarsShareTheMicrophoneHighPassThumb) {
  // Equal cache keys mean the bars share one pixmap. These parameter bars use the mic high-pass
  // bar's thumb, while the system volume bars and the EQ gain bars use another.
  const qint64 thumb = Find<TrackBar>("MicHPFreBar")->Thumb().cacheKey();
  for (const char* name :
       {"MainMusLevelBar", "EchoRTimeBar", "SubMusHPuserQBar", "RvbTimeBar", "SurRdelayBar"}) {
    EXPECT_EQ(Find<TrackBar>(name)->Thumb().cacheKey(), thumb) << name;
  }
  for (const char* name : {"SysMusStartVolBar", "SysEffNormalVolBar", "MusEQGainBar1"}) {
    EXPECT_NE(Find<TrackBar>(name)->Thumb().cacheKey(), thumb) << name;
  }
}

// EffectiveAddress turns either Q slot into the one the band's type selects in the image. Type 0
// picks the first slot (0x0007 for music band 1), and types 1 and 2 pick the second (0x0008).
TEST(EffectiveAddress, QControlsEditTheQInEffect) {
  ParamImageTable image;
  EXPECT_EQ(EffectiveAddress(image, 0x0008), 0x0007);
  EXPECT_EQ(EffectiveAddress(image, 0x0007), 0x0007);
  // Slot 4 of channel 0 is music band 1's type slot.
  image.Set(0, 4, 1);
  EXPECT_EQ(EffectiveAddress(image, 0x0008), 0x0008);
  EXPECT_EQ(EffectiveAddress(image, 0x0007), 0x0008);
  image.Set(0, 4, 2);
  EXPECT_EQ(EffectiveAddress(image, 0x0008), 0x0008);
  // Echo band 1: type slot 13.
  EXPECT_EQ(EffectiveAddress(image, 0x0311), 0x0310);
  image.Set(3, 13, 2);
  EXPECT_EQ(EffectiveAddress(image, 0x0310), 0x0311);
}

TEST(EffectiveAddress, OtherAddressesAreUnchanged) {
  ParamImageTable image;
  // Frequency, gain, non-EQ, reverb and out-of-table addresses come back unchanged.
  for (ParamAddress a : {0x0005, 0x0100, 0x0405, 0x0902, 0x0006, 0x0516, 0x0A03}) {
    EXPECT_EQ(EffectiveAddress(image, a), a) << std::hex << a;
  }
}

TEST(PageOfAddress, ChannelsMapToTheirPages) {
  // Channels 1 and 2 share page 1, and 3 and 4 share page 2. Sub (6) is page 5 and Center (7) is
  // page 4. System and any address past the table fall back to page 0.
  const std::pair<ParamAddress, int> cases[] = {{0x0000, 0}, {0x0105, 1}, {0x0205, 1}, {0x0305, 2},
                                                {0x0405, 2}, {0x0505, 3}, {0x061D, 5}, {0x071D, 4},
                                                {0x0805, 6}, {0x0902, 0}, {0x0A00, 0}, {0xFFFF, 0}};
  for (const auto& [address, page] : cases) {
    EXPECT_EQ(PageOfAddress(address), page) << std::hex << address;
  }
}

}  // namespace
}  // namespace aec::test

namespace aec::test {
namespace {

TEST_F(BindingTest, ACompleteWindowHasNothingMissing) {
  // The failure message lists every missing entry on one line.
  EXPECT_TRUE(binding.MissingControls().isEmpty())
      << binding.MissingControls().join(' ').toStdString();
}

TEST_F(BindingTest, WhatTheTableLacksIsReported) {
  // A declared binding whose control was never made, and a registered control
  // that is not in the window.
  EditBox stray;
  stray.setObjectName(QStringLiteral("Stray"));
  // Adopts the window's declared bindings, then declares two more: one with no control, and one
  // whose control was never placed in the window.
  Binding partial{link};
  partial.AdoptControls(window.Bindings());
  partial.Register(nullptr, 0x0103, SlotMember::Display);
  partial.Register(&stray, 0x0102, SlotMember::Main);
  partial.BuildControlTable(&window);
  EXPECT_EQ(partial.MissingControls(),
            (QStringList{QStringLiteral("0x0103 Display has no control"),
                         QStringLiteral("Stray (0x0102 Main) is not in the window")}));

  // A binding nothing was registered with lacks every band control.
  Binding empty{link};
  // With nothing adopted, every band slot's Main is reported empty, and so are the band number
  // labels.
  empty.BuildControlTable(&window);
  const QStringList& missing = empty.MissingControls();
  EXPECT_TRUE(missing.contains(QStringLiteral("0x0004 Main is empty")));
  EXPECT_TRUE(missing.contains(QStringLiteral("0x0834 Main is empty")));  // surround band 5, Q alt
  EXPECT_TRUE(missing.contains(QStringLiteral("EQ group 2 band 2 has no number label")));
  // The echo group has three bands, and band 2 is reported while band 3 is not, so band numbers in
  // these messages count from 0.
  EXPECT_FALSE(missing.contains(QStringLiteral("EQ group 2 band 3 has no number label")));
}

TEST_F(BindingTest, AClaimedMemberOrAnAddressOutsideTheTableIsRefused) {
  // The threadsafe style runs each death statement in a freshly started copy of the test binary,
  // which suits a process that already has Qt objects alive.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TrackBar stray(Qt::Horizontal);
  stray.setObjectName(QStringLiteral("Stray"));
  // Registering a second control where one is already bound is refused, and the message names both
  // controls.
  EXPECT_DEBUG_DEATH(binding.Register(&stray, 0x0100, SlotMember::Main),
                     "Stray and MicHPFreBar both claim 0x0100 Main");
  EXPECT_DEBUG_DEATH(binding.Register(&stray, 0x0951, SlotMember::Spin),
                     "0x0951 Spin is outside the table");
  EXPECT_DEBUG_DEATH(binding.Register(&stray, 0x0423, SlotMember::Main),  // reverb has 8 slots
                     "0x0423 Main is outside the table");
  // A registration the table refused leaves the table as it was.
  EXPECT_EQ(binding.Main(0x0100), Find("MicHPFreBar"));
  EXPECT_EQ(binding.Spin(0x0951), nullptr);
  // The same control at the same member again changes nothing.
  binding.Register(Find("MicHPFreBar"), 0x0100, SlotMember::Main);
  // Rebuilding makes MissingControls reflect the calls above.
  binding.BuildControlTable(&window);
#ifdef NDEBUG
  EXPECT_EQ(binding.MissingControls().size(), 3);
#else
  EXPECT_TRUE(binding.MissingControls().isEmpty());
#endif
}

}  // namespace
}  // namespace aec::test
