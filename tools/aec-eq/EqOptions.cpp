/*
 * Parses the aec-eq command line. ScanToolArgs handles the shared options and ports, and a
 * callback takes --channel wherever it appears. The first remaining word is looked up in a command
 * table that says whether a FILE follows and whether --port is allowed. The channel name must then
 * name a channel that has EQ bands. Every refusal returns EqArgs with outcome Error and a message.
 */
#include "EqOptions.h"

#include "EqExchange.h"
#include "ParamTables.h"
#include "ToolArgs.h"

namespace aec {

namespace {

// readsFile sets how many words the command takes, 2 or 1. talksToDevice decides whether --port is
// accepted.
struct CommandWord {
  const char* word;
  EqCommand command;
  bool readsFile;
  bool talksToDevice;
};

constexpr CommandWord CommandWords[] = {
    {"fit", EqCommand::Fit, true, false},
    {"export", EqCommand::Export, false, true},
    {"import", EqCommand::Import, true, true},
};

// Matching is exact and case-sensitive. An unknown word gives null.
const CommandWord* CommandNamed(const std::string& word) {
  for (const CommandWord& known : CommandWords) {
    if (word == known.word) return &known;
  }
  return nullptr;
}

// "music, mic-a, ..., surround": the channels that have bands.
std::string ChannelsWithBands() {
  std::string names;
  for (int channel = 0; channel < EqChannelCount; ++channel) {
    // Channels with no bands are skipped, so error messages list only channels a command can use.
    if (EqBandCount[static_cast<std::size_t>(channel)] == 0) continue;
    if (!names.empty()) names += ", ";
    names += EqChannelName(channel);
  }
  return names;
}

}  // namespace

std::optional<int> EqChannelNamed(const std::string& name) {
  for (int channel = 0; channel < EqChannelCount; ++channel) {
    if (name == EqChannelName(channel)) return channel;
  }
  return std::nullopt;
}

EqArgs ParseEqArgs(const std::vector<std::string>& args) {
  EqArgs parsed;
  // Returns a copy of parsed as it stands, with the outcome changed to Error.
  auto fail = [&parsed](std::string why) {
    parsed.outcome = EqArgs::Outcome::Error;
    parsed.error = std::move(why);
    return parsed;
  };
  std::optional<std::string> channelName;
  const ToolArgs scanned = ScanToolArgs(
      args, [&channelName](const std::vector<std::string>& all, std::size_t& k, std::string* why) {
        // Returns false for any other argument so the scanner handles it. For --channel it returns
        // true, either after setting why or after taking the next argument as the name and moving
        // k past it.
        if (all[k] != "--channel") return false;
        // A missing name and an empty name are both refused.
        if (k + 1 >= all.size() || all[k + 1].empty()) {
          *why = "--channel needs a NAME";
        } else if (channelName) {
          *why = "--channel given twice";
        } else {
          channelName = all[++k];
        }
        return true;
      });
  if (scanned.outcome == ToolArgs::Outcome::Error) return fail(scanned.error);
  // Help and Version return at once, without checking the command or the channel.
  if (scanned.outcome != ToolArgs::Outcome::Run) {
    parsed.outcome = scanned.outcome;
    return parsed;
  }
  parsed.ports = scanned.ports;
  const std::vector<std::string>& words = scanned.words;
  if (words.empty()) return fail("no command given");
  const CommandWord* command = CommandNamed(words[0]);
  if (!command) return fail("unknown command '" + words[0] + "'");
  parsed.command = command->command;
  const std::size_t wordCount = command->readsFile ? 2 : 1;
  if (words.size() < wordCount) return fail(words[0] + " needs a FILE");
  // For example, "export x" is refused with "unexpected argument 'x'".
  if (words.size() > wordCount) return fail("unexpected argument '" + words[wordCount] + "'");
  if (command->readsFile) {
    if (words[1].empty()) return fail("FILE must not be empty");
    parsed.file = words[1];
  }
  // "fit FILE --port P" is refused because fit never opens a port.
  if (!command->talksToDevice && !parsed.ports.isEmpty()) {
    return fail(words[0] + " reads only the file and takes no --port");
  }
  if (!channelName) return fail(words[0] + " needs --channel NAME");
  const std::optional<int> channel = EqChannelNamed(*channelName);
  if (!channel) {
    return fail("unknown channel '" + *channelName + "' (" + ChannelsWithBands() + ")");
  }
  // The name is known, but its channel has no bands to fit or export.
  if (EqBandCount[static_cast<std::size_t>(*channel)] == 0) {
    return fail("the " + *channelName + " channel has no EQ bands (" + ChannelsWithBands() +
                " have)");
  }
  parsed.channel = *channel;
  return parsed;
}

}  // namespace aec
