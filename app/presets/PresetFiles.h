// Preset files on disk: where they live, listing them, saving the host's
// ChannelBlock and loading a file back into it.
//
// A preset called `name` is the file
//   program directory + "/Mode/K2500Mode/" + name + ".Zmcf".
// Loading never touches the tables unless the whole file passed every test.
#pragma once

#include <QString>
#include <QStringList>

#include "ParamTables.h"
#include "PresetErrors.h"
#include "PresetFormat.h"

namespace aec {

// Files larger than this are refused unread; a written preset is about 18 KB.
inline constexpr qint64 PresetFileSizeLimit = 1 << 20;
// Names the preset list holds at most (the rest of a crowded directory is not listed).
inline constexpr int FileNameTableSize = 201;

QString ModeRootPath(const QString& programDirectory);
QString PresetDirectoryPath(const QString& programDirectory);
// The one place a preset's file name is built.
QString PresetFilePath(const QString& programDirectory, const QString& name);

// A name that stays inside the preset directory: not empty, no "/" or "\",
// no control characters.
bool IsValidPresetName(const QString& name);

// The directories an installed program runs from: /usr, /usr/local and /opt.
QStringList SystemInstallPrefixes();

// Whether `directory` lies in one of `prefixes` (whole path components; a
// symbolic link that exists is followed as well). Such a program is an
// installed one: it writes nothing beside itself.
bool IsUnderPrefix(const QString& directory, const QStringList& prefixes);

// Creates the mode root and the preset directory when missing; false when
// either cannot be made.
bool EnsurePresetDirectory(const QString& programDirectory);

QString TextBeforeDot(const QString& text);

// The names of the preset directory's plain files matching "*.Zmcf*" (letter
// case ignored), sorted by file name with case ignored, each cut before its
// first "."; at most FileNameTableSize. Empty when the directory is missing.
QStringList ListPresetNames(const QString& presetDirectory);

// Whether saving `name` would replace a file. Asked of the file system, so a
// name differing only in case on a case-blind file system, or a file listed
// under a shorter name (x.y.Zmcf is listed as x), is found as well.
bool PresetFileExists(const QString& programDirectory, const QString& name);

struct PresetWriteResult {
  PresetError error = PresetError::None;
  QString detail;  // the file system's own words when writing failed
  bool ok() const { return error == PresetError::None; }
};

// Writes the preset lines of `store` with CR LF ends. The old file, if any,
// is replaced only once the new one is completely written.
PresetWriteResult WritePresetFile(const QString& path, const ParamStore& store);

// Reads and checks a file; stores nothing.
PresetReadResult ReadPresetFile(const QString& path);

// Reads a file and, only when it passed every test, stores its values in
// store.ChannelBlock. On any failure the store is left as it was.
PresetReadResult LoadPresetFile(const QString& path, ParamStore& store);

// The same by preset name. An invalid name is BadName when saving and
// FileNotFound when loading (no such preset can exist).
PresetWriteResult SavePreset(const QString& programDirectory, const QString& name,
                             const ParamStore& store);
PresetReadResult LoadPreset(const QString& programDirectory, const QString& name,
                            ParamStore& store);

}  // namespace aec
