/*
 * Splits the arguments into words and ports in one pass and stops at the first help or version
 * flag. An option it does not know is handed to the tool's own ownOption.
 */
#include "ToolArgs.h"

#include "PortOption.h"

namespace aec {

ToolArgs ScanToolArgs(const std::vector<std::string>& args, const ToolOption& ownOption) {
  ToolArgs scanned;
  auto fail = [&scanned](std::string why) {
    scanned.outcome = ToolArgs::Outcome::Error;
    scanned.error = std::move(why);
    return scanned;
  };
  bool optionsEnded = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    // An empty string, a lone "-" and, after "--", even "--help" are all taken as words.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      scanned.words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      scanned.outcome = ToolArgs::Outcome::Help;
      return scanned;
    } else if (arg == "--version") {
      scanned.outcome = ToolArgs::Outcome::Version;
      return scanned;
    } else if (arg == PortOptionName) {
      std::string why;
      // TakePortOption moves k onto the path, so the loop's ++k skips past it.
      if (!TakePortOption(args, k, scanned.ports, &why)) return fail(why);
    } else {
      std::string why;
      // With no ownOption, or when it returns false, the option is reported as unknown. When it
      // returns true but sets why, the run fails with that reason.
      if (!ownOption || !ownOption(args, k, &why)) return fail("unknown option '" + arg + "'");
      if (!why.empty()) return fail(why);
    }
  }
  return scanned;
}

}  // namespace aec
