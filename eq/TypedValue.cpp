/*
 * Turns the text typed into an EQ box into a number. ReadTypedValue trims spaces and tabs, then
 * strips the unit that the box's kind allows: "dB" for gain, or "Hz" and then "k" for frequency,
 * where "k" multiplies by 1000. ReadPlainNumber then rewrites the rest into a form std::from_chars
 * accepts. Any character left over gives an empty result. For example, "2,5 kHz" becomes "2,5 k",
 * then "2,5", then 2.5, and the result is 2500.
 */
#include "TypedValue.h"

#include <charconv>
#include <string>

#include "Scales.h"

namespace aec {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Removes `suffix` (any case) from the end of `text`; true when it was there.
bool DropSuffix(std::string_view& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    // Only the text side is lowered, so `suffix` must be passed in lower case.
    if (Lower(tail[i]) != suffix[i]) return false;
  }
  text.remove_suffix(suffix.size());
  // Trimming here allows a space between the number and its unit, and it lets the next suffix ("k"
  // after "hz") sit at the very end.
  text = Trimmed(text);
  return true;
}

// An optional sign, digits with at most one "." or "," among or around
// them, at least one digit.
std::optional<double> ReadPlainNumber(std::string_view text) {
  std::string number;
  std::size_t i = 0;
  // A '+' is consumed but not copied, because from_chars does not take a leading '+'.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') number.push_back('-');
    ++i;
  }
  bool digits = false;
  bool separator = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      digits = true;
      number.push_back(c);
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
      number.push_back('.');
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  // "3." and ".5" are numbers; from_chars wants a digit on both sides.
  if (number.back() == '.') number.push_back('0');
  const std::size_t point = number.find('.');
  // A sign before the point also needs a zero: "-.5" has its point at index 1 after '-', so it
  // becomes "-0.5".
  if (point != std::string::npos && (point == 0 || !IsDigit(number[point - 1]))) {
    number.insert(point, "0");
  }
  double value = 0;
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, value, std::chars_format::fixed);
  // A value beyond double's range reports an error, and `stop != end` refuses any unconsumed tail,
  // so both give nullopt.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ReadTypedValue(int kind, std::string_view text) {
  text = Trimmed(text);
  double scale = 1;
  if (kind == ValueKindGain) {
    // The result is ignored, so the unit is optional.
    DropSuffix(text, "db");
  } else if (kind == ValueKindFrequency) {
    DropSuffix(text, "hz");
    // "k" is tried only after "hz", so "2k" and "2kHz" both give 2000, while "2Hzk" leaves "2Hz"
    // and is refused.
    if (DropSuffix(text, "k")) scale = 1000;
  }
  const std::optional<double> number = ReadPlainNumber(text);
  if (!number) return std::nullopt;
  return *number * scale;
}

}  // namespace aec
