/*
 * Turns the words after the program name into a PresetArgs. ScanToolArgs first takes out the
 * options and ports. What is left must be exactly a command name followed by one non-empty FILE.
 */
#include "PresetOptions.h"

#include <QFile>

#include <optional>

#include "ToolArgs.h"

namespace aec {

namespace {

// Matches the word exactly, so any other spelling, such as "Show", gives nothing.
std::optional<PresetCommand> CommandNamed(const std::string& name) {
  if (name == "show") return PresetCommand::Show;
  if (name == "save") return PresetCommand::Save;
  if (name == "load") return PresetCommand::Load;
  return std::nullopt;
}

}  // namespace

PresetArgs ParsePresetArgs(const std::vector<std::string>& args) {
  PresetArgs parsed;
  // Each failure marks Error and returns a copy of parsed as it stands, so fields set before the
  // failure stay filled.
  auto fail = [&parsed](std::string why) {
    parsed.outcome = PresetArgs::Outcome::Error;
    parsed.error = std::move(why);
    return parsed;
  };
  const ToolArgs scanned = ScanToolArgs(args);
  if (scanned.outcome == ToolArgs::Outcome::Error) return fail(scanned.error);
  // Help and Version pass straight through, without the words being checked.
  if (scanned.outcome != ToolArgs::Outcome::Run) {
    parsed.outcome = scanned.outcome;
    return parsed;
  }
  parsed.ports = scanned.ports;
  const std::vector<std::string>& words = scanned.words;
  if (words.empty()) return fail("no command given");
  const std::optional<PresetCommand> command = CommandNamed(words[0]);
  if (!command) return fail("unknown command '" + words[0] + "'");
  parsed.command = *command;
  if (words.size() < 2) return fail(words[0] + " needs a FILE");
  // For "save a b", words[2] is "b", so only the first extra word is named.
  if (words.size() > 2) return fail("unexpected argument '" + words[2] + "'");
  if (words[1].empty()) return fail("FILE must not be empty");
  // File names are bytes on this system: take them in the locale's encoding.
  parsed.file = QFile::decodeName(QByteArray::fromStdString(words[1]));
  // This check comes after the FILE checks, so "show --port X" with no FILE reports the missing
  // FILE first.
  if (parsed.command == PresetCommand::Show && !parsed.ports.isEmpty()) {
    return fail("show reads only the file and takes no --port");
  }
  return parsed;
}

}  // namespace aec
