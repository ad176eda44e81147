// The EQ text's number forms, shared by reading, fitting and writing.
#pragma once

#include <array>
#include <charconv>
#include <string>

namespace aec::eqtext {

// A file's number as short as it reads, always with a decimal point: 15.0,
// 12.15, 25000.0.
inline std::string Shown(double value) {
  std::array<char, 64> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), ec == std::errc{} ? end : buffer.data());
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

inline std::string Signed(std::string text) {
  return text.empty() || text.front() == '-' || text == "0.0" ? text : "+" + text;
}

}  // namespace aec::eqtext
