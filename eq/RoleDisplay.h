// The role codes of the value controls and their display rules: the index
// range a control's value is clamped to and the text it shows for an index.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace aec {

// What a value control is. The code is stamped into the control's hint as
// decimal text, so the numbers are fixed: 1 to 4 are the EQ band fields,
// 6 to 19 the display rules of the value panes.
enum class ControlRole : int {
  None = 0,             // no rule: the system volume panes
  TypeList = 1,         // EQ band type list
  Frequency = 2,        // EQ frequency box
  Gain = 3,             // EQ gain box
  Q = 4,                // EQ Q box
  HighPass = 6,         // high-pass frequency pane, "Off" at 0
  LowPass = 7,          // effect low-pass frequency pane, "Off" at the top
  Percent = 8,          // effect level, repeat: 0 to 100
  MixLevel = 9,         // output mix level: 2 * i
  EchoRightTime = 10,   // echo right-channel time: i - 50
  Time = 11,            // delays and times: 2 * i
  ReverbTime = 12,      // 62.5 * i
  EffectHighPass = 13,  // effect high-pass frequency pane, "Off" at 0
  LimiterLevel = 14,    // i - 20
  LimiterRatio = 15,
  LimiterRelease = 16,
  LimiterAttack = 17,
  OutputDelay = 18,  // i / 10
  UserQ = 19,        // subwoofer filter Q
};

// Roles up to Q are EQ band fields: their changes travel as band frames.
constexpr bool IsBandRole(ControlRole role) {
  return role <= ControlRole::Q;
}
// Panes show a value only from the first display rule on.
inline constexpr ControlRole FirstPaneRole = ControlRole::HighPass;

// How a role turns an index into text.
enum class RoleTextKind : std::uint8_t {
  ScaleEntry,     // scale[index]
  FreqOffAtZero,  // 0: "Off", else FreqScale[index - 1] + "Hz"
  FreqOffAtTop,   // 194: "Off", else FreqScale[index + 168] + "Hz"
  Number,         // (multiplier * index + offset) / divisor in a "#0"/"#0.0" format
};

struct RoleRule {
  ControlRole role = ControlRole::None;
  int maxIndex = 0;       // indexes are clamped to [0, maxIndex]
  int maxIndexShelf = 0;  // the limit for bands whose type is not peaking (Q)
  RoleTextKind kind = RoleTextKind::Number;
  std::span<const std::string_view> scale{};  // ScaleEntry only
  int multiplier = 1;
  int offset = 0;
  int divisor = 1;
  int decimals = 0;
};

// The rule of a role, or nullptr for roles that carry no scale (None,
// TypeList, code 5 and anything unknown).
const RoleRule* FindRoleRule(ControlRole role);

// Largest index of a role; bandType is the band's type field and only matters
// for Q (peaking bands 0 to 100, shelving bands 0 to 28).
std::optional<int> RoleMaxIndex(ControlRole role, int bandType = 0);

// Clamps a value to the role's range and truncates it to an index. NaN counts
// as 0. Nothing for roles without a rule.
std::optional<int> ClampRoleIndex(ControlRole role, double value, int bandType = 0);

// The text a control of the role shows for an index (clamped first). Nothing
// for roles without a rule.
std::optional<std::string> RoleText(ControlRole role, int index, int bandType = 0);

}  // namespace aec
