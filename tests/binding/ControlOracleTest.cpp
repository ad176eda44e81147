// The oracle of the control table: every slot member the page builders
// register, compared with a table written out here by hand (slot by slot for
// the single controls, by name pattern for the EQ strips), and the band labels
// and radio choices beside it.
#include <QLabel>
#include <map>
#include <span>
#include <utility>

#include "BindingFixture.h"

namespace aec::test {
namespace {

// One slot with up to three controls (Main, Display, Spin); null where none.
struct SlotCase {
  // Slot number within the channel; the address under test is MakeAddress of the channel and this
  // slot, so 0x0512 is channel 5, slot 18.
  int slot;
  // Always filled and always expected as the Main member. Display and Spin are expected only when
  // non-null, and a member left null must have nothing registered.
  const char* main;
  const char* display;
  const char* spin;
};

// Slots missing from a table, such as music slot 2, must have nothing registered, because the
// oracle test rejects every registered key it did not expect.
constexpr SlotCase MusicSlots[] = {
    {0, "AutoModeBtn", "ManulModeBtn", nullptr},
    {1, "DiscoModeBtn", "SingModeBtn", nullptr},
    {3, "MusEQAllpassBtn", nullptr, nullptr},
};

// Mic slot 1's Main is the first of four radio buttons; all four appear in the choice at 0x0101
// checked in the second test.
constexpr SlotCase MicSlots[] = {
    {0, "MicHPFreBar", "MicHPFrePane", "MicHPFreUpDownBtn"},
    {1, "MicFBERadioBtn1", nullptr, nullptr},
};

constexpr SlotCase EchoSlots[] = {
    {0, "EchoEffPhaseBtn", nullptr, nullptr},
    {1, "EchoEffLevelBar", "EchoEffLevelPane", nullptr},
    {2, "EchoDirectPhaseBtn", nullptr, nullptr},
    {3, "EchoDirectLevelBar", "EchoDirectLevelPane", nullptr},
    {4, "EchoHPFreBar", "EchoHPFrePane", "EchoHPFreUpDownBtn"},
    {5, "EchoLPFreBar", "EchoLPFrePane", "EchoLPFreUpDownBtn"},
    {6, "EchoPreDelayBar", "EchoPreDelayPane", nullptr},
    {7, "EchoTimeBar", "EchoTimePane", nullptr},
    {8, "EchoRepeatBar", "EchoRepeatPane", nullptr},
    {9, "EchoRTimeBar", "EchoRTimePane", nullptr},
    {10, "EchoRPreDelayBar", "EchoRPreDelayPane", nullptr},
};

constexpr SlotCase ReverbSlots[] = {
    {0, "RvbEffPhaseBtn", nullptr, nullptr},
    {1, "RvbEffLevelBar", "RvbEffLevelPane", nullptr},
    {2, "RvbDirectPhaseBtn", nullptr, nullptr},
    {3, "RvbDirectLevelBar", "RvbDirectLevelPane", nullptr},
    {4, "RvbTimeBar", "RvbTimePane", nullptr},
    {5, "RvbPreDelayBar", "RvbPreDelayPane", nullptr},
    {6, "RvbHPFreBar", "RvbHPFrePane", "RvbHPFreUpDownBtn"},
    {7, "RvbLPFreBar", "RvbLPFrePane", "RvbLPFreUpDownBtn"},
};

// Main uses even slots up to 18 and consecutive ones from 20. Slot 18's two slope buttons are also
// the choice checked at 0x0512.
constexpr SlotCase MainSlots[] = {
    {0, "MainMusLevelBar", "MainMusLevelPane", nullptr},
    {2, "MainMusPhaseBtn", nullptr, nullptr},
    {4, "MainMicLevelBar", "MainMicLevelPane", nullptr},
    {6, "MainMicPhaseBtn", nullptr, nullptr},
    {8, "MainEchoLevelBar", "MainEchoLevelPane", nullptr},
    {10, "MainEchoPhaseBtn", nullptr, nullptr},
    {12, "MainRvbLevelBar", "MainRvbLevelPane", nullptr},
    {14, "MainRvbPhaseBtn", nullptr, nullptr},
    {16, "MainMusHPFreBar", "MainMusHPFrePane", "MainHPFreUpDownBtn"},
    {18, "MainMusHPslope", "MainMusHPslope2", nullptr},
    {20, "MainRmsAttackBar", "MainRmsAttackPane", nullptr},
    {21, "MainRmsReleaseBar", "MainRmsReleasePane", nullptr},
    {22, "MainRmsLevelBar", "MainRmsLevelPane", nullptr},
    {23, "MainRmsRatioBar", "MainRmsRatioPane", nullptr},
    {24, "MainLdelayBar", "MainLdelayPane", nullptr},
    {25, "MainRdelayBar", "MainRdelayPane", nullptr},
    {26, "MainLmuteBtn", nullptr, nullptr},
    {27, "MainRmuteBtn", nullptr, nullptr},
};

constexpr SlotCase SubSlots[] = {
    {0, "SubMusLevelBar", "SubMusLevelPane", nullptr},
    {2, "SubMusPhaseBtn", nullptr, nullptr},
    {4, "SubMicLevelBar", "SubMicLevelPane", nullptr},
    {6, "SubMicPhaseBtn", nullptr, nullptr},
    {8, "SubMusHPType", nullptr, nullptr},
    {10, "SubMusHPFreBar", "SubMusHPFrePane", "SubHPFreUpDownBtn"},
    {12, "SubMusHPuserQBar", "SubMusHPuserQPane", "SubMusHPuserQUpDownBtn"},
    {14, "SubMusLPType", nullptr, nullptr},
    {16, "SubMusLPFreBar", "SubMusLPFrePane", "SubLPFreUpDownBtn"},
    {18, "SubMusLPuserQBar", "SubMusLPuserQPane", "SubMusLPuserQUpDownBtn"},
    {20, "SubRmsAttackBar", "SubRmsAttackPane", nullptr},
    {21, "SubRmsReleaseBar", "SubRmsReleasePane", nullptr},
    {22, "SubRmsLevelBar", "SubRmsLevelPane", nullptr},
    {23, "SubRmsRatioBar", "SubRmsRatioPane", nullptr},
    {24, "SubdelayBar", "SubdelayPane", nullptr},
    {25, "SubmuteBtn", nullptr, nullptr},
};

constexpr SlotCase CenterSlots[] = {
    {0, "CenterMusLevelBar", "CenterMusLevelPane", nullptr},
    {2, "CenterMusPhaseBtn", nullptr, nullptr},
    {4, "CenterMicLevelBar", "CenterMicLevelPane", nullptr},
    {6, "CenterMicPhaseBtn", nullptr, nullptr},
    {8, "CenterEchoLevelBar", "CenterEchoLevelPane", nullptr},
    {10, "CenterEchoPhaseBtn", nullptr, nullptr},
    {12, "CenterRvbLevelBar", "CenterRvbLevelPane", nullptr},
    {14, "CenterRvbPhaseBtn", nullptr, nullptr},
    {16, "CenterMusHPFreBar", "CenterMusHPFrePane", "CenterHPFreUpDownBtn"},
    {18, "CenterMusHPslope", "CenterMusHPslope2", nullptr},
    {20, "CenterRmsAttackBar", "CenterRmsAttackPane", nullptr},
    {21, "CenterRmsReleaseBar", "CenterRmsReleasePane", nullptr},
    {22, "CenterRmsLevelBar", "CenterRmsLevelPane", nullptr},
    {23, "CenterRmsRatioBar", "CenterRmsRatioPane", nullptr},
    {24, "CenterdelayBar", "CenterdelayPane", nullptr},
    {25, "CentermuteBtn", nullptr, nullptr},
};

constexpr SlotCase SurroundSlots[] = {
    {0, "SurMusLevelBar", "SurMusLevelPane", nullptr},
    {2, "SurMusPhaseBtn", nullptr, nullptr},
    {4, "SurMicLevelBar", "SurMicLevelPane", nullptr},
    {6, "SurMicPhaseBtn", nullptr, nullptr},
    {8, "SurEchoLevelBar", "SurEchoLevelPane", nullptr},
    {10, "SurEchoPhaseBtn", nullptr, nullptr},
    {12, "SurRvbLevelBar", "SurRvbLevelPane", nullptr},
    {14, "SurRvbPhaseBtn", nullptr, nullptr},
    {16, "SurMusHPFreBar", "SurMusHPFrePane", "SurHPFreUpDownBtn"},
    {18, "SurRmsAttackBar", "SurRmsAttackPane", nullptr},
    {19, "SurRmsReleaseBar", "SurRmsReleasePane", nullptr},
    {20, "SurRmsLevelBar", "SurRmsLevelPane", nullptr},
    {21, "SurRmsRatioBar", "SurRmsRatioPane", nullptr},
    {22, "SurLdelayBar", "SurLdelayPane", nullptr},
    {23, "SurRdelayBar", "SurRdelayPane", nullptr},
    {24, "SurLmuteBtn", nullptr, nullptr},
    {25, "SurRmuteBtn", nullptr, nullptr},
};

// Slot 3's Main is a box, while the choice at 0x0903 lists differently named buttons. Slots 12 to
// 14 name only the first button of their choices, 0x090C to 0x090E.
constexpr SlotCase SystemSlots[] = {
    {2, "SysModeBox", nullptr, nullptr},
    {3, "SysMusInputLevelBox", nullptr, nullptr},
    {6, "SysMusStartVolBar", "SysMusStartVolPane", nullptr},
    {7, "SysMusMaxVolBar", "SysMusMaxVolPane", nullptr},
    {8, "SysMicStartVolBar", "SysMicStartVolPane", nullptr},
    {9, "SysMicMaxVolBar", "SysMicMaxVolPane", nullptr},
    {10, "SysEffStartVolBar", "SysEffStartVolPane", nullptr},
    {11, "SysEffMaxVolBar", "SysEffMaxVolPane", nullptr},
    {12, "SysUserBtn", nullptr, nullptr},
    {13, "SysPanelBtn1", nullptr, nullptr},
    {14, "SysInput", nullptr, nullptr},
    {32, "SysMusNormalVolBar", "SysMusNormalVolPane", nullptr},
    {33, "SysMicNormalVolBar", "SysMicNormalVolPane", nullptr},
    {34, "SysEffNormalVolBar", "SysEffNormalVolPane", nullptr},
};

struct ChannelCase {
  int channel;
  // Views one of the constant arrays above, which have static storage, so the span stays valid for
  // the whole run.
  std::span<const SlotCase> cases;
};
// Channel 2 has no entry, so nothing may be registered on it.
const ChannelCase Channels[] = {
    {0, MusicSlots}, {1, MicSlots},    {3, EchoSlots},     {4, ReverbSlots}, {5, MainSlots},
    {6, SubSlots},   {7, CenterSlots}, {8, SurroundSlots}, {9, SystemSlots},
};

// The strips: channel, name prefix, spin prefix, label prefix, band count.
struct StripCase {
  int channel;
  const char* prefix;
  // Prefix of the band's spin buttons, which can differ from the edit prefix, as the mic strip's
  // "MIc" shows.
  const char* spin;
  // Prefix of the band number labels; the echo strip's labels use "Eff".
  const char* label;
  // Number of bands; label places past it must be empty.
  int bands;
};
// Indexed by EQ group, which the label test reads as Strips[group]. Group order is not channel
// order: Center (channel 7) is group 4 and Sub (channel 6) is group 5.
const StripCase Strips[EqGroupCount] = {
    {0, "Mus", "Mus", "Mus", 10},         {1, "Mic", "MIc", "Mic", 15},
    {3, "Echo", "Echo", "Eff", 3},        {5, "Main", "Main", "Main", 5},
    {7, "Center", "Center", "Center", 5}, {6, "Sub", "Sub", "Sub", 3},
    {8, "Sur", "Sur", "Sur", 5},
};

// The radio choices, buttons in value order.
struct ChoiceCase {
  // Packed channel-and-slot address, channel in the high byte.
  ParamAddress address;
  // Object names in the order of the values the buttons stand for.
  QStringList buttons;
};

using Key = std::pair<ParamAddress, SlotMember>;
using Names = std::map<Key, QString>;

// Expands both tables into one map from (address, member) to object name. put overwrites, so a key
// set twice keeps the later name.
Names ExpectedMembers() {
  Names expected;
  const auto put = [&expected](int channel, int slot, SlotMember member, const QString& name) {
    expected[{MakeAddress(channel, slot), member}] = name;
  };
  for (const ChannelCase& c : Channels) {
    for (const SlotCase& s : c.cases) {
      put(c.channel, s.slot, SlotMember::Main, QString::fromLatin1(s.main));
      if (s.display) put(c.channel, s.slot, SlotMember::Display, QString::fromLatin1(s.display));
      if (s.spin) put(c.channel, s.slot, SlotMember::Spin, QString::fromLatin1(s.spin));
    }
  }
  // Each band spans a run of slots from its type slot, with frequency, gain and both Q fields at
  // fixed offsets. For music band 1 the type slot is 0x0004, so MusModeBox1 and the three type
  // pictures sit there, MusFreEdit1 at 0x0005, and MusGainEdit1 with MusEQGainBar1 at 0x0006.
  for (const StripCase& strip : Strips) {
    const QString p = QString::fromLatin1(strip.prefix);
    const QString sp = QString::fromLatin1(strip.spin);
    for (int band = 0; band < strip.bands; ++band) {
      // Names count bands from 1 while the band index counts from 0.
      const QString n = QString::number(band + 1);
      const int type = EqFieldIndex(strip.channel, band, EqFieldType);
      put(strip.channel, type, SlotMember::Main, p + "ModeBox" + n);
      // The three type pictures take Extra0 to Extra2; the control table test checks that their
      // hints are 0, 1 and 2 in this order.
      put(strip.channel, type, SlotMember::Extra0, p + "PEQBtn" + n);
      put(strip.channel, type, SlotMember::Extra1, p + "LSQBtn" + n);
      put(strip.channel, type, SlotMember::Extra2, p + "HSQBtn" + n);
      put(strip.channel, type + EqFieldFreq, SlotMember::Main, p + "FreEdit" + n);
      put(strip.channel, type + EqFieldFreq, SlotMember::Spin, sp + "FreUpDownBtn" + n);
      put(strip.channel, type + EqFieldGain, SlotMember::Main, p + "GainEdit" + n);
      put(strip.channel, type + EqFieldGain, SlotMember::Spin, sp + "GainUpDownBtn" + n);
      put(strip.channel, type + EqFieldGain, SlotMember::Extra0, p + "EQGainBar" + n);
      // Both Q slots expect the same edit and the same spin, so one control appears under two
      // keys.
      for (int q : {EqFieldQ, EqFieldQAlt}) {
        put(strip.channel, type + q, SlotMember::Main, p + "QEdit" + n);
        put(strip.channel, type + q, SlotMember::Spin, sp + "QUpDownBtn" + n);
      }
    }
  }
  return expected;
}

// Scans every channel, every slot and every member value from 0 up to Extra2, taking the
// SlotMember values as contiguous. Empty members are skipped, so the map holds only real
// registrations, named by objectName.
Names RegisteredMembers(const Binding& binding) {
  Names registered;
  for (int channel = 0; channel < ChannelCount; ++channel) {
    for (int slot = 0; slot < ControlTableSlots; ++slot) {
      for (int m = 0; m <= static_cast<int>(SlotMember::Extra2); ++m) {
        const auto member = static_cast<SlotMember>(m);
        const ParamAddress address = MakeAddress(channel, slot);
        if (const QWidget* control = binding.Member(address, member)) {
          registered[{address, member}] = control->objectName();
        }
      }
    }
  }
  return registered;
}

// Compares in both directions. Each expected key must be registered with the same name, and each
// registered key must be expected, so extra registrations fail as well as missing or misnamed
// ones.
TEST_F(BindingTest, EveryRegisteredSlotMemberIsTheControlWrittenDownForIt) {
  const Names expected = ExpectedMembers();
  const Names registered = RegisteredMembers(binding);
  for (const auto& [key, name] : expected) {
    const auto found = registered.find(key);
    // The message shows what was registered instead, or "nothing" when the key is absent.
    EXPECT_TRUE(found != registered.end() && found->second == name)
        << DescribeSlot(key.first, key.second).toStdString() << ": expected " << name.toStdString()
        << ", registered "
        << (found == registered.end() ? std::string("nothing") : found->second.toStdString());
  }
  for (const auto& [key, name] : registered) {
    EXPECT_TRUE(expected.contains(key)) << name.toStdString() << " registered at "
                                        << DescribeSlot(key.first, key.second).toStdString();
  }
  // Once both loops pass the key sets are equal, so this fails only together with them and adds a
  // one-line count of the difference.
  EXPECT_EQ(registered.size(), expected.size());
}

TEST_F(BindingTest, BandLabelsAndChoicesAreTheControlsWrittenDownForThem) {
  // Places past a strip's band count must stay null; music has 10 bands, so EqPointLabels[0][10]
  // onward are empty.
  for (int group = 0; group < EqGroupCount; ++group) {
    const StripCase& strip = Strips[group];
    for (int band = 0; band < EqPointLabelRoom; ++band) {
      const QLabel* label =
          binding.EqPointLabels[static_cast<std::size_t>(group)][static_cast<std::size_t>(band)];
      if (band >= strip.bands) {
        EXPECT_EQ(label, nullptr) << group << " " << band;
        continue;
      }
      // ASSERT ends the test before a null label would be dereferenced below.
      ASSERT_NE(label, nullptr) << group << " " << band;
      // Label names number the bands from 1, so band 0 of the echo group is EffEQPointLabel1.
      EXPECT_EQ(label->objectName(),
                QString::fromLatin1(strip.label) + "EQPointLabel" + QString::number(band + 1));
    }
  }

  // Every address that carries a choice; any other address must carry none, since the count of
  // registered addresses must match these seven.
  const ChoiceCase choices[] = {
      {0x0101, {"MicFBERadioBtn1", "MicFBERadioBtn2", "MicFBERadioBtn3", "MicFBERadioBtn4"}},
      {0x0512, {"MainMusHPslope", "MainMusHPslope2"}},
      {0x0712, {"CenterMusHPslope", "CenterMusHPslope2"}},
      {0x0903, {"SysMusInputLevel", "SysMusInputLevel2", "SysMusInputLevel3"}},
      {0x090C, {"SysUserBtn", "SysManagerBtn"}},
      {0x090D, {"SysPanelBtn1", "SysPanelBtn2"}},
      {0x090E, {"SysInput", "SysInput2"}},
  };
  std::map<ParamAddress, QStringList> registered;
  for (const Choice& choice : binding.Choices()) {
    // operator[] inserts an empty list on first sight, so a list that is already filled means a
    // second choice was registered at the same address.
    QStringList& names = registered[choice.address];
    EXPECT_TRUE(names.isEmpty()) << "two choices at " << std::hex << choice.address;
    for (const PictureButton* button : choice.buttons) {
      // Null buttons are skipped, so a choice with an absent button shows up as a shorter list.
      if (button) names << button->objectName();
    }
  }
  EXPECT_EQ(registered.size(), std::size(choices));
  for (const ChoiceCase& c : choices) {
    // An address that was never registered reads as an empty list through operator[], which then
    // fails against the expected names.
    EXPECT_EQ(registered[c.address], c.buttons) << std::hex << c.address;
  }
}

}  // namespace
}  // namespace aec::test
