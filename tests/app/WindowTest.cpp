// Page switching, the pictures' looks and what the link object asks of the
// window.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include "LinkedWindow.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec::test {
namespace {

// Each page button is clicked in turn, and the check covers the stacked page, the selector and
// which side panels show. The panel and EQ group hide only on the system page; the sing/dance
// group follows visibleModes.
TEST_F(LinkedWindowTest, PageButtonsBringTheirPageToTheFront) {
  window.show();
  auto* pages = Find<QStackedWidget>("FormPageItem");
  // Indexed by page: 1 means the sing/dance group is visible on that page. Pages 0 and 3 to 6 show
  // it; pages 1, 2 and 7 do not.
  const int visibleModes[PageCount] = {1, 0, 0, 1, 1, 1, 1, 0};
  for (int page = 0; page < PageCount; ++page) {
    // Button names count from 1, so page 0 is FormTabBtn1. The name goes through Latin-1 because
    // Find takes a plain char pointer.
    Find<PictureButton>(QStringLiteral("FormTabBtn%1").arg(page + 1).toLatin1().constData())
        ->click();
    EXPECT_EQ(pages->currentIndex(), page);
    // The selector packs the page's channel into the high byte and the page index into the low
    // byte.
    EXPECT_EQ(window.Bindings().PageSelector, PageChannel[page] * 256 + page);
    EXPECT_EQ(Find("AdvPanel1")->isVisible(), page != SystemPage) << page;
    EXPECT_EQ(Find("EQCotrolGrop")->isVisible(), page != SystemPage) << page;
    EXPECT_EQ(Find("SingleDiscoGrop")->isVisible(), visibleModes[page] == 1) << page;
  }
}

// Each step of the strip's slider moves the columns left by one 72-pixel column. Value 3 moves the
// first box 216 pixels left of where it started.
TEST_F(LinkedWindowTest, MicrophoneStripScrollsOneColumnPerStep) {
  auto* scroll = Find<QSlider>("MicPanScrollBar");
  QWidget* first = Find("MicFreEdit1");
  // The position is measured in window coordinates, so a shift of any parent inside the strip
  // counts.
  const int x0 = first->mapTo(&window, QPoint()).x();
  scroll->setValue(3);
  EXPECT_EQ(first->mapTo(&window, QPoint()).x(), x0 - 3 * 72);
}

TEST_F(LinkedWindowTest, SelectedAndUnselectedLooksDiffer) {
  // Every look pair the refresh switches between is drawn differently.
  auto pixels = [](const QPixmap& picture) { return picture.toImage(); };
  auto* mute = Find<PictureButton>("MainLmuteBtn");
  EXPECT_NE(pixels(mute->Picture(PictureButton::LookDown)),
            pixels(mute->Picture(PictureButton::LookDisabled)));
  auto* sing = Find<PictureButton>("SingModeBtn");
  EXPECT_NE(pixels(sing->Picture(PictureButton::LookDown)),
            pixels(sing->Picture(PictureButton::LookStayDown)));
  auto* example = Find<PictureButton>("ExampleBtn");
  EXPECT_NE(pixels(example->Picture(PictureButton::LookUp)),
            pixels(example->Picture(PictureButton::LookDown)));
  // A disabled button must not look like another button pressed down, so the two are compared
  // across two different buttons.
  EXPECT_NE(pixels(example->Picture(PictureButton::LookDisabled)),
            pixels(Find<PictureButton>("SysInput")->Picture(PictureButton::LookDown)));
  // For each EQ type, the ON and OFF pictures must differ. The type pictures switch between them.
  for (const char* type : {"PEQ", "LSQ", "HSQ"}) {
    EXPECT_NE(
        pixels(Find<PictureBox>((QString::fromLatin1(type) + "_ONImage").toLatin1().constData())
                   ->Picture()),
        pixels(Find<PictureBox>((QString::fromLatin1(type) + "_OFFImage").toLatin1().constData())
                   ->Picture()))
        << type;
  }
}

// Each call the link object makes must land in its label, log box or message. Messages are
// collected by the fixture instead of being shown.
TEST_F(LinkedWindowTest, LinkWindowCallsReachTheirControls) {
  window.SetLinkStatusText(QStringLiteral("设备已连接"));
  EXPECT_EQ(Find<QLabel>("LinkLabel")->text(), "设备已连接");
  window.SetDeviceId(QStringLiteral("0A1B2C3D"));
  EXPECT_EQ(Find<QLabel>("DeviceIDLabel")->text(), "0A1B2C3D");
  window.AppendLog(QStringLiteral("2:1 3"));
  EXPECT_EQ(Find<QPlainTextEdit>("Memo2")->toPlainText(), "2:1 3");
  window.ShowMessage(QStringLiteral("已断开连接!"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "提示");
  EXPECT_EQ(messages[0].text, "已断开连接!");

  // With the link buttons hidden, the unlink button's up and down looks share one pixmap (same
  // cache key), so pressing it shows no change.
  window.ShowLinkButtons(false);
  auto* unlink = Find<PictureButton>("UnLinkBtn");
  EXPECT_EQ(unlink->Picture(PictureButton::LookUp).cacheKey(),
            unlink->Picture(PictureButton::LookDown).cacheKey());
}

// The list always has 15 entries, each shown as its 1-based number, a dash and the mode name. An
// empty name gives "2-". The selected index 4 survives the rebuild.
TEST_F(LinkedWindowTest, ModeListIsRebuiltFromTheModeNamesKeepingTheSelection) {
  auto* list = Find<QComboBox>("SysModeBox");
  list->setCurrentIndex(4);
  link.Params().ModeNames[0] = "KTV";
  link.Params().ModeNames[14] = "Party";
  window.RebuildModeList();
  ASSERT_EQ(list->count(), 15);
  EXPECT_EQ(list->itemText(0), "1-KTV");
  EXPECT_EQ(list->itemText(1), "2-");
  EXPECT_EQ(list->itemText(14), "15-Party");
  EXPECT_EQ(list->currentIndex(), 4);
}

// Cells are written straight into the store and then refreshed. The controls must show them, and
// nothing may be sent. The pane doubles the level bar's value, so 30 shows "60". Frequency index
// 204 shows "1000.0" and Q value 16 shows "1.00".
TEST_F(LinkedWindowTest, RefreshAllPagesShowsStoredValuesWithoutSending) {
  Connected();
  ParamStore& store = link.Params();
  store.ChannelBlock.Set(5, 0, 30);   // main music level, sing set
  store.ChannelBlock.Set(0, 4, 2);    // music band 1: high shelf
  store.ChannelBlock.Set(0, 5, 204);  // 1000 Hz
  store.ChannelBlock.Set(0, 8, 16);   // shelving Q 1.00
  store.ChannelBlock.Set(3, 0, 0);    // echo effect phase "-"
  store.ChannelBlock.Set(6, 25, 1);   // sub muted
  store.ChannelBlock.Set(9, 32, 60);  // music volume
  window.RefreshAllPages();
  // No frame on the port means the refresh wrote nothing to the device. The next line checks that
  // sending is not left suppressed afterwards.
  EXPECT_TRUE(port.Frames().empty());
  EXPECT_FALSE(link.SendsSuppressed());
  EXPECT_EQ(Find<QSlider>("MainMusLevelBar")->value(), 30);
  EXPECT_EQ(Find<QLabel>("MainMusLevelPane")->text(), "60");
  EXPECT_EQ(Find<QComboBox>("MusModeBox1")->currentIndex(), 2);
  EXPECT_EQ(Find<PictureBox>("MusHSQBtn1")->Picture().cacheKey(),
            Find<PictureBox>("HSQ_ONImage")->Picture().cacheKey());
  EXPECT_EQ(Find<QLineEdit>("MusFreEdit1")->text(), "1000.0");
  EXPECT_EQ(Find<QLineEdit>("MusQEdit1")->text(), "1.00");
  EXPECT_EQ(Find<PictureButton>("EchoEffPhaseBtn")->text(), "-");
  EXPECT_EQ(Hint(Find("SubmuteBtn")), "1");
  EXPECT_EQ(Find<QSlider>("SysMusNormalVolBar")->value(), 60);
  EXPECT_EQ(Find<QLabel>("SysMusNormalVolPane")->text(), "60");
  // A refresh is not an edit, so the graph's last-changed address stays at 0.
  EXPECT_EQ(window.Bindings().LastChangedAddress, 0);
}

}  // namespace
}  // namespace aec::test

namespace aec::test {
namespace {

// A left press that no control takes reaches the window; only one on the
// title strip moves it (the window takes the press). Elsewhere it is left
// alone, so a picture's click is not swallowed by a system move.
TEST_F(LinkedWindowTest, OnlyTheTitleStripMovesTheWindow) {
  window.show();
  window.ShowPage(0);
  // moves is whether the window accepts the press. An accepted press is one the window takes to
  // start a move.
  const struct {
    QWidget* target;
    bool moves;
  } cases[] = {
      {Find("Label77"), true},      {Find("Image2"), true},
      {Find("RzGroupBox1"), false}, {Find("AdvTabSheet1_mus"), false},
      {Find("MusPEQBtn1"), false},  {Find("EQCotrolGrop"), false},
      {Find("COMEQlabel"), false},  {Find("RzGroupBox3"), false},
      {&window.Graph(), false},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.target, nullptr);
    // The press lands at the target's centre in its own coordinates. The global position is needed
    // for a move to start.
    const QPointF centre = QRectF(c.target->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, c.target->mapToGlobal(centre),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers to the target directly. A press the target ignores propagates up to its
    // parents, and finally to the window.
    QCoreApplication::sendEvent(c.target, &press);
    EXPECT_EQ(press.isAccepted(), c.moves) << c.target->objectName().toStdString();
    // The release lets any move that started end before the next case's press.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, c.target->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c.target, &release);
  }
}

// As on a system caption, a double-click on the title strip maximises the
// window and the next one restores it; elsewhere it does neither.
TEST_F(LinkedWindowTest, DoubleClickOnTheTitleStripMaximisesAndRestores) {
  window.show();
  const QRect normal = window.geometry();
  // The point (20, 10) is local to each target, so every double-click falls inside that widget's
  // own area.
  auto doubleClick = [](QWidget* target) {
    const QPointF at(20, 10);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &click);
  };
  // The group box is not part of the title strip, so its double-click must leave the window as it
  // was.
  doubleClick(Find("RzGroupBox1"));
  EXPECT_FALSE(window.isMaximized());
  doubleClick(Find("Label77"));
  EXPECT_TRUE(window.isMaximized());
  // The second part of the strip restores the window, and the geometry must equal the one recorded
  // before it was maximised.
  doubleClick(Find("Image2"));
  EXPECT_FALSE(window.isMaximized());
  EXPECT_EQ(window.geometry(), normal);
}

TEST_F(LinkedWindowTest, MaximiseThenRestoreReturnsToTheSameGeometry) {
  window.show();
  const QRect normal = window.geometry();
  // RzBmpButton1 toggles between maximised and normal. RzBmpButton2 minimises, so it is pressed
  // last, once the restore has been checked.
  Find<PictureButton>("RzBmpButton1")->click();
  EXPECT_TRUE(window.isMaximized());
  Find<PictureButton>("RzBmpButton1")->click();
  EXPECT_FALSE(window.isMaximized());
  EXPECT_EQ(window.geometry(), normal);
  Find<PictureButton>("RzBmpButton2")->click();
  EXPECT_TRUE(window.isMinimized());
}

}  // namespace
}  // namespace aec::test
