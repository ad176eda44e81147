// Parametric EQ as text, the one-line-per-filter format that room
// measurement programs and automatic EQ tools write and software equalisers
// read:
//
//   Preamp: -4.4 dB
//   Filter 1: ON PK Fc 94 Hz Gain 2.2 dB Q 2.2
//   Filter 2: ON LSC Fc 105 Hz Gain -6.6 dB Q 0.700
//   Filter 3: OFF PK Fc 500 Hz Gain 0 dB Q 1
//   Filter 4: ON None
//
// Reading it (ParseEqText), fitting its filters to the bands of one of the
// device's EQ channels (FitToChannel: nearest frequency, gain and Q the
// device can hold, with a fidelity report), and writing a channel's bands in
// the same format (ExportEqText). Pure C++: no Qt, no widgets, no device.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ParamTables.h"

namespace aec {

// The filter types the device's EQ bands have; the numbers are its type codes.
enum class EqFilterKind : int { Peaking = 0, LowShelf = 1, HighShelf = 2 };

// One ON filter of a known type, with the file's continuous values.
struct TextFilter {
  int line = 0;    // 1-based line of the text it came from
  int number = 0;  // the n of "Filter n:"
  EqFilterKind kind = EqFilterKind::Peaking;
  double frequencyHz = 0;
  double gainDb = 0;
  double q = 0;
};

struct ParsedEqText {
  std::optional<double> preampDb;
  std::vector<TextFilter> filters;  // in the order of the text
  // Lines read but not used, each as "line N: why", e.g. "line 4: Filter 4 is
  // OFF", "line 5: Filter 5 has no type (None)"; a header or note line ends in
  // ReadPastNote.
  std::vector<std::string> skipped;
};

inline constexpr std::string_view ReadPastNote = " is not a Filter line, read past";

// Why a text was refused: the line (0: the text as a whole) and the reason.
struct EqTextError {
  int line = 0;
  std::string reason;
  // "line 7: unknown filter type 'NO' (PK, PEQ, LS, LSC, HS, HSC are taken)",
  // or the reason alone for line 0.
  std::string Message() const;
};

// Texts longer than this are refused unread.
inline constexpr std::size_t MaxEqTextBytes = 256 * 1024;

// Keywords in any case, any spaces or tabs, CR LF or LF line ends, a UTF-8
// byte order mark, '#' comment lines, empty lines, header and note lines that
// are not filter lines (listed in `skipped`: measurement programs write a few
// above the filters) and one "Preamp:" line are accepted (the device has no preamp: the Preamp line
// is listed in `skipped` as not applied). Fc, Gain and Q may come in any order after the type; a
// peaking filter needs all three, a shelf without Q takes Q 0.71 (the format's usual default,
// listed in `skipped`). Refused: a decimal comma ("2,2": it would be misread either way), numbers
// that are not finite, a frequency or Q of zero or below, a text without any Filter line, GraphicEQ
// or Convolution lines, anything over MaxEqTextBytes, NUL bytes or other binary content, a type
// other than PK/PEQ (peaking), LS/LSC (low shelf), HS/HSC (high shelf) or None — notch, all-pass,
// band-pass and shelves given by slope in dB are named as refused.
std::variant<ParsedEqText, EqTextError> ParseEqText(std::string_view text);

// Reads a file and parses it; a file over MaxEqTextBytes is refused after
// reading at most that many bytes and one more.
std::variant<ParsedEqText, EqTextError> ReadEqTextFile(const std::string& path);

struct EqFitReport {
  // One entry per band of the channel, in band order: the file's filters
  // first, then flat bands (peaking, 0 dB, the "EQ重置" frequency and Q
  // defaults). A fitted band's unused Q slot keeps the value it had.
  std::vector<EqBandFields> bands;
  // Values the device cannot hold, each as "Filter N: gain +15.0 dB set to
  // +12.0 dB" (also frequencies outside the device's range).
  std::vector<std::string> clamped;
  std::vector<std::string> skipped;  // the parse's skipped lines
  // Largest difference, on the graph's 463-point axis from 20 Hz to 20 kHz,
  // between the file's filters computed exactly (peaking and shelving biquads
  // at 48 kHz with the continuous values) and the curve the device makes from
  // the fitted bands (the program's own curve model), in dB.
  double maxDeviationDb = 0;
};

// The bands of EQ channel `channel` as `store` holds them (ParamImage: the
// set and microphone group on show), and as "EQ重置" leaves them.
std::vector<EqBandFields> HeldBands(const ParamStore& store, int channel);
std::vector<EqBandFields> ResetBands(int channel);

// Why a fit was refused, e.g. "7 filters, but the main output has 5 bands".
struct EqFitError {
  std::string reason;
};

// Fits the filters to the bands of EQ channel `channel` (0 to 8 of the
// parameter tables; one with bands). `current` holds the channel's bands as
// they are now (one entry per band), for the Q slot a fitted band does not use.
std::variant<EqFitReport, EqFitError> FitToChannel(const ParsedEqText& text, int channel,
                                                   std::span<const EqBandFields> current);

// The bands as text: "Filter n: ON PK|LSC|HSC Fc <Hz> Hz Gain <dB> dB Q <q>"
// per band, numbers as the window's boxes show them, LF line ends. Reading it
// back and fitting it to a channel of the same kind gives the same indexes.
std::string ExportEqText(std::span<const EqBandFields> bands);

// The channel's name in English, for messages and the command line: "music",
// "mic-a", "mic-b", "echo", "reverb", "main", "sub", "center", "surround".
std::string EqChannelName(int channel);

}  // namespace aec
