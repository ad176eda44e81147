#include "RoleDisplay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "NumberFormat.h"
#include "ScaleTables.h"
#include "Scales.h"

namespace aec {

namespace {

using K = RoleTextKind;

constexpr RoleRule ScaleRule(int role, int max, std::span<const std::string_view> scale,
                             int maxShelf = -1) {
  return {role, max, maxShelf < 0 ? max : maxShelf, K::ScaleEntry, scale, 1, 0, 1, 0};
}

constexpr RoleRule NumberRule(int role, int max, int multiplier, int offset, int divisor,
                              int decimals) {
  return {role, max, max, K::Number, {}, multiplier, offset, divisor, decimals};
}

constexpr RoleRule FreqRule(int role, int max, RoleTextKind kind) {
  return {role, max, max, kind, {}, 1, 0, 1, 0};
}

constexpr std::array<RoleRule, 17> RoleRules{{
    ScaleRule(2, 361, FreqScale.text),                              // EQ frequency box
    NumberRule(3, GainIndexMax, 1, -GainIndexZeroDb, 5, 1),         // EQ gain box: i / 5 - 24
    ScaleRule(4, QIndexLastPeaking, QScale.text, QIndexLastShelf),  // EQ Q box
    FreqRule(6, 241, K::FreqOffAtZero),                             // high-pass frequency pane
    FreqRule(7, LowPassFreqOffValue, K::FreqOffAtTop),  // effect low-pass frequency pane
    NumberRule(8, 100, 1, 0, 1, 0),                     // effect level, repeat
    NumberRule(9, 200, 2, 0, 1, 0),                     // output mix level
    NumberRule(10, 100, 1, -50, 1, 0),                  // echo reverb time
    NumberRule(11, 250, 2, 0, 1, 0),                    // delays and times
    NumberRule(12, 80, 125, 0, 2, 0),                   // reverb time: 62.5 * i
    FreqRule(13, 241, K::FreqOffAtZero),                // effect high-pass frequency pane
    NumberRule(14, 34, 1, -20, 1, 0),                   // compressor level
    ScaleRule(15, 40, RatioScale.text),                 // compressor ratio
    ScaleRule(16, 7, ReleaseScale.text),                // compressor release
    ScaleRule(17, 15, AttackScale.text),                // compressor attack
    NumberRule(18, 500, 1, 0, 10, 1),                   // output delay: i / 10
    ScaleRule(19, 23, QScale.text),                     // subwoofer user Q
}};

// Every scale-backed rule stays inside its scale.
constexpr bool RulesFitTheirScales() {
  for (const RoleRule& rule : RoleRules) {
    const int max = std::max(rule.maxIndex, rule.maxIndexShelf);
    if (rule.kind == K::ScaleEntry && static_cast<std::size_t>(max) >= rule.scale.size()) {
      return false;
    }
  }
  return true;
}
static_assert(RulesFitTheirScales());

int MaxOf(const RoleRule& rule, int bandType) {
  return bandType == 0 ? rule.maxIndex : rule.maxIndexShelf;
}

std::string FreqWithUnit(int freqIndex) {
  return std::string(FreqScale.Text(freqIndex)) + "Hz";
}

}  // namespace

const RoleRule* FindRoleRule(int role) {
  const auto* it = std::find_if(RoleRules.begin(), RoleRules.end(),
                                [role](const RoleRule& rule) { return rule.role == role; });
  return it == RoleRules.end() ? nullptr : &*it;
}

std::optional<int> RoleMaxIndex(int role, int bandType) {
  const RoleRule* rule = FindRoleRule(role);
  if (rule == nullptr) return std::nullopt;
  return MaxOf(*rule, bandType);
}

std::optional<int> ClampRoleIndex(int role, double value, int bandType) {
  const RoleRule* rule = FindRoleRule(role);
  if (rule == nullptr) return std::nullopt;
  const int max = MaxOf(*rule, bandType);
  if (std::isnan(value) || value < 0) return 0;
  if (value > max) return max;
  return static_cast<int>(value);  // truncated
}

std::optional<std::string> RoleText(int role, int index, int bandType) {
  const RoleRule* rule = FindRoleRule(role);
  if (rule == nullptr) return std::nullopt;
  const int i = std::clamp(index, 0, MaxOf(*rule, bandType));
  switch (rule->kind) {
    case K::ScaleEntry:
      return std::string(rule->scale[static_cast<std::size_t>(i)]);
    case K::FreqOffAtZero: {
      const std::optional<int> freq = FilterFreqIndex(i);
      return freq ? FreqWithUnit(*freq) : "Off";
    }
    case K::FreqOffAtTop: {
      const std::optional<int> freq = LowPassFreqIndex(i);
      return freq ? FreqWithUnit(*freq) : "Off";
    }
    case K::Number:
      return FormatRational(static_cast<std::int64_t>(rule->multiplier) * i + rule->offset,
                            rule->divisor, rule->decimals);
  }
  return std::nullopt;
}

}  // namespace aec
