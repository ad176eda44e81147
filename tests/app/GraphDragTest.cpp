// Dragging the EQ graph's markers with the mouse, right-button Q steps, the
// change pump and the two EQ buttons under the graph, on the real window with
// a link object on an in-memory port.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "Frames.h"
#include "LinkedWindow.h"
#include "ScaleTables.h"
#include "Scales.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec::test {
namespace {

class GraphDragTest : public LinkedWindowTest {
 protected:
  void SetUp() override {
    window.ResetEq(AllChannels);
    window.WindowReady = true;
    Connected();
  }

  void OnPage(int page) {
    window.ShowPage(page);
    port.ClearWrites();
  }

  QWidget* Marker(int m) { return window.Graph().Marker(m); }

  static void Send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                   Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
  }
  void Press(QWidget* marker, Qt::MouseButton button = Qt::LeftButton) {
    pressed = button;
    Send(marker, QEvent::MouseButtonPress, Centre(marker), button, button);
  }
  // Moves the pointer by (dx, dy) from where it holds the marker.
  void MoveBy(QWidget* marker, int dx, int dy) {
    Send(marker, QEvent::MouseMove, Centre(marker) + QPoint(dx, dy), Qt::NoButton, pressed);
  }
  // Moves the pointer to `at` in the marker's coordinates.
  void MoveTo(QWidget* marker, QPoint at) {
    Send(marker, QEvent::MouseMove, at, Qt::NoButton, pressed);
  }
  void Release(QWidget* marker) {
    Send(marker, QEvent::MouseButtonRelease, Centre(marker), pressed, Qt::NoButton);
  }
  static QPoint Centre(QWidget* marker) { return {marker->width() / 2, marker->height() / 2}; }

  // One 20 ms tick of the link and the device's acknowledgement.
  void TickAndAck() {
    link.OnPaceTick();
    const std::uint8_t ack[2] = {0xFE, 0xBB};
    port.Deliver(ack);
  }
  int FramesTo(int channel) {
    int n = 0;
    for (const Bytes& frame : port.Frames()) n += frame.size() > 5 && frame[4] == channel;
    return n;
  }
  std::int32_t Image(int address) {
    return link.Params().ParamImage.Get(address >> 8, address & 0xFF);
  }

  Qt::MouseButton pressed = Qt::LeftButton;
};

constexpr int MainBand1Freq = 0x0500 + 31;
constexpr int MainBand1Gain = MainBand1Freq + 1;

TEST_F(GraphDragTest, BandMarkerSendsOnlyWhenAScaleIndexChanges) {
  OnPage(3);
  QWidget* marker = Marker(0);
  Press(marker);
  EXPECT_EQ(window.Bindings().ActiveEdit, window.Bindings().Main(MainBand1Gain));
  int changes = 0;
  std::int32_t last = Image(MainBand1Freq);
  for (int step = 0; step < 40; ++step) {
    MoveBy(marker, 1, 0);
    TickAndAck();
    if (Image(MainBand1Freq) != last) ++changes;
    last = Image(MainBand1Freq);
  }
  Release(marker);
  EXPECT_GT(changes, 5);
  EXPECT_LT(changes, 40);  // several one-pixel moves stay on one index
  EXPECT_EQ(FramesTo(ChannelMain), changes);
  EXPECT_EQ(Image(MainBand1Gain), 120);  // a sideways move keeps the gain
  // The last frame carries the band as it is now, and the box shows it.
  const ParamStore& store = link.Params();
  std::array<std::int32_t, EqFieldCount> fields{};
  for (int f = 0; f < EqFieldCount; ++f) fields[f] = store.BandField(ChannelMain, 0, f);
  EXPECT_EQ(port.Frames().back(),
            BuildBlockFrame(CmdWrite, EqBlockAddress[ChannelMain], EqBandPayload(0, fields)));
  EXPECT_EQ(qobject_cast<QLineEdit*>(window.Bindings().Main(MainBand1Freq))->text(),
            QString::fromLatin1(FreqScale.Text(last)));
}

TEST_F(GraphDragTest, DiagonalStepSendsOneBandFrameWithBothValues) {
  OnPage(3);
  QWidget* marker = Marker(0);
  Press(marker);
  MoveBy(marker, 30, -30);
  TickAndAck();
  TickAndAck();
  EXPECT_EQ(FramesTo(ChannelMain), 1);
  EXPECT_GT(Image(MainBand1Freq), 5);
  EXPECT_GT(Image(MainBand1Gain), 120);
  ASSERT_FALSE(port.Frames().empty());
  const Bytes frame = port.Frames().back();
  EXPECT_EQ(frame[10], Image(MainBand1Freq) & 0xFF);  // payload: band, type, freq, gain ...
  EXPECT_EQ(frame[12], Image(MainBand1Gain) & 0xFF);
}

TEST_F(GraphDragTest, BandMarkerStopsAtTheTopLineAnd20600Hz) {
  OnPage(3);
  QWidget* marker = Marker(1);
  Press(marker);
  MoveBy(marker, 5000, -5000);
  Release(marker);
  // Centred on the +12 dB line, the marker is shown whole against the top edge.
  EXPECT_EQ(window.Graph().MarkerPlace(1).y + marker->height() / 2, 0);
  EXPECT_EQ(marker->y(), 0);
  EXPECT_EQ(Image(MainBand1Freq + 5), 361);  // 20600.0 Hz
  EXPECT_EQ(Image(MainBand1Gain + 5), 180);  // +12.0 dB
  EXPECT_EQ(qobject_cast<QLineEdit*>(window.Bindings().Main(MainBand1Gain + 5))->text(), "12.0");
}

// A band at +12 dB or -24 dB shows its whole marker against the graph's edge,
// away from the line its value lies on. Pressed where it is shown and dragged
// in small steps, it moves its value by the pixels the pointer travelled from
// the press, as anywhere else on the graph.
TEST_F(GraphDragTest, AMarkerAtTheTopOrBottomIsShownWholeAndDragsFromItsValue) {
  const struct {
    const char* what;
    int gainIndex;
    int step;  // pixels per move, five moves
  } cases[] = {
      {"+12 dB, down", GainIndexMax, 2},
      {"+12 dB, up: stays", GainIndexMax, -2},
      {"-24 dB, up", 0, -2},
      {"-24 dB, down: stays", 0, 2},
  };
  constexpr int Moves = 5;
  constexpr int Band2Gain = MainBand1Gain + EqFieldCount;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    link.Params().StoreWrite(Band2Gain, c.gainIndex);
    window.RefreshAllControls(ChannelMain);
    OnPage(3);
    QWidget* marker = Marker(1);
    QWidget* image = Find("Image1");
    EXPECT_TRUE(image->rect().contains(marker->geometry()))
        << marker->geometry().y() << "+" << marker->height() << " in " << image->height();
    const std::int32_t freq = Image(MainBand1Freq + EqFieldCount);

    // The pointer in the graph's coordinates; each event gives it in the
    // marker's, wherever the marker is shown.
    QPoint pointer = marker->pos() + Centre(marker);
    Send(marker, QEvent::MouseButtonPress, pointer - marker->pos(), Qt::LeftButton, Qt::LeftButton);
    for (int k = 0; k < Moves; ++k) {
      pointer += QPoint(0, c.step);
      Send(marker, QEvent::MouseMove, pointer - marker->pos(), Qt::NoButton, Qt::LeftButton);
      TickAndAck();
    }
    Send(marker, QEvent::MouseButtonRelease, pointer - marker->pos(), Qt::LeftButton, Qt::NoButton);
    TickAndAck();

    const GraphAxis& axis = window.Graph().Axis();
    const double line = std::lround(axis.GainToGraphY(GainDb(c.gainIndex)));
    const double db = std::clamp(axis.GraphYToGain(line + Moves * c.step), -24.0, 12.0);
    EXPECT_EQ(Image(Band2Gain), std::lround(ValueToIndex(ValueKindGain, db)));
    EXPECT_EQ(Image(MainBand1Freq + EqFieldCount), freq);
    EXPECT_TRUE(image->rect().contains(marker->geometry()));
  }
}

TEST_F(GraphDragTest, DraggingFollowsTheGraphsSizeAfterAResize) {
  window.show();
  window.resize(MainWindow::ClientWidth + 300, MainWindow::ClientHeight + 100);
  OnPage(3);
  const GraphAxis& axis = window.Graph().Axis();
  ASSERT_EQ(axis.width, Find("Image1")->width());
  ASSERT_EQ(axis.width, 817 + 300);
  QWidget* marker = Marker(0);
  Press(marker);
  // Onto the 1000 Hz line of the wider graph, 6 dB up.
  const int dx = static_cast<int>(std::lround(axis.FreqToGraphX(1000.0))) - marker->x() - 7;
  const int dy = static_cast<int>(std::lround(axis.GainToGraphY(6.0))) - marker->y() - 7;
  MoveBy(marker, dx, dy);
  Release(marker);
  EXPECT_EQ(FreqScale.Text(Image(MainBand1Freq)), "1000.0");
  EXPECT_EQ(Image(MainBand1Gain), 150);
}

TEST_F(GraphDragTest, MicrophoneHighPassIsPinnedAt309HzAndSendsOffAtTheLeft) {
  OnPage(1);
  QWidget* marker = Marker(HighPassMarker);
  auto* bar = Find<QSlider>("MicHPFreBar");
  Press(marker);
  MoveBy(marker, 5000, 40);
  TickAndAck();
  EXPECT_EQ(Image(0x0100), 143);
  EXPECT_EQ(bar->value(), 143);
  EXPECT_EQ(Find<QLabel>("MicHPFrePane")->text(), "303.0Hz");
  const int pinnedTop = marker->y();
  MoveBy(marker, -5000, 0);
  TickAndAck();
  Release(marker);
  EXPECT_EQ(Image(0x0100), 0);
  EXPECT_EQ(Find<QLabel>("MicHPFrePane")->text(), "Off");
  EXPECT_EQ(marker->y(), pinnedTop);  // filter markers move only sideways
  const std::vector<Bytes> frames = port.Frames();
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front(), BuildValueFrame(CmdWrite, 0x0100, 143));
  EXPECT_NE(std::find(frames.begin(), frames.end(), BuildValueFrame(CmdWrite, 0x0100, 0)),
            frames.end());
}

TEST_F(GraphDragTest, EchoLowPassSendsOffAtTheRightAndStopsAt500Hz) {
  link.Params().StoreWrite(0x0305, 100);
  window.RefreshAllControls(ChannelEcho);
  OnPage(2);
  QWidget* marker = Marker(LowPassMarker);
  Press(marker);
  MoveBy(marker, 5000, 0);
  TickAndAck();
  EXPECT_EQ(Image(0x0305), 194);
  MoveBy(marker, -5000, 0);
  TickAndAck();
  Release(marker);
  EXPECT_EQ(Image(0x0305), 0);  // 500 Hz, the first position of the pane
  EXPECT_EQ(Find<QLabel>("EchoLPFrePane")->text(), "500.0Hz");
}

TEST_F(GraphDragTest, MusicMarkersMoveOnlyInManualMode) {
  link.Params().StoreWrite(0x0000, 0);  // automatic
  window.RefreshAllControls(AllChannels);
  OnPage(0);
  QWidget* marker = Marker(2);
  const QPoint before = marker->pos();
  Press(marker);
  MoveBy(marker, 40, -40);
  Release(marker);
  TickAndAck();
  EXPECT_EQ(marker->pos(), before);
  EXPECT_EQ(FramesTo(ChannelMusic), 0);

  window.AutoModeBtnClick(Find<PictureButton>("ManulModeBtn"));
  TickAndAck();
  port.ClearWrites();
  Press(marker);
  MoveBy(marker, 40, -40);
  Release(marker);
  TickAndAck();
  EXPECT_NE(marker->pos(), before);
  EXPECT_EQ(FramesTo(ChannelMusic), 1);
}

TEST_F(GraphDragTest, PressesBeforeTheWindowIsReadyDoNothing) {
  window.WindowReady = false;
  OnPage(3);
  QWidget* marker = Marker(0);
  const QPoint before = marker->pos();
  Press(marker);
  MoveBy(marker, 40, -40);
  Release(marker);
  TickAndAck();
  EXPECT_EQ(marker->pos(), before);
  EXPECT_TRUE(port.Frames().empty());
}

TEST_F(GraphDragTest, RightButtonStepsTheQOnTheMarkerAndEveryThreePixelsOverTheImage) {
  OnPage(3);
  const int q = 0x0500 + 30 + 2 * EqFieldCount + EqFieldQ;  // band 3
  QWidget* marker = Marker(2);
  const QPoint before = marker->pos();
  Press(marker, Qt::RightButton);  // at (7, 7)
  EXPECT_EQ(window.Bindings().ActiveEdit, window.Bindings().Main(q));
  MoveTo(marker, {8, 7});
  EXPECT_EQ(Image(q), 17);
  MoveTo(marker, {9, 9});  // any amount to the right is one step
  EXPECT_EQ(Image(q), 18);
  MoveTo(marker, {9, 3});  // no sideways move: no step
  EXPECT_EQ(Image(q), 18);
  MoveTo(marker, {8, 7});
  EXPECT_EQ(Image(q), 17);
  EXPECT_EQ(marker->pos(), before);
  // Over the image, away from the marker: one step per 3 pixels.
  MoveTo(marker, {30, 7});
  EXPECT_EQ(Image(q), 18);
  MoveTo(marker, {32, 7});
  EXPECT_EQ(Image(q), 18);
  MoveTo(marker, {35, 7});
  EXPECT_EQ(Image(q), 19);
  Release(marker);
  EXPECT_EQ(window.Bindings().ActiveEdit, window.Bindings().Main(q - 1));  // the gain box
  EXPECT_EQ(window.Graph().Slots().Slot(2).q, static_cast<float>(QScale.Value(19)));
}

// Resting the pointer on a marker or on the graph shows how the buttons drag:
// the left one moves frequency and gain, the right one steps the Q by
// sideways moves only.
TEST_F(GraphDragTest, TheGraphsTipSaysWhatEachButtonDragDoes) {
  window.show();
  OnPage(3);
  for (QWidget* target : {Marker(0), Find("Image1")}) {
    SCOPED_TRACE(target->objectName().toStdString());
    QToolTip::hideText();
    const QPoint at = Centre(target);
    QHelpEvent help(QEvent::ToolTip, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &help);
    const QString tip = QToolTip::text();
    EXPECT_TRUE(tip.contains(QStringLiteral("左键")) && tip.contains(QStringLiteral("频率")) &&
                tip.contains(QStringLiteral("增益")))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("右键")) && tip.contains(QStringLiteral("左右移动")) &&
                tip.contains(QStringLiteral("Q值")))
        << tip.toStdString();
  }
  QToolTip::hideText();
}

TEST_F(GraphDragTest, ADragToTheIndexAnotherBandLastSentStillSendsIt) {
  OnPage(3);
  QWidget* first = Marker(0);
  Press(first);
  MoveBy(first, 60, 0);
  Release(first);
  const std::int32_t reached = Image(MainBand1Freq);
  // Band 2 starts at index 77; drag it onto the index band 1 reached.
  QWidget* second = Marker(1);
  const double target = window.Graph().Axis().FreqToGraphX(FreqScale.Value(reached));
  Press(second);
  MoveBy(second, static_cast<int>(target) - (second->x() + second->width() / 2), 0);
  Release(second);
  EXPECT_EQ(Image(MainBand1Freq + 5), reached);
}

TEST_F(GraphDragTest, OnlyTheGraphsMarkersAreDragged) {
  OnPage(3);
  // Another widget the window watches, with the Tag EP1 carries.
  auto* stranger = new QLabel(QStringLiteral("x"), &window);
  stranger->setGeometry(10, 300, 40, 20);
  stranger->installEventFilter(&window);
  const QPoint before = stranger->pos();
  const std::int32_t band1 = Image(MainBand1Freq);
  Press(stranger);
  EXPECT_FALSE(window.Drag().dragging);
  MoveBy(stranger, 40, -40);
  Release(stranger);
  TickAndAck();
  EXPECT_EQ(stranger->pos(), before);
  EXPECT_EQ(Image(MainBand1Freq), band1);
  EXPECT_EQ(FramesTo(ChannelMain), 0);
}

TEST_F(GraphDragTest, OnlyTheLeftAndRightButtonsHoldAMarker) {
  OnPage(3);
  QWidget* marker = Marker(0);
  const QPoint before = marker->pos();
  Press(marker, Qt::MiddleButton);
  EXPECT_FALSE(window.Drag().dragging);
  MoveBy(marker, 40, -40);
  Release(marker);
  TickAndAck();
  EXPECT_EQ(marker->pos(), before);
  EXPECT_EQ(FramesTo(ChannelMain), 0);
  // The pump goes on following changes made anywhere.
  qobject_cast<QSlider*>(window.Bindings().Extra(MainBand1Gain, 0))->setValue(150);
  window.OnGraphPumpTick();
  EXPECT_EQ(window.Graph().Slots().Slot(0).gain, 6.0f);
}

// How the graph draws the value of a slot's frequency control.
enum class Drawn { Band, HighPass, EchoLowPass };

struct RestCase {
  const char* what;
  int page;
  int marker;
  int dx;
  int dy;
  int freqAddress;
  Drawn drawn;
};

TEST_F(GraphDragTest, AReleasedMarkerRestsWhereItsValueIsDrawn) {
  const RestCase cases[] = {
      {"microphone HPF", 1, HighPassMarker, 120, 0, 0x0100, Drawn::HighPass},
      {"microphone HPF far left, off", 1, HighPassMarker, -5000, 0, 0x0100, Drawn::HighPass},
      {"main HPF", 3, HighPassMarker, 95, 0, 0x0510, Drawn::HighPass},
      {"echo HPF", 2, HighPassMarker, 150, 0, 0x0304, Drawn::HighPass},
      {"echo LPF", 2, LowPassMarker, 151, 0, 0x0305, Drawn::EchoLowPass},
      {"main band 2", 3, 1, 37, -23, MainBand1Freq + EqFieldCount, Drawn::Band},
  };
  for (const RestCase& c : cases) {
    SCOPED_TRACE(c.what);
    OnPage(c.page);
    QWidget* marker = Marker(c.marker);
    Press(marker);
    MoveBy(marker, c.dx, c.dy);
    TickAndAck();
    Release(marker);
    TickAndAck();

    const std::int32_t v = Image(c.freqAddress);
    CurveSlot sent;
    switch (c.drawn) {
      case Drawn::Band:
        sent.frequency = static_cast<float>(FreqScale.Value(v));
        sent.gain = static_cast<float>(GainDb(Image(c.freqAddress + 1)));
        break;
      case Drawn::HighPass: {
        const auto index = FilterFreqIndex(v);
        sent.frequency = index ? static_cast<float>(FreqScale.Value(*index)) : 19.0f;
        break;
      }
      case Drawn::EchoLowPass: {
        const auto index = LowPassFreqIndex(v);
        sent.frequency = static_cast<float>(FreqScale.Value(index ? *index : 361));
        break;
      }
    }
    const GraphPoint rest = MarkerTopLeft(sent, marker->height(), window.Graph().Axis());
    EXPECT_EQ(marker->x(), rest.x) << "value " << v;
    if (c.drawn == Drawn::Band) {
      EXPECT_EQ(marker->y(), rest.y);
    }
  }
}

TEST_F(GraphDragTest, PumpRedrawsAfterAChangeMadeAnywhere) {
  OnPage(3);
  auto* gainBar = qobject_cast<QSlider*>(window.Bindings().Extra(MainBand1Gain, 0));
  ASSERT_NE(gainBar, nullptr);
  gainBar->setValue(150);  // +6 dB
  EXPECT_EQ(window.Graph().Slots().Slot(0).gain, 0.0f);
  window.OnGraphPumpTick();
  EXPECT_EQ(window.Graph().Slots().Slot(0).gain, 6.0f);
  EXPECT_EQ(window.LastDrawnAddress, MainBand1Gain);
}

TEST_F(GraphDragTest, EqPassTwiceRestoresTheBypassValue) {
  OnPage(3);
  auto* pass = Find<PictureButton>("MusEQAllpassBtn");
  EXPECT_EQ(Tag(pass), 0x051D);
  const std::int32_t before = Image(0x051D);
  pass->click();
  EXPECT_EQ(Image(0x051D), 1);
  EXPECT_EQ(window.EqPassState[ChannelMain], 1);
  EXPECT_FALSE(Find("EQPassLabel")->isHidden());
  pass->click();
  EXPECT_EQ(Image(0x051D), before);
  EXPECT_TRUE(Find("EQPassLabel")->isHidden());
  const std::vector<Bytes> expected{BuildValueFrame(CmdWrite, 0x051D, 1)};
  ASSERT_GE(port.Frames().size(), 1u);
  EXPECT_EQ(port.Frames()[0], expected[0]);
}

TEST_F(GraphDragTest, EqResetButtonResetsThePageChannel) {
  OnPage(2);
  link.Params().StoreWrite(0x030E, 200);  // echo band 1 frequency
  Find<PictureButton>("EQResetBtn")->click();
  EXPECT_EQ(Image(0x030E), 5);
  for (int i = 0; i < 10; ++i) TickAndAck();
  EXPECT_EQ(FramesTo(ChannelEcho), 3);
}

TEST_F(GraphDragTest, PageSwitchRebindsEqPassColoursAndActiveEdit) {
  link.Params().StoreWrite(0x030C, 1);  // echo bypassed
  window.ShowPage(2);
  auto* pass = Find<PictureButton>("MusEQAllpassBtn");
  EXPECT_EQ(Tag(pass), 0x030C);
  EXPECT_EQ(Hint(pass), "1");
  EXPECT_EQ(window.EqPassState[ChannelEcho], 1);
  EXPECT_FALSE(Find("EQPassLabel")->isHidden());
  EXPECT_EQ(window.Graph().CurveColour(), CurveColourInputs);
  window.ShowPage(3);
  EXPECT_TRUE(Find("EQPassLabel")->isHidden());
  EXPECT_EQ(window.Graph().CurveColour(), CurveColourOutputs);
  EXPECT_EQ(window.Bindings().ActiveEdit, window.Bindings().Main(MainBand1Freq));
  link.Params().MicBSelected = 1;
  window.ShowPage(1);
  EXPECT_EQ(window.Graph().CurveColour(), MicGroupBColour);
  window.ShowPage(0);
  EXPECT_EQ(window.Graph().CurveColour(), CurveColourInputs);
}

}  // namespace
}  // namespace aec::test
