#include "DumpReport.h"

#include "ChannelLines.h"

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
  for (int c = 0; c < ChannelCount; ++c) lines << ChannelLine(store.ChannelBlock, c);
  return lines;
}

}  // namespace aec
