/*
 * Formats a channel as "channel C" followed by its block values, as many as
 * ChannelUploadValueCount gives for that channel.
 */
#include "ChannelLines.h"

#include "Frames.h"

namespace aec {

QString ChannelLine(const ChannelBlockTable& block, int channel) {
  const std::size_t count = ChannelUploadValueCount(channel);
  QString line = QStringLiteral("channel %1").arg(channel);
  for (std::size_t i = 0; i < count; ++i) {
    line += QLatin1Char(' ') + QString::number(block.Get(channel, static_cast<int>(i)));
  }
  return line;
}

}  // namespace aec
