// One row of a page: a caption, a slider, an optional phase button (or a
// small caption) between slider and pane, the value pane, and a unit label or
// spin buttons after it. Pages list their rows as data; a row states the
// parameter slot it edits, and building it registers the row's controls.
#pragma once

#include <QPoint>
#include <QString>
#include <optional>
#include <utility>

#include "ParamTables.h"
#include "RoleDisplay.h"
#include "Stamp.h"

class QWidget;

namespace aec {

class Binding;
class ControlFactory;

// A button of a row bound to a slot of its own (the phase button); no name:
// none.
struct BoundButton {
  QString name;
  ParamAddress address = 0;
};

struct LevelRowSpec {
  LevelRowSpec(QString caption, ParamAddress address, QString bar, int maximum, int position,
               QString pane, QString paneText, ControlRole role, BoundButton phase = {},
               QString unit = {}, QString spin = {}, QString midCaption = {})
      : caption(std::move(caption)),
        address(address),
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
  ParamAddress address;  // the slot of the bar (Main), the pane (Display) and the spin buttons
  QString bar;
  int maximum;
  int position;
  QString pane;
  QString paneText;    // placeholder until the first refresh
  ControlRole role;    // the pane's role
  BoundButton phase;   // phase button between slider and pane
  QString unit;        // unit label after the pane
  QString spin;        // spin buttons after the pane
  QString midCaption;  // a caption between slider and pane instead of a phase button
  bool enabled = true;
  std::optional<VolumeRole> volume;  // the system volume bars' place in their group
};

struct RowGeometry {
  int captionWidth;
  int barWidth;
  int midWidth;  // room between slider and pane
  int paneWidth;
  int unitWidth;
};

inline constexpr int LevelRowHeight = 26;

void BuildLevelRow(ControlFactory& make, Binding& binding, QWidget* parent, const LevelRowSpec& row,
                   QPoint origin, const RowGeometry& geometry);

}  // namespace aec
