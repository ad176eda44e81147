// The device's parameter address space and the host's two copies of it.
//
// Every setting is a 16-bit value addressed by channel (high byte) and index
// (low byte). ChannelBlock is the master copy in the layout whole channels
// travel in (both the Sing and Dance sets); ParamImage is the view the
// controls, the EQ graph and single writes use. Every write stores into both.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace aec {

using ParamAddress = std::uint16_t;

enum Channel : int {
  ChannelMusic = 0,
  ChannelMicA = 1,
  ChannelMicB = 2,
  ChannelEcho = 3,
  ChannelReverb = 4,
  ChannelMain = 5,
  ChannelSub = 6,
  ChannelCenter = 7,
  ChannelSurround = 8,
  ChannelSystem = 9,
};

inline constexpr int ChannelCount = 10;   // channels 0 to 9
inline constexpr int EqChannelCount = 9;  // channels 0 to 8 carry EQ tables

inline constexpr std::array<int, ChannelCount> ChannelParamCount{54, 79, 79, 28, 8,
                                                                 55, 43, 53, 53, 35};
inline constexpr std::array<int, EqChannelCount> EqBandCount{10, 15, 15, 3, 0, 5, 3, 5, 5};
// The reverb has no bands; its entries only keep the block-address relation.
inline constexpr std::array<int, EqChannelCount> EqFirstBand{4, 4, 4, 13, 10, 30, 28, 28, 28};
inline constexpr std::array<ParamAddress, EqChannelCount> EqBlockAddress{
    0x0002, 0x0102, 0x0202, 0x030B, 0x0408, 0x051C, 0x061A, 0x071A, 0x081A};

// Fields of one EQ band, in the order they follow each other in the channel.
enum EqField : int {
  EqFieldType = 0,
  EqFieldFreq = 1,
  EqFieldGain = 2,
  EqFieldQ = 3,     // Q in effect for the peaking type
  EqFieldQAlt = 4,  // Q in effect for the shelving types
};
inline constexpr int EqFieldCount = 5;

// One EQ band as the device holds it: its five fields in EqField order (type
// code, FreqScale index, gain index 0-180 with 120 at 0 dB, Q index of the
// peaking type, Q index of the shelving types).
using EqBandFields = std::array<int, EqFieldCount>;

inline constexpr int ParamImageColumns = 86;
inline constexpr int ChannelBlockColumns = 113;
// The music channel's Dance set follows its Sing set (columns 2 to 53) in the block.
inline constexpr int MusicDanceOffset = 52;
inline constexpr int ModeNameSlots = 21;
inline constexpr int ModeCount = 15;

// The Sing/Dance switch (music slot 1).
inline constexpr ParamAddress AddrSingDance = 0x0001;

// Command addresses and values of the system channel.
inline constexpr ParamAddress AddrModeName = 0x0900;
inline constexpr ParamAddress AddrModeSave = 0x0901;
inline constexpr ParamAddress AddrCurrentMode = 0x0902;
inline constexpr ParamAddress AddrInputGain = 0x0903;
inline constexpr ParamAddress AddrSystemPassword = 0x0904;
inline constexpr ParamAddress AddrKeyLockPassword = 0x0905;
inline constexpr ParamAddress AddrAccessLevel = 0x090C;
inline constexpr ParamAddress AddrKeyLock = 0x090D;  // the device's keypad lock
inline constexpr ParamAddress AddrChannelUpload = 0x090F;
inline constexpr ParamAddress AddrChannelRequest = 0x0910;
inline constexpr ParamAddress AddrMusicVolume = 0x0920;
inline constexpr ParamAddress AddrMicVolume = 0x0921;
inline constexpr ParamAddress AddrEffectVolume = 0x0922;
inline constexpr ParamAddress AddrLinkCommand = 0x0930;
inline constexpr ParamAddress AddrDeviceId = 0x0940;

inline constexpr std::uint16_t LinkGreeting = 0x11;
inline constexpr std::uint16_t LinkKeepAlive = 0x66;
inline constexpr std::uint16_t LinkGoodbye = 0xAA;

constexpr int ChannelOf(ParamAddress address) {
  return address >> 8;
}
constexpr int IndexOf(ParamAddress address) {
  return address & 0xFF;
}
constexpr ParamAddress MakeAddress(int channel, int index) {
  return static_cast<ParamAddress>(((channel & 0xFF) << 8) | (index & 0xFF));
}
// Index of field `field` of band `band` of an EQ channel.
constexpr int EqFieldIndex(int channel, int band, int field) {
  return EqFirstBand[static_cast<std::size_t>(channel)] + EqFieldCount * band + field;
}

// A fixed table of signed 32-bit cells. Contains() is the one guard every
// access goes through: a cell outside the rows or columns is never written,
// and reads 0.
template <int Rows, int Columns>
class ParamTable {
 public:
  static constexpr int RowCount = Rows;
  static constexpr int ColumnCount = Columns;

  static constexpr bool Contains(int row, int column) {
    return row >= 0 && row < Rows && column >= 0 && column < Columns;
  }
  std::int32_t Get(int row, int column) const {
    return Contains(row, column) ? cells_[row][column] : 0;
  }
  bool Set(int row, int column, std::int32_t value) {
    if (!Contains(row, column)) return false;
    cells_[row][column] = value;
    return true;
  }
  std::span<const std::int32_t, Columns> Row(int row) const { return cells_.at(row); }
  void Clear() { cells_ = {}; }
  bool operator==(const ParamTable&) const = default;

 private:
  std::array<std::array<std::int32_t, Columns>, Rows> cells_{};
};

using ParamImageTable = ParamTable<ChannelCount, ParamImageColumns>;
using ChannelBlockTable = ParamTable<ChannelCount, ChannelBlockColumns>;

// The ChannelBlock column of parameter (channel, index); `dance` non-zero picks
// the Dance set of the music and output channels.
int BlockIndexOf(int channel, int index, std::uint8_t dance);

// Curve and field of an EQ parameter: curve × 256 + field. 0x00FF: not an EQ
// parameter; 0xFF00: a channel without EQ (reverb, system, beyond).
std::uint16_t EqSlotOfAddress(ParamAddress address);
inline constexpr std::uint16_t EqSlotNone = 0x00FF;
inline constexpr std::uint16_t EqSlotNoEq = 0xFF00;

// Band `band` (0-based) of EQ channel `channel` exists.
constexpr bool HasEqBand(int channel, int band) {
  return channel >= 0 && channel < EqChannelCount && band >= 0 &&
         band < EqBandCount[static_cast<std::size_t>(channel)];
}

// A field of one of a channel's EQ bands (the band frame carries all five);
// filters and plain parameters are not.
bool IsBandField(ParamAddress address);

// The host's copy of the device: both tables, the two selection flags and the
// device strings. One instance lives in the link object for the whole run.
struct ParamStore {
  ParamImageTable ParamImage;
  ChannelBlockTable ChannelBlock;
  std::int32_t DanceMode = 0;
  std::int32_t MicBSelected = 0;
  std::array<std::string, ModeNameSlots> ModeNames;
  std::string SystemPassword;
  std::string KeyLockPassword;

  // With group B selected, a microphone address (channel 1) moves to channel 2.
  ParamAddress ResolveMicAddress(ParamAddress address) const;

  // Rebuilds every meaningful ParamImage cell from ChannelBlock.
  void ImageFromBlock(std::uint8_t dance);

  // The store step of every write: ParamImage at the address and at its
  // resolved address, ChannelBlock at the resolved address's block column.
  // An address outside either table stores nothing and returns false.
  bool StoreWrite(ParamAddress address, std::int32_t value);

  // Field of a band as currently in effect, and all five of them.
  std::int32_t BandField(int channel, int band, int field) const;
  EqBandFields Band(int channel, int band) const;
};

}  // namespace aec
