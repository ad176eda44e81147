/*
 * Tests the EQ text exchange. ParseEqText reads filter lines written by measurement programs into
 * a ParsedEqText, or refuses the text with an EqTextError naming a line and a reason. FitToChannel
 * maps the parsed filters onto a channel's bands as five index fields (type, frequency, gain,
 * peaking Q, shelf Q). Its report also lists clamped values and skipped lines and gives the
 * largest dB deviation from the graph's model. ExportEqText writes bands back as text, and the
 * round-trip test requires reading that text back to give the same indexes. The Parsed and Fitted
 * helpers record a failure and return an empty value when refused, so the size assertions that
 * follow stop the case.
 */
#include "EqExchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ParamTables.h"
#include "ScaleTables.h"
#include "Scales.h"

namespace aec {
namespace {

using Bands = std::vector<EqBandFields>;
using namespace std::string_literals;

// Bands a test starts from: every field distinct from what a fit writes, so
// a kept or overwritten field shows.
Bands Current(int channel) {
  // The band count follows EqBandCount for the channel, so the vector has the right size for
  // FitToChannel.
  return Bands(static_cast<std::size_t>(EqBandCount[static_cast<std::size_t>(channel)]),
               EqBandFields{2, 300, 60, 77, 5});
}

// On refusal, the helper adds a non-fatal failure with the reason and the text, then returns an
// empty ParsedEqText that has no filters.
ParsedEqText Parsed(const std::string& text) {
  auto result = ParseEqText(text);
  if (const auto* error = std::get_if<EqTextError>(&result)) {
    ADD_FAILURE() << "refused: " << error->Message() << "\n" << text;
    return {};
  }
  return std::get<ParsedEqText>(result);
}

// On refusal, the helper returns an empty report whose bands vector is empty; callers assert on
// its size before indexing.
EqFitReport Fitted(const std::string& text, int channel, const Bands& current) {
  auto result = FitToChannel(Parsed(text), channel, current);
  if (const auto* error = std::get_if<EqFitError>(&result)) {
    ADD_FAILURE() << "fit refused: " << error->reason;
    return {};
  }
  return std::get<EqFitReport>(result);
}

// Shows a band as "{a,b,c,d,e}", so a mismatch prints all five fields at once.
std::string Show(const EqBandFields& b) {
  return "{" + std::to_string(b[0]) + "," + std::to_string(b[1]) + "," + std::to_string(b[2]) +
         "," + std::to_string(b[3]) + "," + std::to_string(b[4]) + "}";
}

// ---- reading ---------------------------------------------------------------

struct LineCase {
  const char* what;
  std::string text;
  EqBandFields band0;  // the first band after fitting onto the music channel
};

// Unused Q slots keep Current()'s 77 (peaking Q) and 5 (shelf Q).
TEST(EqExchangeRead, RealWorldLinesFitToTheirIndexes) {
  // Gain indexes are 0.2 dB steps from 120 at 0 dB. "plain" gives 2.2 dB, which is 120 + 11 = 131,
  // and "wide spacing" gives -6.6 dB, which is 120 - 33 = 87. Peaking filters set field 3 and keep
  // shelf Q 5; shelves set field 4 and keep peaking Q 77.
  const LineCase cases[] = {
      {"plain", "Filter 1: ON PK Fc 94 Hz Gain 2.2 dB Q 2.2\n", {0, 81, 131, 30, 5}},
      {"wide spacing",
       "Filter  2: ON  LSC      Fc     105 Hz  Gain  -6.6 dB  Q 0.700\n",
       {1, 87, 87, 77, 10}},
      {"lower case", "filter 3: on hsc fc 10000 hz gain 4.5 db q 0.7\n", {2, 324, 142, 77, 10}},
      {"tabs", "Filter\t1:\tON\tPK\tFc\t1000\tHz\tGain\t-3\tdB\tQ\t4\n", {0, 204, 105, 40, 5}},
      {"CR LF", "Filter 1: ON PK Fc 250 Hz Gain -2 dB Q 2\r\n", {0, 132, 110, 28, 5}},
      {"byte order mark",
       "\xEF\xBB\xBF"
       "Filter 1: ON PEQ Fc 3000 Hz Gain -1.6 dB Q 3\n",
       {0, 261, 112, 35, 5}},
      {"comments, Preamp and blank lines",
       "# room EQ, left\n\nPreamp: -4.4 dB\n  # indented comment\n"
       "Filter 1: ON LS Fc 80.3 Hz Gain 2 dB Q 0.5\n",
       {1, 73, 130, 77, 4}},
      {"values in another order", "Filter 1: ON HS Q 1 Gain -24 Fc 8000\n", {2, 312, 0, 77, 16}},
      {"units written onto the numbers",
       "Filter 1: ON PK Fc 42.5Hz Gain -5dB Q 6\n",
       {0, 40, 95, 47, 5}},
      {"no filter number", "Filter: ON PK Fc 63.7 Hz Gain 12 dB Q 5\n", {0, 61, 180, 44, 5}},
      {"exponent and plus sign",
       "Filter 1: ON PK Fc 1.18e2 Hz Gain +0.4 dB Q 1\n",
       {0, 93, 122, 16, 5}},
      {"shelf without Q", "Filter 1: ON LSC Fc 101 Hz Gain -3 dB\n", {1, 85, 105, 77, 10}},
      {"OFF and None lines before",
       "Filter 1: OFF PK Fc 50 Hz Gain 3 dB Q 1\nFilter 2: ON None\n"
       "Filter 3: ON PK Fc 20 Hz Gain 0 dB Q 0.5\n",
       {0, 1, 120, 4, 5}},
  };
  // Each case is fitted onto the music channel, which has 10 bands. Only band 0 is compared, and
  // nothing may be clamped.
  for (const LineCase& c : cases) {
    const EqFitReport report = Fitted(c.text, ChannelMusic, Current(ChannelMusic));
    ASSERT_EQ(report.bands.size(), 10u) << c.what;
    EXPECT_EQ(Show(report.bands[0]), Show(c.band0)) << c.what;
    // The streamed clamped.front() is evaluated only when the expectation fails, which means the
    // list is not empty at that point.
    EXPECT_TRUE(report.clamped.empty()) << c.what << ": " << report.clamped.front();
  }
}

// The Preamp value is kept but also noted as not applied. The OFF and None filters are left out,
// which leaves 3 filters. The shelf without a Q gets 0.71 and a note.
TEST(EqExchangeRead, HeaderExampleKeepsFiltersAndListsWhatItSkipped) {
  const ParsedEqText parsed = Parsed(
      "Preamp: -4.4 dB\n"
      "Filter 1: ON PK Fc 94 Hz Gain 2.2 dB Q 2.2\n"
      "Filter 2: ON LSC Fc 105 Hz Gain -6.6 dB Q 0.700\n"
      "Filter 4: OFF PK Fc 500 Hz Gain 0 dB Q 1\n"
      "Filter 5: ON None\n"
      "Filter 6: ON HSC Fc 10000 Hz Gain 4.5 dB\n");
  ASSERT_TRUE(parsed.preampDb.has_value());
  EXPECT_DOUBLE_EQ(*parsed.preampDb, -4.4);
  ASSERT_EQ(parsed.filters.size(), 3u);
  const TextFilter& second = parsed.filters[1];
  EXPECT_EQ(second.line, 3);
  EXPECT_EQ(second.number, 2);
  EXPECT_EQ(second.kind, EqFilterKind::LowShelf);
  EXPECT_DOUBLE_EQ(second.frequencyHz, 105);
  EXPECT_DOUBLE_EQ(second.gainDb, -6.6);
  EXPECT_DOUBLE_EQ(second.q, 0.7);
  EXPECT_EQ(parsed.filters[2].number, 6);
  EXPECT_DOUBLE_EQ(parsed.filters[2].q, 0.71);
  const std::vector<std::string> skipped{
      "line 1: Preamp -4.4 dB not applied (the device has no preamp)",
      "line 4: Filter 4 is OFF",
      "line 5: Filter 5 has no type (None)",
      "line 6: Filter 6 has no Q: Q 0.71 taken",
  };
  EXPECT_EQ(parsed.skipped, skipped);
}

struct RefusalCase {
  std::string text;
  int line;
  const char* reason;  // the whole reason after "line N: "
};

// Each text must be refused with the exact line and reason, and Message() must prefix the reason
// with "line N: ". Valid lines before the bad one do not prevent the refusal.
TEST(EqExchangeRead, RefusalsNameTheLineAndTheReason) {
  const std::string ok = "Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 1\n";
  // The two cases with embedded zero bytes use the std::string "s" literal, because a plain char
  // literal would end at the first zero.
  const RefusalCase cases[] = {
      {ok + "Filter 2: ON NO Fc 100 Hz Gain 0 dB Q 1\n", 2,
       "filter type 'NO' (notch) is not taken (PK, PEQ, LS, LSC, HS, HSC are taken)"},
      {"Filter 1: ON AP Fc 100 Hz Q 1\n", 1,
       "filter type 'AP' (all-pass) is not taken (PK, PEQ, LS, LSC, HS, HSC are taken)"},
      {"Filter 1: ON bp Fc 100 Hz Q 1\n", 1,
       "filter type 'bp' (band-pass) is not taken (PK, PEQ, LS, LSC, HS, HSC are taken)"},
      {"Filter 1: ON LP Fc 100 Hz\n", 1,
       "filter type 'LP' (low-pass) is not taken (PK, PEQ, LS, LSC, HS, HSC are taken)"},
      {"Filter 1: ON HPQ Fc 40 Hz Q 0.7\n", 1,
       "filter type 'HPQ' (high-pass with Q) is not taken (PK, PEQ, LS, LSC, HS, HSC are taken)"},
      {"Filter 1: ON MODAL Fc 40 Hz Gain -3 dB Q 5\n", 1,
       "unknown filter type 'MODAL' (PK, PEQ, LS, LSC, HS, HSC are taken)"},
      {"Filter 1: ON LS 6dB Fc 100 Hz Gain 3 dB\n", 1,
       "a shelf given by its slope in dB ('LS 6dB') is not taken: give it as LSC or HSC with Fc, "
       "Gain and Q"},
      {"Filter 1: ON HSC 12 dB Fc 8000 Hz Gain 3 dB\n", 1,
       "a shelf given by its slope in dB ('HSC 12') is not taken: give it as LSC or HSC with Fc, "
       "Gain and Q"},
      {ok + ok + "Filter 3: ON PK Fc 100 Hz Gain 2,2 dB Q 1\n", 3,
       "Filter 3: Gain: '2,2' has a decimal comma, which could be misread: write numbers with a "
       "decimal point and no thousands separators"},
      {"Filter 1: ON PK Fc 1,000 Hz Gain 2 dB Q 1\n", 1,
       "Filter 1: Fc: '1,000' has a decimal comma, which could be misread: write numbers with a "
       "decimal point and no thousands separators"},
      {"Filter 1: ON PK Fc 100 Hz Gain nan dB Q 1\n", 1, "Filter 1: Gain: 'nan' is not a number"},
      {"Filter 1: ON PK Fc inf Hz Gain 1 dB Q 1\n", 1, "Filter 1: Fc: 'inf' is not a number"},
      {"Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1e999\n", 1, "Filter 1: Q: '1e999' is out of range"},
      {"Filter 1: ON PK Fc 2e6 Hz Gain 1 dB Q 1\n", 1, "Filter 1: Fc: '2e6' is out of range"},
      {"Filter 1: ON PK Fc 100 Hz Gain 120 dB Q 1\n", 1,
       "Filter 1: gain 120.0 dB is out of range (-100 to +100 dB)"},
      {"Filter 1: ON PK Fc 0 Hz Gain 1 dB Q 1\n", 1, "Filter 1: the frequency must be above 0 Hz"},
      {"Filter 1: ON PK Fc -50 Hz Gain 1 dB Q 1\n", 1,
       "Filter 1: the frequency must be above 0 Hz"},
      {"Filter 1: ON PK Fc 50 Hz Gain 1 dB Q 0\n", 1, "Filter 1: Q must be above 0"},
      {"Filter 1: ON LSC Fc 50 Hz Gain 1 dB Q -0.7\n", 1, "Filter 1: Q must be above 0"},
      {"Filter 1: ON PK Fc 50 Hz Gain 1 dB Q 1e-5\n", 1,
       "Filter 1: Q 1e-05 is out of range (0.001 up)"},
      {"Filter 1: ON PK Fc 50 Hz Gain 1 dB\n", 1, "Filter 1 has no Q"},
      {"Filter 1: ON HS Fc 50 Hz Q 1\n", 1, "Filter 1 has no Gain"},
      {"Filter 7: ON PK Gain 1 dB Q 1\n", 1, "Filter 7 has no Fc"},
      {"Filter 1: ON PK Fc 50 Hz Fc 60 Hz Gain 1 dB Q 1\n", 1, "Filter 1: Fc given twice"},
      {"Filter 1: ON PK Fc 50 Hz Gain 1 dB BW Oct 1\n", 1,
       "Filter 1: a bandwidth (BW) is not taken: give Q"},
      {"Filter 1: ON PK Fc 50 kHz Gain 1 dB Q 1\n", 1,
       "Filter 1: unexpected 'kHz' (Fc, Gain and Q are taken after the type)"},
      {"Filter 1: ON PK Fc 168.55, -2.98, 0.94\n", 1, "Filter 1: Fc: '168.55,' is not a number"},
      {"Filter 1: ON PK Fc\n", 1, "Filter 1: Fc has no value"},
      {"Filter 1: ON\n", 1, "Filter 1 has no type"},
      {"Filter 2: MAYBE PK Fc 50 Hz Gain 1 dB Q 1\n", 1,
       "Filter 2: ON or OFF expected, found 'MAYBE'"},
      {ok + "GraphicEQ: 25 -3; 40 -2\n", 2,
       "'GraphicEQ: 25 -3; 40 -2' is not a Filter or Preamp line"},
      {"Filter 1 ON PK Fc 50 Hz Gain 1 dB Q 1\n", 1,
       "'Filter 1 ON PK Fc 50 Hz Gain 1 dB Q 1' is not a Filter or Preamp line"},
      {"Preamp: -3 dB\n" + ok + "Preamp: -2 dB\n", 3, "a second Preamp line (the first is line 1)"},
      {"Preamp: loud\n", 1, "Preamp: 'loud' is not a number"},
      {ok + ok +
           "Filter 3: ON PK Fc 1\0"
           "00 Hz\n"s,
       3, "binary content (byte 0x00): not a text file"},
      {ok + "Filter 2: ON PK\rFc 100 Hz Gain 1 dB Q 1\n", 2,
       "a carriage return without a line feed (LF or CR LF line ends are taken)"},
      {"\xFF\xFE"
       "F\0i\0"s,
       1, "the text is UTF-16: save it as UTF-8"},
  };
  for (const RefusalCase& c : cases) {
    auto result = ParseEqText(c.text);
    ASSERT_TRUE(std::holds_alternative<EqTextError>(result)) << c.text;
    const EqTextError& error = std::get<EqTextError>(result);
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.reason, c.reason) << c.text;
    EXPECT_EQ(error.Message(), "line " + std::to_string(c.line) + ": " + c.reason);
  }
}

TEST(EqExchangeRead, TextOverTheLimitIsRefusedAsAWhole) {
  std::string text(MaxEqTextBytes, '#');
  // Ending on a newline makes the whole text a single complete comment line.
  text[MaxEqTextBytes - 1] = '\n';
  EXPECT_TRUE(std::holds_alternative<ParsedEqText>(ParseEqText(text)));
  text += "#";
  auto result = ParseEqText(text);
  ASSERT_TRUE(std::holds_alternative<EqTextError>(result));
  EXPECT_EQ(std::get<EqTextError>(result).line, 0);
  EXPECT_EQ(std::get<EqTextError>(result).Message(),
            "the text is larger than 256 KiB: not an EQ file");
}

// Each test gets a temporary directory named from gtest's random seed and the test name, created
// in SetUp and removed with everything in it in TearDown.
class EqTextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("eqexchange-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& content) {
    const std::filesystem::path path = dir_ / name;
    // Binary mode writes CR LF and other bytes exactly as given.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  std::filesystem::path dir_;
};

TEST_F(EqTextFile, ReadsAFileAndRefusesLargeBinaryAndMissingOnes) {
  auto good = ReadEqTextFile(
      Write("room.txt", "Preamp: -1 dB\r\nFilter 1: ON PK Fc 50 Hz Gain -4 dB Q 5\r\n"));
  ASSERT_TRUE(std::holds_alternative<ParsedEqText>(good));
  EXPECT_EQ(std::get<ParsedEqText>(good).filters.size(), 1u);

  // This file is 100000 bytes over the limit and must be refused with the file's path in the size
  // message.
  const std::string large = Write("large.txt", std::string(MaxEqTextBytes + 100000, '#'));
  auto tooLarge = ReadEqTextFile(large);
  ASSERT_TRUE(std::holds_alternative<EqTextError>(tooLarge));
  EXPECT_EQ(std::get<EqTextError>(tooLarge).Message(),
            large + " is larger than 256 KiB: not an EQ file");

  // Binary content far into a file over the limit still names its line.
  std::string binary = "# one\n# two\n" + std::string(100, 'x') + '\x01';
  binary += std::string(MaxEqTextBytes, 'x');
  auto refused = ReadEqTextFile(Write("binary.bin", binary));
  ASSERT_TRUE(std::holds_alternative<EqTextError>(refused));
  EXPECT_EQ(std::get<EqTextError>(refused).Message(),
            "line 3: binary content (byte 0x01): not a text file");

  auto missing = ReadEqTextFile((dir_ / "absent.txt").string());
  ASSERT_TRUE(std::holds_alternative<EqTextError>(missing));
  EXPECT_EQ(std::get<EqTextError>(missing).line, 0);
  EXPECT_NE(std::get<EqTextError>(missing).reason.find("cannot open"), std::string::npos);
}

// ---- fitting ---------------------------------------------------------------

struct ClampCase {
  std::string line;
  EqBandFields band;
  const char* clamped;
};

TEST(EqExchangeFit, ValuesBeyondTheDeviceAreClampedAndReported) {
  const ClampCase cases[] = {
      {"Filter 1: ON PK Fc 1000 Hz Gain 15 dB Q 1",
       {0, 204, 180, 16, 5},
       "Filter 1: gain +15.0 dB set to +12.0 dB"},
      {"Filter 2: ON PK Fc 1000 Hz Gain -30.5 dB Q 1",
       {0, 204, 0, 16, 5},
       "Filter 2: gain -30.5 dB set to -24.0 dB"},
      {"Filter 3: ON PK Fc 12 Hz Gain 0 dB Q 1",
       {0, 0, 120, 16, 5},
       "Filter 3: frequency 12.0 Hz set to 19.7 Hz"},
      {"Filter 4: ON HSC Fc 25000 Hz Gain 0 dB Q 1",
       {2, 361, 120, 77, 16},
       "Filter 4: frequency 25000.0 Hz set to 20600.0 Hz"},
      {"Filter 5: ON PK Fc 1000 Hz Gain 0 dB Q 200",
       {0, 204, 120, 100, 5},
       "Filter 5: Q 200.0 set to 128.00"},
      {"Filter 6: ON PK Fc 1000 Hz Gain 0 dB Q 0.3",
       {0, 204, 120, 0, 5},
       "Filter 6: Q 0.3 set to 0.40"},
      {"Filter 7: ON LSC Fc 1000 Hz Gain 0 dB Q 3",
       {1, 204, 120, 77, 28},
       "Filter 7: Q 3.0 set to 2.00"},
  };
  for (const ClampCase& c : cases) {
    const EqFitReport report = Fitted(c.line, ChannelMain, Current(ChannelMain));
    ASSERT_FALSE(report.bands.empty());
    EXPECT_EQ(Show(report.bands[0]), Show(c.band)) << c.line;
    ASSERT_EQ(report.clamped.size(), 1u) << c.line;
    EXPECT_EQ(report.clamped[0], c.clamped);
  }
}

// Fitted onto the subwoofer. Field 3 moves only for peaking filters and field 4 only for shelves;
// the other Q field keeps Current's value.
TEST(EqExchangeFit, NearestIsByLogDistanceAndGainByHalvesToEven) {
  struct Case {
    std::string line;
    EqBandFields band;
  };
  const Case cases[] = {
      // 1009.97 Hz is nearer 1000 on a linear scale, nearer 1020 on a log one.
      {"Filter 1: ON PK Fc 1009.97 Hz Gain 0 dB Q 1", {0, 205, 120, 16, 5}},
      {"Filter 1: ON PK Fc 1009.9 Hz Gain 0 dB Q 1", {0, 204, 120, 16, 5}},
      // Q 104.98: linear nearest 102, log nearest 108.
      {"Filter 1: ON PK Fc 1000 Hz Gain 0 dB Q 104.98", {0, 204, 120, 97, 5}},
      {"Filter 1: ON PK Fc 1000 Hz Gain 0 dB Q 0.41", {0, 204, 120, 1, 5}},
      // Shelves only reach 2.00 (index 28).
      {"Filter 1: ON LSC Fc 1000 Hz Gain 0 dB Q 1.95", {1, 204, 120, 77, 28}},
      // 2.3 dB is 131.5 steps: halves go to the even step.
      {"Filter 1: ON PK Fc 1000 Hz Gain 2.3 dB Q 1", {0, 204, 132, 16, 5}},
      {"Filter 1: ON PK Fc 1000 Hz Gain 2.1 dB Q 1", {0, 204, 130, 16, 5}},
      {"Filter 1: ON PK Fc 1000 Hz Gain -0.29 dB Q 1", {0, 204, 119, 16, 5}},
  };
  // Examples: Q 0.41 fits index 1, next to index 0 at 0.40. -0.29 dB is -1.45 steps, giving
  // 118.55, which rounds to 119.
  for (const Case& c : cases) {
    const EqFitReport report = Fitted(c.line, ChannelSub, Current(ChannelSub));
    ASSERT_FALSE(report.bands.empty());
    EXPECT_EQ(Show(report.bands[0]), Show(c.band)) << c.line;
  }
}

TEST(EqExchangeFit, BandsBeyondTheFileAreFlatAtTheResetPositions) {
  const Bands current = Current(ChannelMain);
  const EqFitReport report =
      Fitted("Filter 1: ON HSC Fc 8000 Hz Gain 3 dB Q 0.71\n", ChannelMain, current);
  // Main has 5 bands; "EQ重置" spreads them at 360 * b / 5 + 5.
  const Bands expected{{2, 312, 135, 77, 10},
                       {0, 77, 120, 16, 10},
                       {0, 149, 120, 16, 10},
                       {0, 221, 120, 16, 10},
                       {0, 293, 120, 16, 10}};
  // Band 0 comes from the file: 8000 Hz is 312, 3 dB is 120 + 15 = 135, and Q 0.71 is shelf index
  // 10. The reset bands follow the formula, for example b = 2 gives 144 + 5 = 149.
  ASSERT_EQ(report.bands.size(), expected.size());
  for (std::size_t b = 0; b < expected.size(); ++b) {
    EXPECT_EQ(Show(report.bands[b]), Show(expected[b])) << b;
  }
  // No filters at all: every band flat, music's 10 bands at 36 b + 5.
  const EqFitReport flat = Fitted("# nothing\n", ChannelMusic, Current(ChannelMusic));
  ASSERT_EQ(flat.bands.size(), 10u);
  for (int b = 0; b < 10; ++b) {
    EXPECT_EQ(Show(flat.bands[static_cast<std::size_t>(b)]),
              Show(EqBandFields{0, 36 * b + 5, 120, 16, 10}));
  }
  // With every band flat, the fitted response departs from the empty file by less than 0.001 dB.
  EXPECT_LT(flat.maxDeviationDb, 1e-3);
}

// The reasons covered are: more filters than the channel has bands, a channel without bands, a
// channel number outside 0 to 8, and a current band list whose size does not match the channel.
TEST(EqExchangeFit, RefusesWhatNoChannelCanTake) {
  struct Case {
    int filters;
    int channel;
    std::size_t currentBands;
    const char* reason;
  };
  const Case cases[] = {
      {7, ChannelMain, 5, "7 filters, but the main output has 5 bands"},
      {4, ChannelSub, 3, "4 filters, but the subwoofer output has 3 bands"},
      {16, ChannelMicB, 15, "16 filters, but microphone group B has 15 bands"},
      {11, ChannelMusic, 10, "11 filters, but the music channel has 10 bands"},
      {1, ChannelReverb, 0, "the reverb has no EQ bands"},
      {1, 9, 0, "there is no EQ channel 9 (0 to 8)"},
      {1, -1, 0, "there is no EQ channel -1 (0 to 8)"},
      {1, ChannelEcho, 4, "4 current bands given, but the echo has 3 bands"},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int i = 1; i <= c.filters; ++i) {
      text += "Filter " + std::to_string(i) + ": ON PK Fc 100 Hz Gain -1 dB Q 2\n";
    }
    // Current is built with the given count, so the echo case passes 4 bands where the channel has
    // 3.
    const Bands current(c.currentBands, EqBandFields{0, 100, 120, 16, 10});
    auto result = FitToChannel(Parsed(text), c.channel, current);
    ASSERT_TRUE(std::holds_alternative<EqFitError>(result)) << c.reason;
    EXPECT_EQ(std::get<EqFitError>(result).reason, c.reason);
  }
}

TEST(EqExchangeFit, SkippedLinesComeWithTheReport) {
  const EqFitReport report =
      Fitted("Preamp: -2 dB\nFilter 1: OFF\nFilter 2: ON PK Fc 100 Hz Gain -1 dB Q 2\n",
             ChannelEcho, Current(ChannelEcho));
  // The preamp is reported as "-2.0", formatted with one decimal.
  const std::vector<std::string> skipped{
      "line 1: Preamp -2.0 dB not applied (the device has no preamp)", "line 2: Filter 1 is OFF"};
  EXPECT_EQ(report.skipped, skipped);
  // 100 Hz fits frequency index 85, -1 dB is 120 - 5 = 115, and Q 2 is peaking index 28; shelf Q 5
  // is kept from Current.
  EXPECT_EQ(Show(report.bands[0]), Show(EqBandFields{0, 85, 115, 28, 5}));
}

// ---- fidelity --------------------------------------------------------------

struct SampleFile {
  const char* name;
  int channel;
  // Largest deviation allowed: 0.5 dB where every value is one the device
  // holds, a sanity bound where the fit had to move the filters.
  double bound;
  std::string text;
};

// Room corrections as measurement programs write them: deep narrow cuts of
// room modes, a shelf or two, small broad boosts.
const SampleFile SampleFiles[] = {
    {"living room, on the grid", ChannelMusic, 0.5,
     "Preamp: -2.0 dB\n"
     "Filter 1: ON PK Fc 42.5 Hz Gain -4.0 dB Q 4.00\n"
     "Filter 2: ON PK Fc 63.7 Hz Gain -3.0 dB Q 5.00\n"
     "Filter 3: ON PK Fc 118.0 Hz Gain -2.4 dB Q 6.00\n"
     "Filter 4: ON LSC Fc 80.3 Hz Gain 2.0 dB Q 0.71\n"
     "Filter 5: ON PK Fc 250.0 Hz Gain -2.0 dB Q 2.00\n"
     "Filter 6: ON PK Fc 1000.0 Hz Gain 1.0 dB Q 1.00\n"
     "Filter 7: ON PK Fc 3000.0 Hz Gain -1.4 dB Q 3.00\n"
     "Filter 8: ON HSC Fc 8000.0 Hz Gain 1.0 dB Q 0.71\n"},
    {"main speakers, on the grid", ChannelMain, 0.5,
     "Filter 1: ON PK Fc 50.6 Hz Gain -3.6 dB Q 4.20\n"
     "Filter 2: ON PK Fc 88.4 Hz Gain -3.0 dB Q 3.60\n"
     "Filter 3: ON PK Fc 161.0 Hz Gain -2.0 dB Q 5.00\n"
     "Filter 4: ON LSC Fc 65.0 Hz Gain 1.6 dB Q 0.71\n"
     "Filter 5: ON PK Fc 2000.0 Hz Gain 0.8 dB Q 1.40\n"},
    // On the grid too, but the graph's model draws 36.5 Hz at 36 Hz (it rounds
    // frequencies to whole hertz): that alone costs the Q 5 cut 0.44 dB.
    {"subwoofer, on the grid", ChannelSub, 0.6,
     "Filter 1: ON PK Fc 36.5 Hz Gain -3.0 dB Q 5.00\n"
     "Filter 2: ON PK Fc 55.7 Hz Gain -4.0 dB Q 3.20\n"
     "Filter 3: ON PK Fc 78.7 Hz Gain -2.0 dB Q 6.00\n"},
    {"living room, as measured", ChannelMusic, 2.0,
     "Preamp: -4.1 dB\n"
     "Filter 1: ON PK Fc 43.15 Hz Gain -7.3 dB Q 5.120\n"
     "Filter 2: ON PK Fc 66.80 Hz Gain -5.15 dB Q 7.340\n"
     "Filter 3: ON PK Fc 121.4 Hz Gain -3.9 dB Q 4.870\n"
     "Filter 4: ON LSC Fc 88.0 Hz Gain 3.3 dB Q 0.707\n"
     "Filter 5: ON PK Fc 236.0 Hz Gain -2.75 dB Q 2.310\n"
     "Filter 6: ON PK Fc 1130 Hz Gain 1.45 dB Q 0.950\n"
     "Filter 7: ON PK Fc 2870 Hz Gain -1.8 dB Q 3.300\n"
     "Filter 8: ON HSC Fc 9000 Hz Gain -1.2 dB Q 0.707\n"},
    {"main speakers, as measured", ChannelMain, 2.0,
     "Filter 1: ON PK Fc 51.2 Hz Gain -6.2 dB Q 8.400\n"
     "Filter 2: ON PK Fc 87.3 Hz Gain -4.4 dB Q 4.150\n"
     "Filter 3: ON PK Fc 158.6 Hz Gain -3.05 dB Q 6.620\n"
     "Filter 4: ON LSC Fc 62.0 Hz Gain 2.4 dB Q 0.707\n"
     "Filter 5: ON PK Fc 1830 Hz Gain 1.1 dB Q 1.210\n"},
    {"subwoofer, as measured", ChannelSub, 2.0,
     "Filter 1: ON PK Fc 35.6 Hz Gain -8.5 dB Q 9.750\n"
     "Filter 2: ON PK Fc 54.1 Hz Gain -5.25 dB Q 3.450\n"
     "Filter 3: ON PK Fc 77.9 Hz Gain -3.1 dB Q 6.810\n"},
};

// Prints each file's deviation and records it as a test property. Each file must fit with nothing
// clamped, a finite deviation, and a deviation within its bound.
TEST(EqExchangeFidelity, SampleFilesAndTheirDeviation) {
  for (const SampleFile& file : SampleFiles) {
    const EqFitReport report = Fitted(file.text, file.channel, Current(file.channel));
    std::printf("[ fidelity ] %-28s %-7s max deviation %.3f dB\n", file.name,
                EqChannelName(file.channel).c_str(), report.maxDeviationDb);
    RecordProperty(file.name, std::to_string(report.maxDeviationDb));
    EXPECT_TRUE(report.clamped.empty()) << file.name;
    ASSERT_TRUE(std::isfinite(report.maxDeviationDb)) << file.name;
    EXPECT_LE(report.maxDeviationDb, file.bound) << file.name;
  }
}

// Each line is fitted onto the main channel, and its deviation must fall in [atLeast, below).
TEST(EqExchangeFidelity, DeviationMeasuresTheFileAgainstTheGraphsModel) {
  struct Case {
    const char* line;
    double atLeast;
    double below;
  };
  const Case cases[] = {
      // Values the device holds: only the model's own drawing differs.
      {"Filter 1: ON PK Fc 1000 Hz Gain 3 dB Q 1", 0.0, 0.25},
      // Shelves on the grid match because their Q is read as the slope S;
      // read as the cookbook's shelf Q these would be 3.7 and 2.4 dB off.
      {"Filter 1: ON LSC Fc 101 Hz Gain 6 dB Q 2.00", 0.0, 0.6},
      {"Filter 1: ON HSC Fc 1000 Hz Gain -6 dB Q 1.40", 0.0, 0.6},
      // A boost of 18 dB becomes 12 dB: about 6 dB missing at its centre.
      {"Filter 1: ON PK Fc 1000 Hz Gain 18 dB Q 1", 5.5, 7.0},
      // A shelf at 30 kHz becomes one at 20.6 kHz.
      {"Filter 1: ON HSC Fc 30000 Hz Gain 6 dB Q 1", 1.0, 6.0},
  };
  for (const Case& c : cases) {
    const double deviation =
        Fitted(std::string(c.line) + "\n", ChannelMain, Current(ChannelMain)).maxDeviationDb;
    EXPECT_GE(deviation, c.atLeast) << c.line;
    EXPECT_LT(deviation, c.below) << c.line;
  }
}

// ---- writing ---------------------------------------------------------------

TEST(EqExchangeWrite, BandsAreWrittenAsTheBoxesShowThem) {
  // Examples: frequency 204 prints as 1000.0, gain 87 as -6.6, peaking Q 16 as 1.00 and 100 as
  // 128.00. Shelf Q 10 prints as 0.71, and both 28 and 60 print as 2.00. Type 9 prints as None.
  const Bands bands{{0, 204, 87, 16, 3}, {1, 87, 135, 50, 10},  {2, 361, 0, 2, 28},
                    {0, 0, 180, 100, 0}, {2, 312, 120, 16, 60}, {9, 100, 120, 16, 10}};
  EXPECT_EQ(ExportEqText(bands),
            "Filter 1: ON PK Fc 1000.0 Hz Gain -6.6 dB Q 1.00\n"
            "Filter 2: ON LSC Fc 105.0 Hz Gain 3.0 dB Q 0.71\n"
            "Filter 3: ON HSC Fc 20600.0 Hz Gain -24.0 dB Q 2.00\n"
            "Filter 4: ON PK Fc 19.7 Hz Gain 12.0 dB Q 128.00\n"
            // The shelf's Q box stops at 2.00, and so does its text.
            "Filter 5: ON HSC Fc 8000.0 Hz Gain 0.0 dB Q 2.00\n"
            // A type code the device's bands do not have.
            "Filter 6: ON None\n");
}

// Export, read back and fit onto a channel of the same kind: the same bands.
void ExpectRoundTrip(int channel, const Bands& bands, const std::string& what) {
  // The bands are also passed as the current bands. Export writes only the Q its type uses, and
  // fitting keeps the other Q field from current, so all five fields can match.
  const std::string text = ExportEqText(bands);
  const EqFitReport report = Fitted(text, channel, bands);
  ASSERT_EQ(report.bands.size(), bands.size()) << what;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    ASSERT_EQ(Show(report.bands[b]), Show(bands[b])) << what << " band " << b << "\n" << text;
  }
  EXPECT_TRUE(report.clamped.empty()) << what;
}

TEST(EqExchangeWrite, ExportReadBackGivesTheSameIndexesOnEveryChannel) {
  // A fixed seed keeps the random fields the same from run to run.
  std::mt19937 random(20240611);
  const auto pick = [&](int last) { return std::uniform_int_distribution<int>(0, last)(random); };
  for (int channel = 0; channel < EqChannelCount; ++channel) {
    const int count = EqBandCount[static_cast<std::size_t>(channel)];
    // Channels without bands are skipped, since fitting onto them is refused.
    if (count == 0) continue;
    const std::string name = EqChannelName(channel);
    // Every scale entry: frequencies, gains and both Q tables, band after band.
    const auto sweep = [&](int entries, auto band) {
      // The sweep takes the entries in groups of count consecutive indexes, and std::min pads the
      // last group by repeating the last entry. For example, with 7 entries and 3 bands the groups
      // are 0-2, 3-5, then 6, 6, 6.
      for (int first = 0; first < entries; first += count) {
        Bands bands;
        for (int b = 0; b < count; ++b) bands.push_back(band(std::min(first + b, entries - 1)));
        ExpectRoundTrip(channel, bands, name + " sweep");
      }
    };
    sweep(FreqScale.size(), [&](int i) {
      return EqBandFields{pick(2), i, pick(180), pick(100), pick(28)};
    });
    sweep(GainIndexMax + 1, [&](int i) {
      return EqBandFields{pick(2), pick(361), i, pick(100), pick(28)};
    });
    // The peaking Q sweep fixes type 0, so the swept index is the Q that export writes.
    sweep(QIndexLastPeaking + 1, [&](int i) {
      return EqBandFields{0, pick(361), pick(180), i, pick(28)};
    });
    // The shelf Q table is swept once for each shelf type, 1 and 2.
    for (int type : {1, 2}) {
      sweep(QIndexLastShelf + 1, [&](int i) {
        return EqBandFields{type, pick(361), pick(180), pick(100), i};
      });
    }
    // 100 sets per channel, with every field drawn at random over its full index range.
    for (int set = 0; set < 100; ++set) {
      Bands bands;
      for (int b = 0; b < count; ++b) {
        bands.push_back({pick(2), pick(361), pick(180), pick(100), pick(28)});
      }
      ExpectRoundTrip(channel, bands, name + " random set " + std::to_string(set));
    }
  }
}

TEST(EqExchangeWrite, ChannelNames) {
  const char* names[] = {"music", "mic-a", "mic-b",  "echo",    "reverb",
                         "main",  "sub",   "center", "surround"};
  // Channel names follow the channel number, from 0 to 8.
  for (int c = 0; c < EqChannelCount; ++c) EXPECT_EQ(EqChannelName(c), names[c]);
}

}  // namespace
}  // namespace aec
