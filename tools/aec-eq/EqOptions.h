// Command line of aec-eq: a command, a FILE for the commands that read one,
// the EQ channel and, for the commands that talk to the device, the ports to
// search.
#pragma once

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "ToolArgs.h"

namespace aec {

enum class EqCommand { Fit, Export, Import };

struct EqArgs {
  using Outcome = ToolArgs::Outcome;
  Outcome outcome = Outcome::Run;
  EqCommand command = EqCommand::Fit;
  std::string file;   // the text file, as the bytes the shell gave
  int channel = 0;    // EQ channel 0 to 8, one with bands
  QStringList ports;  // empty: the ports present on this machine
  std::string error;  // what was wrong, for Outcome::Error
};

inline constexpr const char* EqUsage =
    "usage: aec-eq fit FILE --channel NAME\n"
    "       aec-eq export --channel NAME [--port PATH]...\n"
    "       aec-eq import FILE --channel NAME [--port PATH]...\n"
    "       aec-eq --help | --version\n";

inline constexpr const char* EqHelpBody =
    "Brings a room's EQ from a measurement program into one of the device's EQ\n"
    "channels, and takes a channel's bands out as text, in the one-line-per-filter\n"
    "format measurement and auto-EQ programs write:\n"
    "\n"
    "  Preamp: -4.4 dB\n"
    "  Filter 1: ON PK Fc 94 Hz Gain 2.2 dB Q 2.2\n"
    "  Filter 2: ON LSC Fc 105 Hz Gain -6.6 dB Q 0.7\n"
    "  Filter 3: ON HSC Fc 10000 Hz Gain 4.5 dB Q 0.7\n"
    "  Filter 4: OFF PK Fc 500 Hz Gain 0 dB Q 1\n"
    "\n"
    "Types PK or PEQ (peaking), LSC or LS (low shelf) and HSC or HS (high shelf);\n"
    "OFF filters, None filters and the Preamp line are skipped (the device has no\n"
    "preamp). Each filter takes one band, in order; the bands after the last filter\n"
    "are set flat as the window's EQ reset leaves them.\n"
    "\n"
    "Commands:\n"
    "  fit FILE      fit FILE to the channel's bands without a device and print\n"
    "                the result\n"
    "  export        find the device, download its state and print the channel's\n"
    "                bands as text\n"
    "  import FILE   fit FILE (a refused file is reported before any port is\n"
    "                opened), find the device, print the fit and write the bands\n"
    "                to the device; done once the device has acknowledged them all\n"
    "The music channel's bands are those of the sing or dance set the device has\n"
    "selected; mic-b is microphone group B.\n"
    "Options:\n"
    "  --channel NAME  the EQ channel (bands in brackets): music (10), mic-a (15),\n"
    "                  mic-b (15), echo (3), main (5), sub (3), center (5),\n"
    "                  surround (5); reverb has no EQ bands\n"
    "  --port PATH     serial port to search, repeatable (default: every port present)\n"
    "  --help          show this text\n"
    "  --version       print the version\n"
    "\n"
    "Output of fit and import on stdout, one item a line:\n"
    "  band N TYPE FREQ GAIN Q   band N (from 1) as the device holds it: TYPE PK,\n"
    "                            LSC or HSC, the frequency index (0-361), the gain\n"
    "                            index (0-180, 120 = 0 dB, 0.2 dB steps) and the Q\n"
    "                            index of the Q its type uses\n"
    "  skipped TEXT              a line of the file that was not used, and why\n"
    "  clamped TEXT              a value the device cannot hold, and what it got\n"
    "  max-deviation D dB        the largest difference between the file's curve\n"
    "                            and the device's, from 20 Hz to 20 kHz\n"
    "\n"
    "Examples:\n"
    "  aec-eq fit room.txt --channel main\n"
    "  aec-eq import room.txt --channel main --port /dev/ttyUSB0\n"
    "  aec-eq export --channel mic-b > mic-b.txt\n"
    "\n"
    "Connection messages go to stderr. Exit status: 0 done, 1 failed (a refused\n"
    "file, no device, a lost link; the reason is on stderr), 2 usage error.\n";

// The EQ channel called `name` (EqChannelName), with or without bands.
std::optional<int> EqChannelNamed(const std::string& name);

// Parses the arguments after the program name. Options may come anywhere;
// after "--" every argument is taken as it stands.
EqArgs ParseEqArgs(const std::vector<std::string>& args);

}  // namespace aec
