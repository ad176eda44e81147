/*
 * Turns a downloaded ParamStore into the plain lines aec-dump prints, in a fixed order:
 * identifier, both passwords, the mode names with their padding cut, then one ChannelBlock row per
 * channel.
 */
#include "DumpReport.h"

#include "ChannelLines.h"

namespace aec {

// Cuts only trailing spaces and NULs, so inner spaces stay: "Pop \0\0" becomes "Pop", and a name
// made only of padding becomes empty.
QString WithoutPadding(QString text) {
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QChar(0))) --end;
  text.truncate(end);
  return text;
}

QStringList DumpReportLines(const ParamStore& store, const QString& deviceId) {
  QStringList lines;
  lines << QStringLiteral("identifier %1").arg(deviceId);
  lines << QStringLiteral("system-password %1").arg(QString::fromStdString(store.SystemPassword));
  lines << QStringLiteral("keylock-password %1").arg(QString::fromStdString(store.KeyLockPassword));
  // n is the printed number, counting from 1, while ModeNames is read at n - 1.
  for (int n = 1; n <= ModeCount; ++n) {
    lines << QStringLiteral("mode %1 %2")
                 .arg(n)
                 .arg(WithoutPadding(
                     QString::fromStdString(store.ModeNames[static_cast<std::size_t>(n - 1)])));
  }
  for (int c = 0; c < ChannelCount; ++c) lines << ChannelLine(store.ChannelBlock, c);
  return lines;
}

}  // namespace aec
