// The three commands of aec-eq. Each returns the exit status: 0 done,
// 1 failed, with the reason on stderr.
#pragma once

#include <QStringList>

#include <span>
#include <string>
#include <vector>

#include "EqExchange.h"
#include "ParamTables.h"

namespace aec {

// What fit and import print: "band N TYPE FREQ GAIN Q" per band (N from 1,
// TYPE PK, LSC or HSC, Q the index of the slot the type uses), then
// "skipped TEXT" and "clamped TEXT" lines, last "max-deviation D dB".
QStringList FitReportLines(const EqFitReport& report);

// Reads FILE and fits it to the channel, with the bands flat as the window's
// EQ reset leaves them for the Q slots the filters do not use; prints the fit.
int FitEqFile(const std::string& file, int channel);

// Connects as the program does, prints ExportEqText of the channel's bands
// and says goodbye.
int ExportDeviceEq(int channel, const QStringList& ports);

// Reads and fits FILE before any port is opened; then connects, fits it again
// over the channel's bands on the device, prints the fit, writes every band
// through the link's band path and says goodbye once the device has
// acknowledged the last one.
int ImportDeviceEq(const std::string& file, int channel, const QStringList& ports);

}  // namespace aec
