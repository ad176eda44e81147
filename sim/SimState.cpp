#include "SimState.h"

#include <string>

namespace aec {

namespace {

// A small integer hash (splitmix finaliser): the same inputs always give the
// same cell value, neighbouring cells differ.
std::uint32_t Mix(std::uint32_t seed, std::uint32_t variant, int channel, int column) {
  std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) ^ (variant * 0x9E3779B9u) ^
                    (static_cast<std::uint64_t>(channel) << 8) ^ static_cast<std::uint64_t>(column);
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>(z ^ (z >> 31));
}

// Parameter index a block column holds (Sing and Dance copies alike); only
// the music row differs, the paired output columns lie below the EQ bands.
int ParamIndexOfColumn(int channel, int column) {
  if (channel == ChannelMusic && column >= 2 + MusicDanceOffset) return column - MusicDanceOffset;
  return column;
}

// Upper bounds of the EQ band fields: 3 filter types, 362 frequencies,
// gains 0 to 180, 101 Q steps.
constexpr std::array<std::uint32_t, EqFieldCount> BandFieldSpan{3, 361, 180, 100, 100};

std::int32_t AudioCellValue(std::uint32_t seed, std::uint32_t variant, int channel, int column) {
  const std::uint32_t h = Mix(seed, variant, channel, column);
  if (channel == ChannelMusic && column == 1) return 0;  // Sing
  const int index = ParamIndexOfColumn(channel, column);
  const int first = EqFirstBand[static_cast<std::size_t>(channel)];
  const int bands = EqBandCount[static_cast<std::size_t>(channel)];
  if (bands > 0 && index == first - 1) return 0;  // EQ bypass off
  if (bands > 0 && index >= first && index < first + EqFieldCount * bands) {
    const int field = (index - first) % EqFieldCount;
    const std::uint32_t span = BandFieldSpan[static_cast<std::size_t>(field)];
    return static_cast<std::int32_t>(field == EqFieldType ? h % span : 1 + h % span);
  }
  return static_cast<std::int32_t>(1 + h % 9);
}

std::int32_t SystemCellValue(std::uint32_t seed, int column) {
  const std::uint32_t h = Mix(seed, 0, ChannelSystem, column);
  switch (column) {
    case 0:  // mode name, mode save, current mode: commands, not settings
    case 1:
    case SimCurrentModeColumn:
    case 4:  // passwords live beside the table
    case 5:
    case 15:  // channel upload and request
    case 16:
      return 0;
    case 3:  // input gain: three steps
      return static_cast<std::int32_t>(h % 3);
    case 12:  // access level, automatic key lock, input port: two states
    case 13:
    case 14:
      return static_cast<std::int32_t>(h % 2);
    default:
      return static_cast<std::int32_t>(1 + h % 9);
  }
}

void FillAudioChannels(ChannelBlockTable& table, std::uint32_t seed, std::uint32_t variant) {
  for (int c = 0; c < SimModeChannels; ++c) {
    const int count = static_cast<int>(ChannelUploadValueCount(c));
    for (int col = 0; col < count; ++col) {
      table.Set(c, col, AudioCellValue(seed, variant, c, col));
    }
  }
}

}  // namespace

std::string SimDeviceState::ModeName(int mode) const {
  if (mode < 0 || mode >= ModeCount) return {};
  std::string text = DecodeNameText(modes[static_cast<std::size_t>(mode)].name);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void SimDeviceState::SetModeName(int mode, std::string_view text) {
  if (mode < 0 || mode >= ModeCount) return;
  auto& name = modes[static_cast<std::size_t>(mode)].name;
  name.fill(0);
  for (std::size_t k = 0; k < name.size() && k < text.size(); ++k) {
    name[k] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[k]) - 0x20);
  }
}

SimDeviceState DefaultSimState(std::uint32_t seed) {
  SimDeviceState state;
  for (int m = 0; m < ModeCount; ++m) {
    FillAudioChannels(state.modes[static_cast<std::size_t>(m)].channels, seed,
                      static_cast<std::uint32_t>(m + 1));
    state.SetModeName(m, "Mode " + std::to_string(m + 1));
  }
  FillAudioChannels(state.memory, seed, 1);  // the content of mode 0
  for (int col = 0; col < ChannelParamCount[ChannelSystem]; ++col) {
    state.memory.Set(ChannelSystem, col, SystemCellValue(seed, col));
  }
  state.systemPassword = *EncodeDigitText("123456");
  state.keyLockPassword = *EncodeDigitText("1234");
  state.identifier = {0x12, 0x34, 0xAB, 0xCD};
  return state;
}

}  // namespace aec
