// Typed, arrow-key, spin-button and wheel entry into the EQ boxes, driven
// through the window's own events wherever the event path matters.
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include <optional>

#include "BindingFixture.h"
#include "ScaleTables.h"
#include "Stamp.h"

namespace aec::test {
namespace {

using W = RecordingLink::Write;

// Notes, for every write, whether sending was suppressed at that moment.
class SuppressAwareLink : public RecordingLink {
 public:
  // Records the suppression flag before delegating, so suppressedAtWrite stays index-aligned with
  // writes.
  void WriteParam(ParamAddress address, std::int32_t value) override {
    suppressedAtWrite.push_back(suppressed);
    RecordingLink::WriteParam(address, value);
  }
  void WriteEqBand(ParamAddress address, std::int32_t value) override {
    suppressedAtWrite.push_back(suppressed);
    RecordingLink::WriteEqBand(address, value);
  }
  // Clears both lists together to keep them aligned.
  void ClearWrites() {
    writes.clear();
    suppressedAtWrite.clear();
  }
  std::vector<bool> suppressedAtWrite;
};

class NumericEntryTest : public ::testing::Test {
 protected:
  // Wires the binding as for a running window: controls adopted, table built, then handlers and
  // numeric entry connected to the window.
  void SetUp() override {
    binding.AdoptControls(window.Bindings());
    binding.BuildControlTable(&window);
    binding.ConnectHandlers();
    binding.ConnectNumericEntry(&window);
  }

  // A missing control records a non-fatal failure and yields null.
  template <class T = QWidget>
  T* Find(const char* name) {
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Clicks the box (which makes it the active box and its text the saved
  // one), then replaces its text by typing.
  EditBox* ClickAndRetype(const char* name, const char* typed) {
    auto* box = Find<EditBox>(name);
    QTest::mouseClick(box, Qt::LeftButton);
    Retype(box, typed);
    return box;
  }

  // Clears the box with select-all and Backspace key events rather than setText, so the box gets
  // the same edits as from the keyboard. An empty string leaves the box empty.
  static void Retype(EditBox* box, const char* typed) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QString::fromLatin1(typed));
  }

  // Sends a focus-out with the Tab reason without moving the focus. The reason matters: a
  // focus-out because the window deactivated or a popup opened keeps the typed text.
  static void LeaveBox(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
  }

  // Sends a wheel event at the target's centre with a vertical delta, 120 being one notch. The
  // event starts out ignored, so the return value tells whether some handler accepted it.
  static bool SendWheel(QWidget* target, int delta) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    wheel.ignore();
    QApplication::sendEvent(target, &wheel);
    return wheel.isAccepted();
  }

  MainWindow window;
  SuppressAwareLink link;
  // binding holds link, so link is declared before it. Members are destroyed in reverse order, so
  // binding goes first.
  Binding binding{link};
};

enum class Confirm { Enter, Leave };

struct TypedCase {
  const char* box;
  int bandType;  // of music band 1
  const char* typed;
  Confirm confirm;
  const char* shown;  // null: the text from before the typing comes back
  // Empty when nothing may be sent; otherwise the one write expected, whose value must also land
  // in the store.
  std::optional<W> write;
};

TEST_F(NumericEntryTest, TypedTextIsAppliedOrTheSavedTextComesBack) {
  // Gain indexes run 0.2 dB apart with 120 at 0.0, so -3 gives 105, and 30 is held at the top, 180
  // ("12.0"). 99999 is held at the highest frequency. Text that is empty, a lone sign or point, or
  // has two points or a misplaced minus brings back the text from before.
  const TypedCase cases[] = {
      {"MusFreEdit1", 0, "1000", Confirm::Enter, "1000.0", W{true, 0x0005, 204}},
      {"MusFreEdit1", 0, "99999", Confirm::Enter, "20600.0", W{true, 0x0005, 361}},
      {"MusFreEdit1", 0, "", Confirm::Leave, nullptr, std::nullopt},
      {"MusGainEdit1", 0, "-3", Confirm::Leave, "-3.0", W{true, 0x0006, 105}},
      {"MusGainEdit1", 0, "30", Confirm::Leave, "12.0", W{true, 0x0006, 180}},
      {"MusGainEdit1", 0, "-", Confirm::Leave, nullptr, std::nullopt},
      {"MusGainEdit1", 0, ".", Confirm::Enter, nullptr, std::nullopt},
      {"MusGainEdit1", 0, "1.2.3", Confirm::Enter, nullptr, std::nullopt},
      {"MusGainEdit1", 0, "--3", Confirm::Enter, nullptr, std::nullopt},
      {"MusGainEdit1", 0, "3-", Confirm::Enter, nullptr, std::nullopt},
      // A shelving band's Q stops at index 28 ("2.00"), in its own Q slot.
      {"MusQEdit1", 1, "5", Confirm::Enter, "2.00", W{true, 0x0008, 28}},
      {"MusQEdit1", 0, "5", Confirm::Enter, "5.00", W{true, 0x0007, 44}},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.typed + "\"");
    // The band type is set before the click so that the Q cases write to the slot that type
    // selects.
    link.store.ParamImage.Set(0, 4, c.bandType);
    auto* box = Find<EditBox>(c.box);
    // The click makes the box active and saves its text. The writes are cleared after it because
    // the click writes its own value.
    QTest::mouseClick(box, Qt::LeftButton);
    const QString before = box->text();
    link.ClearWrites();

    Retype(box, c.typed);
    // Typed text stands as typed until it is confirmed.
    EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
    if (c.confirm == Confirm::Enter) {
      QTest::keyClick(box, Qt::Key_Return);
    } else {
      LeaveBox(box);
    }

    EXPECT_EQ(box->text(), c.shown ? QString::fromLatin1(c.shown) : before);
    // After confirming, the saved text follows what is shown, whether applied or restored.
    EXPECT_EQ(binding.SavedEditText, box->text());
    if (c.write) {
      EXPECT_EQ(link.writes, std::vector<W>{*c.write});
      EXPECT_EQ(link.suppressedAtWrite, std::vector<bool>{false});
      // The address's low byte is the slot in channel 0's image.
      EXPECT_EQ(link.store.ParamImage.Get(0, c.write->address & 0xFF), c.write->value);
    } else {
      EXPECT_TRUE(link.writes.empty());
    }
  }
}

TEST_F(NumericEntryTest, WhatIsTypedIsWhatIsJudged) {
  // Letters are not dropped on the way in: "1e5" would otherwise arrive as
  // "15" and be taken for a number the operator never typed.
  auto* box = ClickAndRetype("MusGainEdit2", "abc1x.5-Z ");
  // Every character, letters and spaces too, reaches the box.
  EXPECT_EQ(box->text(), "abc1x.5-Z ");
  const QString shown = binding.SavedEditText;
  link.ClearWrites();
  QTest::keyClick(box, Qt::Key_Return);
  // Return on such text restores the saved text and sends nothing.
  EXPECT_EQ(box->text(), shown);
  EXPECT_TRUE(link.writes.empty());

  // Pasted text is judged the same way.
  QApplication::clipboard()->setText(QStringLiteral("2,4"));
  ASSERT_EQ(QApplication::clipboard()->text(), "2,4");
  // Ctrl+A then Ctrl+V replaces the text with the clipboard's.
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "2,4");
  QTest::keyClick(box, Qt::Key_Return);
  // A comma reads as the decimal point: 2,4 becomes 2.4 dB, index 132 (120 plus 12 steps of 0.2),
  // written to music band 2's gain slot.
  EXPECT_EQ(box->text(), "2.4");
  EXPECT_EQ(link.writes, (std::vector<W>{{true, 0x000B, 132}}));
}

TEST_F(NumericEntryTest, FocusLeavingWithTheWindowKeepsTheTypedText) {
  auto* box = ClickAndRetype("MusGainEdit1", "");
  link.ClearWrites();
  // Losing the focus because the window deactivates or a popup opens neither commits nor restores.
  for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(box, &out);
  }
  EXPECT_EQ(box->text(), "");
  EXPECT_TRUE(link.writes.empty());
}

TEST_F(NumericEntryTest, TypingMakesTheBoxActive) {
  auto* box = Find<EditBox>("MusGainEdit4");
  binding.ActiveEdit = nullptr;
  QTest::keyClicks(box, QStringLiteral("7"));
  EXPECT_EQ(binding.ActiveEdit, box);
}

struct ArrowCase {
  const char* typed;
  Qt::Key key;
  const char* shown;
  int index;
};

TEST_F(NumericEntryTest, ArrowKeysStepTheShownValueByOneIndex) {
  // Each key steps from the typed value and sends only the stepped index. From 0 (index 120), Up
  // or Right gives 121 ("0.2") and Down gives 119. -3 is 105, so Down gives 104 ("-3.2"). Steps
  // past either end hold at 180 or 0.
  const ArrowCase cases[] = {
      {"12", Qt::Key_Up, "12.0", 180},   {"0", Qt::Key_Up, "0.2", 121},
      {"0", Qt::Key_Right, "0.2", 121},  {"0", Qt::Key_Down, "-0.2", 119},
      {"-24", Qt::Key_Left, "-24.0", 0}, {"-3", Qt::Key_Down, "-3.2", 104},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " key " + std::to_string(static_cast<int>(c.key)));
    auto* box = ClickAndRetype("MusGainEdit1", c.typed);
    link.ClearWrites();
    QTest::keyClick(box, c.key);
    EXPECT_EQ(box->text(), c.shown);
    EXPECT_EQ(link.writes, (std::vector<W>{{true, 0x0006, c.index}}));
  }
}

TEST_F(NumericEntryTest, ArrowKeysDoNothingOnceABarHasClearedTheActiveBox) {
  auto* box = ClickAndRetype("MusGainEdit1", "5");
  link.ClearWrites();
  // Moving another bar first commits the active box, then sends the bar's own value and clears the
  // active box.
  Find<TrackBar>("MicHPFreBar")->setValue(3);
  ASSERT_EQ(binding.ActiveEdit, nullptr);
  // The bar took the selection: the typed text went out first.
  EXPECT_EQ(box->text(), "5.0");
  // 5 dB is index 145, 25 steps of 0.2 above 120.
  EXPECT_EQ(link.writes, (std::vector<W>{{true, 0x0006, 145}, {false, 0x0100, 3}}));
  link.ClearWrites();
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(box->text(), "5.0");
  EXPECT_TRUE(link.writes.empty());
}

TEST_F(NumericEntryTest, ClickReappliesTheBoxValueWithoutSendingIt) {
  auto* box = Find<EditBox>("MusGainEdit3");
  box->setText(QStringLiteral("-3"));
  // A click reformats the box's text and sends its value with the link suppressed, then restores
  // the suppression it found.
  QTest::mouseClick(box, Qt::LeftButton);

  EXPECT_EQ(box->text(), "-3.0");
  EXPECT_EQ(link.writes, (std::vector<W>{{true, 0x0010, 105}}));
  EXPECT_EQ(link.suppressedAtWrite, std::vector<bool>{true});
  EXPECT_FALSE(link.suppressed);
  EXPECT_TRUE(binding.EditClicked);
  EXPECT_EQ(binding.ActiveEdit, box);
  EXPECT_EQ(window.focusWidget(), box);
  EXPECT_EQ(binding.SavedEditText, "-3.0");
  // MusGainEdit3 is band index 2 of the music strip, and 0x0010 is its gain slot: 0x0006 plus two
  // bands of five.
  EXPECT_EQ(binding.SelectedBand[0], 2);
  EXPECT_EQ(binding.LastChangedAddress, 0x0010);

  // Suppression that was already on stays on.
  link.suppressed = true;
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_TRUE(link.suppressed);
}

TEST_F(NumericEntryTest, CommonPanelBoxesEditTheBandThePanelShows) {
  auto* box = Find<EditBox>("ComEQGainEdit");
  // Before the panel shows a band its boxes edit nothing.
  EditBox* const activeBefore = binding.ActiveEdit;
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_FALSE(binding.EditClicked);
  EXPECT_EQ(binding.ActiveEdit, activeBefore);
  EXPECT_EQ(box->text(), "-24.0dB");
  // A copy of the whole store shows that nothing in it changed.
  const ParamStore before = link.store;
  Retype(box, "5");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->text(), "-24.0dB");
  EXPECT_TRUE(link.writes.empty());
  EXPECT_TRUE(link.store.ParamImage == before.ParamImage);
  EXPECT_TRUE(link.store.ChannelBlock == before.ChannelBlock);

  // Once it shows music band 2, they edit it and show it in their format.
  link.store.ParamImage.Set(0, 11, 120);
  binding.ShowCommonEqBand(0x000B);
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(binding.ActiveEdit, box);
  EXPECT_EQ(box->text(), "0.0dB");
  link.ClearWrites();
  Retype(box, "5");
  QTest::keyClick(box, Qt::Key_Return);
  // The panel keeps its dB suffix, and the strip's own gain box follows in its plain format.
  EXPECT_EQ(box->text(), "5.0dB");
  EXPECT_EQ(Find<QLineEdit>("MusGainEdit2")->text(), "5.0");
  EXPECT_EQ(link.writes, (std::vector<W>{{true, 0x000B, 145}}));
  EXPECT_EQ(link.suppressedAtWrite, std::vector<bool>{false});
  EXPECT_EQ(binding.ActiveEdit, box);
}

TEST_F(NumericEntryTest, BoxWithoutRoleShowsErrorAndGetsTheSavedTextBack) {
  QStringList messages;
  binding.ShowMessage = [&messages](const QString& text) { messages << text; };
  EditBox box;
  // A box not in the table, made active by hand.
  binding.ActiveEdit = &box;
  binding.SavedEditText = QStringLiteral("7");
  // Text that does not read as a number is restored before the role matters.
  box.setText(QStringLiteral("x"));
  binding.CommitNumericEdit(NoStep);
  EXPECT_EQ(box.text(), "7");
  EXPECT_TRUE(messages.isEmpty());

  box.setText(QStringLiteral("12"));
  // Text that reads as a number but has no slot shows the message, and the saved text comes back.
  binding.CommitNumericEdit(NoStep);
  EXPECT_EQ(box.text(), "7");
  EXPECT_EQ(messages, QStringList{QStringLiteral("error")});
  EXPECT_TRUE(link.writes.empty());
  // The box is a local, so the binding must not keep pointing at it once the test ends.
  binding.ActiveEdit = nullptr;
}

TEST_F(NumericEntryTest, SpinButtonsStepTheirEqBox) {
  auto* gain = Find<EditBox>("MusGainEdit2");
  gain->setText(QStringLiteral("0.0"));
  binding.ActiveEdit = nullptr;
  // A step on the gain pair activates and focuses its box: 0.0 steps down to -0.2, index 119.
  emit Find<SpinButtons>("MusGainUpDownBtn2")->Stepped(StepDown);
  EXPECT_EQ(gain->text(), "-0.2");
  EXPECT_EQ(binding.ActiveEdit, gain);
  EXPECT_EQ(window.focusWidget(), gain);

  // The Q pair carries the alternative-Q slot; a peaking band's Q is written.
  auto* q = Find<EditBox>("MusQEdit1");
  q->setText(QStringLiteral("1.00"));
  // The spin carries 0x0008, but a peaking band (type 0 in the fixture image) writes the first Q
  // slot, 0x0007.
  emit Find<SpinButtons>("MusQUpDownBtn1")->Stepped(StepUp);
  EXPECT_EQ(q->text(), "1.06");
  // The gain step's write is still in the list, because the writes were not cleared in between.
  EXPECT_EQ(link.writes, (std::vector<W>{{true, 0x000B, 119}, {true, 0x0007, 17}}));
  EXPECT_EQ(link.suppressedAtWrite, (std::vector<bool>{false, false}));
}

struct BarSpinCase {
  int from;
  int step;
  int to;
};

TEST_F(NumericEntryTest, HighPassSpinMovesItsBarWhoseHandlerSends) {
  auto* bar = Find<TrackBar>("MicHPFreBar");
  auto* spin = Find<SpinButtons>("MicHPFreUpDownBtn");
  auto* pane = Find<QLabel>("MicHPFrePane");
  const BarSpinCase cases[] = {{10, StepUp, 11}, {10, StepDown, 9}, {143, StepUp, 143}};
  for (const BarSpinCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " step " + std::to_string(c.step));
    // The start is placed with SettingBarPosition raised, and the writes are cleared afterwards,
    // so only what the step causes is compared.
    binding.SettingBarPosition = true;
    bar->setValue(c.from);
    binding.SettingBarPosition = false;
    link.ClearWrites();
    emit spin->Stepped(c.step);
    EXPECT_EQ(bar->value(), c.to);
    if (c.to != c.from) {
      EXPECT_EQ(link.writes, (std::vector<W>{{false, 0x0100, c.to}}));
      // Bar value v shows scale entry v - 1, so 11 shows FreqScale.Text(10) followed by Hz.
      EXPECT_EQ(pane->text(), QString::fromLatin1(FreqScale.Text(c.to - 1)) + "Hz");
    } else {
      // At the top, 143, a step up does not move the bar and nothing is sent.
      EXPECT_TRUE(link.writes.empty());
    }
  }
}

TEST_F(NumericEntryTest, EverySpinPairStepsItsBoxOrBar) {
  // The common panel's pairs carry the slots of the band the panel shows.
  SetTag(Find("ComEQFreUpDownBtn"), 0x0105);
  SetTag(Find("ComEQGainUpDownBtn"), 0x0106);
  SetTag(Find("ComEQQvalueUpDownBtn"), 0x0108);
  // A set, so a pair shared by both Q slots of a band is counted once.
  QSet<SpinButtons*> spins;
  for (const auto& row : binding.Table()) {
    for (const SlotControls& slot : row) {
      if (auto* spin = qobject_cast<SpinButtons*>(slot.Spin)) spins.insert(spin);
    }
  }
  for (const char* name : {"ComEQFreUpDownBtn", "ComEQGainUpDownBtn", "ComEQQvalueUpDownBtn"}) {
    spins.insert(Find<SpinButtons>(name));
  }
  // 46 bands with three pairs each make 138. Single slots add 12 (mic 1, echo 2, reverb 2, sub 4,
  // and main, center and surround 1 each), and the common panel adds 3.
  EXPECT_EQ(spins.size(), 153);

  for (SpinButtons* spin : spins) {
    SCOPED_TRACE(spin->objectName().toStdString());
    // Each pair's tag leads to the Main control it steps.
    QWidget* target = binding.Main(static_cast<ParamAddress>(Tag(spin)));
    link.ClearWrites();
    if (auto* box = qobject_cast<EditBox*>(target)) {
      binding.ActiveEdit = nullptr;
      emit spin->Stepped(StepUp);
      EXPECT_EQ(binding.ActiveEdit, box);
      ASSERT_EQ(link.writes.size(), 1u);
      EXPECT_TRUE(link.writes[0].band);
      // The box is written at the slot its band type picks, which for Q can differ from its tag.
      EXPECT_EQ(link.writes[0].address,
                binding.EffectiveAddress(static_cast<ParamAddress>(Tag(box))));
    } else if (auto* bar = qobject_cast<TrackBar*>(target)) {
      binding.SettingBarPosition = true;
      // Starting from the minimum leaves the bar room to step up by one.
      bar->setValue(bar->minimum());
      binding.SettingBarPosition = false;
      emit spin->Stepped(StepUp);
      EXPECT_EQ(bar->value(), bar->minimum() + 1);
      EXPECT_EQ(link.writes.size(), 1u);
    } else {
      ADD_FAILURE() << "steps neither a box nor a bar";
    }
  }
}

TEST_F(NumericEntryTest, WheelDoesNothingBeforeTheFirstClick) {
  auto* gain = Find<EditBox>("MusGainEdit1");
  const QString text = gain->text();
  binding.ActiveEdit = gain;
  // Without a first click the wheel is not taken, even with an active box, whether it is over the
  // window or over the box.
  EXPECT_FALSE(SendWheel(&window, 120));
  EXPECT_FALSE(SendWheel(gain, -120));
  EXPECT_EQ(gain->text(), text);
  EXPECT_TRUE(link.writes.empty());
}

struct WheelCase {
  const char* over;
  int delta;
  const char* shown;
};

TEST_F(NumericEntryTest, WheelStepsTheActiveBoxWhereverThePointerIs) {
  auto* gain = ClickAndRetype("MusGainEdit1", "0");
  // Each step is 0.2 dB whatever the pointer is over; a zero delta is still accepted but moves
  // nothing.
  const WheelCase cases[] = {{"MicHPFreBar", 120, "0.2"},
                             {"MusEQGainBar5", 120, "0.4"},
                             {"EQCotrolGrop", -120, "0.2"},
                             {"MusFreEdit2", 0, "0.2"}};
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(std::string(c.over) + " " + std::to_string(c.delta));
    QWidget* over = Find(c.over);
    auto* bar = qobject_cast<TrackBar*>(over);
    const int barValue = bar ? bar->value() : 0;
    EXPECT_TRUE(SendWheel(over, c.delta));
    EXPECT_EQ(gain->text(), c.shown);
    // Handled once, for the box: the bar under the pointer stays put.
    if (bar) {
      EXPECT_EQ(bar->value(), barValue);
    }
  }
  EXPECT_EQ(link.writes.size(), 4u);  // the click's own and three steps

  // With no box selected the wheel is the widget's under the pointer.
  binding.ActiveEdit = nullptr;
  link.ClearWrites();
  EXPECT_FALSE(SendWheel(&window, 120));
  EXPECT_TRUE(link.writes.empty());
}

TEST_F(NumericEntryTest, MovingTheFocusCommitsTheActiveBox) {
  // hasFocus needs a real active window, so the window is shown and the test waits until it is
  // active.
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  auto* freq = ClickAndRetype("MusFreEdit1", "1000");
  ASSERT_TRUE(freq->hasFocus());
  link.ClearWrites();
  auto* gain = Find<EditBox>("MusGainEdit1");
  // Clicking another box moves the focus, which commits the typed frequency before the new box's
  // own click is applied.
  QTest::mouseClick(gain, Qt::LeftButton);

  EXPECT_EQ(freq->text(), "1000.0");
  ASSERT_EQ(link.writes.size(), 2u);
  // The commit goes out first, 1000 as index 204 with sending on; the gain box's click write
  // follows with sending suppressed.
  EXPECT_EQ(link.writes[0], (W{true, 0x0005, 204}));
  EXPECT_FALSE(link.suppressedAtWrite[0]);
  EXPECT_EQ(link.writes[1].address, 0x0006);  // the gain box's own click
  EXPECT_TRUE(link.suppressedAtWrite[1]);
  EXPECT_EQ(binding.ActiveEdit, gain);
  EXPECT_TRUE(gain->hasFocus());
}

}  // namespace
}  // namespace aec::test
