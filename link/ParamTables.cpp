/*
 * Maps parameter addresses onto the two tables and keeps them in step. BlockIndexOf turns a
 * ParamImage index into a ChannelBlock column for the Sing or Dance set, and EqSlotOfAddress and
 * IsBandField sort an address into EQ band field or not. ParamStore uses these to rebuild
 * ParamImage from ChannelBlock and to store one write into both tables, sending channel 1 to
 * channel 2 while MicBSelected is 1.
 */
#include "ParamTables.h"

namespace aec {

// Examples: music index 5 in Dance is column 57, while music indexes 0 and 1 never move; main
// index 3 becomes 4, and main index 20 stays 20.
int BlockIndexOf(int channel, int index, std::uint8_t dance) {
  if (dance == 0) return index;
  switch (channel) {
    case ChannelMusic:
      return index >= 2 ? index + MusicDanceOffset : index;
    case ChannelMain:
    case ChannelSub:
    case ChannelCenter:
      return index <= 19 ? index + 1 : index;
    case ChannelSurround:
      return index <= 17 ? index + 1 : index;
    default:
      return index;
  }
}

// Example: channel 1 index 14 gives curve (14-4)/5 = 2, field 0, so 0x0200. The fixed slots
// returned first carry a curve at or past the channel's band count (mic 15, echo 3, main 5, sub 3
// or 4), so IsBandField rejects them.
std::uint16_t EqSlotOfAddress(ParamAddress address) {
  const int c = ChannelOf(address);
  const int i = IndexOf(address);
  switch (c) {
    case ChannelMicA:
    case ChannelMicB:
      if (i == 0) return 0x0F00;
      break;
    case ChannelEcho:
      if (i == 4) return 0x0300;
      if (i == 5) return 0x0400;
      break;
    case ChannelMain:
    case ChannelCenter:
    case ChannelSurround:
      if (i == 16) return 0x0500;
      break;
    case ChannelSub:
      if (i == 8 || i == 10 || i == 12) return 0x0300;
      if (i == 14 || i == 16 || i == 18) return 0x0400;
      break;
    case ChannelMusic:
      break;
    default:  // reverb, system and anything beyond carry no EQ
      return EqSlotNoEq;
  }
  const int first = EqFirstBand[static_cast<std::size_t>(c)];
  // EqSlotNone has field 0xFF, which is never below EqFieldCount, so IsBandField is false.
  if (i < first) return EqSlotNone;
  const int curve = (i - first) / EqFieldCount;
  const int field = (i - first) % EqFieldCount;
  return static_cast<std::uint16_t>(curve * 256 + field);
}

// EqSlotNoEq gives band 255, which HasEqBand rejects for every channel.
bool IsBandField(ParamAddress address) {
  const int channel = ChannelOf(address);
  const std::uint16_t slot = EqSlotOfAddress(address);
  const int band = slot >> 8;
  const int field = slot & 0xFF;
  return field < EqFieldCount && HasEqBand(channel, band);
}

ParamAddress ParamStore::ResolveMicAddress(ParamAddress address) const {
  if (ChannelOf(address) == ChannelMicA && MicBSelected == 1) {
    // Adding 256 raises the channel byte from 1 to 2 and keeps the index.
    return static_cast<ParamAddress>(address + 256);
  }
  return address;
}

void ParamStore::ImageFromBlock(std::uint8_t dance) {
  for (int c = 0; c < ChannelCount; ++c) {
    // With group B selected, the mic A row of ParamImage shows channel 2's block values.
    const int source = (c == ChannelMicA && MicBSelected == 1) ? ChannelMicB : c;
    // Only the first ChannelParamCount cells of each row are copied; cells past them keep what
    // they held.
    for (int i = 0; i < ChannelParamCount[static_cast<std::size_t>(c)]; ++i) {
      ParamImage.Set(c, i, ChannelBlock.Get(source, BlockIndexOf(c, i, dance)));
    }
  }
}

bool ParamStore::StoreWrite(ParamAddress address, std::int32_t value) {
  const int c = ChannelOf(address);
  const int i = IndexOf(address);
  const ParamAddress resolved = ResolveMicAddress(address);
  const int c2 = ChannelOf(resolved);
  const int i2 = IndexOf(resolved);
  // DanceMode is folded to 0 or 1. Example: MicBSelected 1, address 0x0105 writes ParamImage (1,5)
  // and (2,5) and ChannelBlock (2,5), because channel 2 has no Dance shift.
  const int column = BlockIndexOf(c2, i2, static_cast<std::uint8_t>(DanceMode != 0));
  // All or nothing: a write never lands in one table and misses the other.
  if (!ParamImageTable::Contains(c, i) || !ParamImageTable::Contains(c2, i2) ||
      !ChannelBlockTable::Contains(c2, column)) {
    return false;
  }
  ParamImage.Set(c, i, value);
  ParamImage.Set(c2, i2, value);
  ChannelBlock.Set(c2, column, value);
  return true;
}

std::int32_t ParamStore::BandField(int channel, int band, int field) const {
  // The channel guard keeps EqFirstBand from being indexed past its nine entries.
  if (channel < 0 || channel >= EqChannelCount) return 0;
  return ParamImage.Get(channel, EqFieldIndex(channel, band, field));
}

EqBandFields ParamStore::Band(int channel, int band) const {
  EqBandFields fields{};
  for (int f = 0; f < EqFieldCount; ++f) {
    fields[static_cast<std::size_t>(f)] = BandField(channel, band, f);
  }
  return fields;
}

}  // namespace aec
