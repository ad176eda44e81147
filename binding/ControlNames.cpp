/*
 * Holds, as constant tables, the object names of the controls bound to each non-EQ slot of each
 * channel, and builds the names of an EQ band's controls. ChannelSlotNames picks one table by
 * channel number, and a channel without a table gets an empty span, so a loop over it sees no
 * rows. BandNames joins a strip's prefixes with a control kind and the band's 1-based number. Each
 * table row gives a slot index and up to three names for the Main, Display and Spin members, with
 * null where the slot has no such control.
 */
#include "ControlNames.h"

namespace aec {

namespace {

// Rows need not be contiguous: slot 2 has no row. Slots 0 and 1 carry a second button in the
// Display member rather than a value pane.
constexpr SlotNames MusicSlots[] = {
    {0, "AutoModeBtn", "ManulModeBtn", nullptr},
    {1, "DiscoModeBtn", "SingModeBtn", nullptr},
    {3, "MusEQAllpassBtn", nullptr, nullptr},
};

// Only slot 0 has all three members; slot 1 is a single button in Main.
constexpr SlotNames MicSlots[] = {
    {0, "MicHPFreBar", "MicHPFrePane", "MicHPFreUpDownBtn"},
    {1, "MicFBERadioBtn1", nullptr, nullptr},
};

// Slots run from 0 to 10 without gaps, and only the two filter bars at 4 and 5 have step buttons.
constexpr SlotNames EchoSlots[] = {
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

// The filter bars sit at 6 and 7 here, after time and pre-delay, so this table's slot order
// differs from the echo table's.
constexpr SlotNames ReverbSlots[] = {
    {0, "RvbEffPhaseBtn", nullptr, nullptr},
    {1, "RvbEffLevelBar", "RvbEffLevelPane", nullptr},
    {2, "RvbDirectPhaseBtn", nullptr, nullptr},
    {3, "RvbDirectLevelBar", "RvbDirectLevelPane", nullptr},
    {4, "RvbTimeBar", "RvbTimePane", nullptr},
    {5, "RvbPreDelayBar", "RvbPreDelayPane", nullptr},
    {6, "RvbHPFreBar", "RvbHPFrePane", "RvbHPFreUpDownBtn"},
    {7, "RvbLPFreBar", "RvbLPFrePane", "RvbLPFreUpDownBtn"},
};

// Level and phase rows step by two up to 18, leaving the odd slots unnamed, then rows run one by
// one from 20 to 27. Slot 18 pairs two slope controls as Main and Display.
constexpr SlotNames MainSlots[] = {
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

// The type selectors at 8 and 14 have only a Main member. Each is followed by its frequency bar
// and user Q bar at the next two even slots.
constexpr SlotNames SubSlots[] = {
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

// Same slot layout as the main table, except that a single delay and a single mute at 24 and 25
// take the place of the left and right pairs.
constexpr SlotNames CenterSlots[] = {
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

// There is no slope row, so the Rms, delay and mute rows start at 18 instead of 20.
constexpr SlotNames SurroundSlots[] = {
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

// Slots 0, 1, 4 and 5 have no row, and the three NormalVol rows sit apart at 32 to 34.
constexpr SlotNames SystemSlots[] = {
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

}  // namespace

// Channel numbers are matched directly. 2 has no case, so it and any number outside 0 to 9 return
// an empty span. The span views a static table and stays valid for the whole run.
std::span<const SlotNames> ChannelSlotNames(int channel) {
  switch (channel) {
    case 0:
      return MusicSlots;
    case 1:
      return MicSlots;
    case 3:
      return EchoSlots;
    case 4:
      return ReverbSlots;
    case 5:
      return MainSlots;
    case 6:
      return SubSlots;
    case 7:
      return CenterSlots;
    case 8:
      return SurroundSlots;
    case 9:
      return SystemSlots;
    default:
      return {};
  }
}

// The braces fill EqBandNames in declaration order, so the two lists must stay in step. Example:
// the strip {1, "Mic", "MIc", "Mic", 15} with band1 3 gives "MicModeBox3", "MicFreEdit3",
// "MIcFreUpDownBtn3" and "MicEQPointLabel3". The spin names take spinPrefix, which can differ in
// case from prefix.
EqBandNames BandNames(const EqStripNames& strip, int band1) {
  const QString p = QString::fromLatin1(strip.prefix);
  const QString s = QString::fromLatin1(strip.spinPrefix);
  const QString n = QString::number(band1);
  return {p + "ModeBox" + n,      p + "FreEdit" + n,
          p + "GainEdit" + n,     p + "QEdit" + n,
          p + "EQGainBar" + n,    p + "PEQBtn" + n,
          p + "LSQBtn" + n,       p + "HSQBtn" + n,
          s + "FreUpDownBtn" + n, s + "GainUpDownBtn" + n,
          s + "QUpDownBtn" + n,   QString::fromLatin1(strip.labelPrefix) + "EQPointLabel" + n};
}

}  // namespace aec
