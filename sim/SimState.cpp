#include "SimState.h"

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>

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

// ---- Factory settings --------------------------------------------------

constexpr int SignPlus = 1;
constexpr int HighPassOff = 0;         // shows "Off" on every high-pass pane
constexpr int EffectLowPassOff = 194;  // shows "Off" on the echo and reverb low-pass panes
constexpr int MidLevel = 50;           // level bars 0 to 100
constexpr int MidSubLevel = 100;       // the sub's level bars run 0 to 200
constexpr int LinkwitzRiley24 = 2;     // item of the sub's filter type lists
constexpr int SubLowPass120Hz = 95;    // FreqScale[94] = 120 Hz on the pane
constexpr int SubFilterQ = 10;         // Q 0.71 should a user type be chosen
// Compressor: attack 8.0, release 12, threshold -3, ratio 2.0.
constexpr int CompAttack = 8;
constexpr int CompRelease = 4;
constexpr int CompThreshold = 17;
constexpr int CompRatio = 5;
constexpr int ManualOperation = 1;  // music 0: 0 automatic, 1 manual

// Flat EQ band, as the host's EQ reset leaves it.
constexpr int FlatType = 0;
constexpr int FlatGain = 120;  // 0 dB
constexpr int FlatQ = 16;      // 1.00
constexpr int FlatQAlt = 10;   // 0.71

// Volumes of the system page: bars 0 to 84.
constexpr int StartVolume = 42;
constexpr int MaxVolume = 84;

struct ParamValue {
  int index;
  int value;
};

// Plain parameters of an audio channel at the factory; those not listed
// (mutes, output delays, slopes, feedback suppression, EQ bypass, Sing/Dance)
// are 0.
std::span<const ParamValue> FactoryPlainValues(int channel) {
  static constexpr ParamValue music[] = {{0, ManualOperation}};
  static constexpr ParamValue echo[] = {
      {0, SignPlus},          // effect phase
      {1, MidLevel},          // effect level
      {2, SignPlus},          // direct phase
      {3, MidLevel},          // direct level
      {4, HighPassOff},       // high-pass
      {5, EffectLowPassOff},  // low-pass
      {6, 62},                // pre-delay 124 (0 to 125)
      {7, 125},               // time 250 (0 to 250)
      {8, 45},                // repeat (0 to 90)
      {9, 50},                // reverb time, shown as 0 (0 to 100)
      {10, 25},               // reverb pre-delay (0 to 50)
  };
  static constexpr ParamValue reverb[] = {
      {0, SignPlus},          // effect phase
      {1, MidLevel},          // effect level
      {2, SignPlus},          // direct phase
      {3, MidLevel},          // direct level
      {4, 40},                // time 2500 (0 to 80)
      {5, 50},                // pre-delay 100 (0 to 100)
      {6, HighPassOff},       // high-pass
      {7, EffectLowPassOff},  // low-pass
  };
  // Main and center: music, microphone, echo and reverb levels with their
  // phases, the music high-pass, the compressor; delays and mutes stay 0.
  static constexpr ParamValue mainOut[] = {
      {0, MidLevel},     {2, SignPlus},       {4, MidLevel},   {6, SignPlus},     {8, MidLevel},
      {10, SignPlus},    {12, MidLevel},      {14, SignPlus},  {16, HighPassOff}, {20, CompAttack},
      {21, CompRelease}, {22, CompThreshold}, {23, CompRatio},
  };
  static constexpr ParamValue sub[] = {
      {0, MidSubLevel},      {2, SignPlus},     {4, MidSubLevel}, {6, SignPlus},
      {8, LinkwitzRiley24},  {10, HighPassOff}, {12, SubFilterQ}, {14, LinkwitzRiley24},
      {16, SubLowPass120Hz}, {18, SubFilterQ},  {20, CompAttack}, {21, CompRelease},
      {22, CompThreshold},   {23, CompRatio},
  };
  // Surround: the same mix, its compressor two indices lower (it has no
  // high-pass slope).
  static constexpr ParamValue surround[] = {
      {0, MidLevel},     {2, SignPlus},       {4, MidLevel},   {6, SignPlus},     {8, MidLevel},
      {10, SignPlus},    {12, MidLevel},      {14, SignPlus},  {16, HighPassOff}, {18, CompAttack},
      {19, CompRelease}, {20, CompThreshold}, {21, CompRatio},
  };
  switch (channel) {
    case ChannelMusic:
      return music;
    case ChannelEcho:
      return echo;
    case ChannelReverb:
      return reverb;
    case ChannelMain:
    case ChannelCenter:
      return mainOut;
    case ChannelSub:
      return sub;
    case ChannelSurround:
      return surround;
    default:
      return {};  // microphones: high-pass off, feedback suppression off
  }
}

// The host's EQ reset frequency of band b of n: round(360 b / n) + 5.
int ResetFrequency(int band, int bands) {
  return static_cast<int>(std::nearbyint(360.0 * band / bands)) + 5;
}

// The music Dance set starts lower and steps closer: 11, 35, ..., 227.
int DanceResetFrequency(int band) {
  return 11 + 24 * band;
}

// One parameter in its Sing and its Dance column alike (one column for the
// parameters without a Dance copy).
void SetBothSets(ChannelBlockTable& table, int channel, int index, int value) {
  table.Set(channel, BlockIndexOf(channel, index, 0), value);
  table.Set(channel, BlockIndexOf(channel, index, 1), value);
}

void FillFactoryChannels(ChannelBlockTable& table) {
  for (int c = 0; c < SimModeChannels; ++c) {
    for (const ParamValue& p : FactoryPlainValues(c)) SetBothSets(table, c, p.index, p.value);
    const int bands = EqBandCount[static_cast<std::size_t>(c)];
    for (int b = 0; b < bands; ++b) {
      SetBothSets(table, c, EqFieldIndex(c, b, EqFieldType), FlatType);
      SetBothSets(table, c, EqFieldIndex(c, b, EqFieldFreq), ResetFrequency(b, bands));
      SetBothSets(table, c, EqFieldIndex(c, b, EqFieldGain), FlatGain);
      SetBothSets(table, c, EqFieldIndex(c, b, EqFieldQ), FlatQ);
      SetBothSets(table, c, EqFieldIndex(c, b, EqFieldQAlt), FlatQAlt);
    }
  }
  for (int b = 0; b < EqBandCount[ChannelMusic]; ++b) {
    table.Set(ChannelMusic,
              BlockIndexOf(ChannelMusic, EqFieldIndex(ChannelMusic, b, EqFieldFreq), 1),
              DanceResetFrequency(b));
  }
}

void FillFactorySystem(ChannelBlockTable& table) {
  // Current mode 0, input gain 0 dB, user access, key lock off, input port 1:
  // all 0, as is everything not set here.
  for (int column : {6, 8, 10, 32, 33, 34}) table.Set(ChannelSystem, column, StartVolume);
  for (int column : {7, 9, 11}) table.Set(ChannelSystem, column, MaxVolume);
}

void SetPassword(Bytes& password, const std::string& digits) {
  if (std::optional<Bytes> bytes = EncodeDigitText(digits)) password = std::move(*bytes);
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

SimDeviceState FactorySimState() {
  SimDeviceState state;
  FillFactoryChannels(state.memory);
  FillFactorySystem(state.memory);
  for (int m = 0; m < ModeCount; ++m) {
    FillFactoryChannels(state.modes[static_cast<std::size_t>(m)].channels);
    state.SetModeName(m, FactoryModeNames[static_cast<std::size_t>(m)]);
  }
  state.systemPassword = *EncodeDigitText("123456");
  state.keyLockPassword = *EncodeDigitText("1234");
  state.identifier = {0x12, 0x34, 0xAB, 0xCD};
  return state;
}

SimDeviceState InitialSimState(const SimOptions& options) {
  SimDeviceState state = options.randomState ? DefaultSimState(options.seed) : FactorySimState();
  SetPassword(state.systemPassword, options.systemPassword);
  SetPassword(state.keyLockPassword, options.keyLockPassword);
  return state;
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
