// Typed text in the EQ boxes ends committed (stored, shown in the box's
// format, sent) or reverted on every way the operator leaves the box, and the
// wheel steps the selected box only while it is on show.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <functional>

#include "EntryWindow.h"
#include "ScaleTables.h"
#include "Scales.h"

namespace aec::test {
namespace {

constexpr int MainPage = 3;

class TypedEntryTest : public EntryWindowTest {
 protected:
  void SetUp() override {
    EntryWindowTest::SetUp();
    // Focus moves as on a desktop: leaving a box also raises its focus-out.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
};

struct LeaveCase {
  const char* how;
  const char* typed;
  int gainIndex;  // what the typed text is in the band's gain slot
  std::function<void()> leave;
};

TEST_F(TypedEntryTest, TypedTextIsCommittedOnEveryWayOutOfTheBox) {
  const int gain = BandSlot(ChannelMain, 2, EqFieldGain);
  const LeaveCase cases[] = {
      {"the same box clicked again", "6", 150, [this] { Click(Find("MainGainEdit3")); }},
      {"another band's spin arrow", "-3", 105, [this] { ClickSpinUp(Find("MainGainUpDownBtn1")); }},
      {"another band's marker pressed", "4.4", 142,
       [this] {
         QWidget* marker = window.Graph().Marker(0);
         Press(marker);
         Release(marker);
       }},
      {"a page tab", "2", 130, [this] { Find<QAbstractButton>("FormTabBtn5")->click(); }},
      {"a button pressed elsewhere", "-2", 110,
       [this] { QTest::mouseClick(Find("MainLmuteBtn"), Qt::LeftButton); }},
      {"Enter", "-1", 115, [this] { QTest::keyClick(Find("MainGainEdit3"), Qt::Key_Return); }},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.how);
    window.ShowPage(MainPage);
    auto* box = Find<QLineEdit>("MainGainEdit3");
    Click(box);
    Drain();
    port.ClearWrites();

    Retype(box, QString::fromLatin1(c.typed));
    c.leave();
    Drain();

    EXPECT_EQ(box->text(), QString::fromStdString(GainText(c.gainIndex)));
    EXPECT_EQ(Image(gain), c.gainIndex);
    const std::vector<Bytes> sent = BandFramesTo(ChannelMain);
    EXPECT_NE(std::find(sent.begin(), sent.end(), BandFrame(ChannelMain, 2)), sent.end())
        << "band 3 went out as the tables hold it";
  }
}

TEST_F(TypedEntryTest, TextThatIsNotANumberIsRevertedOnEveryWayOut) {
  const int gain = BandSlot(ChannelMain, 2, EqFieldGain);
  window.ShowPage(MainPage);
  auto* box = Find<QLineEdit>("MainGainEdit3");
  for (const char* typed : {"", "x", "1e5", "3,5,1", "12dB9"}) {
    SCOPED_TRACE(typed);
    Click(box);
    const QString shown = box->text();
    const std::int32_t before = Image(gain);
    Drain();
    port.ClearWrites();
    Retype(box, QString::fromLatin1(typed));
    EXPECT_EQ(box->text(), QString::fromLatin1(typed)) << "what was typed is what is judged";
    Find<QAbstractButton>("FormTabBtn4")->click();  // the same page again
    Drain();
    EXPECT_EQ(box->text(), shown);
    EXPECT_EQ(Image(gain), before);
    EXPECT_TRUE(BandFramesTo(ChannelMain).empty());
  }
}

TEST_F(TypedEntryTest, TextTypedBeforeASceneSwitchGoesToTheSceneItWasTypedIn) {
  const int gain = BandSlot(ChannelMusic, 2, EqFieldGain);
  const int gainColumn = BlockIndexOf(ChannelMusic, EqFieldIndex(ChannelMusic, 2, EqFieldGain), 0);
  window.ShowPage(0);
  auto* box = Find<QLineEdit>("MusGainEdit3");
  Click(box);
  Drain();
  port.ClearWrites();
  Retype(box, QStringLiteral("6"));
  QTest::mouseClick(Find("DiscoModeBtn"), Qt::LeftButton);
  Drain();
  EXPECT_EQ(link.Params().ChannelBlock.Get(ChannelMusic, gainColumn), 150) << "the sing set";
  EXPECT_NE(Image(gain), 150) << "the dance set on show";
  EXPECT_EQ(box->text(), QString::fromStdString(GainText(Image(gain))));
  EXPECT_FALSE(BandFramesTo(ChannelMusic).empty());
}

struct TypedNumberCase {
  const char* box;
  const char* typed;
  const char* shown;  // null: the box gets its value back and nothing is sent
};

TEST_F(TypedEntryTest, TypedNumbersAreReadAsTheOperatorMeantThem) {
  const TypedNumberCase cases[] = {
      {"MainGainEdit2", "3,4", "3.4"},
      {"MainGainEdit2", "-1,2", "-1.2"},
      {"MainGainEdit2", "3.0dB", "3.0"},  // the gain as the panel shows it
      {"MainGainEdit2", "+2", "2.0"},
      {"MainGainEdit2", "30", "12.0"},  // a real number is still clipped
      {"MainGainEdit2", "3,5", "3.6"},  // 3.5 dB lies halfway: the even step
      {"MainGainEdit2", "1k", nullptr},
      {"MainGainEdit2", "1e1", nullptr},
      {"MainGainEdit2", "3.5.1", nullptr},
      {"MainGainEdit2", "3,5.1", nullptr},
      {"MainGainEdit2", "5a", nullptr},
      {"MainFreEdit2", "1k", "1000.0"},
      {"MainFreEdit2", "2.5k", nullptr},  // filled in below: the step nearest 2500 Hz
      {"MainFreEdit2", "2,5K", nullptr},
      {"MainFreEdit2", "1e5", nullptr},
      {"MainFreEdit2", "1k5", nullptr},
      {"MainFreEdit2", "k", nullptr},
      {"MainQEdit2", "1,4", nullptr},
      {"MainQEdit2", "2q", nullptr},
  };
  const QString nearest2500 =
      QString::fromLatin1(FreqScale.Text(static_cast<int>(ValueToIndex(ValueKindFrequency, 2500))));
  const QString qAt14 =
      QString::fromLatin1(QScale.Text(static_cast<int>(ValueToIndex(ValueKindQ, 1.4))));
  window.ShowPage(MainPage);
  for (const TypedNumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.typed + "\"");
    QString expected = c.shown ? QString::fromLatin1(c.shown) : QString();
    const std::string typed = c.typed;
    if (typed == "2.5k" || typed == "2,5K") expected = nearest2500;
    if (typed == "1,4") expected = qAt14;

    auto* box = Find<QLineEdit>(c.box);
    Click(box);
    const QString before = box->text();
    Drain();
    port.ClearWrites();
    Retype(box, QString::fromLatin1(c.typed));
    QTest::keyClick(box, Qt::Key_Return);
    Drain();
    if (expected.isEmpty()) {
      EXPECT_EQ(box->text(), before);
      EXPECT_TRUE(BandFramesTo(ChannelMain).empty());
    } else {
      EXPECT_EQ(box->text(), expected);
      EXPECT_EQ(BandFramesTo(ChannelMain), std::vector<Bytes>{BandFrame(ChannelMain, 1)});
    }
  }
}

TEST_F(TypedEntryTest, CommonPanelBoxesEditTheBandThePanelNames) {
  window.ShowPage(MainPage);
  Click(Find("MainGainEdit2"));
  Drain();
  port.ClearWrites();
  ASSERT_EQ(Find<QLabel>("COMEQlabel")->text(), "调节当前EQ段：2");
  auto* gain = Find<QLineEdit>("ComEQGainEdit");
  Click(gain);
  Retype(gain, QStringLiteral("9"));
  QTest::keyClick(gain, Qt::Key_Return);
  Drain();
  EXPECT_EQ(gain->text(), "9.0dB");
  EXPECT_EQ(Find<QLineEdit>("MainGainEdit2")->text(), "9.0");
  EXPECT_EQ(Image(BandSlot(ChannelMain, 1, EqFieldGain)), 165);
  EXPECT_EQ(BandFramesTo(ChannelMain), std::vector<Bytes>{BandFrame(ChannelMain, 1)});

  // Its frequency box takes the "k" of the frequency boxes; text that is no
  // number comes back as the panel showed it.
  auto* freq = Find<QLineEdit>("ComEQFreEdit");
  Click(freq);
  Retype(freq, QStringLiteral("1k"));
  QTest::keyClick(freq, Qt::Key_Return);
  EXPECT_EQ(freq->text(), "1000.0");
  EXPECT_EQ(Find<QLineEdit>("MainFreEdit2")->text(), "1000.0");
  // A digit typed after the unit makes no number.
  Drain();
  port.ClearWrites();
  Click(gain);
  QTest::keyClick(gain, Qt::Key_End);
  QTest::keyClicks(gain, QStringLiteral("9"));
  ASSERT_EQ(gain->text(), "9.0dB9");
  QTest::keyClick(gain, Qt::Key_Return);
  Drain();
  EXPECT_EQ(gain->text(), "9.0dB");
  EXPECT_TRUE(BandFramesTo(ChannelMain).empty());
}

TEST_F(TypedEntryTest, WheelStepsTheSelectedBoxOnlyWhileItIsOnShow) {
  const int gain = BandSlot(ChannelMain, 2, EqFieldGain);
  window.ShowPage(MainPage);
  Click(Find("MainGainEdit3"));
  Drain();
  port.ClearWrites();
  const std::int32_t before = Image(gain);

  window.ShowPage(SystemPage);
  auto* bar = Find<QSlider>("SysMusMaxVolBar");
  const int barBefore = bar->value();
  Wheel(Find("ValueListEditor1"), -120);
  Wheel(bar, 120);
  Drain();
  EXPECT_EQ(Image(gain), before);
  EXPECT_TRUE(BandFramesTo(ChannelMain).empty());
  EXPECT_NE(bar->value(), barBefore) << "the bar under the pointer takes the wheel";

  window.ShowPage(MainPage);
  Click(Find("MainGainEdit3"));
  EXPECT_TRUE(Wheel(&window, 120));
  EXPECT_EQ(Image(gain), before + 1);
}

}  // namespace
}  // namespace aec::test

namespace aec::test {
namespace {

// A box committed by a click on another box makes two changes before the
// pump turns: both bands' curves are drawn on its next turn, not only the last.
TEST_F(TypedEntryTest, ThePumpDrawsEveryCurveChangedSinceItsLastTurn) {
  window.ShowPage(MainPage);
  window.OnGraphPumpTick();
  auto* first = Find<QLineEdit>("MainGainEdit1");
  Click(first);
  Retype(first, QStringLiteral("6"));
  Retype(Find<QLineEdit>("MainGainEdit2"), QStringLiteral("-6"));
  Click(Find("MainGainEdit3"));  // commits band 2; re-applies band 3 last
  window.OnGraphPumpTick();

  EXPECT_FLOAT_EQ(window.Graph().Slots().Slot(0).gain, 6.0f);
  EXPECT_FLOAT_EQ(window.Graph().Slots().Slot(1).gain, -6.0f);
}

}  // namespace
}  // namespace aec::test
