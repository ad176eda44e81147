// The EQ section of a page: row labels and one band column per band, 72 px
// apart, built from the strip's name table.
#pragma once

#include <QPoint>

#include "ControlNames.h"

class QWidget;

namespace aec {

class ControlFactory;

inline constexpr int BandColumnWidth = 72;
inline constexpr int EqRowLabelWidth = 66;
inline constexpr int EqStripHeight = 202;

// Builds the strip into `page` at `origin`; `visibleBands` columns show, the
// rest lie in a box that "MicPanScrollBar" scrolls (returned, else null).
QWidget* BuildEqStrip(ControlFactory& make, QWidget* page, const EqStripNames& strip,
                      int visibleBands, QPoint origin);

}  // namespace aec
