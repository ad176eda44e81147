// Command line of aec-controller: [--port PATH]... [--demo] [--version] [--help]. Read
// before the application object exists, so a bad argument is answered even
// where no display can be opened.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace aec {

struct ProgramArgs {
  QStringList ports;  // in the order given; empty: the ports present on this machine
  bool demo = false;  // a simulated processor waits after the ports
  bool help = false;
  bool version = false;
};

inline constexpr const char* ProgramUsage =
    "usage: aec-controller [--port PATH]... [--demo]\n"
    "Controls the audio effect processor found on a serial port.\n"
    "  --port PATH  look for the device on PATH only; repeat to try several, in order\n"
    "  --demo       try a simulated processor after the ports\n"
    "  --version    show the version\n"
    "  --help       show this text\n"
    "A second start brings the running window to the front; one that names\n"
    "ports with --port opens a window of its own, for another device.\n"
    "example: aec-controller --port /dev/ttyUSB0 --demo\n";

// Nothing when the arguments are not understood; *error then says why.
std::optional<ProgramArgs> ParseProgramArgs(const std::vector<std::string>& args,
                                            std::string* error);

// The ports the device search tries, in order: the given ports, or when none
// were given what `available` lists, then the simulated processor's port if
// there is one. `available` is only asked when no port was given.
QStringList SearchPortList(const QStringList& givenPorts,
                           const std::function<QStringList()>& available,
                           const QString& simulatedPort);

}  // namespace aec
