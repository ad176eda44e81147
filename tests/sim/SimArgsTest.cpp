/*
 * Checks how ParseSimArgs turns command-line words into a SimArgs: an outcome of Run, Help or
 * Error, the SimOptions to run with, and an error text when it refuses. Parse builds the word
 * vector from a brace list so each test reads like a command line. The tests cover the defaults,
 * line pacing, each fault switch, the starting-state options and a table of refused inputs.
 * SimUsage is checked only for naming an option.
 */
#include <gtest/gtest.h>

#include "SimArgs.h"

namespace aec {
namespace {

// Copies the views into the vector ParseSimArgs takes; the string literals stay alive for the
// whole call.
SimArgs Parse(std::initializer_list<std::string_view> args) {
  return ParseSimArgs(std::vector<std::string_view>(args));
}

// With no words the options equal a default SimOptions except for the line, which is set to 57600
// and 2000, so that is the built-in pace.
TEST(SimArgsTest, NoOptionsRunsAHealthyDeviceAtTheLinesPace) {
  const SimArgs a = Parse({});
  EXPECT_EQ(a.outcome, SimArgs::Outcome::Run);
  SimOptions expected;
  expected.line = SimLine{57600, 2000};
  EXPECT_EQ(a.options, expected);
}

TEST(SimArgsTest, LineOptionsSetThePaceOrSwitchItOff) {
  // The processing time is given in milliseconds and stored multiplied by 1000, so 5 becomes 5000.
  const SimArgs paced = Parse({"--baud", "9600", "--processing-ms", "5"});
  ASSERT_EQ(paced.outcome, SimArgs::Outcome::Run) << paced.error;
  EXPECT_EQ(paced.options.line, (SimLine{9600, 5000}));
  const SimArgs instant = Parse({"--no-line"});
  ASSERT_EQ(instant.outcome, SimArgs::Outcome::Run) << instant.error;
  EXPECT_FALSE(instant.options.line.Emulated());
}

TEST(SimArgsTest, EachOptionSwitchesItsFault) {
  // --silent, --bad-checksum, --garbage, --split, --merge, --ack-aa and --reply-a0 take no value;
  // the garbage and split byte counts are only checked to be positive, and --delay takes a
  // low-high range.
  const SimArgs a = Parse({"--silent", "--silent-after", "12", "--drop-acks", "0.25",
                           "--bad-checksum", "--garbage", "--split", "--merge", "--delay", "5-40",
                           "--seed", "99", "--ack-aa", "--reply-a0"});
  ASSERT_EQ(a.outcome, SimArgs::Outcome::Run) << a.error;
  const SimOptions& o = a.options;
  EXPECT_TRUE(o.faults.silent);
  EXPECT_EQ(o.faults.silentAfterFrames, 12);
  EXPECT_DOUBLE_EQ(o.faults.dropAckProbability, 0.25);
  EXPECT_TRUE(o.faults.corruptReplyChecksum);
  EXPECT_GT(o.faults.garbageBytes, 0);
  EXPECT_GT(o.faults.splitChunkBytes, 0);
  EXPECT_TRUE(o.faults.mergeReplies);
  EXPECT_EQ(o.faults.delayMinMs, 5);
  EXPECT_EQ(o.faults.delayMaxMs, 40);
  EXPECT_EQ(o.seed, 99u);
  EXPECT_EQ(o.ackByte, 0xAA);
  EXPECT_EQ(o.replyCommand, 0xA0);
}

TEST(SimArgsTest, StateOptionsChooseTheStartingState) {
  const SimArgs random = Parse({"--random-state", "42"});
  ASSERT_EQ(random.outcome, SimArgs::Outcome::Run) << random.error;
  EXPECT_TRUE(random.options.randomState);
  EXPECT_EQ(random.options.seed, 42u);
  // --seed sets only the seed, while --random-state sets it and also asks for a generated starting
  // state.
  EXPECT_FALSE(Parse({"--seed", "42"}).options.randomState);  // the dice only

  const SimArgs passwords = Parse({"--system-password", "000111", "--keylock-password", "0420"});
  ASSERT_EQ(passwords.outcome, SimArgs::Outcome::Run) << passwords.error;
  EXPECT_EQ(passwords.options.systemPassword, "000111");
  EXPECT_EQ(passwords.options.keyLockPassword, "0420");
  EXPECT_FALSE(passwords.options.randomState);
}

TEST(SimArgsTest, SingleDelayMeansAFixedDelay) {
  const SimArgs a = Parse({"--delay", "15"});
  ASSERT_EQ(a.outcome, SimArgs::Outcome::Run);
  EXPECT_EQ(a.options.faults.delayMinMs, 15);
  EXPECT_EQ(a.options.faults.delayMaxMs, 15);
}

TEST(SimArgsTest, HelpWins) {
  // Help is the outcome even when a valid option comes before it.
  EXPECT_EQ(Parse({"--merge", "--help"}).outcome, SimArgs::Outcome::Help);
  EXPECT_NE(SimUsage("aec-device-sim").find("--drop-acks"), std::string::npos);
}

TEST(SimArgsTest, BadOptionsAreErrors) {
  // Refused: unknown or dashless words, options missing their value, a probability above 1,
  // reversed, open or negative delay ranges, seeds that are negative or carry trailing text, a
  // delay end of 70000, a zero or non-numeric baud, processing times of -1 and 2000, and passwords
  // of the wrong length or with a letter.
  const std::vector<std::vector<std::string_view>> bad = {
      {"--loud"},
      {"silent"},
      {"--drop-acks"},
      {"--drop-acks", "1.5"},
      {"--drop-acks", "x"},
      {"--delay", "40-5"},
      {"--delay", "5-"},
      {"--delay", "-5"},
      {"--seed", "-1"},
      {"--seed", "12abc"},
      {"--silent-after", "-2"},
      {"--delay", "1-70000"},
      {"--baud"},
      {"--baud", "0"},
      {"--baud", "fast"},
      {"--processing-ms", "-1"},
      {"--processing-ms", "2000"},
      {"--random-state"},
      {"--random-state", "x"},
      {"--system-password", "12345"},
      {"--system-password", "1234567"},
      {"--system-password", "12a456"},
      {"--keylock-password", "12345"},
      {"--keylock-password"},
  };
  for (const auto& args : bad) {
    const SimArgs a = ParseSimArgs(args);
    EXPECT_EQ(a.outcome, SimArgs::Outcome::Error)
        << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(a.error.empty());
  }
}

}  // namespace
}  // namespace aec
