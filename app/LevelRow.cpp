#include "LevelRow.h"

#include <QLabel>

#include "ControlFactory.h"
#include "Stamp.h"

namespace aec {

void BuildLevelRow(ControlFactory& make, QWidget* parent, const LevelRowSpec& row, QPoint origin,
                   const RowGeometry& g) {
  constexpr int h = 20;
  const int y = origin.y();
  int x = origin.x();
  if (!row.caption.isEmpty()) {
    make.Label(parent, row.caption, QRect(x, y, g.captionWidth, h),
               Qt::AlignRight | Qt::AlignVCenter);
  }
  x += g.captionWidth + 4;
  const ThumbStyle thumbs = row.barHint.isEmpty() ? ThumbStyle::Plain : ThumbStyle::System;
  TrackBar* bar = make.Bar(parent, row.bar, Qt::Horizontal, row.maximum, row.position,
                           QRect(x, y, g.barWidth, h), thumbs);
  bar->setEnabled(row.enabled);
  if (!row.barHint.isEmpty()) SetHint(bar, row.barHint);
  x += g.barWidth + 4;
  if (!row.phase.isEmpty()) {
    make.Sign(parent, row.phase, QPoint(x + (g.midWidth - 15) / 2, y + 1));
  } else if (!row.midCaption.isEmpty()) {
    make.Label(parent, row.midCaption, QRect(x, y, g.midWidth, h), Qt::AlignCenter);
  }
  x += g.midWidth + 4;
  make.Pane(parent, row.pane, row.paneText, row.role, QRect(x, y, g.paneWidth, h));
  x += g.paneWidth + 4;
  if (!row.spin.isEmpty()) {
    SpinButtons* spin = make.Spin(parent, row.spin, Qt::Horizontal, QRect(x, y + 1, 30, 18));
    spin->setEnabled(row.enabled);
  } else if (!row.unit.isEmpty()) {
    make.Label(parent, row.unit, QRect(x, y, g.unitWidth, h));
  }
}

}  // namespace aec
