// aec-eq: a room's EQ from a measurement program into one of the device's EQ
// channels, and a channel's bands out as text, with the same link object and
// band writes the window uses.
#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "AecVersion.h"
#include "EqCommands.h"
#include "EqOptions.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const aec::EqArgs parsed = aec::ParseEqArgs(std::vector<std::string>(argv + 1, argv + argc));
  switch (parsed.outcome) {
    case aec::EqArgs::Outcome::Help:
      std::printf("%s\n%s", aec::EqUsage, aec::EqHelpBody);
      return 0;
    case aec::EqArgs::Outcome::Version:
      std::printf("aec-eq %s\n", aec::AecVersion);
      return 0;
    case aec::EqArgs::Outcome::Error:
      std::fprintf(stderr, "aec-eq: %s\n%s", parsed.error.c_str(), aec::EqUsage);
      return 2;
    case aec::EqArgs::Outcome::Run:
      break;
  }
  switch (parsed.command) {
    case aec::EqCommand::Fit:
      return aec::FitEqFile(parsed.file, parsed.channel);
    case aec::EqCommand::Export:
      return aec::ExportDeviceEq(parsed.channel, parsed.ports);
    case aec::EqCommand::Import:
      return aec::ImportDeviceEq(parsed.file, parsed.channel, parsed.ports);
  }
  return 1;
}
