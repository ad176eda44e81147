/*
 * Pins the layout of the per-channel parameter tables and how ParamStore routes values into them.
 * This covers where each channel's bands start and how a parameter index maps to a block column
 * once the Dance byte is set. It also covers how selecting group B moves channel 1 addresses to
 * channel 2, and which writes fall outside the tables. Each test starts from a default-built
 * ParamStore.
 */
#include <gtest/gtest.h>

#include "ParamTables.h"

namespace aec {
namespace {

TEST(ChannelTables, BandsAreTheLastParametersAndBlockAddressPrecedesThem) {
  for (int c = 0; c < EqChannelCount; ++c) {
    if (c == ChannelReverb) continue;  // no bands
    const auto k = static_cast<std::size_t>(c);
    EXPECT_EQ(ChannelParamCount[k], EqFirstBand[k] + EqFieldCount * EqBandCount[k]) << c;
    EXPECT_EQ(EqBlockAddress[k], c * 256 + EqFirstBand[k] - 2) << c;
  }
  // Reverb has no bands, so its block address is checked on its own.
  EXPECT_EQ(EqBlockAddress[ChannelReverb], 0x0408);
}

TEST(EqSlotOfAddress, ClassifiesFiltersBandsAndOtherParameters) {
  const struct {
    ParamAddress address;
    std::uint16_t slot;
  } cases[] = {
      {0x0100, 0x0F00}, {0x0200, 0x0F00}, {0x0102, 0x00FF}, {0x0103, 0x00FF}, {0x0104, 0x0000},
      {0x0109, 0x0100}, {0x0405, 0xFF00}, {0x061B, 0x00FF}, {0x0621, 0x0100}, {0x0510, 0x0500},
      {0x0710, 0x0500}, {0x0810, 0x0500}, {0x0310, 0x0003}, {0x0304, 0x0300}, {0x0305, 0x0400},
      {0x0608, 0x0300}, {0x060A, 0x0300}, {0x060C, 0x0300}, {0x060E, 0x0400}, {0x0610, 0x0400},
      {0x0612, 0x0400}, {0x0003, 0x00FF}, {0x0035, 0x0904}, {0x0902, 0xFF00}, {0x0A04, 0xFF00},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqSlotOfAddress(c.address), c.slot) << std::hex << c.address;
  }
}

TEST(BlockIndexOf, DanceSetColumns) {
  const struct {
    int channel, index, column;
  } dance[] = {
      {0, 0, 0},   {0, 1, 1},   {0, 2, 54},  {0, 53, 105}, {5, 0, 1}, {5, 19, 20}, {5, 20, 20},
      {6, 18, 19}, {7, 19, 20}, {8, 17, 18}, {8, 18, 18},  {3, 5, 5}, {1, 7, 7},   {9, 2, 2},
  };
  for (const auto& c : dance) {
    // With the Dance byte set, channel 0 indexes 2 to 53 move up 52 columns (2 to 54, 53 to 105)
    // while indexes 0 and 1 stay put. In the cases shown, channels 5 to 8 move up one column, yet
    // the highest index tested on channels 5 and 8 keeps its column. Channels 1, 3 and 9 are
    // unchanged.
    EXPECT_EQ(BlockIndexOf(c.channel, c.index, 1), c.column) << c.channel << "/" << c.index;
    EXPECT_EQ(BlockIndexOf(c.channel, c.index, 0), c.index);
  }
  EXPECT_EQ(BlockIndexOf(0, 2, 0xFF), 54);  // any non-zero byte is Dance
}

TEST(ParamStore, ResolveMicAddressFollowsTheSelectedGroup) {
  ParamStore store;
  // With group B selected, only channel 1 addresses move, to the same index on channel 2; channel
  // 2 and channel 0 addresses pass through as they are.
  EXPECT_EQ(store.ResolveMicAddress(0x0105), 0x0105);
  store.MicBSelected = 1;
  EXPECT_EQ(store.ResolveMicAddress(0x0105), 0x0205);
  EXPECT_EQ(store.ResolveMicAddress(0x0205), 0x0205);
  EXPECT_EQ(store.ResolveMicAddress(0x0005), 0x0005);
}

TEST(ParamStore, WriteWithGroupBLandsInBothImageRowsAndBlockRowTwoOnly) {
  ParamStore store;
  store.MicBSelected = 1;
  ASSERT_TRUE(store.StoreWrite(0x0105, 300));
  EXPECT_EQ(store.ParamImage.Get(1, 5), 300);
  EXPECT_EQ(store.ParamImage.Get(2, 5), 300);
  EXPECT_EQ(store.ChannelBlock.Get(2, 5), 300);
  EXPECT_EQ(store.ChannelBlock.Get(1, 5), 0);
}

TEST(ParamStore, DanceWriteKeepsTheSingValue) {
  ParamStore store;
  store.ChannelBlock.Set(0, 7, 11);
  store.DanceMode = 1;
  // In Dance mode, channel 0 index 7 is stored 52 columns on, at column 59, and the Sing value at
  // column 7 keeps its 11.
  ASSERT_TRUE(store.StoreWrite(0x0007, 42));
  EXPECT_EQ(store.ChannelBlock.Get(0, 7), 11);
  EXPECT_EQ(store.ChannelBlock.Get(0, 59), 42);
  ASSERT_TRUE(store.StoreWrite(0x0510, 9));  // main index 16 pairs with column 17
  EXPECT_EQ(store.ChannelBlock.Get(5, 17), 9);
  EXPECT_EQ(store.ChannelBlock.Get(5, 16), 0);
  // The Sing/Dance selector itself is shared by both sets.
  for (int mode : {0, 1}) {
    store.DanceMode = mode;
    // Index 1 maps to column 1 in either mode, so both sets see one selector.
    ASSERT_TRUE(store.StoreWrite(0x0001, 5 + mode));
    EXPECT_EQ(store.ChannelBlock.Get(0, 1), 5 + mode);
  }
}

TEST(ParamStore, AddressesOutsideTheTablesStoreNothing) {
  ParamStore store;
  store.DanceMode = 1;
  const ParamStore before = store;
  // Channel above 9; index past the image row; Dance column past the block row.
  for (ParamAddress a : {ParamAddress{0x0A00}, ParamAddress{0xFF05}, ParamAddress{0x0056},
                         ParamAddress{0x00FF}, ParamAddress{0x003D}}) {
    // In Dance mode 0x003D maps to column 61 + 52 = 113, one past the block's last column.
    EXPECT_FALSE(store.StoreWrite(a, 7)) << std::hex << a;
  }
  EXPECT_EQ(store.ParamImage, before.ParamImage);
  EXPECT_EQ(store.ChannelBlock, before.ChannelBlock);
  // The last column of each table still takes a value.
  EXPECT_TRUE(store.StoreWrite(0x003C, 7));
  EXPECT_EQ(store.ChannelBlock.Get(0, 112), 7);
  // Reads outside a table return 0, and sets outside a table return false, without touching the
  // table.
  EXPECT_EQ(store.ParamImage.Get(99, 0), 0);
  EXPECT_FALSE(store.ParamImage.Set(10, 0, 1));
  EXPECT_FALSE(store.ChannelBlock.Set(0, -1, 1));
}

TEST(ParamStore, ImageFromBlockMapsSetsAndGroups) {
  ParamStore store;
  for (int c = 0; c < ChannelCount; ++c) {
    for (int i = 0; i < ChannelBlockColumns; ++i) store.ChannelBlock.Set(c, i, c * 1000 + i);
  }
  store.MicBSelected = 1;
  // With Dance and group B, image row 0 takes block columns shifted as BlockIndexOf gives them,
  // and image rows 1 and 2 both read block row 2.
  store.ImageFromBlock(1);
  EXPECT_EQ(store.ParamImage.Get(0, 1), 1);
  EXPECT_EQ(store.ParamImage.Get(0, 2), 54);
  EXPECT_EQ(store.ParamImage.Get(0, 53), 105);
  EXPECT_EQ(store.ParamImage.Get(1, 78), 2078);  // group B in row 1
  EXPECT_EQ(store.ParamImage.Get(2, 78), 2078);
  EXPECT_EQ(store.ParamImage.Get(5, 0), 5001);
  EXPECT_EQ(store.ParamImage.Get(8, 18), 8018);
  EXPECT_EQ(store.ParamImage.Get(9, 34), 9034);
  // Channel 9's parameter count ends before index 35, so that image cell keeps its default.
  EXPECT_EQ(store.ParamImage.Get(9, 35), 0);  // past the channel's count: untouched

  store.MicBSelected = 0;
  store.ImageFromBlock(0);
  EXPECT_EQ(store.ParamImage.Get(0, 2), 2);
  // With Sing and group A, image row 1 reads block row 1 again, and the indexes map straight
  // across.
  EXPECT_EQ(store.ParamImage.Get(1, 78), 1078);
  EXPECT_EQ(store.ParamImage.Get(5, 0), 5000);
}

TEST(ParamStore, BandFieldReadsTheImage) {
  ParamStore store;
  ASSERT_TRUE(
      store.StoreWrite(MakeAddress(ChannelEcho, EqFieldIndex(ChannelEcho, 2, EqFieldGain)), 77));
  EXPECT_EQ(store.BandField(ChannelEcho, 2, EqFieldGain), 77);
  // The gain of band 2 on Echo sits at image index 13 + 10 + 2: the first band index, plus five
  // fields times band 2, plus the gain's field offset.
  EXPECT_EQ(store.ParamImage.Get(3, 13 + 10 + 2), 77);
}

}  // namespace
}  // namespace aec
