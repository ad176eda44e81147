#include "DumpReport.h"

#include "Frames.h"

namespace aec {

QStringList DumpReportLines(const ParamStore& store, const QString& deviceId) {
  QStringList lines;
  lines << QStringLiteral("identifier %1").arg(deviceId);
  lines << QStringLiteral("system-password %1").arg(QString::fromStdString(store.SystemPassword));
  lines << QStringLiteral("keylock-password %1").arg(QString::fromStdString(store.KeyLockPassword));
  for (int n = 1; n <= ModeCount; ++n) {
    lines << QStringLiteral("mode %1 %2")
                 .arg(n)
                 .arg(QString::fromStdString(store.ModeNames[static_cast<std::size_t>(n - 1)]));
  }
  for (int c = 0; c < ChannelCount; ++c) {
    // The upload's value count: the row as the device holds it (with the
    // music channel's Dance set).
    const std::size_t count = ChannelUploadValueCount(c);
    QString line = QStringLiteral("channel %1").arg(c);
    for (std::size_t i = 0; i < count; ++i) {
      line += QLatin1Char(' ') + QString::number(store.ChannelBlock.Get(c, static_cast<int>(i)));
    }
    lines << line;
  }
  return lines;
}

}  // namespace aec
