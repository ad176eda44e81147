// The device's values as the window shows them, for aec-dump --values. The
// main window itself is built (never shown, linked to no port, so nothing is
// sent), filled with the downloaded state through its own whole-page refresh,
// and every bound control is read back: the text of a value pane or an EQ box,
// the item a list shows, the caption of the selected choice, a phase button's
// sign, a mute's state. Needs a QApplication.
#pragma once

#include <QString>
#include <QStringList>

#include "ParamTables.h"

namespace aec {

// English channel names, by channel number: "music", "mic-a", "mic-b",
// "echo", "reverb", "main", "sub", "center", "surround", "system".
QString ChannelName(int channel);

// One line per value, "value CHANNEL PARAMETER TEXT", channel by channel in
// channel order and slot by slot: PARAMETER is "EQn.type", "EQn.freq",
// "EQn.gain" or "EQn.q" for band n of an EQ strip (the Q in effect for the
// band's type), otherwise the window's name of the control without its page
// prefix and kind suffix ("MusLevel", "HPFre", "Lmute"); TEXT is what the
// control shows, followed by its unit where it has one. The microphone
// groups are shown one after the other (mic-a, mic-b), the music and output
// channels in the sing or dance set the device has selected.
QStringList ShownValueLines(const ParamStore& store);

}  // namespace aec
