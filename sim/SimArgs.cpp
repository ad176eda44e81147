/*
 * Turns the arguments after the program name into a SimArgs by walking them left to right,
 * starting from SimArgs::DefaultOptions. Each flag either switches a fault or protocol variant, or
 * reads its value from the next argument and range-checks it. The first unknown or invalid
 * argument stops parsing with Outcome::Error and a message. --help and --version stop it at once
 * with their own outcome. SimSynopsis and SimUsage build the text shown for a usage error and for
 * --help.
 */
#include "SimArgs.h"

#include <charconv>
#include <optional>

#include "Frames.h"
#include "SimState.h"

namespace aec {

namespace {

// --garbage takes no value, so the fault always allows up to this fixed count of bytes.
constexpr int GarbageBytesOption = 4;
// Likewise --split always writes pieces of this size.
constexpr int SplitChunkOption = 2;

// Accepts only a text that is exactly one number of type Number. An empty text, a parse error, an
// out-of-range value or trailing characters such as "12ms" give nullopt.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// "MIN-MAX" or a single "N" (both ends N), milliseconds, 0 to 60000.
bool ParseDelay(std::string_view text, SimFaults& faults) {
  constexpr int Most = 60000;
  // Without a dash both ends come from the whole text, so "250" means 250-250, while "10-50" gives
  // 10 and 50. A text that starts with a dash leaves an empty low part and fails.
  const std::size_t dash = text.find('-');
  const auto low = ParseNumber<int>(text.substr(0, dash));
  const auto high = dash == std::string_view::npos ? low : ParseNumber<int>(text.substr(dash + 1));
  // Rejects "50-10" (MAX below MIN) and any end above 60000; nothing is stored unless both ends
  // pass.
  if (!low || !high || *low < 0 || *high < *low || *high > Most) return false;
  faults.delayMinMs = *low;
  faults.delayMaxMs = *high;
  return true;
}

}  // namespace

SimArgs ParseSimArgs(const std::vector<std::string_view>& args) {
  SimArgs result;
  SimOptions& o = result.options;
  // Marks the result as an error and returns a copy of it, so each branch can return error(...)
  // and stop at the first bad argument.
  const auto error = [&](std::string message) {
    result.outcome = SimArgs::Outcome::Error;
    result.error = std::move(message);
    return result;
  };
  // Options apply in order and a later one overrides an earlier one. "--baud 9600 --no-line" ends
  // with baud 0, while "--no-line --baud 9600" ends with 9600.
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string_view arg = args[k];
    // Options that take a value read it from the next argument.
    const auto value = [&]() -> std::optional<std::string_view> {
      // Advancing k consumes the value so the next pass does not read it as an option. With no
      // next argument, k stays and the caller reports the option's error.
      if (k + 1 >= args.size()) return std::nullopt;
      return args[++k];
    };
    // Returns at once, so arguments after it are never checked; an error in an earlier argument
    // has already been returned.
    if (arg == "--help" || arg == "-h") {
      result.outcome = SimArgs::Outcome::Help;
      return result;
    } else if (arg == "--version") {
      result.outcome = SimArgs::Outcome::Version;
      return result;
    } else if (arg == "--silent") {
      o.faults.silent = true;
    } else if (arg == "--bad-checksum") {
      o.faults.corruptReplyChecksum = true;
    } else if (arg == "--garbage") {
      o.faults.garbageBytes = GarbageBytesOption;
    } else if (arg == "--split") {
      o.faults.splitChunkBytes = SplitChunkOption;
    } else if (arg == "--merge") {
      o.faults.mergeReplies = true;
    } else if (arg == "--no-line") {
      // Baud 0 makes SimLine::Emulated false, so answers are not paced.
      o.line.baud = 0;
    } else if (arg == "--baud") {
      const auto v = value();
      const auto n = v ? ParseNumber<int>(*v) : std::nullopt;
      if (!n || *n < 300 || *n > 4000000) return error("--baud needs a rate 300 to 4000000");
      o.line.baud = *n;
    } else if (arg == "--processing-ms") {
      const auto v = value();
      const auto n = v ? ParseNumber<int>(*v) : std::nullopt;
      if (!n || *n < 0 || *n > 1000) return error("--processing-ms needs 0 to 1000");
      // Stored in microseconds: --processing-ms 2 gives 2000.
      o.line.processingUs = *n * 1000;
    } else if (arg == "--ack-aa") {
      o.ackByte = AckReadyAlt;
    } else if (arg == "--reply-a0") {
      o.replyCommand = CmdRead;
    } else if (arg == "--silent-after") {
      const auto v = value();
      const auto n = v ? ParseNumber<long>(*v) : std::nullopt;
      if (!n || *n < 0) return error("--silent-after needs a frame count (0 or more)");
      // A count of 0 makes the device silent before its first frame; the default of -1 (never) can
      // only be replaced by a count of 0 or more.
      o.faults.silentAfterFrames = *n;
    } else if (arg == "--drop-acks") {
      const auto v = value();
      const auto p = v ? ParseNumber<double>(*v) : std::nullopt;
      // The range test is negated as a whole so that a NaN, which from_chars can parse, is also
      // rejected.
      if (!p || !(*p >= 0.0 && *p <= 1.0)) return error("--drop-acks needs a probability 0 to 1");
      o.faults.dropAckProbability = *p;
    } else if (arg == "--delay") {
      const auto v = value();
      if (!v || !ParseDelay(*v, o.faults)) {
        return error("--delay needs MIN-MAX in milliseconds (0 to 60000, MIN <= MAX)");
      }
    } else if (arg == "--seed" || arg == "--random-state") {
      const auto v = value();
      const auto n = v ? ParseNumber<std::uint32_t>(*v) : std::nullopt;
      if (!n) return error(std::string(arg) + " needs a number 0 to 4294967295");
      o.seed = *n;
      // Both options set the seed; only --random-state also asks for seeded starting content
      // instead of the factory state.
      if (arg == "--random-state") o.randomState = true;
    } else if (arg == "--system-password" || arg == "--keylock-password") {
      const bool system = arg == "--system-password";
      const std::size_t digits = system ? SystemPasswordDigits : KeyLockPasswordDigits;
      const auto v = value();
      // The text needs exactly the required count of characters and must be accepted by
      // EncodeDigitText.
      if (!v || v->size() != digits || !EncodeDigitText(*v)) {
        return error(std::string(arg) + " needs " + std::to_string(digits) + " digits");
      }
      (system ? o.systemPassword : o.keyLockPassword) = std::string(*v);
    } else {
      // Anything starting with '-' is reported as an unknown option, anything else as a stray
      // argument.
      const bool option = arg.starts_with('-');
      return error((option ? "unknown option '" : "unexpected argument '") + std::string(arg) +
                   "'");
    }
  }
  return result;
}

std::string SimSynopsis(std::string_view program) {
  const std::string name(program);
  // For a program "sim" this gives "usage: sim [options]", then a second line with "sim --help |
  // --version" indented under it.
  return "usage: " + name + " [options]\n       " + name + " --help | --version\n";
}

std::string SimUsage(std::string_view program) {
  // The full help is the synopsis, a blank line, then fixed text with the program name spliced
  // into the examples.
  std::string text = SimSynopsis(program) + "\n";
  text +=
      "Serves a simulated audio effect processor, in its factory state, on a\n"
      "pseudo-terminal; the first line of output is the terminal's path. Runs\n"
      "until SIGTERM or SIGINT.\n"
      "\n"
      "Options:\n"
      "  --silent            receive frames but never answer\n"
      "  --silent-after N    go silent after N frames\n"
      "  --drop-acks P       lose each acknowledgement with probability P (0 to 1)\n"
      "  --bad-checksum      send reply frames with a wrong checksum\n"
      "  --garbage           send up to 4 garbage bytes before each answer\n"
      "  --split             write answers in pieces of 2 bytes\n"
      "  --merge             gather the host's bytes briefly and answer in one write\n"
      "  --delay MIN-MAX     wait MIN to MAX milliseconds before each answer\n"
      "  --seed N            seed of the fault dice (and of --random-state content)\n"
      "  --random-state N    start from distinct seeded values in every cell and\n"
      "                      mode instead of the factory settings\n"
      "  --system-password D six-digit system password (default 123456)\n"
      "  --keylock-password D four-digit keypad-lock password (default 1234)\n"
      "  --baud N            pace the line at N baud (default 57600, 10 bits a byte)\n"
      "  --processing-ms N   time the device takes per frame (default 2)\n"
      "  --no-line           answer at once, without the line's pace\n"
      "  --ack-aa            acknowledge with FE AA instead of FE BB\n"
      "  --reply-a0          send reply frames with command A0 instead of A7\n"
      "  --help              show this text\n"
      "  --version           print the version\n"
      "\n"
      "Examples:\n"
      "  " +
      std::string(program) +
      "            prints a path such as /dev/pts/5; then, in\n"
      "                            another terminal: aec-dump --port /dev/pts/5\n"
      "  " +
      std::string(program) +
      " --drop-acks 0.1 --seed 7\n"
      "\n"
      "Exit status: 0 stopped by a signal, 1 the terminal could not be opened,\n"
      "2 usage error.\n";
  return text;
}

}  // namespace aec
