// Command line of aec-device-sim: which faults the served device injects, or
// --help, or --version.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SimOptions.h"

namespace aec {

struct SimArgs {
  // What the program serves without options: the factory state on a line at
  // the device's own pace.
  static SimOptions DefaultOptions() {
    SimOptions options;
    options.line = DeviceLine();
    return options;
  }

  enum class Outcome { Run, Help, Version, Error };
  Outcome outcome = Outcome::Run;
  SimOptions options = DefaultOptions();
  std::string error;  // what was wrong, for Outcome::Error
};

// Parses the arguments after the program name.
SimArgs ParseSimArgs(const std::vector<std::string_view>& args);

// The usage lines alone, as a usage error shows them.
std::string SimSynopsis(std::string_view program);
// The whole help: the usage lines, what the program does, every option and
// examples.
std::string SimUsage(std::string_view program);

}  // namespace aec
