/*
 * Tests the aec-eqcurve command line in two ways. ParseEqCurveArgs and FormatCurveTable are called
 * in-process; separately, the built tool is run through a shell pipe and its printed table is
 * checked. Arguments come in groups of four: type, frequency, gain and Q. The table has 463 lines,
 * one per point, each holding an index, a frequency and a dB value separated by tabs. Lines splits
 * the output, and DbOf reads the last field of a line.
 */
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "EqCurveCli.h"

namespace aec {
namespace {

// getline splits on newlines, and a trailing newline yields no empty last element, so a 463-point
// table gives 463 lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs the built tool with stderr folded into the captured output.
RunResult RunTool(const std::string& args) {
  RunResult result;
  // The arguments go through the shell unquoted, and "2>&1" lets usage text printed on stderr be
  // captured as well.
  const std::string command = std::string(AEC_EQCURVE_PATH) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  // The loop reads until fread returns 0, which happens at end of file or on an error.
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    result.output.append(buffer.data(), n);
  }
  // pclose returns the wait status. Only a normal exit sets exitCode, so a tool killed by a signal
  // leaves -1.
  const int status = pclose(pipe);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

// Parses the text after the last tab, so "273\t994.03\t6.0000" gives 6.0.
double DbOf(const std::string& line) {
  return std::stod(line.substr(line.rfind('\t') + 1));
}

// Shows that a leading plus ("+19") and an exponent ("1e0") both parse, and that type 102 is
// accepted.
TEST(EqCurveArgs, AcceptsGroupsOfFour) {
  const std::vector<std::string_view> args{"0", "1000", "6", "1", "102", "+19", "-0.5", "1e0"};
  const EqCurveArgs parsed = ParseEqCurveArgs(args);
  const auto* curves = std::get_if<std::vector<CurveRequest>>(&parsed);
  ASSERT_NE(curves, nullptr) << std::get<std::string>(parsed);
  ASSERT_EQ(curves->size(), 2u);
  EXPECT_EQ((*curves)[0].type, 0);
  EXPECT_EQ((*curves)[0].frequency, 1000.0f);
  EXPECT_EQ((*curves)[1].type, 102);
  EXPECT_EQ((*curves)[1].frequency, 19.0f);
  EXPECT_EQ((*curves)[1].gain, -0.5f);
  EXPECT_EQ((*curves)[1].q, 1.0f);
}

// Each set must be refused: an empty list, a count that is not a multiple of four, types 256, -1,
// 1.5 or "x", numbers with units, commas or signs doubled, an empty field, nan, inf, and a Q that
// overflows float.
TEST(EqCurveArgs, RefusesBadArguments) {
  const std::vector<std::vector<std::string_view>> bad{
      {},
      {"0", "1000", "6"},
      {"0", "1000", "6", "1", "0"},
      {"256", "1000", "6", "1"},
      {"-1", "1000", "6", "1"},
      {"1.5", "1000", "6", "1"},
      {"x", "1000", "6", "1"},
      {"0", "1000Hz", "6", "1"},
      {"0", "1,5", "6", "1"},
      {"0", "", "6", "1"},
      {"0", "1000", "nan", "1"},
      {"0", "1000", "inf", "1"},
      {"0", "1000", "6", "1e39"},  // beyond single precision
      {"0", "+-5", "6", "1"},
      {"0", "1000", "6", "1", "0", "1000", "6", "q"},
  };
  for (const auto& args : bad) {
    EXPECT_TRUE(std::holds_alternative<std::string>(ParseEqCurveArgs(args))) << args.size();
  }
}

TEST(EqCurveTool, PrintsTheSummedCurve) {
  const RunResult run = RunTool("0 1000 6 1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 463u);
  EXPECT_EQ(lines[0], "0\t10.00\t0.0000");
  EXPECT_EQ(lines[273], "273\t994.03\t6.0000");
  EXPECT_EQ(lines[462].substr(0, 13), "462\t24000.00\t");
  EXPECT_NEAR(DbOf(lines[253]), 3.73, 0.01);
  EXPECT_NEAR(DbOf(lines[293]), 3.73, 0.01);

  // Two curves add point by point: a boost and an equal cut cancel.
  const std::vector<std::string> cancel = Lines(RunTool("0 1000 6 1 0 1000 -6 1").output);
  ASSERT_EQ(cancel.size(), 463u);
  for (const std::string& line : cancel) EXPECT_NEAR(DbOf(line), 0.0, 1e-3) << line;
  // Shelf and cascade pass filter summed.
  const std::vector<std::string> sum = Lines(RunTool("1 100 6 1 106 1000 0 1").output);
  ASSERT_EQ(sum.size(), 463u);
  EXPECT_NEAR(DbOf(sum[0]), 6.0 - 197.48, 0.05);
  EXPECT_NEAR(DbOf(sum[273]), -6.02, 0.01);
}

TEST(EqCurveTool, BadArgumentsExitWithUsage) {
  // The empty string still runs the tool, with no arguments at all.
  for (const char* args : {"", "0 1000 6", "300 1000 6 1", "0 abc 6 1", "0 1000 inf 1"}) {
    const RunResult run = RunTool(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    // The usage text may appear anywhere in the combined stdout and stderr.
    EXPECT_NE(run.output.find(EqCurveUsage), std::string::npos) << args;
  }
}

// -0.00001 rounded to four places must print as 0.0000, not -0.0000, while -1.23456 prints as
// -1.2346.
TEST(EqCurveTable, FormatsWithoutNegativeZero) {
  std::array<double, EqCurvePoints> db{};
  db[1] = -0.00001;
  db[2] = -1.23456;
  const std::vector<std::string> lines = Lines(FormatCurveTable(db));
  ASSERT_EQ(lines.size(), 463u);
  EXPECT_EQ(lines[1], "1\t10.17\t0.0000");
  EXPECT_EQ(lines[2], "2\t10.34\t-1.2346");
}

}  // namespace
}  // namespace aec
