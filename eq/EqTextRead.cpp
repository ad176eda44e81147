// Reading the EQ text: lines, keywords, numbers and filter types, each
// refusal with its line and reason.
#include "EqExchange.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "EqTextNumbers.h"

namespace aec {

std::string EqTextError::Message() const {
  return line > 0 ? "line " + std::to_string(line) + ": " + reason : reason;
}

namespace {

using eqtext::Shown;
using eqtext::Signed;

// ---- text level ------------------------------------------------------------

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view TakenTypes = "(PK, PEQ, LS, LSC, HS, HSC are taken)";

// Sane magnitudes: every number of the format is far inside these, and the
// exact filters stay finite with them.
constexpr double MaxNumber = 1e6;
// Gain and Q outside these get their own messages in CheckValues; every other number is bounded by
// MaxNumber in ReadNumber.
constexpr double MaxGainDb = 100;
constexpr double MinQ = 0.001;
// What a shelf without Q gets: the format's usual default.
constexpr double DefaultShelfQ = 0.71;

char Lower(char c) {
  // ASCII only, so comparisons don't depend on the locale and UTF-8 bytes pass through unchanged.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
  // Only space and tab separate tokens; line ends are cut off before a line gets here.
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Tokens(std::string_view s) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    // No empty token is ever pushed, so callers may read a token's first character.
    if (i > start) tokens.push_back(s.substr(start, i - start));
  }
  return tokens;
}

// A piece of the text for a message, cut short on a character boundary.
std::string Quoted(std::string_view s) {
  constexpr std::size_t Longest = 40;
  if (s.size() <= Longest) return "'" + std::string(s) + "'";
  std::size_t end = Longest;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return "'" + std::string(s.substr(0, end)) + "...'";
}

// The first byte that is not text, with why: control characters other than
// tab and line ends, and a carriage return not ending a line.
struct NonText {
  std::size_t at;
  std::string why;
};

std::optional<NonText> FindNonText(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A CR is taken only before an LF or as the last byte; the line reader strips it from the
    // line's end.
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] != '\n') {
        return NonText{i,
                       "a carriage return without a line feed (LF or CR LF line ends are taken)"};
      }
      continue;
    }
    // Bytes 0x80 and up pass, so UTF-8 text is taken; DEL and every control other than tab and LF
    // are refused.
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
      std::array<char, 8> hex{};
      std::snprintf(hex.data(), hex.size(), "0x%02X", c);
      return NonText{i, "binary content (byte " + std::string(hex.data()) + "): not a text file"};
    }
  }
  return std::nullopt;
}

int LineAt(std::string_view text, std::size_t at) {
  // Lines are counted as ParseEqText counts them: one more than the LFs before the byte.
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// ---- numbers ---------------------------------------------------------------

struct Number {
  double value = 0;
  bool withUnit = false;  // the unit was written onto the number ("94Hz")
};
using NumberOrWhy = std::variant<Number, std::string>;

// A decimal number, optionally signed, with an optional exponent and
// optionally the unit written onto it. NaN, infinities and anything beyond
// MaxNumber are refused, and so is a decimal comma.
NumberOrWhy ReadNumber(std::string_view token, std::string_view unit) {
  // A comma between two digits ("1,5") gets its own message; a comma anywhere else fails below as
  // not a number.
  for (std::size_t i = 1; i + 1 < token.size(); ++i) {
    if (token[i] == ',' && IsDigit(token[i - 1]) && IsDigit(token[i + 1])) {
      return Quoted(token) +
             " has a decimal comma, which could be misread: write numbers with a decimal point "
             "and no thousands separators";
    }
  }
  // The token must not be empty, as Tokens guarantees.
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  const std::size_t start = token[0] == '+' ? 1 : 0;  // from_chars takes '-' but not '+'
  std::size_t digits = 0;
  while (i < token.size() && IsDigit(token[i])) ++i, ++digits;
  if (i < token.size() && token[i] == '.') {
    ++i;
    while (i < token.size() && IsDigit(token[i])) ++i, ++digits;
  }
  // digits counts both sides of the point, so "5", "5." and ".5" pass this test while ".", "+" and
  // "-" do not.
  if (digits == 0) return Quoted(token) + " is not a number";
  if (i < token.size() && Lower(token[i]) == 'e') {
    std::size_t j = i + 1;
    if (j < token.size() && (token[j] == '+' || token[j] == '-')) ++j;
    const std::size_t exponentStart = j;
    while (j < token.size() && IsDigit(token[j])) ++j;
    // The exponent is taken only with at least one digit; otherwise its 'e' stays in rest and the
    // token is refused below.
    if (j > exponentStart) i = j;
  }
  const std::string_view rest = token.substr(i);
  // The unit is matched whole and regardless of case: with unit "Hz", "94Hz" and "94hz" are taken
  // and "94H" is not; with no unit, as for Q, any trailing text is refused.
  const bool withUnit = !rest.empty() && !unit.empty() && IEquals(rest, unit);
  if (!rest.empty() && !withUnit) return Quoted(token) + " is not a number";
  double value = 0;
  const auto [end, ec] = std::from_chars(token.data() + start, token.data() + i, value);
  // Parsing stops at i, so an attached unit never reaches from_chars. An overflow such as 1e400
  // comes back as an error, and 2e6 exceeds MaxNumber; both are reported as out of range.
  if (ec != std::errc{} || end != token.data() + i || !std::isfinite(value) ||
      std::fabs(value) > MaxNumber) {
    return Quoted(token) + " is out of range";
  }
  return Number{value, withUnit};
}

bool LooksNumeric(std::string_view token) {
  // Spots a shelf slope such as "LS 12dB": a key such as Fc never starts with a digit or a sign.
  return !token.empty() && (IsDigit(token[0]) || token[0] == '+' || token[0] == '-' ||
                            (token[0] == '.' && token.size() > 1 && IsDigit(token[1])));
}

// ---- filter types ----------------------------------------------------------

struct TakenType {
  std::string_view code;
  EqFilterKind kind;
};
constexpr std::array<TakenType, 6> TakenTypeCodes{{
    {"PK", EqFilterKind::Peaking},
    {"PEQ", EqFilterKind::Peaking},
    {"LS", EqFilterKind::LowShelf},
    {"LSC", EqFilterKind::LowShelf},
    {"HS", EqFilterKind::HighShelf},
    {"HSC", EqFilterKind::HighShelf},
}};

// Types the format has that the device's bands cannot make.
struct RefusedType {
  std::string_view code;
  std::string_view name;
};
constexpr std::array<RefusedType, 7> RefusedTypeCodes{{
    {"NO", "notch"},
    {"AP", "all-pass"},
    {"BP", "band-pass"},
    {"LP", "low-pass"},
    {"HP", "high-pass"},
    {"LPQ", "low-pass with Q"},
    {"HPQ", "high-pass with Q"},
}};

// Codes match regardless of case, so "pk" and "Pk" are peaking too.
std::optional<EqFilterKind> TakenKind(std::string_view code) {
  for (const TakenType& t : TakenTypeCodes) {
    if (IEquals(code, t.code)) return t.kind;
  }
  return std::nullopt;
}

std::string UnknownTypeWhy(std::string_view code) {
  for (const RefusedType& t : RefusedTypeCodes) {
    if (IEquals(code, t.code)) {
      return "filter type " + Quoted(code) + " (" + std::string(t.name) + ") is not taken " +
             std::string(TakenTypes);
    }
  }
  return "unknown filter type " + Quoted(code) + " " + std::string(TakenTypes);
}

// ---- lines -----------------------------------------------------------------

struct Reader {
  ParsedEqText parsed;
  // 0 until a Preamp line is read; lines count from 1.
  int preampLine = 0;
  // Counts every Filter line read, OFF and None ones included, and gives an unnumbered line its
  // number.
  int filterLines = 0;
};

using LineResult = std::optional<std::string>;  // the reason a line is refused

std::string LineNote(int line, const std::string& note) {
  return "line " + std::to_string(line) + ": " + note;
}

LineResult ReadPreamp(Reader& r, int line, std::string_view rest) {
  if (r.preampLine != 0) {
    return "a second Preamp line (the first is line " + std::to_string(r.preampLine) + ")";
  }
  const std::vector<std::string_view> tokens = Tokens(rest);
  if (tokens.empty()) return "Preamp has no value";
  const NumberOrWhy n = ReadNumber(tokens[0], "dB");
  if (const auto* why = std::get_if<std::string>(&n)) return "Preamp: " + *why;
  const Number& number = std::get<Number>(n);
  // The unit may be attached ("-6dB") or be the next token ("-6 dB"), but not both: with "-6dB dB"
  // the second "dB" is unexpected.
  const std::size_t used =
      (!number.withUnit && tokens.size() > 1 && IEquals(tokens[1], "dB")) ? 2 : 1;
  if (tokens.size() > used) return "unexpected " + Quoted(tokens[used]) + " after the Preamp value";
  r.preampLine = line;
  r.parsed.preampDb = number.value;
  // The value is kept in parsed but only reported: "Preamp: -6.5 dB" gives the note "Preamp -6.5
  // dB", and 3 gives "+3.0".
  r.parsed.skipped.push_back(LineNote(line, "Preamp " + Signed(Shown(number.value)) +
                                                " dB not applied (the device has no preamp)"));
  return std::nullopt;
}

// Fc, Gain and Q after the type, in any order.
struct FilterValues {
  std::optional<double> fc, gain, q;
};

struct ValueKey {
  std::string_view key;
  std::string_view unit;
  // A pointer to the FilterValues member each key fills, so one loop serves all three keys.
  std::optional<double> FilterValues::*member;
};
constexpr std::array<ValueKey, 3> ValueKeys{{
    {"Fc", "Hz", &FilterValues::fc},
    {"Gain", "dB", &FilterValues::gain},
    {"Q", "", &FilterValues::q},
}};

LineResult ReadValues(std::span<const std::string_view> tokens, FilterValues& values) {
  std::size_t i = 0;
  while (i < tokens.size()) {
    const std::string_view key = tokens[i];
    const auto* k = std::find_if(ValueKeys.begin(), ValueKeys.end(),
                                 [&](const ValueKey& v) { return IEquals(key, v.key); });
    if (k == ValueKeys.end()) {
      if (IEquals(key, "BW")) return "a bandwidth (BW) is not taken: give Q";
      return "unexpected " + Quoted(key) + " (Fc, Gain and Q are taken after the type)";
    }
    std::optional<double>& slot = values.*(k->member);
    if (slot) return std::string(k->key) + " given twice";
    if (++i == tokens.size()) return std::string(k->key) + " has no value";
    const NumberOrWhy n = ReadNumber(tokens[i], k->unit);
    if (const auto* why = std::get_if<std::string>(&n)) return std::string(k->key) + ": " + *why;
    const Number& number = std::get<Number>(n);
    slot = number.value;
    ++i;
    // A separate unit token is consumed only after a bare number: "Fc 94 Hz" and "Fc 94Hz" are
    // taken, while "Fc 94Hz Hz" stops at the second Hz as an unexpected key.
    if (!k->unit.empty() && !number.withUnit && i < tokens.size() && IEquals(tokens[i], k->unit)) {
      ++i;
    }
  }
  return std::nullopt;
}

LineResult CheckValues(const std::string& filter, EqFilterKind kind, FilterValues& values, int line,
                       std::vector<std::string>& skipped) {
  // Presence is checked before ranges, so the first missing value is the one named.
  if (!values.fc) return filter + " has no Fc";
  if (!values.gain) return filter + " has no Gain";
  if (!values.q) {
    if (kind == EqFilterKind::Peaking) return filter + " has no Q";
    // Only a shelf may omit Q; it gets 0.71, and the line is noted among the skipped ones.
    values.q = DefaultShelfQ;
    skipped.push_back(LineNote(line, filter + " has no Q: Q 0.71 taken"));
  }
  // Written as !(x > 0), so 0 and negatives fail; the upper bound of Fc is MaxNumber from
  // ReadNumber.
  if (!(*values.fc > 0)) return filter + ": the frequency must be above 0 Hz";
  if (std::fabs(*values.gain) > MaxGainDb) {
    return filter + ": gain " + Shown(*values.gain) + " dB is out of range (-100 to +100 dB)";
  }
  if (!(*values.q > 0)) return filter + ": Q must be above 0";
  if (*values.q < MinQ) return filter + ": Q " + Shown(*values.q) + " is out of range (0.001 up)";
  return std::nullopt;
}

LineResult ReadFilter(Reader& r, int line, int number, std::string_view rest) {
  // Counted before any check, so a text whose Filter lines are all OFF still passes ParseEqText's
  // final check, with no filters.
  ++r.filterLines;
  // "Filter:" without a number (0) counts its place among the Filter lines.
  const int n = number != 0 ? number : r.filterLines;
  const std::string filter = "Filter " + std::to_string(n);
  const std::vector<std::string_view> tokens = Tokens(rest);
  if (tokens.empty()) return filter + ": ON or OFF expected";
  if (IEquals(tokens[0], "OFF")) {
    // A filter switched off is not used, whatever it would have been.
    r.parsed.skipped.push_back(LineNote(line, filter + " is OFF"));
    return std::nullopt;
  }
  if (!IEquals(tokens[0], "ON")) return filter + ": ON or OFF expected, found " + Quoted(tokens[0]);
  if (tokens.size() < 2) return filter + " has no type";
  if (IEquals(tokens[1], "None")) {
    r.parsed.skipped.push_back(LineNote(line, filter + " has no type (None)"));
    return std::nullopt;
  }
  const std::optional<EqFilterKind> kind = TakenKind(tokens[1]);
  if (!kind) return UnknownTypeWhy(tokens[1]);
  // Only shelves are checked: a number straight after LS, LSC, HS or HSC is read as a slope.
  if (*kind != EqFilterKind::Peaking && tokens.size() > 2 && LooksNumeric(tokens[2])) {
    return "a shelf given by its slope in dB (" +
           Quoted(std::string(tokens[1]) + " " + std::string(tokens[2])) +
           ") is not taken: give it as LSC or HSC with Fc, Gain and Q";
  }
  FilterValues values;
  // tokens holds at least the state and the type here, so subspan(2) is in range.
  const auto valueTokens = std::span<const std::string_view>(tokens).subspan(2);
  if (LineResult why = ReadValues(valueTokens, values)) return filter + ": " + *why;
  if (LineResult why = CheckValues(filter, *kind, values, line, r.parsed.skipped)) return why;
  r.parsed.filters.push_back({line, n, *kind, *values.fc, *values.gain, *values.q});
  return std::nullopt;
}

// What comes before a line's colon.
struct FilterHeadRead {
  bool isFilter = false;  // "Filter", "Filter 3" or "filter3"
  int number = 0;         // 0: none given
};

FilterHeadRead FilterHead(std::string_view head) {
  constexpr std::string_view Word = "filter";
  if (head.size() < Word.size() || !IEquals(head.substr(0, Word.size()), Word)) return {};
  const std::string_view digits = Trim(head.substr(Word.size()));
  if (digits.empty()) return {true, 0};
  // Up to 6 digits keep the value within int, so from_chars's result needs no check. "Filter 0"
  // reads as no number and takes its place number.
  constexpr std::size_t MaxDigits = 6;
  if (digits.size() > MaxDigits || !std::all_of(digits.begin(), digits.end(), IsDigit)) {
    return {};
  }
  int n = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return {true, n};
}

// "Filter" and a number ("Filter 1 ON PK ...", "filter2"): meant as a filter
// line even when its colon is missing.
bool StartsLikeAFilterLine(std::string_view text) {
  constexpr std::string_view Word = "filter";
  // Strictly longer than the word, so a bare "Filter" without a colon is read past, not refused.
  if (text.size() <= Word.size() || !IEquals(text.substr(0, Word.size()), Word)) return false;
  const std::string_view after = Trim(text.substr(Word.size()));
  return !after.empty() && IsDigit(after.front());
}

LineResult ReadLine(Reader& r, int line, std::string_view text) {
  const std::string_view trimmed = Trim(text);
  // Blank lines and lines starting with '#' are comments.
  if (trimmed.empty() || trimmed.front() == '#') return std::nullopt;
  // Only the first colon splits the line, so "Dated: 12:30" has the head "Dated".
  const std::size_t colon = trimmed.find(':');
  const std::string_view head = Trim(trimmed.substr(0, colon));
  if (colon != std::string_view::npos) {
    const std::string_view rest = trimmed.substr(colon + 1);
    if (IEquals(head, "Preamp")) return ReadPreamp(r, line, rest);
    if (const FilterHeadRead filter = FilterHead(head); filter.isFilter) {
      return ReadFilter(r, line, filter.number, rest);
    }
    // EQ data of another kind: reading past it would lose what it does.
    if (IEquals(head, "GraphicEQ") || IEquals(head, "Convolution")) {
      return Quoted(trimmed) + " is not taken: only parametric Filter lines are";
    }
  }
  // A filter line without its colon, or with a head such as "Filter 3x:", is refused rather than
  // read past, so no filter is dropped unnoticed.
  if (StartsLikeAFilterLine(trimmed)) return Quoted(trimmed) + " is not a Filter or Preamp line";
  // The headers and notes measurement programs write above the filters
  // ("Filter Settings file", "Room EQ V5.30", "Dated: ...", "Equaliser:
  // Generic") are read past, and listed.
  r.parsed.skipped.push_back(LineNote(line, Quoted(trimmed) + std::string(ReadPastNote)));
  return std::nullopt;
}

std::variant<ParsedEqText, EqTextError> Refused(int line, std::string reason) {
  return EqTextError{line, std::move(reason)};
}

}  // namespace

std::variant<ParsedEqText, EqTextError> ParseEqText(std::string_view text) {
  if (text.size() > MaxEqTextBytes) {
    // MaxEqTextBytes is shown in KiB, rounded down.
    return Refused(0, "the text is larger than " + std::to_string(MaxEqTextBytes / 1024) +
                          " KiB: not an EQ file");
  }
  // Checked before FindNonText, so UTF-16 gets this message instead of a binary-content one for
  // its zero bytes.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    return Refused(1, "the text is UTF-16: save it as UTF-8");
  }
  if (const std::optional<NonText> bad = FindNonText(text)) {
    return Refused(LineAt(text, bad->at), bad->why);
  }
  // The BOM is removed after the byte check, which its bytes (all 0x80 and up) pass; line numbers
  // are unaffected.
  if (text.starts_with(Utf8Bom)) text.remove_prefix(Utf8Bom.size());

  Reader r;
  int line = 0;
  std::size_t start = 0;
  // Lines split at LF with a trailing CR removed; a last line without an LF is still read, and a
  // final LF adds no empty line. The first refused line ends the parse.
  while (start < text.size()) {
    ++line;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(start, end - start);
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    if (LineResult why = ReadLine(r, line, content)) return Refused(line, std::move(*why));
    start = end + 1;
  }
  // filterLines counts OFF and None lines too, so only a text with no Filter line at all is
  // refused here.
  if (r.filterLines == 0) return Refused(0, "no Filter lines: not a parametric EQ text");
  return std::move(r.parsed);
}

std::variant<ParsedEqText, EqTextError> ReadEqTextFile(const std::string& path) {
  // fclose as the deleter closes the file on every return.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return Refused(0, "cannot open " + path + ": " + std::strerror(errno));
  std::string text;
  std::array<char, 16 * 1024> chunk{};
  // At most MaxEqTextBytes + 1 bytes are read; binary content stops the
  // reading at the chunk it is found in.
  while (text.size() <= MaxEqTextBytes) {
    // want is at least 1 inside the loop, and the reading stops once one byte beyond the limit is
    // in, which is enough to refuse the file.
    const std::size_t want = std::min(chunk.size(), MaxEqTextBytes + 1 - text.size());
    const std::size_t got = std::fread(chunk.data(), 1, want, file.get());
    const std::string_view piece(chunk.data(), got);
    text.append(piece);
    // A chunk with a bad byte goes straight to ParseEqText when within the limit, and ParseEqText
    // refuses the text; over the limit, the size refusal comes first. A CR at a chunk's end is
    // judged together with its next byte when ParseEqText checks the whole text.
    if (FindNonText(piece) && text.size() <= MaxEqTextBytes) return ParseEqText(text);
    // A short read means the end of the file or an error; ferror tells them apart.
    if (got < want) {
      if (std::ferror(file.get())) return Refused(0, "cannot read " + path);
      break;
    }
  }
  if (text.size() > MaxEqTextBytes) {
    return Refused(0, path + " is larger than " + std::to_string(MaxEqTextBytes / 1024) +
                          " KiB: not an EQ file");
  }
  return ParseEqText(text);
}

}  // namespace aec
