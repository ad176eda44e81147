#include "Stamp.h"

#include <QVariant>

namespace aec {

namespace {
constexpr const char* TagProperty = "aecTag";
constexpr const char* HintProperty = "aecHint";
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

int HintNumber(const QObject* control) {
  bool ok = false;
  const int value = Hint(control).trimmed().toInt(&ok);
  return ok ? value : 0;
}

}  // namespace aec
