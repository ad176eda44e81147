// The whole-page refresh with the Dance scene or microphone group B selected:
// the image comes from the selected set, and the set not shown keeps its
// values in the block.
#include <vector>

#include "LinkedWindow.h"

namespace aec::test {
namespace {

struct Cell {
  int row, column;
};

// Every cell a value of its own, small enough for any band field, so each
// set differs from the other in every cell.
ChannelBlockTable NumberedBlock(std::int32_t danceMode) {
  ChannelBlockTable block;
  for (int c = 0; c < ChannelCount; ++c) {
    for (int i = 0; i < ChannelBlockColumns; ++i) block.Set(c, i, (7 * c + i) % 90 + 1);
  }
  block.Set(ChannelMusic, 1, danceMode);  // the sing/dance selector the refresh keeps
  return block;
}

// The cells of the set that is not selected.
std::vector<Cell> HiddenSetCells(std::int32_t danceMode, std::int32_t micBSelected) {
  std::vector<Cell> cells;
  if (danceMode != 0) {
    // The music Sing set, and the Sing half of each pair of the output scenes.
    for (int i = 2; i <= 53; ++i) cells.push_back({ChannelMusic, i});
    for (int c : {ChannelMain, ChannelSub, ChannelCenter}) {
      for (int i = 0; i <= 18; i += 2) cells.push_back({c, i});
    }
    for (int i = 0; i <= 16; i += 2) cells.push_back({ChannelSurround, i});
  }
  if (micBSelected != 0) {
    for (int i = 0; i < ChannelParamCount[ChannelMicA]; ++i) cells.push_back({ChannelMicA, i});
  }
  return cells;
}

struct RefreshCase {
  std::int32_t danceMode, micBSelected;
  int target;
};

TEST_F(LinkedWindowTest, RefreshShowsTheSelectedSetAndKeepsTheOtherInTheBlock) {
  const RefreshCase cases[] = {{1, 0, 20}, {0, 1, ChannelMicB}, {0, 1, 20}, {1, 1, 20}};
  ParamStore& store = link.Params();
  for (const RefreshCase& r : cases) {
    const ChannelBlockTable before = NumberedBlock(r.danceMode);
    store.ChannelBlock = before;
    store.ParamImage.Clear();
    store.DanceMode = r.danceMode;
    store.MicBSelected = r.micBSelected;

    window.RefreshAllControls(r.target);

    const std::string what = "dance " + std::to_string(r.danceMode) + " group B " +
                             std::to_string(r.micBSelected) + " target " + std::to_string(r.target);
    EXPECT_EQ(store.DanceMode, r.danceMode) << what;
    for (const Cell& cell : HiddenSetCells(r.danceMode, r.micBSelected)) {
      EXPECT_EQ(store.ChannelBlock.Get(cell.row, cell.column), before.Get(cell.row, cell.column))
          << what << ": block (" << cell.row << ", " << cell.column << ")";
    }
    // Band fields come from the music Dance set and from group B when selected.
    for (int c = 0; c < EqChannelCount; ++c) {
      if (c == ChannelReverb) continue;
      const int source = c == ChannelMicA && r.micBSelected != 0 ? ChannelMicB : c;
      const int shift = c == ChannelMusic && r.danceMode != 0 ? MusicDanceOffset : 0;
      for (int i = EqFirstBand[c]; i < ChannelParamCount[c]; ++i) {
        EXPECT_EQ(store.ParamImage.Get(c, i), before.Get(source, i + shift))
            << what << ": image (" << c << ", " << i << ")";
        EXPECT_EQ(store.ChannelBlock.Get(source, i + shift), before.Get(source, i + shift))
            << what << ": block (" << source << ", " << i + shift << ")";
      }
    }
  }
}

}  // namespace
}  // namespace aec::test
