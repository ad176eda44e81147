// Where an operator's change comes from, as far as the edit history groups
// changes into steps. The control handlers say it; everything they do not
// mark is one operator action (a click, a choice, a drag from press to
// release, a command such as "EQ重置").
#pragma once

#include <cstdint>

#include "ParamTables.h"

namespace aec {

enum class ChangeOrigin : std::uint8_t {
  Action,  // part of the operator action under way
  Steps,   // a keyboard, wheel or spin step of `control`
  Commit,  // a box's typed value, committed: a step of its own
};

struct ChangeSource {
  ChangeOrigin origin = ChangeOrigin::Action;
  ParamAddress control = 0;  // the control that steps (Steps only)
  bool operator==(const ChangeSource&) const = default;
};

}  // namespace aec
