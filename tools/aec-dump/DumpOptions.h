// Command line of aec-dump: [--port PATH]... [--hold SECONDS] [--trace] [--timing]
#pragma once

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace aec {

struct DumpOptions {
  QStringList ports;  // empty: the ports present on this machine
  double holdSeconds = 0;
  bool trace = false;
  bool timing = false;  // print the wall time of the search, download and phases
  bool help = false;    // print the usage and stop
};

inline constexpr const char* DumpUsage =
    "usage: aec-dump [--port PATH]... [--hold SECONDS] [--trace] [--timing]";

// Nothing when the arguments are not understood; *error then says why.
std::optional<DumpOptions> ParseDumpOptions(const std::vector<std::string>& args,
                                            std::string* error);

}  // namespace aec
