// The two per-control values every bound control carries: its tag (the
// ParamAddress it edits, or a page number) and its hint (a role code, a type
// number, a button state or a radio index, always as decimal text). Both are
// Qt dynamic properties so any widget can carry them.
#pragma once

#include <QObject>
#include <QString>

namespace aec {

// Tag: 0 when never set.
void SetTag(QObject* control, int tag);
int Tag(const QObject* control);

// Role codes of the EQ band controls, carried in their hints; the value
// panes' roles 6 to 19 are the display rules of the scales.
inline constexpr int RoleTypeList = 1;
inline constexpr int RoleFrequency = 2;
inline constexpr int RoleGain = 3;
inline constexpr int RoleQ = 4;
inline constexpr int LastBandRole = RoleQ;  // roles up to here are EQ band fields

// Hint: empty when never set.
void SetHint(QObject* control, const QString& hint);
QString Hint(const QObject* control);
bool HasHint(const QObject* control);
// The hint read as a whole decimal number; missing or not a number gives 0.
int HintNumber(const QObject* control);

}  // namespace aec
