/*
 * These tests check how the binding turns a control change into the text a box or pane shows, the
 * cell the value is stored in, and the writes that reach the recording link. Band writes go one
 * way, other parameter writes another. The displayOnly flag takes the display path: values are
 * shown, and for bands stored, but nothing is written. SettingBarPosition, DisplayRefreshing and
 * the link's suppression each quiet part of that path. NumberedBlock and ChangedCells find a store
 * that lands in the wrong cell of the channel block.
 */
#include <QComboBox>
#include <QLabel>

#include "BindingFixture.h"
#include "Stamp.h"

namespace aec::test {
namespace {

using W = RecordingLink::Write;

// A step moves the passed index by one and stops at 0 and 361. StepUp from 361 stays at 361
// ("20600.0"), StepDown from 0 stays at 0 ("19.7"), and StepUp from 203 gives 204 ("1000.0"). Each
// result goes out as a band write to 0x0005. The box becomes the active edit, and the last-changed
// pair records the final write.
TEST_F(BindingTest, FrequencyBoxStopsAtBothEnds) {
  auto* edit = Find<QLineEdit>("MusFreEdit1");
  binding.ApplyControlChange(edit, StepUp, false, 361);
  EXPECT_EQ(edit->text(), "20600.0");
  EXPECT_EQ(link.store.ParamImage.Get(0, 5), 361);
  binding.ApplyControlChange(edit, StepDown, false, 0);
  EXPECT_EQ(edit->text(), "19.7");
  EXPECT_EQ(link.store.ParamImage.Get(0, 5), 0);
  binding.ApplyControlChange(edit, StepUp, false, 203);
  EXPECT_EQ(edit->text(), "1000.0");
  const std::vector<W> expected{{true, 0x0005, 361}, {true, 0x0005, 0}, {true, 0x0005, 204}};
  EXPECT_EQ(link.writes, expected);
  EXPECT_EQ(binding.ActiveEdit, edit);
  EXPECT_EQ(binding.LastChangedAddress, 0x0005);
  EXPECT_EQ(binding.LastChangedValue, 204);
}

// value is what is passed in. text and stored are the box text and the image cell expected for it.
struct GainCase {
  double value;
  bool displayOnly;
  const char* text;
  int stored;
};

// Gain shows (value - 120) * 0.2 dB. For example, 0 gives -24.0, 120 gives 0.0 and 180 gives 12.0.
// An operator value is clamped to 0..180, so -3 stores 0 and 181 stores 180. A display-only 181 is
// kept as it is and shows 12.2. The bar can only reach 180, and a write goes out only when the
// change is not display-only.
TEST_F(BindingTest, GainBoxShowsDecibelsAndClampsOperatorValues) {
  auto* edit = Find<QLineEdit>("MusGainEdit2");
  auto* bar = Find<QSlider>("MusEQGainBar2");
  const GainCase cases[] = {{120, false, "0.0", 120},  {0, false, "-24.0", 0},
                            {180, false, "12.0", 180}, {181, false, "12.0", 180},
                            {181, true, "12.2", 181},  {-3, false, "-24.0", 0}};
  for (const GainCase& c : cases) {
    link.writes.clear();
    binding.ApplyControlChange(edit, NoStep, c.displayOnly, c.value);
    EXPECT_EQ(edit->text(), c.text) << c.value;
    EXPECT_EQ(link.store.ParamImage.Get(0, 11), c.stored) << c.value;
    EXPECT_EQ(bar->value(), std::min(c.stored, 180)) << c.value;
    EXPECT_EQ(link.writes.size(), c.displayOnly ? 0u : 1u) << c.value;
  }
}

// The band type picks the Q cell and its limit. A low shelf (type 1) stores into column 8 and
// clamps 40 to 28 ("2.00"). Peaking (type 0) stores into column 7 and takes 40 ("4.00") but clamps
// 150 to 100 ("128.00").
TEST_F(BindingTest, QBoxLimitFollowsTheBandType) {
  auto* edit = Find<QLineEdit>("MusQEdit1");
  link.store.ParamImage.Set(0, 4, 1);  // low shelf
  binding.ApplyControlChange(edit, NoStep, false, 40);
  EXPECT_EQ(edit->text(), "2.00");
  EXPECT_EQ(link.store.ParamImage.Get(0, 8), 28);

  link.store.ParamImage.Set(0, 4, 0);  // peaking
  binding.ApplyControlChange(edit, NoStep, false, 40);
  EXPECT_EQ(edit->text(), "4.00");
  EXPECT_EQ(link.store.ParamImage.Get(0, 7), 40);
  binding.ApplyControlChange(edit, NoStep, false, 150);
  EXPECT_EQ(edit->text(), "128.00");
  EXPECT_EQ(link.store.ParamImage.Get(0, 7), 100);

  // Shown for a refresh: the image's own value, whatever is passed.
  link.store.ParamImage.Set(0, 7, 16);
  link.writes.clear();
  // Display-only ignores the passed 99 and shows the peaking Q already in the image, 16, as
  // "1.00", with no write.
  binding.ApplyControlChange(edit, NoStep, true, 99);
  EXPECT_EQ(edit->text(), "1.00");
  EXPECT_TRUE(link.writes.empty());
}

// Every block cell numbered, so a store into a wrong row or column shows.
ChannelBlockTable NumberedBlock() {
  // Cell (c, i) holds 1000 * c + i + 1, so every cell holds a different value. For example, (2,
  // 16) holds 2017.
  ChannelBlockTable block;
  for (int c = 0; c < ChannelCount; ++c) {
    for (int i = 0; i < ChannelBlockColumns; ++i) block.Set(c, i, 1000 * c + i + 1);
  }
  return block;
}

struct Cell {
  int row, column;
  std::int32_t value;
  bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& c) {
  return out << "(" << c.row << ", " << c.column << ") = " << c.value;
}

// Walks row by row and lists each cell whose value differs between the two tables, along with its
// new value.
std::vector<Cell> ChangedCells(const ChannelBlockTable& before, const ChannelBlockTable& after) {
  std::vector<Cell> changed;
  for (int c = 0; c < ChannelCount; ++c) {
    for (int i = 0; i < ChannelBlockColumns; ++i) {
      if (after.Get(c, i) != before.Get(c, i)) changed.push_back({c, i, after.Get(c, i)});
    }
  }
  return changed;
}

struct SetCase {
  const char* box;
  std::int32_t danceMode, micBSelected;
  int row, column;  // the one block cell the edit lands in
};

// Both the edit and the display-only path must store 77 into exactly one channel-block cell. Music
// band n's gain and frequency sit 5 columns apart per band, so band 10's frequency is at 5 + 9 * 5
// = 50. The Dance copy of a music band sits 52 columns further on. Dance or group B apply only
// where the case says.
TEST_F(BindingTest, BandEditStoresIntoTheSelectedSetOnly) {
  const SetCase cases[] = {
      {"MusGainEdit2", 1, 0, 0, 11 + 52},  // Dance copy; the Sing value in column 11 stays
      {"MusFreEdit10", 1, 0, 0, 50 + 52},  // the last music band
      {"MusGainEdit2", 0, 0, 0, 11},
      {"MicGainEdit3", 0, 1, 2, 16},   // group B; group A's row 1 stays
      {"MicFreEdit15", 1, 1, 2, 75},   // microphone bands have no Dance copy
      {"MainGainEdit1", 1, 0, 5, 32},  // nor have output bands
  };
  for (bool displayOnly : {false, true}) {
    for (const SetCase& c : cases) {
      // A fresh store per case keeps one case's Dance and group B settings from leaking into the
      // next.
      link.store = ParamStore{};
      link.store.ChannelBlock = NumberedBlock();
      link.store.DanceMode = c.danceMode;
      link.store.MicBSelected = c.micBSelected;
      auto* box = Find(c.box);
      binding.ApplyControlChange(box, NoStep, displayOnly, 77);
      const std::vector<Cell> expected{{c.row, c.column, 77}};
      EXPECT_EQ(ChangedCells(NumberedBlock(), link.store.ChannelBlock), expected)
          << c.box << " dance " << c.danceMode << " group B " << c.micBSelected
          << (displayOnly ? " shown" : " edited");
      // The box's tag is its address, split into a channel (the image row) and an index (the
      // column).
      const auto a = static_cast<ParamAddress>(Tag(box));
      EXPECT_EQ(link.store.ParamImage.Get(ChannelOf(a), IndexOf(a)), 77) << c.box;
      // Group B's own row follows the shown one, as a write keeps them alike.
      const ParamAddress own = link.store.ResolveMicAddress(a);
      EXPECT_EQ(link.store.ParamImage.Get(ChannelOf(own), IndexOf(own)), 77)
          << c.box << (displayOnly ? " shown" : " edited");
    }
  }
}

struct PaneCase {
  const char* pane;
  double value;
  const char* text;
};

// Each pane formats its value by role. A high-pass at 0 shows "Off", and 999 is clamped to
// "2000.0Hz". The echo low-pass shows "Off" at its top index, 194. The music level doubles, so 50
// gives "100". The effect level clamps -5 to "0".
TEST_F(BindingTest, PanesShowTheirRoleTexts) {
  const PaneCase cases[] = {
      {"MicHPFrePane", 0, "Off"},        {"MicHPFrePane", 1, "19.7Hz"},
      {"MicHPFrePane", 143, "303.0Hz"},  {"MicHPFrePane", 999, "2000.0Hz"},
      {"EchoLPFrePane", 194, "Off"},     {"EchoLPFrePane", 0, "500.0Hz"},
      {"EchoHPFrePane", 0, "Off"},       {"MainMusLevelPane", 50, "100"},
      {"SubMicLevelPane", 250, "400"},   {"EchoRTimePane", 0, "-50"},
      {"RvbTimePane", 2, "125"},         {"MainLdelayPane", 125, "12.5"},
      {"MainRmsLevelPane", 0, "-20"},    {"SurRmsRatioPane", 40, "100"},
      {"CenterRmsReleasePane", 7, "32"}, {"SubRmsAttackPane", 15, "90"},
      {"EchoPreDelayPane", 300, "500"},  {"SubMusHPuserQPane", 16, "1.00"},
      {"EchoEffLevelPane", -5, "0"},
  };
  for (const PaneCase& c : cases) {
    auto* pane = Find<QLabel>(c.pane);
    binding.ApplyControlChange(pane, NoStep, false, c.value);
    EXPECT_EQ(pane->text(), c.text) << c.pane << " " << c.value;
  }
}

// With the link not storing, the image cell (3, 1) stays 0. This shows the pane only writes
// parameter 0x0301 (channel 3, index 1) and moves its bar to 50.
TEST_F(BindingTest, LevelPaneSendsWithoutStoringItself) {
  link.storeOnWrite = false;
  binding.ApplyControlChange(Find("EchoEffLevelPane"), NoStep, false, 50);
  const std::vector<W> expected{{false, 0x0301, 50}};
  EXPECT_EQ(link.writes, expected);
  EXPECT_EQ(link.store.ParamImage.Get(3, 1), 0);
  EXPECT_EQ(Find<QSlider>("EchoEffLevelBar")->value(), 50);
}

TEST_F(BindingTest, IgnoredControls) {
  binding.ApplyControlChange(Find("SysMusNormalVolPane"), NoStep, false, 20);  // role 0 pane
  binding.ApplyControlChange(Find("SubMusHPType"), NoStep, false, 2);          // list, no role
  binding.ApplyControlChange(Find("MusEQGainBar1"), NoStep, false, 20);        // a bar
  binding.ApplyControlChange(nullptr, NoStep, false, 20);
  // The common panel's boxes have roles but no address of their own.
  const std::int32_t musicSelector = link.store.ChannelBlock.Get(0, 0);
  for (const char* box : {"ComEQFreEdit", "ComEQGainEdit", "ComEQQvalueEdit"}) {
    binding.ApplyControlChange(Find(box), NoStep, false, 0);
  }
  EXPECT_EQ(link.store.ChannelBlock.Get(0, 0), musicSelector);
  EXPECT_TRUE(link.writes.empty());
  // The role-0 pane keeps the text the window's builders gave it.
  EXPECT_EQ(Find<QLabel>("SysMusNormalVolPane")->text(), "10");
}

// A limiter pane leaves the graph's last-changed address at 0, while a filter pane sets it to its
// own address. During a display refresh, a display-only change does not move it.
TEST_F(BindingTest, GraphFollowsFilterPanesButNotTheLimiter) {
  binding.ApplyControlChange(Find("MainRmsLevelPane"), NoStep, false, 10);
  EXPECT_EQ(binding.LastChangedAddress, 0);
  binding.ApplyControlChange(Find("EchoHPFrePane"), NoStep, false, 10);
  EXPECT_EQ(binding.LastChangedAddress, 0x0304);
  EXPECT_EQ(binding.LastChangedValue, 10);
  binding.DisplayRefreshing = true;
  binding.ApplyControlChange(Find("SubMusLPFrePane"), NoStep, true, 12);
  EXPECT_EQ(binding.LastChangedAddress, 0x0304);
}

// Bar value 100 shows (100 - 120) * 0.2 = -4.0 dB in its box and goes out as one band write. That
// box becomes the active edit. The common bar shows band 1, the band selected on the page, so it
// follows too. The other band's bar does not move.
TEST_F(BindingTest, GainBarDrivesItsBandGainBox) {
  auto* other = Find<QSlider>("MusEQGainBar2");
  auto* common = Find<QSlider>("ComEQGainBar");
  const int otherBefore = other->value();
  const int commonBefore = common->value();
  Find<QSlider>("MusEQGainBar1")->setValue(100);
  EXPECT_EQ(Find<QLineEdit>("MusGainEdit1")->text(), "-4.0");
  EXPECT_EQ(link.store.ParamImage.Get(0, 6), 100);
  const std::vector<W> expected{{true, 0x0006, 100}};
  EXPECT_EQ(link.writes, expected);
  EXPECT_EQ(binding.ActiveEdit, Find("MusGainEdit1"));
  EXPECT_EQ(other->value(), otherBefore);
  // The common panel shows the band selected on the page, band 1 here.
  EXPECT_NE(commonBefore, 100);
  EXPECT_EQ(common->value(), 100);
}

// A level bar's pane doubles the value, so 50 shows "100". It sends a parameter write, not a band
// write, and leaves no EQ box active.
TEST_F(BindingTest, ParameterBarShowsItsPaneAndLeavesTheEqBoxes) {
  Find<QSlider>("MainMusLevelBar")->setValue(50);
  EXPECT_EQ(Find<QLabel>("MainMusLevelPane")->text(), "100");
  const std::vector<W> expected{{false, 0x0500, 50}};
  EXPECT_EQ(link.writes, expected);
  EXPECT_EQ(binding.ActiveEdit, nullptr);
}

// While the program itself sets bar positions, moving a bar must not write anything, change the
// active edit or fill its pane.
TEST_F(BindingTest, BarChangeWhileTheProgramMovesBarsDoesNothing) {
  auto* active = Find<EditBox>("SurFreEdit2");
  binding.ActiveEdit = active;
  binding.SettingBarPosition = true;
  Find<QSlider>("SurMusLevelBar")->setValue(40);
  Find<QSlider>("SurEQGainBar1")->setValue(40);
  binding.SettingBarPosition = false;
  EXPECT_TRUE(link.writes.empty());
  EXPECT_EQ(binding.ActiveEdit, active);
  EXPECT_EQ(Find<QLabel>("SurMusLevelPane")->text(), "");
}

// The common bar writes to whatever slot its tag carries. Here that is 0x051F, the main output's
// band 1 frequency, so 204 shows "1000.0" in that band's box.
TEST_F(BindingTest, CommonBarsFollowTheSlotsTheyCarry) {
  auto* bar = Find<QSlider>("ComEQFreBar");
  SetTag(bar, 0x051F);
  bar->setValue(204);
  EXPECT_EQ(Find<QLineEdit>("MainFreEdit1")->text(), "1000.0");
  const std::vector<W> expected{{true, 0x051F, 204}};
  EXPECT_EQ(link.writes, expected);
}

// Switching band 1 to low shelf (index 1) writes type 0x0004. The Q box then shows the shelving Q
// in effect, 12 as "0.79", and becomes the active edit. The type pictures swap to LSQ on and PEQ
// off.
TEST_F(BindingTest, TypeChangeSendsTypeAndShowsTheQInEffect) {
  link.store.ParamImage.Set(0, 7, 50);  // peaking Q
  link.store.ParamImage.Set(0, 8, 12);  // shelving Q
  auto* list = Find<QComboBox>("MusModeBox1");
  list->setCurrentIndex(1);
  emit list->activated(1);
  const std::vector<W> expected{{true, 0x0004, 1}};
  EXPECT_EQ(link.writes, expected);
  EXPECT_EQ(Find<QLineEdit>("MusQEdit1")->text(), "0.79");
  EXPECT_EQ(binding.ActiveEdit, Find("MusQEdit1"));
  EXPECT_EQ(binding.LastChangedAddress, 0x0004);
  EXPECT_EQ(binding.LastChangedValue, 1);
  EXPECT_EQ(Find<PictureBox>("MusLSQBtn1")->Picture().cacheKey(),
            Find<PictureBox>("LSQ_ONImage")->Picture().cacheKey());
  EXPECT_EQ(Find<PictureBox>("MusPEQBtn1")->Picture().cacheKey(),
            Find<PictureBox>("PEQ_OFFImage")->Picture().cacheKey());
}

// With sends suppressed, a type change only redraws the pictures. No write goes out, the Q text is
// unchanged and the graph's address stays 0.
TEST_F(BindingTest, TypeChangeDuringRefreshOnlyDrawsThePictures) {
  link.suppressed = true;
  auto* list = Find<QComboBox>("CenterModeBox2");
  const QString qText = Find<QLineEdit>("CenterQEdit2")->text();
  list->setCurrentIndex(2);
  binding.EqTypeChange(list);
  EXPECT_TRUE(link.writes.empty());
  EXPECT_EQ(Find<QLineEdit>("CenterQEdit2")->text(), qText);
  EXPECT_EQ(binding.LastChangedAddress, 0);
  EXPECT_EQ(Find<PictureBox>("CenterHSQBtn2")->Picture().cacheKey(),
            Find<PictureBox>("HSQ_ONImage")->Picture().cacheKey());
}

// Clicking band 2's high-shelf picture selects index 2 in its list and writes band 2's type cell,
// 0x0009, which is 5 columns after band 1's.
TEST_F(BindingTest, TypePictureClickChoosesThatType) {
  emit Find<PictureBox>("MusHSQBtn2")->Clicked();
  EXPECT_EQ(Find<QComboBox>("MusModeBox2")->currentIndex(), 2);
  const std::vector<W> expected{{true, 0x0009, 2}};
  EXPECT_EQ(link.writes, expected);
  // A picture without a band does nothing.
  binding.TypePictureClick(Find("PEQ_ONImage"));
  EXPECT_EQ(link.writes.size(), 1u);
}

// With sends suppressed, nothing moves. Otherwise the start bar (50) is pulled down to the maximum
// (40) and the pane shows "40". A normal volume of 70 is likewise clamped to 40 when its bar is
// the one passed.
TEST_F(BindingTest, VolumeBarsStayAtOrBelowTheMaximum) {
  auto* normal = Find<TrackBar>("SysMusNormalVolBar");
  auto* start = Find<TrackBar>("SysMusStartVolBar");
  auto* maximum = Find<TrackBar>("SysMusMaxVolBar");
  auto* pane = Find<QLabel>("SysMusMaxVolPane");
  normal->setValue(30);
  start->setValue(50);
  maximum->setValue(40);

  link.suppressed = true;
  binding.LinkVolumeBars(normal, start, maximum, 2, pane);
  EXPECT_EQ(start->value(), 50);

  link.suppressed = false;
  binding.LinkVolumeBars(normal, start, maximum, 2, pane);
  EXPECT_EQ(start->value(), 40);
  EXPECT_EQ(normal->value(), 30);
  EXPECT_EQ(pane->text(), "40");

  normal->setValue(70);
  binding.LinkVolumeBars(normal, start, maximum, 0, Find("SysMusNormalVolPane"));
  EXPECT_EQ(normal->value(), 40);
  EXPECT_EQ(Find<QLabel>("SysMusNormalVolPane")->text(), "40");
}

}  // namespace
}  // namespace aec::test
