// One audio channel as the tools print it: "channel C V1 V2 ...", the values
// the device holds for the channel (the ChannelBlock row as a channel upload
// carries it, with the music channel's Dance set).
#pragma once

#include <QString>

#include "ParamTables.h"

namespace aec {

QString ChannelLine(const ChannelBlockTable& block, int channel);

}  // namespace aec
