// The two per-control values every bound control carries: its tag (the
// ParamAddress it edits, or a page number) and its hint (a role code, a type
// number, a button state or a radio index, always as decimal text). Both are
// Qt dynamic properties so any widget can carry them. The program reads and
// writes the hint through the typed accessors below; the raw text stays
// reachable for whoever needs to look at it.
#pragma once

#include <QObject>
#include <QString>

#include "RoleDisplay.h"

namespace aec {

// Tag: 0 when never set.
void SetTag(QObject* control, int tag);
int Tag(const QObject* control);

// Hint: empty when never set.
void SetHint(QObject* control, const QString& hint);
QString Hint(const QObject* control);
bool HasHint(const QObject* control);
// The hint read as a whole decimal number; missing or not a number gives 0.
int HintNumber(const QObject* control);

// Value controls: the role code (ControlRole::None when unset).
void SetRole(QObject* control, ControlRole role);
ControlRole Role(const QObject* control);
bool HasRole(const QObject* control);

// Two-state and phase buttons: on ("1": pressed look, "+") or off (anything
// else).
void SetButtonOn(QObject* button, bool on);
bool ButtonOn(const QObject* button);

// Radio buttons: the value the button stands for in its choice.
void SetRadioIndex(QObject* button, int index);
int RadioIndex(const QObject* button);

// EQ type pictures: the band type the picture selects (0 to 2).
void SetPictureType(QObject* picture, int type);
int PictureType(const QObject* picture);

// The system volume bars: which bar of their group they are.
enum class VolumeRole : int { Normal = 0, Start = 1, Maximum = 2 };
void SetVolumeRole(QObject* bar, VolumeRole role);
VolumeRole VolumeRoleOf(const QObject* bar);

// A band-number label knows its strip's channel (tag) and the slot of band
// 1's frequency (hint); the graph finds a marker's band from them.
struct BandLabelOrigin {
  int channel = 0;
  int firstFrequencySlot = 0;
};
void SetBandLabelOrigin(QObject* label, BandLabelOrigin origin);
BandLabelOrigin BandLabelOriginOf(const QObject* label);

}  // namespace aec
