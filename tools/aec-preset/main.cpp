// aec-preset: the program's preset files from a terminal. Shows a file, saves
// the device's state to one, or loads one into the device, with the same file
// checks, link object and upload the window uses.
#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "AecVersion.h"
#include "PresetCommands.h"
#include "PresetOptions.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const aec::PresetArgs parsed =
      aec::ParsePresetArgs(std::vector<std::string>(argv + 1, argv + argc));
  switch (parsed.outcome) {
    case aec::PresetArgs::Outcome::Help:
      std::printf("%s\n%s", aec::PresetUsage, aec::PresetHelpBody);
      return 0;
    case aec::PresetArgs::Outcome::Version:
      std::printf("aec-preset %s\n", aec::AecVersion);
      return 0;
    case aec::PresetArgs::Outcome::Error:
      std::fprintf(stderr, "aec-preset: %s\n%s", parsed.error.c_str(), aec::PresetUsage);
      return 2;
    case aec::PresetArgs::Outcome::Run:
      break;
  }
  switch (parsed.command) {
    case aec::PresetCommand::Show:
      return aec::ShowPresetFile(parsed.file);
    case aec::PresetCommand::Save:
      return aec::SaveDevicePreset(parsed.file, parsed.ports);
    case aec::PresetCommand::Load:
      return aec::LoadDevicePreset(parsed.file, parsed.ports);
  }
  return 1;
}
