/*
 * Holds one display rule per value-pane role in a constant table and finds a role's rule by linear
 * search. RoleMaxIndex, ClampRoleIndex and RoleText each look up the rule first and return nothing
 * when there is none. The band type chooses between the peaking and shelf limits, which differ
 * only for Q. RoleText clamps the index, then writes a scale entry, a frequency with an off
 * position through the Scales index mappings, or an exact fraction through FormatRational. A
 * compile-time check keeps every scale-backed index inside its scale.
 */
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
using R = ControlRole;

constexpr RoleRule ScaleRule(ControlRole role, int max, std::span<const std::string_view> scale,
                             int maxShelf = -1) {
  // A negative maxShelf, the default, copies max; only the Q rule passes its own shelf limit.
  return {role, max, maxShelf < 0 ? max : maxShelf, K::ScaleEntry, scale, 1, 0, 1, 0};
}

constexpr RoleRule NumberRule(ControlRole role, int max, int multiplier, int offset, int divisor,
                              int decimals) {
  // Text is (multiplier * i + offset) / divisor: OutputDelay index 5 gives 5/10 at 1 decimal,
  // "0.5".
  return {role, max, max, K::Number, {}, multiplier, offset, divisor, decimals};
}

constexpr RoleRule FreqRule(ControlRole role, int max, RoleTextKind kind) {
  return {role, max, max, kind, {}, 1, 0, 1, 0};
}

constexpr std::array<RoleRule, 17> RoleRules{{
    ScaleRule(R::Frequency, 361, FreqScale.text),
    NumberRule(R::Gain, GainIndexMax, 1, -GainIndexZeroDb, 5, 1),  // i / 5 - 24
    ScaleRule(R::Q, QIndexLastPeaking, QScale.text, QIndexLastShelf),
    FreqRule(R::HighPass, 241, K::FreqOffAtZero),
    FreqRule(R::LowPass, LowPassFreqOffValue, K::FreqOffAtTop),
    NumberRule(R::Percent, 100, 1, 0, 1, 0),
    NumberRule(R::MixLevel, 200, 2, 0, 1, 0),
    NumberRule(R::EchoRightTime, 100, 1, -50, 1, 0),
    NumberRule(R::Time, 250, 2, 0, 1, 0),
    NumberRule(R::ReverbTime, 80, 125, 0, 2, 0),
    FreqRule(R::EffectHighPass, 241, K::FreqOffAtZero),
    NumberRule(R::LimiterLevel, 34, 1, -20, 1, 0),
    ScaleRule(R::LimiterRatio, 40, RatioScale.text),
    ScaleRule(R::LimiterRelease, 7, ReleaseScale.text),
    ScaleRule(R::LimiterAttack, 15, AttackScale.text),
    NumberRule(R::OutputDelay, 500, 1, 0, 10, 1),
    ScaleRule(R::UserQ, 23, QScale.text),
}};

// Every scale-backed rule stays inside its scale.
constexpr bool RulesFitTheirScales() {
  for (const RoleRule& rule : RoleRules) {
    const int max = std::max(rule.maxIndex, rule.maxIndexShelf);
    // Checks the larger of the two limits, so both the peaking and the shelf Q ranges must fit.
    if (rule.kind == K::ScaleEntry && static_cast<std::size_t>(max) >= rule.scale.size()) {
      return false;
    }
  }
  return true;
}
static_assert(RulesFitTheirScales());

int MaxOf(const RoleRule& rule, int bandType) {
  // Any band type other than 0 takes the shelf limit; for rules other than Q both limits are
  // equal.
  return bandType == 0 ? rule.maxIndex : rule.maxIndexShelf;
}

std::string FreqWithUnit(int freqIndex) {
  return std::string(FreqScale.Text(freqIndex)) + "Hz";
}

}  // namespace

const RoleRule* FindRoleRule(ControlRole role) {
  const auto* it = std::find_if(RoleRules.begin(), RoleRules.end(),
                                [role](const RoleRule& rule) { return rule.role == role; });
  // The first rule with a matching role wins.
  return it == RoleRules.end() ? nullptr : &*it;
}

std::optional<int> RoleMaxIndex(ControlRole role, int bandType) {
  const RoleRule* rule = FindRoleRule(role);
  if (rule == nullptr) return std::nullopt;
  return MaxOf(*rule, bandType);
}

std::optional<int> ClampRoleIndex(ControlRole role, double value, int bandType) {
  const RoleRule* rule = FindRoleRule(role);
  if (rule == nullptr) return std::nullopt;
  const int max = MaxOf(*rule, bandType);
  // Negative values and NaN both become index 0.
  if (std::isnan(value) || value < 0) return 0;
  if (value > max) return max;
  // Truncated, not rounded: 12.9 gives 12.
  return static_cast<int>(value);  // truncated
}

std::optional<std::string> RoleText(ControlRole role, int index, int bandType) {
  const RoleRule* rule = FindRoleRule(role);
  if (rule == nullptr) return std::nullopt;
  const int i = std::clamp(index, 0, MaxOf(*rule, bandType));
  switch (rule->kind) {
    case K::ScaleEntry:
      return std::string(rule->scale[static_cast<std::size_t>(i)]);
    case K::FreqOffAtZero: {
      const std::optional<int> freq = FilterFreqIndex(i);
      // Index 0 is "Off"; index 1 maps to FreqScale[0], giving "19.7Hz".
      return freq ? FreqWithUnit(*freq) : "Off";
    }
    case K::FreqOffAtTop: {
      // Index 194, the top of the range, is "Off"; index 0 maps to FreqScale[168], "500.0Hz".
      const std::optional<int> freq = LowPassFreqIndex(i);
      return freq ? FreqWithUnit(*freq) : "Off";
    }
    case K::Number:
      // Computed in 64 bits: MixLevel index 3 gives 2 * 3 / 1 = "6".
      return FormatRational(static_cast<std::int64_t>(rule->multiplier) * i + rule->offset,
                            rule->divisor, rule->decimals);
  }
  // Reached only when kind holds a value outside the enum.
  return std::nullopt;
}

}  // namespace aec
