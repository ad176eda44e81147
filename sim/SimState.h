// What the simulated processor remembers: the current settings of all
// channels in the bulk-transfer layout, 15 stored modes with names, the two
// passwords and the identifier; and what it has seen on the line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "Frames.h"
#include "ParamTables.h"
#include "SimOptions.h"

namespace aec {

// Column of the system row that holds the current mode (0-based).
inline constexpr int SimCurrentModeColumn = 2;
// Channels a stored mode keeps: the nine audio channels.
inline constexpr int SimModeChannels = EqChannelCount;
inline constexpr std::size_t SystemPasswordDigits = 6;
inline constexpr std::size_t KeyLockPasswordDigits = 4;

struct SimStoredMode {
  // Rows 0 to 8 in the bulk layout; row 9 is not part of a mode.
  ChannelBlockTable channels;
  // The name exactly as it travels: 20 bytes in the name encoding
  // (character minus 20 hex, padded with 00).
  std::array<std::uint8_t, ModeNameChars> name{};

  bool operator==(const SimStoredMode&) const = default;
};

struct SimDeviceState {
  // Current settings: rows 0 to 9 laid out as whole channels travel. The music
  // row holds the Sing set in columns 2 to 53 and the Dance set in 54 to 105.
  ChannelBlockTable memory;
  std::array<SimStoredMode, ModeCount> modes;
  Bytes systemPassword;   // one byte per digit
  Bytes keyLockPassword;  // one byte per digit
  std::array<std::uint8_t, 4> identifier{};

  int CurrentMode() const { return memory.Get(ChannelSystem, SimCurrentModeColumn); }
  // Music parameter 1: non-zero selects the Dance set.
  bool DanceSelected() const { return memory.Get(ChannelMusic, 1) != 0; }
  // The stored name as text, trailing blanks removed; empty for a bad mode.
  std::string ModeName(int mode) const;
  // Stores a name given as text (first 20 characters).
  void SetModeName(int mode, std::string_view text);

  bool operator==(const SimDeviceState&) const = default;
};

// Names of the 15 modes a new device comes with.
inline constexpr std::array<std::string_view, ModeCount> FactoryModeNames{
    "KTV",  "Party",   "Concert", "Hall",   "Studio", "Club", "Pop",   "Rock",
    "Jazz", "Classic", "Ballad",  "Speech", "Cinema", "Live", "Custom"};

// A device as it leaves the factory, every value one its control shows
// sensibly: each EQ band flat (type peaking, gain index 120 = 0 dB, Q index 16,
// alternative Q index 10) at the frequency the host's EQ reset gives it
// (index round(360 b / n) + 5, the music Dance set 11 + 24 b); high-pass
// filters off (0) and the effects' low-pass filters off (194); the sub's own
// filters Linkwitz-Riley with the low-pass at 120 Hz (it has no off value);
// levels and effect times at mid travel; compressors at attack 8.0, release
// 12, threshold -3, ratio 2.0; phases "+", mutes, EQ bypass and
// output delays 0; manual operation with the Sing set; user access, key lock
// off, input gain 0 dB, input port 1; volumes 42 of 84 with the maxima at 84.
// All 15 modes hold these settings under FactoryModeNames; current mode 0;
// passwords 123456 and 1234; identifier 12 34 AB CD.
SimDeviceState FactorySimState();

// Distinct, plausible, mostly non-zero content that depends only on the seed:
// small values 1 to 9 for plain parameters, EQ band fields within the ranges
// of their scales, EQ bypass off, Sing selected, current mode 0 (whose stored
// copy equals the current channels), names "Mode 1" to "Mode 15", passwords
// 123456 and 1234, identifier 12 34 AB CD. Every stored mode differs.
SimDeviceState DefaultSimState(std::uint32_t seed);

// What a device built with these options starts with: the factory state, or
// DefaultSimState(seed) when randomState is set, with the options' passwords.
SimDeviceState InitialSimState(const SimOptions& options);

// What the device has seen and said, for tests.
struct SimLog {
  std::deque<Bytes> frames;        // every frame with a good checksum, in order
  std::deque<Bytes> badFrames;     // frames whose checksum did not match
  std::size_t framesReceived = 0;  // good frames in all (the deques may be trimmed)
  std::size_t garbageBytes = 0;    // bytes skipped while looking for a frame
  std::size_t ignoredWhileSilent = 0;
  std::size_t requestsAnswered = 0;
  std::size_t requestsUnanswered = 0;  // read requests the device has no answer for
  std::size_t acksSent = 0;
  std::size_t acksDropped = 0;
  std::size_t hostFramesLost = 0;  // lost on the line by the loseHostFrames fault
  std::size_t greetings = 0;
  std::size_t keepAlives = 0;
  std::size_t goodbyes = 0;
  bool goodbyeReceived = false;
};

}  // namespace aec
