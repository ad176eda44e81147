// The command line the command tools share: "TOOL COMMAND [ARG]... [options]"
// with options anywhere, --port PATH repeatable, --help (-h), --version, and
// "--" after which every argument is taken as it stands.
#pragma once

#include <QStringList>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace aec {

struct ToolArgs {
  enum class Outcome { Run, Help, Version, Error };
  Outcome outcome = Outcome::Run;
  std::vector<std::string> words;  // the arguments that are not options, in order
  QStringList ports;               // empty: the ports present on this machine
  std::string error;               // what was wrong, for Outcome::Error
};

// A tool's own option: called with args[k] an option the scan does not know.
// False when the tool does not know it either; otherwise it may move k onto
// the option's value, and sets *error when the option is given wrongly.
using ToolOption =
    std::function<bool(const std::vector<std::string>& args, std::size_t& k, std::string* error)>;

// Scans the arguments after the program name.
ToolArgs ScanToolArgs(const std::vector<std::string>& args, const ToolOption& ownOption = {});

}  // namespace aec
