/*
 * Turns an argument list into ProgramArgs, stopping at the first argument it does not understand,
 * and builds the ordered list of ports the device search tries.
 */
#include "ProgramArgs.h"

namespace aec {

std::optional<ProgramArgs> ParseProgramArgs(const std::vector<std::string>& args,
                                            std::string* error) {
  ProgramArgs parsed;
  // Stores the reason only when the caller gave somewhere to put it, then yields the empty result.
  auto fail = [&](std::string why) -> std::optional<ProgramArgs> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Flags may repeat and come in any order. Each --port appends its path, so "--port A --port B"
  // gives ports A then B.
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (arg == "--demo") {
      parsed.demo = true;
    } else if (arg == "--help") {
      parsed.help = true;
    } else if (arg == "--version") {
      parsed.version = true;
    } else if (arg == "--port") {
      // "--port --demo" is a forgotten path, not a port named "--demo".
      if (k + 1 >= args.size() || args[k + 1].empty() || args[k + 1].starts_with("--")) {
        return fail("--port needs a path");
      }
      // The pre-increment consumes the path, so the loop does not read it again as a flag.
      parsed.ports << QString::fromStdString(args[++k]);
    } else {
      return fail("unknown argument '" + arg + "'");
    }
  }
  return parsed;
}

QStringList SearchPortList(const QStringList& givenPorts,
                           const std::function<QStringList()>& available,
                           const QString& simulatedPort) {
  // With no given ports and a simulated port "sim", the result is every port available lists,
  // followed by "sim".
  QStringList names = givenPorts.isEmpty() ? available() : givenPorts;
  if (!simulatedPort.isEmpty()) names << simulatedPort;
  return names;
}

}  // namespace aec
