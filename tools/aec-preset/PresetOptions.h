// Command line of aec-preset: a command, a FILE and, for the commands that
// talk to the device, the ports to search.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "ToolArgs.h"

namespace aec {

enum class PresetCommand { Show, Save, Load };

struct PresetArgs {
  using Outcome = ToolArgs::Outcome;
  Outcome outcome = Outcome::Run;
  PresetCommand command = PresetCommand::Show;
  QString file;
  QStringList ports;  // empty: the ports present on this machine
  std::string error;  // what was wrong, for Outcome::Error
};

inline constexpr const char* PresetUsage =
    "usage: aec-preset show FILE\n"
    "       aec-preset save FILE [--port PATH]...\n"
    "       aec-preset load FILE [--port PATH]...\n"
    "       aec-preset --help | --version\n";

inline constexpr const char* PresetHelpBody =
    "Backs up and restores the device's audio channels 0 to 8 as a preset file,\n"
    "the same file the program's system page saves and loads.\n"
    "\n"
    "Commands:\n"
    "  show FILE     check FILE as the program does and print its channels,\n"
    "                one 'channel C V...' line each (as aec-dump prints them)\n"
    "  save FILE     find the device, download its state and write it to FILE;\n"
    "                an existing FILE is overwritten without asking (a failed save\n"
    "                leaves it as it was)\n"
    "  load FILE     check FILE, find the device and upload FILE's channels to it;\n"
    "                a refused file is reported before any port is opened\n"
    "Options:\n"
    "  --port PATH   serial port to search, repeatable (default: every port present)\n"
    "  --help        show this text\n"
    "  --version     print the version\n"
    "\n"
    "Examples:\n"
    "  aec-preset save backup.Zmcf --port /dev/ttyUSB0\n"
    "  aec-preset load backup.Zmcf\n"
    "\n"
    "Exit status: 0 done, 1 failed (the reason is on stderr), 2 usage error.\n";

// Parses the arguments after the program name. Options may come anywhere;
// after "--" every argument is taken as it stands.
PresetArgs ParsePresetArgs(const std::vector<std::string>& args);

}  // namespace aec
