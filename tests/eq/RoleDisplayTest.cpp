/*
 * Checks how a control's role code and raw index become display text, and the index ranges behind
 * that text. RoleText maps an index through the role's scale or formula. RoleMaxIndex gives the
 * role's top index, and ClampRoleIndex pulls a possibly fractional index into 0..max. The band
 * type changes the range only for the Q role, and codes without a scale give nullopt from all
 * three functions.
 */
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "RoleDisplay.h"

namespace aec {
namespace {

// The cases below name roles by the codes the controls carry.
ControlRole Role(int code) {
  // The cast does no range check, so codes that name no role still reach the functions under test.
  return static_cast<ControlRole>(code);
}

// One expected text: role code, raw index, band type (0 unless a case sets it) and the text
// RoleText must give.
struct TextCase {
  int role;
  int index;
  int bandType;
  const char* text;
};

TEST(RoleText, Cases) {
  // The cases imply each role's rule. Role 3 shows (index − 120) / 5 dB, so 121 gives 0.2. Roles 6
  // and 13 show index 0 as Off and index i as frequency entry i − 1. Role 7 shows entry 168 + i
  // and Off from 194 on. Role 12 multiplies by 62.5, so 3 gives 187.5, shown as "188". Role 18
  // shows tenths, so 125 gives "12.5".
  const TextCase cases[] = {
      {2, 204, 0, "1000.0"},  {2, 400, 0, "20600.0"},  // clamped to 361
      {2, -1, 0, "19.7"},     {3, 0, 0, "-24.0"},
      {3, 120, 0, "0.0"},     {3, 121, 0, "0.2"},
      {3, 119, 0, "-0.2"},    {3, 181, 0, "12.0"},  // clamped to 180
      {4, 40, 0, "4.00"},                           // peaking band: 0 to 100
      {4, 40, 1, "2.00"},                           // shelving band: clamped to 28
      {4, 40, 2, "2.00"},     {4, 100, 0, "128.00"},
      {6, 0, 0, "Off"},       {6, 1, 0, "19.7Hz"},
      {6, 143, 0, "303.0Hz"}, {6, 300, 0, "2000.0Hz"},  // clamped to 241
      {13, 0, 0, "Off"},      {13, 241, 0, "2000.0Hz"},
      {7, 0, 0, "500.0Hz"},   {7, 193, 0, "20600.0Hz"},
      {7, 194, 0, "Off"},     {7, 999, 0, "Off"},
      {8, 37, 0, "37"},       {9, 50, 0, "100"},
      {9, 250, 0, "400"},  // clamped to 200
      {10, 0, 0, "-50"},      {10, 49, 0, "-1"},
      {10, 100, 0, "50"},     {11, 125, 0, "250"},
      {12, 1, 0, "63"},                           // 62.5 rounds away from zero
      {12, 2, 0, "125"},      {12, 3, 0, "188"},  // 187.5
      {12, 80, 0, "5000"},    {14, 0, 0, "-20"},
      {14, 34, 0, "14"},      {15, 0, 0, "1.0"},
      {15, 27, 0, "12"},      {15, 40, 0, "100"},
      {16, 7, 0, "32"},       {17, 0, 0, "0.5"},
      {17, 15, 0, "90"},      {18, 5, 0, "0.5"},
      {18, 125, 0, "12.5"},   {18, 500, 0, "50.0"},
      {18, 0, 0, "0.0"},      {19, 23, 0, "1.50"},
      {19, 40, 0, "1.50"},  // clamped to 23
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(RoleText(Role(c.role), c.index, c.bandType), std::string(c.text))
        << "role " << c.role << " index " << c.index;
  }
}

TEST(RoleText, RolesWithoutAScaleGiveNothing) {
  // Codes between and beyond the scaled roles, including negatives, must all give nullopt.
  for (int role : {0, 1, 5, 20, -1, 1000}) {
    EXPECT_EQ(RoleText(Role(role), 3), std::nullopt) << role;
    EXPECT_EQ(RoleMaxIndex(Role(role)), std::nullopt) << role;
    EXPECT_EQ(ClampRoleIndex(Role(role), 3), std::nullopt) << role;
  }
}

TEST(RoleRanges, MaximaOfEveryRole) {
  struct Case {
    int role, max;
  };
  const Case cases[] = {{2, 361}, {3, 180},  {4, 100},  {6, 241},  {7, 194},  {8, 100},
                        {9, 200}, {10, 100}, {11, 250}, {12, 80},  {13, 241}, {14, 34},
                        {15, 40}, {16, 7},   {17, 15},  {18, 500}, {19, 23}};
  for (const Case& c : cases) EXPECT_EQ(RoleMaxIndex(Role(c.role)), c.max) << c.role;
  // With band type 1 the Q role's top index drops from 100 to 28.
  EXPECT_EQ(RoleMaxIndex(ControlRole::Q, 1), 28);
  EXPECT_EQ(RoleMaxIndex(ControlRole::Gain, 1), 180);  // the band type matters for Q only
}

// Fractional indexes truncate rather than round (99.9 gives 99). Huge values and infinities clamp
// to the ends, and NaN becomes 0.
TEST(RoleRanges, ClampTruncatesAndTamesNaN) {
  EXPECT_EQ(ClampRoleIndex(Role(3), 181), 180);
  EXPECT_EQ(ClampRoleIndex(Role(3), -4), 0);
  EXPECT_EQ(ClampRoleIndex(Role(3), 99.9), 99);
  EXPECT_EQ(ClampRoleIndex(Role(4), 40, 1), 28);
  EXPECT_EQ(ClampRoleIndex(Role(4), 40, 0), 40);
  EXPECT_EQ(ClampRoleIndex(Role(18), 1e300), 500);
  EXPECT_EQ(ClampRoleIndex(Role(18), -INFINITY), 0);
  EXPECT_EQ(ClampRoleIndex(Role(18), std::nan("")), 0);
}

}  // namespace
}  // namespace aec
