// Which controls are bound to which parameter slot, as data: the single
// slots of every channel and the name patterns of the EQ strips.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace aec {

// One slot with up to three controls (Main, Display, Spin); null where none.
struct SlotNames {
  std::uint8_t slot;
  const char* main;
  const char* display;
  const char* spin;
};

// An EQ strip: its channel and the name prefixes of its controls. Band n
// (1-based) uses "<prefix>ModeBox<n>", "<prefix>FreEdit<n>", ...,
// "<spinPrefix>FreUpDownBtn<n>" and "<labelPrefix>EQPointLabel<n>".
struct EqStripNames {
  int channel;
  const char* prefix;
  const char* spinPrefix;
  const char* labelPrefix;
  int bands;
};

// The seven strips in EQ group (= page) order.
inline constexpr int EqGroupCount = 7;
inline constexpr int EqPointLabelRoom = 22;
inline constexpr std::array<EqStripNames, EqGroupCount> EqStrips{{
    {0, "Mus", "Mus", "Mus", 10},
    {1, "Mic", "MIc", "Mic", 15},
    {3, "Echo", "Echo", "Eff", 3},
    {5, "Main", "Main", "Main", 5},
    {7, "Center", "Center", "Center", 5},
    {6, "Sub", "Sub", "Sub", 3},
    {8, "Sur", "Sur", "Sur", 5},
}};

// Control names of one band of a strip.
struct EqBandNames {
  QString modeBox, freEdit, gainEdit, qEdit, gainBar, peqBtn, lsqBtn, hsqBtn;
  QString freSpin, gainSpin, qSpin, pointLabel;
};
EqBandNames BandNames(const EqStripNames& strip, int band1);

// The non-EQ slots of channel c (0 to 9).
std::span<const SlotNames> ChannelSlotNames(int channel);

}  // namespace aec
