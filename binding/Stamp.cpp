/*
 * Stores each control's tag and hint as Qt dynamic properties, so any QObject can carry them.
 * Every typed accessor here reads or writes one of these two properties, with the hint holding
 * decimal text. Setters ignore a null control, and getters return 0 or empty text for one.
 */
#include "Stamp.h"

#include <QVariant>

namespace aec {

namespace {
constexpr const char* TagProperty = "aecTag";
constexpr const char* HintProperty = "aecHint";

void SetHintNumber(QObject* control, int number) {
  SetHint(control, QString::number(number));
}
}  // namespace

void SetTag(QObject* control, int tag) {
  if (control) control->setProperty(TagProperty, tag);
}

int Tag(const QObject* control) {
  return control ? control->property(TagProperty).toInt() : 0;
}

void SetHint(QObject* control, const QString& hint) {
  if (control) control->setProperty(HintProperty, hint);
}

QString Hint(const QObject* control) {
  return control ? control->property(HintProperty).toString() : QString();
}

bool HasHint(const QObject* control) {
  return !Hint(control).isEmpty();
}

// The text is trimmed before it is parsed: " 7 " reads 7, while empty text or text that is not a
// whole number reads 0.
int HintNumber(const QObject* control) {
  bool ok = false;
  const int value = Hint(control).trimmed().toInt(&ok);
  return ok ? value : 0;
}

void SetRole(QObject* control, ControlRole role) {
  SetHintNumber(control, static_cast<int>(role));
}

ControlRole Role(const QObject* control) {
  return static_cast<ControlRole>(HintNumber(control));
}

// Only checks that some hint is set, so a button state or a radio index stored as the hint also
// counts as a role.
bool HasRole(const QObject* control) {
  return HasHint(control);
}

void SetButtonOn(QObject* button, bool on) {
  SetHintNumber(button, on ? 1 : 0);
}

bool ButtonOn(const QObject* button) {
  return HintNumber(button) == 1;
}

void SetRadioIndex(QObject* button, int index) {
  SetHintNumber(button, index);
}

int RadioIndex(const QObject* button) {
  return HintNumber(button);
}

void SetPictureType(QObject* picture, int type) {
  SetHintNumber(picture, type);
}

int PictureType(const QObject* picture) {
  return HintNumber(picture);
}

void SetVolumeRole(QObject* bar, VolumeRole role) {
  SetHintNumber(bar, static_cast<int>(role));
}

VolumeRole VolumeRoleOf(const QObject* bar) {
  return static_cast<VolumeRole>(HintNumber(bar));
}

// Uses both properties: the channel as the tag and band 1's frequency slot as the hint. For
// example, {2, 40} stores tag 2 and hint "40".
void SetBandLabelOrigin(QObject* label, BandLabelOrigin origin) {
  SetTag(label, origin.channel);
  SetHintNumber(label, origin.firstFrequencySlot);
}

BandLabelOrigin BandLabelOriginOf(const QObject* label) {
  return {Tag(label), HintNumber(label)};
}

}  // namespace aec
