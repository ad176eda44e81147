/*
 * Turns aec-dump's argument list into DumpOptions, reading it left to right. The first argument
 * that is not understood ends the scan with nothing returned, and its reason goes to *error when
 * error is not null. Flags may repeat harmlessly, and a later --hold replaces an earlier one.
 */
#include "DumpOptions.h"

#include <cmath>
#include <cstdlib>

#include "PortOption.h"

namespace aec {

std::optional<DumpOptions> ParseDumpOptions(const std::vector<std::string>& args,
                                            std::string* error) {
  DumpOptions options;
  // Every failure path returns through this, so *error is set exactly when the result is empty.
  auto fail = [&](std::string why) -> std::optional<DumpOptions> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    // Checked before --hold consumes the next argument with ++k, so the loop then skips past that
    // value.
    const bool hasValue = k + 1 < args.size();
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--values") {
      options.values = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--timing") {
      options.timing = true;
    } else if (arg == PortOptionName) {
      std::string why;
      // Port parsing and its messages live in TakePortOption, which gets the whole list and the
      // current index.
      if (!TakePortOption(args, k, options.ports, &why)) return fail(why);
    } else if (arg == "--hold") {
      if (!hasValue) return fail("--hold needs a number of seconds");
      const std::string& text = args[++k];
      char* end = nullptr;
      const double seconds = std::strtod(text.c_str(), &end);
      // strtod leaves end at the first unparsed character: "5s" fails on the trailing 's', "inf"
      // and "nan" fail isfinite, "1.5" gives 1.5 seconds and "86400.5" is out of range.
      if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(seconds) ||
          seconds < 0 || seconds > 86400) {
        return fail("--hold takes seconds from 0 to 86400, got '" + text + "'");
      }
      options.holdSeconds = seconds;
    } else {
      // "-x" is reported as an unknown option, a bare "x" as an unexpected argument.
      const bool option = arg.starts_with('-');
      return fail((option ? "unknown option '" : "unexpected argument '") + arg + "'");
    }
  }
  return options;
}

}  // namespace aec
