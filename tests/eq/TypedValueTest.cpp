// What an EQ box makes of the text typed into it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Scales.h"
#include "TypedValue.h"

namespace aec {
namespace {

// One typed text: the box kind, the text as entered, and the value the box should read from it.
struct TypedCase {
  int kind;
  const char* text;
  std::optional<double> value;  // nothing: not a number for this box
};

TEST(ReadTypedValue, PlainNumbersWithEitherDecimalSeparatorAndTheBoxesOwnUnits) {
  // A dot or comma separator, a sign, a missing digit beside the separator and surrounding spaces
  // are all accepted. Unit suffixes match in any case ("3 DB", "2,5K"), but only those of the
  // box's own kind. A k or kHz multiplies by 1000, and only in a frequency box. Exponents, a
  // second separator or sign, digits after a unit, inf, nan and hex are refused.
  const TypedCase cases[] = {
      {ValueKindGain, "3,5", 3.5},
      {ValueKindGain, "3.5", 3.5},
      {ValueKindGain, "-3", -3},
      {ValueKindGain, "+2", 2},
      {ValueKindGain, "-,5", -0.5},
      {ValueKindGain, "7.", 7},
      {ValueKindGain, " 6 ", 6},
      {ValueKindGain, "0.0dB", 0},  // the common panel's own format
      {ValueKindGain, "-24.0dB", -24},
      {ValueKindGain, "3 DB", 3},
      {ValueKindGain, "30", 30},  // clipping is the box's business
      {ValueKindFrequency, "1000.0", 1000},
      {ValueKindFrequency, "1k", 1000},
      {ValueKindFrequency, "2.5k", 2500},
      {ValueKindFrequency, "2,5K", 2500},
      {ValueKindFrequency, "1 kHz", 1000},
      {ValueKindFrequency, "440Hz", 440},
      {ValueKindQ, "1,41", 1.41},
      {ValueKindQ, "128.00", 128},
      // Not numbers.
      {ValueKindGain, "", std::nullopt},
      {ValueKindGain, "-", std::nullopt},
      {ValueKindGain, ".", std::nullopt},
      {ValueKindGain, "1e5", std::nullopt},
      {ValueKindGain, "1E-2", std::nullopt},
      {ValueKindGain, "3,5,1", std::nullopt},
      {ValueKindGain, "3.5,1", std::nullopt},
      {ValueKindGain, "--3", std::nullopt},
      {ValueKindGain, "3-", std::nullopt},
      {ValueKindGain, "3 5", std::nullopt},
      {ValueKindGain, "12dB9", std::nullopt},
      {ValueKindGain, "dB", std::nullopt},
      {ValueKindGain, "1k", std::nullopt},  // thousands only in a frequency box
      {ValueKindGain, "inf", std::nullopt},
      {ValueKindGain, "nan", std::nullopt},
      {ValueKindGain, "0x10", std::nullopt},
      {ValueKindFrequency, "1k5", std::nullopt},
      {ValueKindFrequency, "k", std::nullopt},
      {ValueKindFrequency, "1kk", std::nullopt},
      {ValueKindFrequency, "1e5", std::nullopt},
      {ValueKindFrequency, "1dB", std::nullopt},
      {ValueKindQ, "2Hz", std::nullopt},
      {ValueKindQ, "1k", std::nullopt},
  };
  for (const TypedCase& c : cases) {
    // Each failure in the loop is labelled with the kind and the quoted text.
    SCOPED_TRACE(std::to_string(c.kind) + " \"" + c.text + "\"");
    EXPECT_EQ(ReadTypedValue(c.kind, c.text), c.value);
  }
  // Beyond a double.
  EXPECT_EQ(ReadTypedValue(ValueKindGain, std::string(400, '9')), std::nullopt);
}

// Round trip check: each text a box can show must read back to a value that ValueToIndex maps to
// the index it came from. This holds across the frequency scale, the Q scale and every gain index.
TEST(ReadTypedValue, EveryTextABoxShowsReadsBackAsItsOwnValue) {
  for (int i = 0; i < FreqScale.size(); ++i) {
    const auto read = ReadTypedValue(ValueKindFrequency, FreqScale.Text(i));
    ASSERT_TRUE(read) << i;
    EXPECT_EQ(ValueToIndex(ValueKindFrequency, *read), i);
  }
  for (int i = 0; i <= GainIndexMax; ++i) {
    // Each gain text is tried bare and with the dB suffix appended.
    for (const std::string& shown : {GainText(i), GainText(i) + "dB"}) {
      const auto read = ReadTypedValue(ValueKindGain, shown);
      ASSERT_TRUE(read) << shown;
      EXPECT_EQ(ValueToIndex(ValueKindGain, *read), i) << shown;
    }
  }
  for (int i = 0; i < QScale.size(); ++i) {
    const auto read = ReadTypedValue(ValueKindQ, QScale.Text(i));
    ASSERT_TRUE(read) << i;
    EXPECT_EQ(ValueToIndex(ValueKindQ, *read), i);
  }
}

}  // namespace
}  // namespace aec
