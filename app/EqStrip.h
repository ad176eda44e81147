// The EQ section of a page: row labels and one band column per band, 72 px
// apart. A strip is declared by its EQ group and the name prefixes of its
// controls; building it registers every band control at its band's slots.
#pragma once

#include <QPoint>
#include <array>

#include "Binding.h"

class QWidget;

namespace aec {

class ControlFactory;

inline constexpr int BandColumnWidth = 72;
inline constexpr int EqRowLabelWidth = 66;
inline constexpr int EqStripHeight = 202;

// Band n (1-based) of a strip is made of "<prefix>ModeBox<n>",
// "<prefix>FreEdit<n>", "<prefix>GainEdit<n>", "<prefix>QEdit<n>",
// "<prefix>EQGainBar<n>", "<prefix>PEQBtn<n>" (LSQ, HSQ),
// "<spinPrefix>FreUpDownBtn<n>" (Gain, Q) and "<labelPrefix>EQPointLabel<n>".
// The strip binds to the channel of its group and has that channel's bands.
struct EqStripSpec {
  int group;
  const char* prefix;
  const char* spinPrefix;
  const char* labelPrefix;

  int Channel() const { return GroupChannel(group); }
  int Bands() const { return GroupBandCount(group); }
};

// The seven strips in EQ group (= page) order.
inline constexpr std::array<EqStripSpec, EqGroupCount> EqStrips{{
    {0, "Mus", "Mus", "Mus"},
    {1, "Mic", "MIc", "Mic"},
    {2, "Echo", "Echo", "Eff"},
    {3, "Main", "Main", "Main"},
    {4, "Center", "Center", "Center"},
    {5, "Sub", "Sub", "Sub"},
    {6, "Sur", "Sur", "Sur"},
}};

// Builds the strip into `page` at `origin` and registers its controls;
// `visibleBands` columns show, the rest lie in a box that "MicPanScrollBar"
// scrolls (returned, else null).
TrackBar* BuildEqStrip(ControlFactory& make, Binding& binding, QWidget* page,
                       const EqStripSpec& strip, int visibleBands, QPoint origin);

}  // namespace aec
