// Display rules of the value controls by role code: the index range a
// control's value is clamped to and the text it shows for an index.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace aec {

// How a role turns an index into text.
enum class RoleTextKind : std::uint8_t {
  ScaleEntry,     // scale[index]
  FreqOffAtZero,  // 0: "Off", else FreqScale[index - 1] + "Hz"
  FreqOffAtTop,   // 194: "Off", else FreqScale[index + 168] + "Hz"
  Number,         // (multiplier * index + offset) / divisor in a "#0"/"#0.0" format
};

struct RoleRule {
  int role = 0;
  int maxIndex = 0;       // indexes are clamped to [0, maxIndex]
  int maxIndexShelf = 0;  // the limit for bands whose type is not peaking (role 4)
  RoleTextKind kind = RoleTextKind::Number;
  std::span<const std::string_view> scale{};  // ScaleEntry only
  int multiplier = 1;
  int offset = 0;
  int divisor = 1;
  int decimals = 0;
};

// The rule of a role, or nullptr for roles that carry no scale (0, 1, 5 and
// anything unknown).
const RoleRule* FindRoleRule(int role);

// Largest index of a role; bandType is the band's type field and only matters
// for role 4 (peaking bands 0 to 100, shelving bands 0 to 28).
std::optional<int> RoleMaxIndex(int role, int bandType = 0);

// Clamps a value to the role's range and truncates it to an index. NaN counts
// as 0. Nothing for roles without a rule.
std::optional<int> ClampRoleIndex(int role, double value, int bandType = 0);

// The text a control of the role shows for an index (clamped first). Nothing
// for roles without a rule.
std::optional<std::string> RoleText(int role, int index, int bandType = 0);

}  // namespace aec
