// Writing a channel's bands as EQ text, and the channels' English names.
#include <array>
#include <string_view>

#include "EqExchange.h"
#include "ParamTables.h"
#include "RoleDisplay.h"

namespace aec {

namespace {

constexpr std::array<std::string_view, EqChannelCount> ChannelNames{
    "music", "mic-a", "mic-b", "echo", "reverb", "main", "sub", "center", "surround"};

// Yields an empty string when RoleText has no text for the value, so the band line still keeps its
// fixed words around a blank field.
std::string BoxText(ControlRole role, int index, int bandType) {
  return RoleText(role, index, bandType).value_or("");
}

std::string BandLine(int n, const EqBandFields& band) {
  constexpr std::array<std::string_view, 3> TypeCodes{"PK", "LSC", "HSC"};
  const int type = band[EqFieldType];
  const std::string head = "Filter " + std::to_string(n) + ": ON ";
  // A type code outside 0 to 2 prints only the head and "None", for example "Filter 3: ON None".
  if (type < 0 || type >= static_cast<int>(TypeCodes.size())) return head + "None\n";
  // A peaking band (type 0) takes its Q from EqFieldQ, while both shelves take it from
  // EqFieldQAlt.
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
    // Filters are numbered from 1, so bands[0] becomes "Filter 1: ...".
    text += BandLine(static_cast<int>(b) + 1, bands[b]);
  }
  return text;
}

std::string EqChannelName(int channel) {
  // Any number outside 0 to EqChannelCount - 1 falls back to a generic name, such as "channel 12".
  if (channel < 0 || channel >= EqChannelCount) return "channel " + std::to_string(channel);
  return std::string(ChannelNames[static_cast<std::size_t>(channel)]);
}

}  // namespace aec
