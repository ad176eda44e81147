// Undo and redo on the real window with a link object on an in-memory port:
// the keys (and where they go while a box holds typed text), the graph
// menu's entries, the one-second window of keyboard steps, the barriers that
// clear the history, undo while not connected, and a step whose control is
// locked by now.
#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "EditHistory.h"
#include "EntryWindow.h"

namespace aec::test {
namespace {

constexpr int MainPage = 3;
constexpr ParamAddress MainBand1Freq = 0x0500 + 31;

class UndoTest : public EntryWindowTest {
 protected:
  void SetUp() override {
    EntryWindowTest::SetUp();
    window.SetHistoryClock([this] { return nowMs; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    window.ShowPage(MainPage);
  }

  // Keys as the keyboard sends them: shortcuts first, to the focus widget.
  void KeyTo(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(target, key, modifiers);
  }
  void CtrlZ(QWidget* target) { KeyTo(target, Qt::Key_Z, Qt::ControlModifier); }
  void CtrlY(QWidget* target) { KeyTo(target, Qt::Key_Y, Qt::ControlModifier); }

  EditBox* Box(ParamAddress address) {
    return qobject_cast<EditBox*>(window.Bindings().Main(address));
  }
  // A mute button of the main output.
  PictureButton* Mute() {
    for (PictureButton* b : window.findChildren<PictureButton*>()) {
      if (b->isVisible() && b->Kind() == ButtonKind::TwoState &&
          ChannelOf(static_cast<ParamAddress>(Tag(b))) == ChannelMain) {
        return b;
      }
    }
    ADD_FAILURE() << "no mute button";
    return nullptr;
  }
  TrackBar* MainBar() {
    for (int slot = 0; slot < ControlTableSlots; ++slot) {
      if (auto* bar =
              qobject_cast<TrackBar*>(window.Bindings().Main(MakeAddress(ChannelMain, slot)));
          bar && bar->isEnabled() && bar->value() + 10 < bar->maximum()) {
        return bar;
      }
    }
    ADD_FAILURE() << "no bar on the main output page";
    return nullptr;
  }

  std::int64_t nowMs = 0;
};

TEST_F(UndoTest, TheKeysUndoAndRedoInTheBoxWithTheFocusUnlessItHoldsTypedText) {
  PictureButton* mute = Mute();
  ASSERT_NE(mute, nullptr);
  const auto muteAddress = static_cast<int>(Tag(mute));
  const std::int32_t muteBefore = Image(muteAddress);
  Click(mute);
  ASSERT_NE(Image(muteAddress), muteBefore);

  EditBox* box = Box(MainBand1Freq);
  const QString shown = box->text();
  const std::int32_t freqBefore = Image(MainBand1Freq);
  Click(box);
  Retype(box, QStringLiteral("2000"));
  // The typed text is the box's own: Ctrl+Z takes the typing back, not the mute.
  CtrlZ(box);
  EXPECT_NE(Image(muteAddress), muteBefore);
  EXPECT_NE(box->text(), QStringLiteral("2000"));

  Retype(box, QStringLiteral("2000"));
  KeyTo(box, Qt::Key_Return);
  const std::int32_t freqTyped = Image(MainBand1Freq);
  ASSERT_NE(freqTyped, freqBefore);
  ASSERT_TRUE(box->hasFocus());
  // Committed, the value is a step: the keys in the box undo it, then the mute.
  CtrlZ(box);
  EXPECT_EQ(Image(MainBand1Freq), freqBefore);
  EXPECT_EQ(box->text(), shown);
  CtrlZ(box);
  EXPECT_EQ(Image(muteAddress), muteBefore);
  CtrlY(box);
  EXPECT_NE(Image(muteAddress), muteBefore);
  KeyTo(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Image(MainBand1Freq), freqTyped);
  Drain();
  // The device got the band back as the tables hold it.
  EXPECT_EQ(BandFramesTo(ChannelMain).back(), BandFrame(ChannelMain, 0));
}

TEST_F(UndoTest, TheGraphMenuOffersUndoAndRedoWithTheirKeysWhenThereIsSomethingToDo) {
  QAction* undo = window.UndoAction();
  QAction* redo = window.RedoAction();
  ASSERT_TRUE(window.EqExchangeMenu()->actions().contains(undo));
  ASSERT_TRUE(window.EqExchangeMenu()->actions().contains(redo));
  EXPECT_EQ(undo->text(), QStringLiteral("撤销"));
  EXPECT_EQ(redo->text(), QStringLiteral("重做"));
  EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                                    QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
  EXPECT_TRUE(undo->isShortcutVisibleInContextMenu());
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());

  Click(Mute());
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  undo->trigger();
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  // On the system page the exchange entries go grey; undo and redo stay.
  window.ShowPage(SystemPage);
  window.ShowEqExchangeMenu(QPoint(10, 10));
  EXPECT_TRUE(redo->isEnabled());
  window.EqExchangeMenu()->hide();
}

TEST_F(UndoTest, KeyboardStepsOfOneBarLessThanASecondApartAreOneStep) {
  TrackBar* bar = MainBar();
  ASSERT_NE(bar, nullptr);
  const int start = bar->value();
  for (int k = 0; k < 3; ++k) {
    KeyTo(bar, Qt::Key_Up);
    nowMs += 900;
  }
  ASSERT_EQ(bar->value(), start + 3);
  EXPECT_EQ(window.History().UndoSteps(), 1);
  nowMs += 200;  // a whole second after the last step
  KeyTo(bar, Qt::Key_Up);
  EXPECT_EQ(window.History().UndoSteps(), 2);

  ASSERT_TRUE(window.UndoEdit());
  EXPECT_EQ(bar->value(), start + 3);
  ASSERT_TRUE(window.UndoEdit());
  EXPECT_EQ(bar->value(), start);
  EXPECT_EQ(Image(static_cast<int>(Tag(bar))), start);
}

class UndoBarrierTest : public UndoTest {
 public:
  void Run(const char* name) {
    if (std::string(name) == "sing/dance") {
      window.ShowPage(0);
      Click(Find("ManulModeBtn"));
      Click(Find("DiscoModeBtn"));
    } else if (std::string(name) == "microphone group") {
      window.ShowPage(MicPage);
      Click(Find("MicBBtn"));
    } else if (std::string(name) == "download, reload or preset load") {
      window.RefreshAllPages();  // what the link does when any of them ends
    } else if (std::string(name) == "disconnect") {
      peer.DeviceAnswered() = true;
      Click(Find("UnLinkBtn"));
    } else if (std::string(name) == "link lost") {
      peer.DeviceAnswered() = true;
      link.ConnectionEvent(EventLinkLost);
    }
  }
};

TEST_F(UndoBarrierTest, EachBarrierClearsBothHistories) {
  for (const char* barrier : {"sing/dance", "microphone group", "download, reload or preset load",
                              "disconnect", "link lost"}) {
    SCOPED_TRACE(barrier);
    Connected();
    window.ShowPage(MainPage);
    Click(Mute());
    Click(Mute());
    ASSERT_TRUE(window.UndoEdit());
    ASSERT_TRUE(window.History().CanUndo());
    ASSERT_TRUE(window.History().CanRedo());
    Run(barrier);
    EXPECT_FALSE(window.History().CanUndo());
    EXPECT_FALSE(window.History().CanRedo());
    EXPECT_FALSE(window.UndoAction()->isEnabled());
    EXPECT_FALSE(window.RedoAction()->isEnabled());
  }
}

TEST_F(UndoBarrierTest, ASearchThatFindsNoDeviceKeepsTheEditsMadeWithoutOne) {
  peer.LinkState() = LinkNotReady;
  peer.DeviceAnswered() = false;
  Click(Mute());
  link.ConnectionEvent(EventConnectFailed);
  EXPECT_TRUE(window.History().CanUndo());
}

TEST_F(UndoTest, UndoWithoutADeviceRestoresTheTablesAndTheScreenAndSendsNothing) {
  peer.LinkState() = LinkNotReady;
  EditBox* box = Box(MainBand1Freq);
  const QString shown = box->text();
  const ParamStore before = link.Params();
  Click(box);
  Retype(box, QStringLiteral("3000"));
  KeyTo(box, Qt::Key_Return);
  ASSERT_NE(link.Params().ParamImage, before.ParamImage);

  ASSERT_TRUE(window.UndoEdit());
  EXPECT_EQ(link.Params().ParamImage, before.ParamImage);
  EXPECT_EQ(link.Params().ChannelBlock, before.ChannelBlock);
  EXPECT_EQ(box->text(), shown);
  Drain();
  EXPECT_TRUE(BandFramesTo(ChannelMain).empty());
}

TEST_F(UndoTest, AStepWhoseControlIsLockedByNowIsRefusedWithAMessage) {
  link.Params().StoreWrite(AddrAccessLevel, 1);  // the manager's level unlocks the input gain
  window.RefreshAllControls(ChannelSystem);
  window.ShowPage(SystemPage);
  auto* gain = qobject_cast<QComboBox*>(window.Bindings().Main(AddrInputGain));
  ASSERT_TRUE(gain && gain->isEnabled());
  gain->setCurrentIndex(2);
  emit gain->activated(2);
  ASSERT_EQ(Image(AddrInputGain), 2);

  link.Params().StoreWrite(AddrAccessLevel, 0);
  window.RefreshAllControls(ChannelSystem);
  ASSERT_FALSE(gain->isEnabled());
  EXPECT_FALSE(window.UndoEdit());
  EXPECT_EQ(Image(AddrInputGain), 2);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, QStringLiteral("该设置当前已锁定，不能撤销!"));
  EXPECT_TRUE(window.History().CanUndo());
}

}  // namespace
}  // namespace aec::test
