#include "EqOptions.h"

#include "EqExchange.h"
#include "ParamTables.h"
#include "PortOption.h"

namespace aec {

namespace {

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
  auto fail = [&parsed](std::string why) {
    parsed.outcome = EqArgs::Outcome::Error;
    parsed.error = std::move(why);
    return parsed;
  };
  std::vector<std::string> words;
  std::optional<std::string> channelName;
  bool optionsEnded = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.outcome = EqArgs::Outcome::Help;
      return parsed;
    } else if (arg == "--version") {
      parsed.outcome = EqArgs::Outcome::Version;
      return parsed;
    } else if (arg == PortOptionName) {
      std::string why;
      if (!TakePortOption(args, k, parsed.ports, &why)) return fail(why);
    } else if (arg == "--channel") {
      if (k + 1 >= args.size() || args[k + 1].empty()) return fail("--channel needs a NAME");
      if (channelName) return fail("--channel given twice");
      channelName = args[++k];
    } else {
      return fail("unknown option '" + arg + "'");
    }
  }
  if (words.empty()) return fail("no command given");
  const CommandWord* command = CommandNamed(words[0]);
  if (!command) return fail("unknown command '" + words[0] + "'");
  parsed.command = command->command;
  const std::size_t wordCount = command->readsFile ? 2 : 1;
  if (words.size() < wordCount) return fail(words[0] + " needs a FILE");
  if (words.size() > wordCount) return fail("unexpected argument '" + words[wordCount] + "'");
  if (command->readsFile) {
    if (words[1].empty()) return fail("FILE must not be empty");
    parsed.file = words[1];
  }
  if (!command->talksToDevice && !parsed.ports.isEmpty()) {
    return fail(words[0] + " reads only the file and takes no --port");
  }
  if (!channelName) return fail(words[0] + " needs --channel NAME");
  const std::optional<int> channel = EqChannelNamed(*channelName);
  if (!channel) {
    return fail("unknown channel '" + *channelName + "' (" + ChannelsWithBands() + ")");
  }
  if (EqBandCount[static_cast<std::size_t>(*channel)] == 0) {
    return fail("the " + *channelName + " channel has no EQ bands (" + ChannelsWithBands() +
                " have)");
  }
  parsed.channel = *channel;
  return parsed;
}

}  // namespace aec
