/*
 * Joins the path scheme, name checks and listing of preset files with the format code in
 * PresetFormat. Saving turns the store's ChannelBlock into scrambled lines and writes them through
 * QSaveFile. Loading reads no more than the size limit, splits and parses the lines, and only then
 * copies the accepted values into the store. The name-based entry points check the name first,
 * build the path with PresetFilePath and hand over to the path-based ones. Failures come back as
 * PresetError values inside the result structs.
 */
#include "PresetFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace aec {

namespace {

const QString PresetSuffix = QStringLiteral(".Zmcf");

// Result with only the error set: line stays -1 and values stay empty.
PresetReadResult Failed(PresetError error) {
  PresetReadResult result;
  result.error = error;
  return result;
}

}  // namespace

QString ModeRootPath(const QString& programDirectory) {
  return programDirectory + QStringLiteral("/Mode");
}

QString PresetDirectoryPath(const QString& programDirectory) {
  return ModeRootPath(programDirectory) + QStringLiteral("/K2500Mode");
}

QString PresetFilePath(const QString& programDirectory, const QString& name) {
  return PresetDirectoryPath(programDirectory) + QLatin1Char('/') + name + PresetSuffix;
}

bool IsValidPresetName(const QString& name) {
  if (name.isEmpty()) return false;
  return std::none_of(name.begin(), name.end(), [](QChar c) {
    // Checked per UTF-16 unit: both separators and every code below 0x20 are refused, so "a/b" and
    // a name holding a tab fail, while "a b" passes.
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20;
  });
}

QStringList SystemInstallPrefixes() {
  return {QStringLiteral("/usr"), QStringLiteral("/usr/local"), QStringLiteral("/opt")};
}

bool IsUnderPrefix(const QString& directory, const QStringList& prefixes) {
  if (directory.isEmpty()) return false;
  const QFileInfo info(directory);
  // The cleaned absolute path and, when the directory exists, its link-resolved form are both
  // tested against both forms of each prefix, so a link leading into /opt counts.
  QStringList paths{QDir::cleanPath(info.absoluteFilePath())};
  if (const QString real = info.canonicalFilePath(); !real.isEmpty()) paths << real;
  for (const QString& prefix : prefixes) {
    QStringList roots{QDir::cleanPath(prefix)};
    if (const QString real = QFileInfo(prefix).canonicalFilePath(); !real.isEmpty()) roots << real;
    for (const QString& path : paths) {
      for (const QString& root : roots) {
        // The added "/" keeps whole components: "/usr/lib" matches "/usr", "/usrx" does not.
        if (path == root || path.startsWith(root + QLatin1Char('/'))) return true;
      }
    }
  }
  return false;
}

bool EnsurePresetDirectory(const QString& programDirectory) {
  return QDir().mkpath(PresetDirectoryPath(programDirectory));
}

QString TextBeforeDot(const QString& text) {
  const qsizetype dot = text.indexOf(QLatin1Char('.'));
  return dot < 0 ? text : text.left(dot);
}

QStringList ListPresetNames(const QString& presetDirectory) {
  QStringList files =
      QDir(presetDirectory).entryList({QStringLiteral("*.Zmcf*")}, QDir::Files, QDir::NoSort);
  // Case-blind order with a case-sensitive tie-break, so "a.Zmcf" and "A.Zmcf" come out in the
  // same order every time.
  std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
    const int order = QString::compare(a, b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
  });
  QStringList names;
  for (const QString& file : files) {
    // Stops at the table size; since "*.Zmcf*" also matches "x.Zmcf.bak", two files can give the
    // same name "x".
    if (names.size() == FileNameTableSize) break;
    names.append(TextBeforeDot(file));
  }
  return names;
}

bool PresetFileExists(const QString& programDirectory, const QString& name) {
  return IsValidPresetName(name) && QFileInfo::exists(PresetFilePath(programDirectory, name));
}

PresetWriteResult WritePresetFile(const QString& path, const ParamStore& store) {
  const std::string bytes = JoinPresetLines(PresetLines(store));
  QSaveFile file(path);
  // A short write or a failed commit leaves the old file as it was; QSaveFile drops its
  // uncommitted temporary file when destroyed.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !file.commit()) {
    return {PresetError::WriteFailed, file.errorString()};
  }
  return {};
}

PresetReadResult ReadPresetFile(const QString& path) {
  // Directories and missing paths both end here, before any open is tried.
  if (!QFileInfo(path).isFile()) return Failed(PresetError::FileNotFound);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Failed(PresetError::FileNotFound);
  if (file.size() > PresetFileSizeLimit) return Failed(PresetError::FileTooLarge);
  // The size may change under us: never take in more than the limit.
  const QByteArray bytes = file.read(PresetFileSizeLimit + 1);
  if (bytes.size() > PresetFileSizeLimit) return Failed(PresetError::FileTooLarge);
  const std::vector<std::string> lines = SplitPresetFileLines(
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return ParsePresetLines(lines);
}

PresetReadResult LoadPresetFile(const QString& path, ParamStore& store) {
  PresetReadResult result = ReadPresetFile(path);
  if (result.ok()) ApplyPresetValues(result.values, store.ChannelBlock);
  return result;
}

PresetWriteResult SavePreset(const QString& programDirectory, const QString& name,
                             const ParamStore& store) {
  if (!IsValidPresetName(name)) return {PresetError::BadName, {}};
  return WritePresetFile(PresetFilePath(programDirectory, name), store);
}

PresetReadResult LoadPreset(const QString& programDirectory, const QString& name,
                            ParamStore& store) {
  if (!IsValidPresetName(name)) return Failed(PresetError::FileNotFound);
  return LoadPresetFile(PresetFilePath(programDirectory, name), store);
}

}  // namespace aec
