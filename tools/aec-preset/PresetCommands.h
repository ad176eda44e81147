// The three commands of aec-preset. Each returns the exit status: 0 done,
// 1 failed, with the reason on stderr.
#pragma once

#include <QString>
#include <QStringList>

namespace aec {

// Checks `path` as the program's preset loader does and prints channels 0 to
// 8, one "channel C V..." line each; a cell the file does not carry shows 0.
int ShowPresetFile(const QString& path);

// Connects as the program does (search, greeting, full download) and writes
// the downloaded ChannelBlock to `path`, replacing it only once the new file
// is complete. Says goodbye before it ends.
int SaveDevicePreset(const QString& path, const QStringList& ports);

// Checks `path` before any port is opened; then connects, fills ChannelBlock
// from the file over the downloaded state and uploads channels 0 to 8 as the
// program does after loading a preset (connection event 6). Done once the
// device has answered the last channel; says goodbye before it ends.
int LoadDevicePreset(const QString& path, const QStringList& ports);

}  // namespace aec
