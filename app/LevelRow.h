// One row of a page: a caption, a slider, an optional phase button (or a
// small caption) between slider and pane, the value pane, and a unit label or
// spin buttons after it. Pages list their rows as data.
#pragma once

#include <QPoint>
#include <QString>
#include <utility>

class QWidget;

namespace aec {

class ControlFactory;

struct LevelRowSpec {
  LevelRowSpec(QString caption, QString bar, int maximum, int position, QString pane,
               QString paneText, int role, QString phase = {}, QString unit = {}, QString spin = {},
               QString midCaption = {})
      : caption(std::move(caption)),
        bar(std::move(bar)),
        maximum(maximum),
        position(position),
        pane(std::move(pane)),
        paneText(std::move(paneText)),
        role(role),
        phase(std::move(phase)),
        unit(std::move(unit)),
        spin(std::move(spin)),
        midCaption(std::move(midCaption)) {}

  QString caption;
  QString bar;
  int maximum;
  int position;
  QString pane;
  QString paneText;    // placeholder until the first refresh
  int role;            // the pane's role code
  QString phase;       // phase button between slider and pane
  QString unit;        // unit label after the pane
  QString spin;        // spin buttons after the pane
  QString midCaption;  // a caption between slider and pane instead of a phase button
  bool enabled = true;
  QString barHint;  // the system volume bars' group role
};

struct RowGeometry {
  int captionWidth;
  int barWidth;
  int midWidth;  // room between slider and pane
  int paneWidth;
  int unitWidth;
};

inline constexpr int LevelRowHeight = 26;

void BuildLevelRow(ControlFactory& make, QWidget* parent, const LevelRowSpec& row, QPoint origin,
                   const RowGeometry& geometry);

}  // namespace aec
