/*
 * Lays out one row from left to right, with a 4 px gap after each part. x advances by every
 * RowGeometry width even when an optional part is absent, so parts line up across rows. The bar,
 * pane and spin buttons all register at row.address, as Main, Display and Spin. The phase button
 * registers at its own address.
 */
#include "LevelRow.h"

#include <QLabel>

#include "Binding.h"
#include "ControlFactory.h"

namespace aec {

void BuildLevelRow(ControlFactory& make, Binding& binding, QWidget* parent, const LevelRowSpec& row,
                   QPoint origin, const RowGeometry& g) {
  constexpr int h = 20;
  const int y = origin.y();
  int x = origin.x();
  // With an empty caption the caption's space is still kept.
  if (!row.caption.isEmpty()) {
    make.Label(parent, row.caption, QRect(x, y, g.captionWidth, h),
               Qt::AlignRight | Qt::AlignVCenter);
  }
  x += g.captionWidth + 4;
  const ThumbStyle thumbs = row.volume ? ThumbStyle::System : ThumbStyle::Plain;
  TrackBar* bar = make.Bar(parent, row.bar, Qt::Horizontal, row.maximum, row.position,
                           QRect(x, y, g.barWidth, h), thumbs);
  // row.enabled applies only to the bar and the spin buttons.
  bar->setEnabled(row.enabled);
  if (row.volume) SetVolumeRole(bar, *row.volume);
  binding.Register(bar, row.address, SlotMember::Main);
  x += g.barWidth + 4;
  // A phase button takes precedence over midCaption.
  if (!row.phase.name.isEmpty()) {
    // The button is centred in the middle space as if it were 15 px wide.
    binding.Register(make.Sign(parent, row.phase.name, QPoint(x + (g.midWidth - 15) / 2, y + 1)),
                     row.phase.address, SlotMember::Main);
  } else if (!row.midCaption.isEmpty()) {
    make.Label(parent, row.midCaption, QRect(x, y, g.midWidth, h), Qt::AlignCenter);
  }
  x += g.midWidth + 4;
  binding.Register(make.Pane(parent, row.pane, row.paneText, row.role, QRect(x, y, g.paneWidth, h)),
                   row.address, SlotMember::Display);
  x += g.paneWidth + 4;
  // Spin buttons take precedence over a unit label and are always 30 px wide, whatever unitWidth
  // is.
  if (!row.spin.isEmpty()) {
    SpinButtons* spin = make.Spin(parent, row.spin, Qt::Horizontal, QRect(x, y + 1, 30, 18));
    spin->setEnabled(row.enabled);
    binding.Register(spin, row.address, SlotMember::Spin);
  } else if (!row.unit.isEmpty()) {
    make.Label(parent, row.unit, QRect(x, y, g.unitWidth, h));
  }
}

}  // namespace aec
