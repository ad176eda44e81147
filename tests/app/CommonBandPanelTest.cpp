// The common band panel ("调节当前EQ段：N") edits the band it names on the
// page on show and shows that band's values after every change, and the graph
// pump draws only the channel of the page on show.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <functional>

#include "EntryWindow.h"
#include "ScaleTables.h"
#include "Scales.h"

namespace aec::test {
namespace {

// Page indexes as ShowPage and Binding::ShownPage count them; PageChannel maps each to the channel
// whose bands that page edits.
constexpr int MusicPage = 0;
constexpr int MainPage = 3;

// Fixture whose single check is shared by every test below: the panel's label, three bars, three
// spin pairs and three boxes must all agree with the band selected on the page on show.
class CommonBandPanelTest : public EntryWindowTest {
 protected:
  // Every part of the panel against the selected band of the page on show.
  void ExpectPanelShowsTheSelectedBand() {
    Binding& binding = window.Bindings();
    const int page = binding.ShownPage();
    const int channel = PageChannel[static_cast<std::size_t>(page)];
    // SelectedBand holds one 0-based band per page, so each page keeps its own selection.
    const int band = binding.SelectedBand[static_cast<std::size_t>(page)];
    const int fa = BandSlot(channel, band, EqFieldFreq);
    const int ga = BandSlot(channel, band, EqFieldGain);
    // The Q slot the band's type uses.
    const int qa = Image(BandSlot(channel, band, EqFieldType)) == 0
                       ? BandSlot(channel, band, EqFieldQ)
                       : BandSlot(channel, band, EqFieldQAlt);
    EXPECT_EQ(Find<QLabel>("COMEQlabel")->text(), QStringLiteral("调节当前EQ段：%1").arg(band + 1));
    // Each row ties a bar, its spin pair and its box to the slot they must edit, so one loop
    // checks all three fields alike.
    const struct {
      const char* bar;
      const char* spin;
      const char* edit;
      int address;
    } rows[3] = {{"ComEQFreBar", "ComEQFreUpDownBtn", "ComEQFreEdit", fa},
                 {"ComEQGainBar", "ComEQGainUpDownBtn", "ComEQGainEdit", ga},
                 {"ComEQQvalueBar", "ComEQQvalueUpDownBtn", "ComEQQvalueEdit", qa}};
    for (const auto& row : rows) {
      SCOPED_TRACE(row.bar);
      // The Tag on the bar and on the spin pair is the slot address their edits go to, so a stale
      // tag would edit the old band.
      EXPECT_EQ(Tag(Find(row.bar)), row.address);
      EXPECT_EQ(Tag(Find(row.spin)), row.address);
      EXPECT_EQ(Find<QSlider>(row.bar)->value(), Image(row.address));
      // The panel's box shows what the band's own box shows.
      const auto* own =
          qobject_cast<QLineEdit*>(binding.Main(static_cast<ParamAddress>(row.address)));
      ASSERT_NE(own, nullptr);
      // Only the gain box adds a unit: an own box showing "2.0" makes the panel show "2.0dB".
      const QString unit = row.address == ga ? QStringLiteral("dB") : QString();
      EXPECT_EQ(Find<QLineEdit>(row.edit)->text(), own->text() + unit);
    }
    // Each box is also checked against the scale text of the stored value, so a panel and an own
    // box that are both stale still fail.
    EXPECT_EQ(Find<QLineEdit>("ComEQFreEdit")->text(),
              QString::fromLatin1(FreqScale.Text(Image(fa))));
    EXPECT_EQ(Find<QLineEdit>("ComEQGainEdit")->text(),
              QString::fromStdString(GainText(Image(ga))) + "dB");
    EXPECT_EQ(Find<QLineEdit>("ComEQQvalueEdit")->text(),
              QString::fromLatin1(QScale.Text(Image(qa))));
  }
};

TEST_F(CommonBandPanelTest, AfterASceneSwitchThePanelEditsTheBandOfThePageOnShow) {
  window.ShowPage(MusicPage);
  // The up arrow of music band 3's spin selects that band (SelectedBand 2), so the label reads 3
  // before the scene switch.
  ClickSpinUp(Find("MusGainUpDownBtn3"));
  ASSERT_EQ(Find<QLabel>("COMEQlabel")->text(), "调节当前EQ段：3");
  Find<QAbstractButton>("DiscoModeBtn")->click();
  Drain();
  window.ShowPage(MainPage);
  // After the page switch and a pump tick, the panel names main band 1, because the music page's
  // selection of band 3 is not shared with the main page.
  window.OnGraphPumpTick();
  ExpectPanelShowsTheSelectedBand();
  EXPECT_EQ(Find<QLabel>("COMEQlabel")->text(), "调节当前EQ段：1");

  // Its bar and spin buttons edit main band 1; nothing goes to the music EQ.
  QWidget* ep3 = window.Graph().Marker(2);
  const QPoint ep3Before = ep3->pos();
  const float slot3Frequency = window.Graph().Slots().Slot(2).frequency;
  // Frames sent before this point are dropped, so BandFramesTo sees only what the panel edits
  // sent.
  port.ClearWrites();
  Find<QSlider>("ComEQGainBar")->setValue(150);
  ClickSpinUp(Find("ComEQFreUpDownBtn"));
  window.OnGraphPumpTick();
  Drain();
  EXPECT_EQ(Image(BandSlot(ChannelMain, 0, EqFieldGain)), 150);
  // BandFramesTo filters on the channel byte frame[4], so an empty music list shows the edit was
  // routed to main only.
  EXPECT_TRUE(BandFramesTo(ChannelMusic).empty());
  EXPECT_FALSE(BandFramesTo(ChannelMain).empty());
  EXPECT_EQ(ep3->pos(), ep3Before);
  EXPECT_EQ(window.Graph().Slots().Slot(2).frequency, slot3Frequency);
  ExpectPanelShowsTheSelectedBand();
}

TEST_F(CommonBandPanelTest, ThePumpDrawsOnlyTheChannelOfThePageOnShow) {
  window.ShowPage(MainPage);
  const float slot3Frequency = window.Graph().Slots().Slot(2).frequency;
  // A change to another channel's band while the main page shows is not
  // drawn into the main page's curve slots.
  window.Bindings().ApplyControlChange(Find("MusFreEdit3"), NoStep, false, 300);
  window.OnGraphPumpTick();
  EXPECT_EQ(window.Graph().Slots().Slot(2).frequency, slot3Frequency);
  window.Bindings().ApplyControlChange(Find("MainFreEdit3"), NoStep, false, 300);
  window.OnGraphPumpTick();
  // The same step on main band 3 reaches slot 2 as FreqScale.Value(300), showing that the slot
  // holds the scale's value rather than the step index.
  EXPECT_EQ(window.Graph().Slots().Slot(2).frequency, static_cast<float>(FreqScale.Value(300)));
}

TEST_F(CommonBandPanelTest, AutomaticModeLocksThePanelWithTheMusicEq) {
  window.ShowPage(MusicPage);
  // Clicking music gain box 2 selects music band 2, which the lock below covers.
  Click(Find("MusGainEdit2"));
  const char* const panel[] = {"ComEQFreBar",       "ComEQGainBar",       "ComEQQvalueBar",
                               "ComEQFreUpDownBtn", "ComEQGainUpDownBtn", "ComEQQvalueUpDownBtn",
                               "ComEQFreEdit",      "ComEQGainEdit",      "ComEQQvalueEdit"};
  window.AutoModeBtnClick(Find<PictureButton>("AutoModeBtn"));
  // All nine panel controls are disabled on the music page in automatic mode.
  for (const char* name : panel) EXPECT_FALSE(Find(name)->isEnabled()) << name;
  // Nor does the wheel step the locked band.
  const std::int32_t gain = Image(BandSlot(ChannelMusic, 1, EqFieldGain));
  // A wheel step of +120 over the window would otherwise step the selected band's gain.
  Wheel(&window, 120);
  EXPECT_EQ(Image(BandSlot(ChannelMusic, 1, EqFieldGain)), gain);
  // Another page's band is not locked.
  window.ShowPage(MainPage);
  // The lock follows the page, not the mode alone: on the main page the same controls are enabled.
  for (const char* name : panel) EXPECT_TRUE(Find(name)->isEnabled()) << name;
  window.ShowPage(MusicPage);
  window.AutoModeBtnClick(Find<PictureButton>("ManulModeBtn"));
  for (const char* name : panel) EXPECT_TRUE(Find(name)->isEnabled()) << name;
}

struct PanelStep {
  const char* what;
  int band;  // the band the panel names afterwards, 1-based
  std::function<void()> act;
};

// Steps run in order on one window, and each expected band relies on what the earlier steps left
// selected.
TEST_F(CommonBandPanelTest, ThePanelFollowsTheSelectedBandAfterEveryChange) {
  window.ShowPage(MainPage);
  const PanelStep steps[] = {
      {"a click on band 2's gain box", 2, [this] { Click(Find("MainGainEdit2")); }},
      {"band 2's frequency spin", 2, [this] { ClickSpinUp(Find("MainFreUpDownBtn2")); }},
      {"a typed Q", 2,
       [this] {
         auto* q = Find<QLineEdit>("MainQEdit2");
         Click(q);
         Retype(q, QStringLiteral("2"));
         QTest::keyClick(q, Qt::Key_Return);
       }},
      {"the wheel", 2, [this] { Wheel(&window, -120); }},
      {"band 2's gain bar", 2, [this] { Find<QSlider>("MainEQGainBar2")->setValue(100); }},
      {"a low-shelf type, with its own Q", 2,
       [this] {
         auto* list = Find<QComboBox>("MainModeBox2");
         list->setCurrentIndex(1);
         // setCurrentIndex alone does not emit activated, so the signal the operator path fires is
         // emitted by hand.
         emit list->activated(1);
       }},
      {"the panel's Q bar past the shelf's top", 2,
       [this] { Find<QSlider>("ComEQQvalueBar")->setValue(90); }},
      {"a drag of band 4's marker", 4,
       [this] {
         // Marker 3 is band 4's marker; pressing it and moving by (-30,-20) with the left button
         // held drags that band and selects it.
         QWidget* marker = window.Graph().Marker(3);
         Press(marker);
         SendMouse(marker, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
                   Centre(marker) + QPoint(-30, -20));
         Release(marker);
       }},
      {"the EQ reset", 4, [this] { Find<QAbstractButton>("EQResetBtn")->click(); }},
      {"band 5's gain box", 5,
       [this] {
         auto* gain = Find<QLineEdit>("MainGainEdit5");
         Click(gain);
         Retype(gain, QStringLiteral("-6"));
         QTest::keyClick(gain, Qt::Key_Return);
       }},
      {"a whole-page refresh", 5, [this] { window.RefreshAllControls(AllChannels); }},
      {"the effect page", 1, [this] { window.ShowPage(2); }},
      {"back to the main page", 5, [this] { window.ShowPage(MainPage); }},
  };
  // Drain runs after each step, so queued band writes are sent and acknowledged before the panel
  // is checked.
  for (const PanelStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    Drain();
    EXPECT_EQ(Find<QLabel>("COMEQlabel")->text(),
              QStringLiteral("调节当前EQ段：%1").arg(step.band));
    ExpectPanelShowsTheSelectedBand();
  }
}

}  // namespace
}  // namespace aec::test
