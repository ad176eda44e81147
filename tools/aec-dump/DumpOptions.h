// Command line of aec-dump: [--port PATH]... [--values] [--hold SECONDS] [--trace]
// [--timing], or --help, or --version.
#pragma once

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace aec {

// The parsed command line; each field's default is what the absence of its option means, so a
// default-constructed DumpOptions is a plain search of every port with no extra output.
struct DumpOptions {
  QStringList ports;  // empty: the ports present on this machine
  // Seconds from --hold to keep the link, with its keep-alive, before the goodbye.
  // ParseDumpOptions only stores values from 0 to 86400, and 0 says goodbye right after the
  // download.
  double holdSeconds = 0;
  bool values = false;  // also print every value as the window shows it
  // Set by --trace: each frame sent is printed as '> ' plus hex bytes, and each frame or
  // acknowledgement received as '< ' plus hex bytes.
  bool trace = false;
  bool timing = false;   // print the wall time of the search, download and phases
  bool help = false;     // print the help and stop
  bool version = false;  // print the version and stop
};

// Two lines, each ending in a newline. The second line lists the options that end the run at once,
// so this text can be printed as it stands, or just before DumpHelpBody.
inline constexpr const char* DumpUsage =
    "usage: aec-dump [--port PATH]... [--values] [--hold SECONDS] [--trace] [--timing]\n"
    "       aec-dump --help | --version\n";

// The --help text, meant to follow the usage lines. It describes the stdout line formats built by
// DumpReportLines and ShownValueLines, the options ParseDumpOptions accepts, the --hold range 0 to
// 86400 and the exit statuses 0, 1 and 2. A change to any of these needs the matching change here,
// or the help goes out of step with what the tool does. The channel numbers 0 to 9 listed here are
// the same order in which the channel lines are printed.
inline constexpr const char* DumpHelpBody =
    "Finds the audio effect processor on a serial port, downloads its whole state\n"
    "as the program does when it connects, prints it and says goodbye.\n"
    "\n"
    "Output on stdout, one item a line:\n"
    "  identifier HEX             the device identifier\n"
    "  system-password DIGITS     the six-digit system password\n"
    "  keylock-password DIGITS    the four-digit keypad-lock password\n"
    "  mode N NAME                the 15 stored mode names, without their padding\n"
    "  channel C V1 V2 ...        channel C's values as device indexes, as a channel\n"
    "                             upload carries them (C: 0 music, 1 mic-a, 2 mic-b,\n"
    "                             3 echo, 4 reverb, 5 main, 6 sub, 7 center,\n"
    "                             8 surround, 9 system)\n"
    "  value CHANNEL PARAM TEXT   with --values: one value as the window shows it\n"
    "  time ...                   with --timing\n"
    "\n"
    "Options:\n"
    "  --port PATH      serial port to search, as a device path (/dev/ttyUSB0) or a\n"
    "                   name (ttyUSB0); repeatable, tried together. Default: every\n"
    "                   serial port of the machine\n"
    "  --values         also print every value as the window shows it, one\n"
    "                   'value CHANNEL PARAMETER TEXT' line each, channel by channel:\n"
    "                   CHANNEL  music, mic-a, mic-b, echo, reverb, main, sub, center,\n"
    "                            surround or system\n"
    "                   PARAMETER  EQn.type, EQn.freq, EQn.gain, EQn.q for band n of\n"
    "                            an EQ strip (the Q in effect for the band's type);\n"
    "                            otherwise the window's name of the control without\n"
    "                            its page prefix and kind (MusLevel, HPFre, Lmute)\n"
    "                   TEXT     the rest of the line: what the control shows, with\n"
    "                            its unit (6.0 dB, 1000.0 Hz, 1.00, LSEQ, 500.0Hz, Off,\n"
    "                            + or - for a phase, on or off for a mute, the caption\n"
    "                            of the selected choice)\n"
    "                   The music and output channels show the sing or dance set the\n"
    "                   device has selected.\n"
    "  --hold SECONDS   keep the link (with its keep-alive) this long before the\n"
    "                   goodbye, 0 to 86400 (default 0)\n"
    "  --trace          print each frame sent ('> FC B1 ...') and received ('< FE BB')\n"
    "  --timing         print the wall time of the search, the download and each of\n"
    "                   its phases ('time ...' lines)\n"
    "  --help           show this text\n"
    "  --version        print the version\n"
    "\n"
    "Examples:\n"
    "  aec-dump --port /dev/ttyUSB0 --values\n"
    "  aec-dump --values | grep '^value main '\n"
    "\n"
    "Connection messages go to stderr. Exit status: 0 done, 1 failed (no device\n"
    "answered, or the link was lost; the reason is on stderr), 2 usage error.\n";

// Nothing when the arguments are not understood; *error then says why.
std::optional<DumpOptions> ParseDumpOptions(const std::vector<std::string>& args,
                                            std::string* error);

}  // namespace aec
