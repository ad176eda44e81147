/*
 * Tests how the binding refreshes picture buttons and highlights equaliser bands on widgets that
 * the BindingTest fixture looks up by object name. Each refresh test sets a widget's hint, tag or
 * radio index and calls RefreshControl with a RefreshKind. It then checks the returned value and
 * which pixmap each look now shares with a reference button such as ExampleBtn. The band tests
 * call HighlightBand and check SelectedBand, the EqPointLabels backgrounds, edit box frame colours
 * and the microphone page's scroll position.
 */
#include <QLabel>
#include <QStackedWidget>

#include "BindingFixture.h"
#include "Stamp.h"

namespace aec::test {
namespace {

// Compares pictures by Qt's cache key, so equal keys mean the look was given the same shared
// pixmap, not merely one with matching pixels.
qint64 Key(const QPixmap& picture) {
  return picture.cacheKey();
}

// A two-state refresh flips the hint and returns the new value. At 1 the up look takes the down
// picture, and at 0 it takes the disabled picture.
TEST_F(BindingTest, TwoStateToggleShowsDownThenDisabledPicture) {
  auto* mute = Find<PictureButton>("MainLmuteBtn");
  ASSERT_EQ(Hint(mute), "0");
  EXPECT_EQ(binding.RefreshControl(mute, RefreshKind::TwoState), 1);
  EXPECT_EQ(Hint(mute), "1");
  EXPECT_EQ(Key(mute->Picture(PictureButton::LookUp)), Key(mute->Picture(PictureButton::LookDown)));
  EXPECT_EQ(binding.RefreshControl(mute, RefreshKind::TwoState), 0);
  EXPECT_EQ(Hint(mute), "0");
  EXPECT_EQ(Key(mute->Picture(PictureButton::LookUp)),
            Key(mute->Picture(PictureButton::LookDisabled)));
  SetHint(mute, QStringLiteral("x"));  // not a number: counts as 0
  EXPECT_EQ(binding.RefreshControl(mute, RefreshKind::TwoState), 1);
}

// A sign refresh also returns the new state and sets the caption: 0 shows "-" and 1 shows "+". Two
// refreshes bring the hint back to "1".
TEST_F(BindingTest, SignToggleShowsMinusThenPlus) {
  auto* phase = Find<PictureButton>("EchoEffPhaseBtn");
  ASSERT_EQ(Hint(phase), "1");
  EXPECT_EQ(binding.RefreshControl(phase, RefreshKind::Sign), 0);
  EXPECT_EQ(phase->text(), "-");
  EXPECT_EQ(binding.RefreshControl(phase, RefreshKind::Sign), 1);
  EXPECT_EQ(phase->text(), "+");
  EXPECT_EQ(Hint(phase), "1");
}

TEST_F(BindingTest, PageTabSelectsOneTabAndNamesThePage) {
  auto* sub = Find<PictureButton>("FormTabBtn6");
  // Each tab returns its own fixed code. Here FormTabBtn6 returns 0x0605 and selects page index 5.
  EXPECT_EQ(binding.RefreshControl(sub, RefreshKind::PageTab), 0x0605);
  auto* example = Find<PictureButton>("ExampleBtn");
  // Only the selected tab gets a white caption and ExampleBtn's down picture. Every other tab gets
  // a black caption and the plain up picture.
  for (int page = 0; page < PageCount; ++page) {
    PictureButton* tab = binding.PageButtons[static_cast<std::size_t>(page)];
    ASSERT_NE(tab, nullptr);
    const bool selected = page == 5;
    EXPECT_EQ(tab->CaptionColor(), selected ? QColor(255, 255, 255) : QColor(0, 0, 0)) << page;
    EXPECT_EQ(Key(tab->Picture(PictureButton::LookUp)),
              Key(example->Picture(selected ? PictureButton::LookDown : PictureButton::LookUp)))
        << page;
  }
  EXPECT_EQ(binding.RefreshControl(Find("FormTabBtn8"), RefreshKind::PageTab), 0x0907);
  EXPECT_EQ(binding.RefreshControl(Find("FormTabBtn3"), RefreshKind::PageTab), 0x0302);
}

// Four buttons share tag 0x0101. The refresh returns the index held by the button it is given and
// restyles all four.
TEST_F(BindingTest, RadioGroupOfFourSelectsTheHintedButton) {
  PictureButton* buttons[4];
  for (int i = 0; i < 4; ++i) {
    buttons[i] =
        Find<PictureButton>(QStringLiteral("MicFBERadioBtn%1").arg(i + 1).toLatin1().constData());
    binding.RadioGroupButtons[static_cast<std::size_t>(i)] = buttons[i];
    SetTag(buttons[i], 0x0101);  // the group's address, as the choice handler gives it
  }
  SetRadioIndex(buttons[2], 2);
  EXPECT_EQ(binding.RefreshControl(buttons[2], RefreshKind::Radio), 2);
  auto* example = Find<PictureButton>("ExampleBtn");
  auto* input = Find<PictureButton>("SysInput");
  // Every button's down look comes from SysInput. The chosen button shows its own down picture and
  // ExampleBtn's stay-down picture. The others use ExampleBtn's disabled and hot pictures.
  for (int i = 0; i < 4; ++i) {
    const PictureButton* b = buttons[i];
    EXPECT_EQ(Key(b->Picture(PictureButton::LookDown)),
              Key(input->Picture(PictureButton::LookDown)));
    if (i == 2) {
      EXPECT_EQ(Key(b->Picture(PictureButton::LookUp)), Key(b->Picture(PictureButton::LookDown)));
      EXPECT_EQ(Key(b->Picture(PictureButton::LookDisabled)),
                Key(example->Picture(PictureButton::LookStayDown)));
    } else {
      EXPECT_EQ(Key(b->Picture(PictureButton::LookUp)),
                Key(example->Picture(PictureButton::LookDisabled)))
          << i;
      EXPECT_EQ(Key(b->Picture(PictureButton::LookDisabled)),
                Key(example->Picture(PictureButton::LookHot)))
          << i;
    }
  }
}

// For tag 0x090E, port2 sits at index 1 of the group, so the refresh returns 1. Its disabled
// picture is left as it was instead of being swapped like the four-button group's.
TEST_F(BindingTest, InputPortPairKeepsTheSelectedDisabledPicture) {
  auto* port1 = Find<PictureButton>("SysInput");
  auto* port2 = Find<PictureButton>("SysInput2");
  SetTag(port2, 0x090E);
  binding.RadioGroupButtons = {port1, port2, Find<PictureButton>("MicFBERadioBtn3"), nullptr};
  const qint64 third = Key(binding.RadioGroupButtons[2]->Picture(PictureButton::LookUp));
  const qint64 disabled = Key(port2->Picture(PictureButton::LookDisabled));
  EXPECT_EQ(binding.RefreshControl(port2, RefreshKind::Radio), 1);
  EXPECT_EQ(Key(port2->Picture(PictureButton::LookDisabled)), disabled);
  EXPECT_EQ(Key(port2->Picture(PictureButton::LookUp)),
            Key(port2->Picture(PictureButton::LookDown)));
  // Only two buttons are treated for any tag but 0x0903 and 0x0101.
  EXPECT_EQ(Key(binding.RadioGroupButtons[2]->Picture(PictureButton::LookUp)), third);
}

// Each pair refresh returns the pressed button's side: disco gives 1 and automatic gives 0. The
// pressed button shows its down picture; its partner shows stay-down (sing) or disabled (manual).
TEST_F(BindingTest, PairsShowThePressedButtonSelected) {
  auto* sing = Find<PictureButton>("SingModeBtn");
  auto* disco = Find<PictureButton>("DiscoModeBtn");
  EXPECT_EQ(binding.RefreshControl(disco, RefreshKind::SingDance), 1);
  EXPECT_EQ(Key(disco->Picture(PictureButton::LookUp)),
            Key(disco->Picture(PictureButton::LookDown)));
  EXPECT_EQ(Key(sing->Picture(PictureButton::LookUp)),
            Key(sing->Picture(PictureButton::LookStayDown)));
  EXPECT_NE(Key(sing->Picture(PictureButton::LookUp)), Key(disco->Picture(PictureButton::LookUp)));

  auto* automatic = Find<PictureButton>("AutoModeBtn");
  auto* manual = Find<PictureButton>("ManulModeBtn");
  EXPECT_EQ(binding.RefreshControl(automatic, RefreshKind::AutoManual), 0);
  EXPECT_EQ(Key(automatic->Picture(PictureButton::LookUp)),
            Key(automatic->Picture(PictureButton::LookDown)));
  EXPECT_EQ(Key(manual->Picture(PictureButton::LookUp)),
            Key(manual->Picture(PictureButton::LookDisabled)));
  // Link and microphone-group refreshes return 1 for UnLinkBtn and 0 for MicABtn.
  EXPECT_EQ(binding.RefreshControl(Find("UnLinkBtn"), RefreshKind::Link), 1);
  EXPECT_EQ(binding.RefreshControl(Find("MicABtn"), RefreshKind::MicGroup), 0);
}

TEST_F(BindingTest, TypePictureShowsItsTypeSelected) {
  // Selecting the low-shelf picture in set 3 gives it the ON image and gives the peak and
  // high-shelf pictures their OFF images.
  EXPECT_EQ(binding.RefreshControl(Find("MusLSQBtn3"), RefreshKind::TypePicture), 0);
  EXPECT_EQ(Key(Find<PictureBox>("MusLSQBtn3")->Picture()),
            Key(Find<PictureBox>("LSQ_ONImage")->Picture()));
  EXPECT_EQ(Key(Find<PictureBox>("MusPEQBtn3")->Picture()),
            Key(Find<PictureBox>("PEQ_OFFImage")->Picture()));
  EXPECT_EQ(Key(Find<PictureBox>("MusHSQBtn3")->Picture()),
            Key(Find<PictureBox>("HSQ_OFFImage")->Picture()));
  // The ON and OFF images must differ, or the checks above would pass whatever the refresh chose.
  EXPECT_NE(Key(Find<PictureBox>("LSQ_ONImage")->Picture()),
            Key(Find<PictureBox>("LSQ_OFFImage")->Picture()));
}

// A control of the wrong type returns 0 and keeps its hint. A band highlight on a button leaves
// the selected band untouched.
TEST_F(BindingTest, WrongKindOfControlIsPassedOver) {
  auto* edit = Find<QLineEdit>("MusFreEdit2");
  EXPECT_EQ(binding.RefreshControl(edit, RefreshKind::Sign), 0);
  EXPECT_TRUE(Hint(edit) == "2");
  auto* mute = Find<PictureButton>("SubmuteBtn");
  binding.SelectedBand[0] = 6;
  binding.HighlightBand(mute, 0);  // a band highlight on a button
  EXPECT_EQ(binding.SelectedBand[0], 6);
}

// One scroll case: the band to highlight, the scroll value before, and the value expected after.
struct ScrollCase {
  int band;  // 0-based
  int before;
  int after;
};

TEST_F(BindingTest, MicrophoneBandHighlightKeepsTheBandInView) {
  auto* pages = Find<QStackedWidget>("FormPageItem");
  pages->setCurrentIndex(MicPage);
  auto* scroll = Find<QSlider>("MicPanScrollBar");
  // The cases fit a view of ten bands. Band 12 from top 0 scrolls to 3 (12 − 9). Band 3 from top 4
  // scrolls up to 3. Band 14 from top 5 is already in view and stays at 5.
  const ScrollCase cases[] = {{12, 0, 3}, {10, 0, 1}, {9, 0, 0}, {3, 4, 3}, {14, 5, 5}};
  for (const ScrollCase& c : cases) {
    scroll->setValue(c.before);
    auto* edit =
        Find<EditBox>(QStringLiteral("MicFreEdit%1").arg(c.band + 1).toLatin1().constData());
    binding.ActiveEdit = edit;
    // Group 1 is the microphone page. The call returns the band index it reads from the box's
    // name.
    EXPECT_EQ(binding.HighlightBand(edit, 1), c.band);
    EXPECT_EQ(scroll->value(), c.after) << "band " << c.band << " from " << c.before;
    EXPECT_EQ(binding.SelectedBand[1], c.band);
  }
}

TEST_F(BindingTest, BandHighlightColoursOnlyTheBandLabelAndFramesTheActiveBox) {
  binding.SelectedBand.fill(2);  // no group starts on the bands highlighted below
  auto* edit = Find<EditBox>("MainGainEdit4");
  binding.ActiveEdit = Find<EditBox>("MainFreEdit4");
  // MainGainEdit4 is band index 3 of group 3. Only SelectedBand[3] changes.
  EXPECT_EQ(binding.HighlightBand(edit, 3), 3);
  std::array<int, EqGroupCount> selected{2, 2, 2, 3, 2, 2, 2};
  EXPECT_EQ(binding.SelectedBand, selected);
  // All five labels carry the blue window colour, but only the auto-filled one at the band's index
  // shows it.
  for (int i = 0; i < 5; ++i) {
    QLabel* label = binding.EqPointLabels[3][static_cast<std::size_t>(i)];
    EXPECT_EQ(label->autoFillBackground(), i == 3) << i;
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(82, 171, 225));
  }
  EXPECT_EQ(binding.ActiveEdit->FrameColor(), QColor(68, 134, 255));
  EXPECT_EQ(binding.HighlightedEdit, binding.ActiveEdit);

  // The next active box takes the frame, the last one goes back to grey.
  auto* previous = binding.ActiveEdit;
  binding.ActiveEdit = Find<EditBox>("MainFreEdit1");
  // A box of band 0 moves the highlight to label 0 and the frame to the new active box.
  binding.HighlightBand(Find("MainQEdit1"), 3);
  EXPECT_EQ(previous->FrameColor(), QColor(128, 128, 128));
  EXPECT_EQ(binding.ActiveEdit->FrameColor(), QColor(68, 134, 255));
  EXPECT_TRUE(binding.EqPointLabels[3][0]->autoFillBackground());
  EXPECT_FALSE(binding.EqPointLabels[3][3]->autoFillBackground());
  selected[3] = 0;
  EXPECT_EQ(binding.SelectedBand, selected);
}

TEST_F(BindingTest, TheFrameLeavesTheBandBoxAPanelBoxEditedWhenThePanelMovesOn) {
  const QColor blue(68, 134, 255);
  const QColor grey(128, 128, 128);
  auto* band2 = Find<EditBox>("MusGainEdit2");
  auto* band4 = Find<EditBox>("MusGainEdit4");
  // With the common panel's box active, the frame goes to the band box being edited. Moving to
  // another band takes the frame away from the first box.
  binding.ShowCommonEqBand(0x000B);  // music band 2, gain
  binding.ActiveEdit = Find<EditBox>("ComEQGainEdit");
  binding.HighlightBand(band2, 0);
  EXPECT_EQ(band2->FrameColor(), blue);
  binding.ShowCommonEqBand(0x0015);  // music band 4, gain
  binding.ActiveEdit = band4;
  binding.HighlightBand(band4, 0);
  EXPECT_EQ(band2->FrameColor(), grey);
  EXPECT_EQ(band4->FrameColor(), blue);
}

TEST_F(BindingTest, BandHighlightDuringRefreshChangesNothing) {
  binding.SelectedBand[0] = 4;
  // While the display is refreshing, HighlightBand returns 0 and leaves SelectedBand and
  // HighlightedEdit as they were.
  binding.DisplayRefreshing = true;
  EXPECT_EQ(binding.HighlightBand(Find("MusFreEdit7"), 0), 0);
  EXPECT_EQ(binding.SelectedBand[0], 4);
  EXPECT_EQ(binding.HighlightedEdit, nullptr);
}

}  // namespace
}  // namespace aec::test
