#include "PresetOptions.h"

#include <QFile>

#include <optional>

#include "PortOption.h"

namespace aec {

namespace {

std::optional<PresetCommand> CommandNamed(const std::string& name) {
  if (name == "show") return PresetCommand::Show;
  if (name == "save") return PresetCommand::Save;
  if (name == "load") return PresetCommand::Load;
  return std::nullopt;
}

}  // namespace

PresetArgs ParsePresetArgs(const std::vector<std::string>& args) {
  PresetArgs parsed;
  auto fail = [&parsed](std::string why) {
    parsed.outcome = PresetArgs::Outcome::Error;
    parsed.error = std::move(why);
    return parsed;
  };
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.outcome = PresetArgs::Outcome::Help;
      return parsed;
    } else if (arg == "--version") {
      parsed.outcome = PresetArgs::Outcome::Version;
      return parsed;
    } else if (arg == PortOptionName) {
      std::string why;
      if (!TakePortOption(args, k, parsed.ports, &why)) return fail(why);
    } else {
      return fail("unknown option '" + arg + "'");
    }
  }
  if (words.empty()) return fail("no command given");
  const std::optional<PresetCommand> command = CommandNamed(words[0]);
  if (!command) return fail("unknown command '" + words[0] + "'");
  parsed.command = *command;
  if (words.size() < 2) return fail(words[0] + " needs a FILE");
  if (words.size() > 2) return fail("unexpected argument '" + words[2] + "'");
  if (words[1].empty()) return fail("FILE must not be empty");
  // File names are bytes on this system: take them in the locale's encoding.
  parsed.file = QFile::decodeName(QByteArray::fromStdString(words[1]));
  if (parsed.command == PresetCommand::Show && !parsed.ports.isEmpty()) {
    return fail("show reads only the file and takes no --port");
  }
  return parsed;
}

}  // namespace aec
