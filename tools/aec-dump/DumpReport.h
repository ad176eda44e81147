// The device state as aec-dump prints it.
#pragma once

#include <QString>
#include <QStringList>

#include "ParamTables.h"

namespace aec {

// A device text without the spaces (and NULs) the device pads it with.
QString WithoutPadding(QString text);

// identifier, both passwords, the fifteen mode names and the ChannelBlock
// rows of channels 0 to 9, one line each.
QStringList DumpReportLines(const ParamStore& store, const QString& deviceId);

}  // namespace aec
