/*
 * Reads the text EQ format of Preamp and Filter lines into filters, fits them to a channel's
 * bands, and writes bands back as such text. ParseEqText first checks the text as a whole: its
 * size, UTF-16 and binary bytes. It then reads it line by line through ReadLine, which hands each
 * line to ReadPreamp or ReadFilter. The first refused line ends the parse with its line number,
 * while content that is read but not used becomes notes in skipped. FitToChannel puts the filters
 * on the bands in text order, resets the rest and measures the result against exact cookbook
 * filters. ExportEqText writes one Filter line per band.
 */
#include "EqExchange.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "EqBandReset.h"
#include "EqGraph.h"
#include "ExactBiquad.h"
#include "ParamTables.h"
#include "RoleDisplay.h"
#include "ScaleTables.h"
#include "Scales.h"

namespace aec {

std::string EqTextError::Message() const {
  return line > 0 ? "line " + std::to_string(line) + ": " + reason : reason;
}

namespace {

// ---- text level ------------------------------------------------------------

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
// Appended to every message about a filter type that is not accepted.
constexpr std::string_view TakenTypes = "(PK, PEQ, LS, LSC, HS, HSC are taken)";

// Sane magnitudes: every number of the format is far inside these, and the
// exact filters stay finite with them.
constexpr double MaxNumber = 1e6;
// CheckValues refuses gains beyond plus or minus this many dB and Q below MinQ.
constexpr double MaxGainDb = 100;
constexpr double MinQ = 0.001;
// What a shelf without Q gets: the format's usual default.
constexpr double DefaultShelfQ = 0.71;

char Lower(char c) {
  // Folds ASCII letters only, so the matching never depends on the locale and non-ASCII bytes must
  // match exactly.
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
  // Only space and tab count as blanks; line ends are cut off before a line reaches Trim or
  // Tokens.
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits on runs of blanks, so no token is ever empty; ReadNumber relies on that when it reads
// token[0].
std::vector<std::string_view> Tokens(std::string_view s) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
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

// A file's number as short as it reads, always with a decimal point: 15.0,
// 12.15, 25000.0.
std::string Shown(double value) {
  std::array<char, 64> buffer{};
  // to_chars gives the shortest text that reads back as the same double. For example, 15 gives
  // "15", which becomes "15.0", while 12.15 and anything with an exponent stay as they are.
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), ec == std::errc{} ? end : buffer.data());
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string Signed(std::string text) {
  // Example: "6.0" becomes "+6.0", while "-3.5" and a plain "0.0" are left unsigned.
  return text.empty() || text.front() == '-' || text == "0.0" ? text : "+" + text;
}

// The first byte that is not text, with why: control characters other than
// tab and line ends, and a carriage return not ending a line.
struct NonText {
  std::size_t at;
  std::string why;
};

std::optional<NonText> FindNonText(std::string_view text) {
  // Bytes 0x80 and up pass, so UTF-8 text is accepted.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      // A carriage return is accepted only before a line feed or as the last byte of the text.
      if (i + 1 < text.size() && text[i + 1] != '\n') {
        return NonText{i,
                       "a carriage return without a line feed (LF or CR LF line ends are taken)"};
      }
      continue;
    }
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
      std::array<char, 8> hex{};
      std::snprintf(hex.data(), hex.size(), "0x%02X", c);
      return NonText{i, "binary content (byte " + std::string(hex.data()) + "): not a text file"};
    }
  }
  return std::nullopt;
}

int LineAt(std::string_view text, std::size_t at) {
  // Line numbers are 1-based: the count of line feeds before the byte, plus one.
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
  // A comma with a digit on each side anywhere in the token is refused, so "1,5" is an error. "1,"
  // is not caught here and fails below as not a number.
  for (std::size_t i = 1; i + 1 < token.size(); ++i) {
    if (token[i] == ',' && IsDigit(token[i - 1]) && IsDigit(token[i + 1])) {
      return Quoted(token) +
             " has a decimal comma, which could be misread: write numbers with a decimal point "
             "and no thousands separators";
    }
  }
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  // Callers pass tokens from Tokens, which are never empty, so token[0] exists.
  const std::size_t start = token[0] == '+' ? 1 : 0;  // from_chars takes '-' but not '+'
  std::size_t digits = 0;
  while (i < token.size() && IsDigit(token[i])) ++i, ++digits;
  if (i < token.size() && token[i] == '.') {
    ++i;
    while (i < token.size() && IsDigit(token[i])) ++i, ++digits;
  }
  if (digits == 0) return Quoted(token) + " is not a number";
  // The exponent is taken only if digits follow it. Otherwise the 'e' stays in rest, and "5e" is
  // refused below.
  if (i < token.size() && Lower(token[i]) == 'e') {
    std::size_t j = i + 1;
    if (j < token.size() && (token[j] == '+' || token[j] == '-')) ++j;
    const std::size_t exponentStart = j;
    while (j < token.size() && IsDigit(token[j])) ++j;
    if (j > exponentStart) i = j;
  }
  const std::string_view rest = token.substr(i);
  // The unit must make up all of the rest, in any case: "94hz" is read, but "94Hzz" and "94 kHz"
  // are not.
  const bool withUnit = !rest.empty() && !unit.empty() && IEquals(rest, unit);
  if (!rest.empty() && !withUnit) return Quoted(token) + " is not a number";
  double value = 0;
  // Parsing stops at i, before any attached unit. The end check makes sure from_chars took exactly
  // the characters scanned above.
  const auto [end, ec] = std::from_chars(token.data() + start, token.data() + i, value);
  if (ec != std::errc{} || end != token.data() + i || !std::isfinite(value) ||
      std::fabs(value) > MaxNumber) {
    return Quoted(token) + " is out of range";
  }
  return Number{value, withUnit};
}

bool LooksNumeric(std::string_view token) {
  // A third token that looks like this on a shelf line means the shelf was given by its slope,
  // which ReadFilter refuses.
  return !token.empty() && (IsDigit(token[0]) || token[0] == '+' || token[0] == '-' ||
                            (token[0] == '.' && token.size() > 1 && IsDigit(token[1])));
}

// ---- filter types ----------------------------------------------------------

struct TakenType {
  std::string_view code;
  EqFilterKind kind;
};
// Two codes name each kind, and codes match regardless of case.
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
// These codes are never read into filters; they only give a clearer message than the unknown-type
// one.
constexpr std::array<RefusedType, 7> RefusedTypeCodes{{
    {"NO", "notch"},
    {"AP", "all-pass"},
    {"BP", "band-pass"},
    {"LP", "low-pass"},
    {"HP", "high-pass"},
    {"LPQ", "low-pass with Q"},
    {"HPQ", "high-pass with Q"},
}};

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
  // preampLine is 0 until a Preamp line is read. filterLines counts every Filter line seen, OFF
  // and None lines included.
  ParsedEqText parsed;
  int preampLine = 0;
  int filterLines = 0;
};

using LineResult = std::optional<std::string>;  // the reason a line is refused

std::string LineNote(int line, const std::string& note) {
  return "line " + std::to_string(line) + ": " + note;
}

LineResult ReadPreamp(Reader& r, int line, std::string_view rest) {
  // A second Preamp line is refused, and the message names the first.
  if (r.preampLine != 0) {
    return "a second Preamp line (the first is line " + std::to_string(r.preampLine) + ")";
  }
  const std::vector<std::string_view> tokens = Tokens(rest);
  if (tokens.empty()) return "Preamp has no value";
  const NumberOrWhy n = ReadNumber(tokens[0], "dB");
  if (const auto* why = std::get_if<std::string>(&n)) return "Preamp: " + *why;
  const Number& number = std::get<Number>(n);
  // The dB unit may be attached or follow as its own token, but not both. "-6 dB" and "-6dB" take
  // up one value, while "-6dB dB" leaves a stray token and is refused.
  const std::size_t used =
      (!number.withUnit && tokens.size() > 1 && IEquals(tokens[1], "dB")) ? 2 : 1;
  if (tokens.size() > used) return "unexpected " + Quoted(tokens[used]) + " after the Preamp value";
  r.preampLine = line;
  r.parsed.preampDb = number.value;
  // The preamp value is stored but only reported as not applied.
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
  // A pointer to the FilterValues field, so one loop in ReadValues can fill Fc, Gain or Q.
  std::optional<double> FilterValues::*member;
};
constexpr std::array<ValueKey, 3> ValueKeys{{
    {"Fc", "Hz", &FilterValues::fc},
    {"Gain", "dB", &FilterValues::gain},
    {"Q", "", &FilterValues::q},
}};

// Reads key and value pairs in any order. A key given twice, a missing value or any other word
// refuses the line.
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
    // i moves onto the value first; if the key was the last token, there is no value.
    if (++i == tokens.size()) return std::string(k->key) + " has no value";
    const NumberOrWhy n = ReadNumber(tokens[i], k->unit);
    if (const auto* why = std::get_if<std::string>(&n)) return std::string(k->key) + ": " + *why;
    const Number& number = std::get<Number>(n);
    slot = number.value;
    ++i;
    // A separate unit token is skipped only when the value did not carry the unit already. Q has
    // no unit, so the token after its value is read as the next key.
    if (!k->unit.empty() && !number.withUnit && i < tokens.size() && IEquals(tokens[i], k->unit)) {
      ++i;
    }
  }
  return std::nullopt;
}

LineResult CheckValues(const std::string& filter, EqFilterKind kind, FilterValues& values, int line,
                       std::vector<std::string>& skipped) {
  // The checks run in this order, so a line missing both Fc and Gain is reported as missing Fc.
  if (!values.fc) return filter + " has no Fc";
  if (!values.gain) return filter + " has no Gain";
  if (!values.q) {
    if (kind == EqFilterKind::Peaking) return filter + " has no Q";
    // A shelf without Q takes 0.71 and leaves a note; a peaking filter without Q is refused.
    values.q = DefaultShelfQ;
    skipped.push_back(LineNote(line, filter + " has no Q: Q 0.71 taken"));
  }
  if (!(*values.fc > 0)) return filter + ": the frequency must be above 0 Hz";
  if (std::fabs(*values.gain) > MaxGainDb) {
    return filter + ": gain " + Shown(*values.gain) + " dB is out of range (-100 to +100 dB)";
  }
  // Q is checked in two steps: it must be above zero, and then at least MinQ (0.001).
  if (!(*values.q > 0)) return filter + ": Q must be above 0";
  if (*values.q < MinQ) return filter + ": Q " + Shown(*values.q) + " is out of range (0.001 up)";
  return std::nullopt;
}

LineResult ReadFilter(Reader& r, int line, std::optional<int> number, std::string_view rest) {
  ++r.filterLines;
  // "Filter:" without a number counts its place among the Filter lines.
  const int n = number.value_or(r.filterLines);
  const std::string filter = "Filter " + std::to_string(n);
  const std::vector<std::string_view> tokens = Tokens(rest);
  if (tokens.empty()) return filter + ": ON or OFF expected";
  // Only the first token is checked, so the rest of an OFF line is never parsed.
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
  // Example: "LS 6 ..." puts a number where a key such as Fc is expected.
  if (*kind != EqFilterKind::Peaking && tokens.size() > 2 && LooksNumeric(tokens[2])) {
    return "a shelf given by its slope in dB (" +
           Quoted(std::string(tokens[1]) + " " + std::string(tokens[2])) +
           ") is not taken: give it as LSC or HSC with Fc, Gain and Q";
  }
  FilterValues values;
  // tokens holds at least ON and the type here, so the values start at index 2.
  const auto valueTokens = std::span<const std::string_view>(tokens).subspan(2);
  if (LineResult why = ReadValues(valueTokens, values)) return filter + ": " + *why;
  // CheckValues messages already name the filter, so no prefix is added here.
  if (LineResult why = CheckValues(filter, *kind, values, line, r.parsed.skipped)) return why;
  // Filters are kept in text order, and FitToChannel assigns them to bands in that order, whatever
  // their numbers.
  r.parsed.filters.push_back({line, n, *kind, *values.fc, *values.gain, *values.q});
  return std::nullopt;
}

// "Filter", "Filter 3" or "filter3" before the colon: nothing if it is not
// a filter head, else the number if there is one.
std::optional<std::optional<int>> FilterHead(std::string_view head) {
  // The outer optional is empty when the head is not a filter head; the inner one is empty when no
  // number is given. "Filter 3" and "filter3" both give 3, while "Filters" is not a filter head.
  constexpr std::string_view Word = "filter";
  if (head.size() < Word.size() || !IEquals(head.substr(0, Word.size()), Word)) return std::nullopt;
  const std::string_view digits = Trim(head.substr(Word.size()));
  if (digits.empty()) return std::optional<int>{};
  // At most six digits, so the number always fits an int and from_chars cannot fail.
  constexpr std::size_t MaxDigits = 6;
  if (digits.size() > MaxDigits || !std::all_of(digits.begin(), digits.end(), IsDigit)) {
    return std::nullopt;
  }
  int n = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return std::optional<int>{n};
}

LineResult ReadLine(Reader& r, int line, std::string_view text) {
  const std::string_view trimmed = Trim(text);
  // A '#' comment counts only at the start of a trimmed line; it is not stripped from the end of a
  // line.
  if (trimmed.empty() || trimmed.front() == '#') return std::nullopt;
  const std::size_t colon = trimmed.find(':');
  // Without a colon this is the whole line, but it is used only when a colon was found.
  const std::string_view head = Trim(trimmed.substr(0, colon));
  if (colon != std::string_view::npos) {
    const std::string_view rest = trimmed.substr(colon + 1);
    if (IEquals(head, "Preamp")) return ReadPreamp(r, line, rest);
    if (const auto number = FilterHead(head)) return ReadFilter(r, line, *number, rest);
  }
  return Quoted(trimmed) + " is not a Filter or Preamp line";
}

std::variant<ParsedEqText, EqTextError> Refused(int line, std::string reason) {
  return EqTextError{line, std::move(reason)};
}

}  // namespace

std::variant<ParsedEqText, EqTextError> ParseEqText(std::string_view text) {
  // The checks on the whole text run before any line is read, so a binary or oversized file is
  // refused even if its first lines read well.
  if (text.size() > MaxEqTextBytes) {
    return Refused(0, "the text is larger than " + std::to_string(MaxEqTextBytes / 1024) +
                          " KiB: not an EQ file");
  }
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    return Refused(1, "the text is UTF-16: save it as UTF-8");
  }
  if (const std::optional<NonText> bad = FindNonText(text)) {
    return Refused(LineAt(text, bad->at), bad->why);
  }
  // The UTF-8 BOM is removed after FindNonText; none of its bytes are control bytes, and it adds
  // no line feed to the count.
  if (text.starts_with(Utf8Bom)) text.remove_prefix(Utf8Bom.size());

  Reader r;
  int line = 0;
  std::size_t start = 0;
  // A final line feed does not add an empty line, and an empty text parses to no filters and no
  // error.
  while (start < text.size()) {
    ++line;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(start, end - start);
    // FindNonText has already made sure that any carriage return ends a line, so dropping the last
    // one is enough.
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    if (LineResult why = ReadLine(r, line, content)) return Refused(line, std::move(*why));
    start = end + 1;
  }
  return std::move(r.parsed);
}

std::variant<ParsedEqText, EqTextError> ReadEqTextFile(const std::string& path) {
  // Opened in binary mode, so CR LF line ends reach the parser unchanged. The unique_ptr closes
  // the file on every return.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return Refused(0, "cannot open " + path + ": " + std::strerror(errno));
  std::string text;
  std::array<char, 16 * 1024> chunk{};
  // At most MaxEqTextBytes + 1 bytes are read; binary content stops the
  // reading at the chunk it is found in.
  while (text.size() <= MaxEqTextBytes) {
    // Reads no further than one byte past the limit, so an oversized file is caught without
    // reading all of it.
    const std::size_t want = std::min(chunk.size(), MaxEqTextBytes + 1 - text.size());
    const std::size_t got = std::fread(chunk.data(), 1, want, file.get());
    const std::string_view piece(chunk.data(), got);
    text.append(piece);
    // ParseEqText then finds the first bad byte in the text read so far and reports its line.
    if (FindNonText(piece) && text.size() <= MaxEqTextBytes) return ParseEqText(text);
    // A short read means end of file or a read error; ferror tells the two apart.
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

// ---- fitting ---------------------------------------------------------------

namespace {

// Short names used by EqChannelName; the descriptions go into fit error messages.
constexpr std::array<std::string_view, EqChannelCount> ChannelNames{
    "music", "mic-a", "mic-b", "echo", "reverb", "main", "sub", "center", "surround"};
constexpr std::array<std::string_view, EqChannelCount> ChannelDescriptions{
    "the music channel",  "microphone group A", "microphone group B",   "the echo",
    "the reverb",         "the main output",    "the subwoofer output", "the centre output",
    "the surround output"};

constexpr int GraphPointCount = EqCurvePoints;
// MaxDeviationDb compares the curves only between these frequencies.
constexpr double LowestFidelityHz = 20.0;
constexpr double HighestFidelityHz = 20000.0;

// Index of the entry of values[0..last] nearest to x (> 0) on a log scale;
// ties go to the lower index.
int NearestByLog(std::span<const double> values, double x) {
  // lower_bound needs values in ascending order. Example with entries 100 and 200 and x = 150:
  // down is log 1.5 ≈ 0.405 and up is log(4/3) ≈ 0.288, so 200 wins. An x outside the table gets
  // the end entry.
  const auto above = std::lower_bound(values.begin(), values.end(), x);
  if (above == values.begin()) return 0;
  if (above == values.end()) return static_cast<int>(values.size()) - 1;
  const auto i = static_cast<int>(above - values.begin());
  const double down = std::log(x / values[static_cast<std::size_t>(i - 1)]);
  const double up = std::log(*above / x);
  return up < down ? i : i - 1;
}

bool IsShelf(EqFilterKind kind) {
  return kind != EqFilterKind::Peaking;
}

// The part of QScale a band's type uses: the peaking type all of it, the
// shelves up to 2.00 (what the window's Q box and its steps allow them).
std::span<const double> QTableOf(EqFilterKind kind) {
  const int last = IsShelf(kind) ? QIndexLastShelf : QIndexLastPeaking;
  return std::span<const double>(QScale.value).first(static_cast<std::size_t>(last) + 1);
}

// The band starts from the current one, so a field not set here, such as the Q of the other type,
// keeps its current value.
EqBandFields FitFilter(const TextFilter& f, const EqBandFields& current,
                       std::vector<std::string>& clamped) {
  const std::string filter = "Filter " + std::to_string(f.number);
  EqBandFields band = current;
  band[EqFieldType] = static_cast<int>(f.kind);

  const int freq = NearestByLog(FreqScale.value, f.frequencyHz);
  band[EqFieldFreq] = freq;
  // Snapping to the nearest frequency inside the scale is not reported; only a frequency beyond
  // either end is.
  if (f.frequencyHz < FreqScale.value.front() || f.frequencyHz > FreqScale.value.back()) {
    clamped.push_back(filter + ": frequency " + Shown(f.frequencyHz) + " Hz set to " +
                      std::string(FreqScale.Text(freq)) + " Hz");
  }

  const double gainIndex = ValueToIndex(ValueKindGain, f.gainDb);
  // The cast truncates the clamped index. A gain between grid steps leaves a fraction, so
  // gainIndex != gain, and a note is added even when the gain is within range.
  const int gain = static_cast<int>(std::clamp(gainIndex, 0.0, double{GainIndexMax}));
  band[EqFieldGain] = gain;
  if (gainIndex != gain) {
    clamped.push_back(filter + ": gain " + Signed(Shown(f.gainDb)) + " dB set to " +
                      Signed(GainText(gain)) + " dB");
  }

  const std::span<const double> qTable = QTableOf(f.kind);
  const int q = NearestByLog(qTable, f.q);
  // Shelves keep their Q in EqFieldQAlt and peaking bands in EqFieldQ; BandLine reads them back
  // the same way.
  band[IsShelf(f.kind) ? EqFieldQAlt : EqFieldQ] = q;
  if (f.q < qTable.front() || f.q > qTable.back()) {
    clamped.push_back(filter + ": Q " + Shown(f.q) + " set to " + std::string(QScale.Text(q)));
  }
  return band;
}

// The fields a band gets after a reset: the default values with the reset frequency index for its
// position.
EqBandFields ResetBand(int band, int bands) {
  EqBandFields fields{};
  std::copy(EqFieldDefaults.begin(), EqFieldDefaults.end(), fields.begin());
  fields[EqFieldFreq] = ResetFrequencyIndex(band, bands);
  return fields;
}

// The graph's total curve of the bands: loaded and computed the way the
// window loads a channel, and summed the way the graph sums its band slots.
EqCurve ModelCurve(int channel, std::span<const EqBandFields> bands) {
  // The image holds only these bands' fields. Every slot is computed up to the last band slot
  // before they are summed.
  ParamImageTable image;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    for (int f = 0; f < EqFieldCount; ++f) {
      image.Set(channel, EqFieldIndex(channel, static_cast<int>(b), f),
                bands[b][static_cast<std::size_t>(f)]);
    }
  }
  const auto slots = std::make_unique<EqCurveSlots>();
  const LoadedCurveSlots loaded = slots->LoadEqCurveSlots(image, FullRedrawBand, channel);
  for (int b = 0; b <= loaded.LastBandSlot(); ++b) slots->ComputeSlot(b);
  return slots->SummedCurve(loaded.LastBandSlot());
}

// A file's filter as the cookbook computes it at 48 kHz.
//
// The device's shelves take their "Q" as the cookbook's shelf slope S: the
// graph's model computes them from S = Q (+ 0.001). Read that way, a shelf
// on the device's grid stays within about 0.35 dB of the model at +-6 dB and
// 100 Hz (the rest is the model's warped prototype); read as the cookbook's
// shelf Q instead (alpha = sin w0 / 2Q), the same shelves differ by up to
// 1.5 dB at Q 1.00 and 3.7 dB at Q 2.00. So a file's shelf Q is the slope,
// which also keeps an exported shelf what it was when read back.
BiquadCoefficients ExactFilter(const TextFilter& f) {
  switch (f.kind) {
    case EqFilterKind::LowShelf:
      return CookbookShelf(f.frequencyHz, f.gainDb, f.q, false);
    case EqFilterKind::HighShelf:
      return CookbookShelf(f.frequencyHz, f.gainDb, f.q, true);
    case EqFilterKind::Peaking:
      break;
  }
  return CookbookPeaking(f.frequencyHz, f.gainDb, f.q);
}

double MaxDeviationDb(std::span<const TextFilter> filters, const EqCurve& model) {
  std::vector<BiquadCoefficients> exact;
  exact.reserve(filters.size());
  // Cascaded filters multiply in magnitude, so their dB values add at each point.
  for (const TextFilter& f : filters) exact.push_back(ExactFilter(f));
  double worst = 0;
  for (int i = 0; i < GraphPointCount; ++i) {
    const double hz = PointIndexToFreq(i);
    if (hz < LowestFidelityHz || hz > HighestFidelityHz) continue;
    double sum = 0;
    for (const BiquadCoefficients& c : exact) sum += BiquadMagnitudeDb(c, hz);
    // With no filters the sum is 0, so the result is the largest absolute value of the model
    // curve.
    worst = std::max(worst, std::fabs(sum - model[static_cast<std::size_t>(i)]));
  }
  return worst;
}

}  // namespace

std::variant<EqFitReport, EqFitError> FitToChannel(const ParsedEqText& text, int channel,
                                                   std::span<const EqBandFields> current) {
  // The checks run in this order, and each failure returns a message instead of any bands.
  if (channel < 0 || channel >= EqChannelCount) {
    return EqFitError{"there is no EQ channel " + std::to_string(channel) + " (0 to 8)"};
  }
  const auto c = static_cast<std::size_t>(channel);
  const int bands = EqBandCount[c];
  const std::string name(ChannelDescriptions[c]);
  if (bands == 0) return EqFitError{name + " has no EQ bands"};
  // current must hold exactly one entry per band of the channel; it supplies the fields FitFilter
  // does not set.
  if (current.size() != static_cast<std::size_t>(bands)) {
    return EqFitError{std::to_string(current.size()) + " current bands given, but " + name +
                      " has " + std::to_string(bands) + " bands"};
  }
  const std::size_t filters = text.filters.size();
  if (filters > static_cast<std::size_t>(bands)) {
    return EqFitError{std::to_string(filters) + (filters == 1 ? " filter" : " filters") + ", but " +
                      name + " has " + std::to_string(bands) + " bands"};
  }

  EqFitReport report;
  report.skipped = text.skipped;
  // Filter i goes to band i. Bands past the last filter are reset, so the report always holds
  // exactly one band per channel band.
  for (int b = 0; b < bands; ++b) {
    const auto i = static_cast<std::size_t>(b);
    report.bands.push_back(i < filters ? FitFilter(text.filters[i], current[i], report.clamped)
                                       : ResetBand(b, bands));
  }
  report.maxDeviationDb = MaxDeviationDb(text.filters, ModelCurve(channel, report.bands));
  return report;
}

// ---- writing ---------------------------------------------------------------

namespace {

std::string BoxText(ControlRole role, int index, int bandType) {
  // Gives the text the window's box shows for that index, or an empty string when RoleText has
  // none.
  return RoleText(role, index, bandType).value_or("");
}

std::string BandLine(int n, const EqBandFields& band) {
  constexpr std::array<std::string_view, 3> TypeCodes{"PK", "LSC", "HSC"};
  const int type = band[EqFieldType];
  const std::string head = "Filter " + std::to_string(n) + ": ON ";
  // A type outside 0 to 2 is written as None, which ParseEqText skips when it reads the text back.
  if (type < 0 || type >= static_cast<int>(TypeCodes.size())) return head + "None\n";
  // Shelves are written as LSC and HSC with the Q from the alternative field, so reading the text
  // back gives shelves with the same Q.
  const int q = band[type == 0 ? EqFieldQ : EqFieldQAlt];
  return head + std::string(TypeCodes[static_cast<std::size_t>(type)]) + " Fc " +
         BoxText(ControlRole::Frequency, band[EqFieldFreq], type) + " Hz Gain " +
         BoxText(ControlRole::Gain, band[EqFieldGain], type) + " dB Q " +
         BoxText(ControlRole::Q, q, type) + "\n";
}

}  // namespace

std::string ExportEqText(std::span<const EqBandFields> bands) {
  std::string text;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    // Writes one line per band, numbered from 1 in band order, with no Preamp line.
    text += BandLine(static_cast<int>(b) + 1, bands[b]);
  }
  return text;
}

std::string EqChannelName(int channel) {
  // An index outside 0 to 8 still gets a name, built from its number.
  if (channel < 0 || channel >= EqChannelCount) return "channel " + std::to_string(channel);
  return std::string(ChannelNames[static_cast<std::size_t>(channel)]);
}

}  // namespace aec
