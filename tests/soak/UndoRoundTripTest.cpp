// Undo and redo against the simulated processor on a pty: each kind of
// operator gesture made with the mouse or the keys, then Ctrl+Z and Ctrl+Y
// (or Ctrl+Shift+Z). After each, once the link has settled, the host's
// tables and the device's memory are where they were before the gesture (or
// after it), and every control of every page shows the device.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DeviceLink.h"
#include "EditHistory.h"
#include "MainWindow.h"
#include "QtSerialPort.h"
#include "ScreenChecker.h"
#include "SimPty.h"
#include "SoakSupport.h"
#include "Stamp.h"
#include "StatusDialog.h"
#include "Widgets.h"

namespace aec::soak {
namespace {

// The three views a gesture touches; the defaulted == compares every cell of all three tables.
struct Tables {
  ParamImageTable image;
  ChannelBlockTable host;
  ChannelBlockTable device;
  bool operator==(const Tables&) const = default;
};

// The cells where two states differ, for a failure's message.
std::string Differences(const Tables& a, const Tables& b) {
  // Each differing cell is printed as "b's value not a's value", so `a` is the state expected and
  // `b` the state found.
  std::string text;
  for (int c = 0; c < ChannelCount; ++c) {
    for (int i = 0; i < ParamImageColumns; ++i) {
      if (a.image.Get(c, i) != b.image.Get(c, i)) {
        text += " image " + std::to_string(c) + "/" + std::to_string(i) + ": " +
                std::to_string(b.image.Get(c, i)) + " not " + std::to_string(a.image.Get(c, i));
      }
    }
    for (int j = 0; j < ChannelBlockColumns; ++j) {
      if (a.host.Get(c, j) != b.host.Get(c, j)) {
        text += " host " + std::to_string(c) + "/" + std::to_string(j) + ": " +
                std::to_string(b.host.Get(c, j)) + " not " + std::to_string(a.host.Get(c, j));
      }
      if (a.device.Get(c, j) != b.device.Get(c, j)) {
        text += " device " + std::to_string(c) + "/" + std::to_string(j) + ": " +
                std::to_string(b.device.Get(c, j)) + " not " + std::to_string(a.device.Get(c, j));
      }
    }
  }
  return text;
}

class UndoRoundTrip : public ::testing::Test {
 public:
  // The gestures below use the operator's hand.
  void SetUp() override {
    // A fixed seed keeps the simulated device the same from run to run.
    SimOptions options;
    options.seed = 5;
    options.line = DeviceLine();
    device = std::make_unique<SimPty>(options);
    std::string error;
    ASSERT_TRUE(device->Start(&error)) << error;
    const QStringList ports{QString::fromStdString(device->SlavePath())};
    link = std::make_unique<DeviceLink>(port, window, [ports] { return ports; });
    // Every message is collected; the test fails at its end if any was shown.
    window.SetMessageAnswerer([this](const QString&, const QString& text) { messages << text; });
    // Every question is answered yes, so no confirmation waits for a click.
    window.SetQuestionAnswerer(
        [](const QString&, const QString&, QuestionButtons) { return true; });
    StartWindow(window, *link, dialog, programDir.path());
    ASSERT_TRUE(QTest::qWaitFor([this] { return link->IsConnected(); }, 60000))
        << messages.join(' ').toStdString();
    // The keys are sent to the focus widget, and Ctrl+Z and Ctrl+Y work as shortcuts, which need
    // the window to be the active one.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    // Manual mode, so that the music page's EQ may be changed too.
    Click(Named("ManulModeBtn"));
    ASSERT_TRUE(Settle());
  }

  // A missing control records a failure but returns null; Click does nothing with null, so the
  // test goes on to report what follows.
  template <class T = QWidget>
  T* Named(const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // {-1, -1} stands for "no point given": the click lands at the widget's centre.
  static void Click(QWidget* w, QPoint at = {-1, -1}) {
    if (!w) return;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.x() < 0 ? w->rect().center() : at);
  }
  // The tab buttons are numbered from 1: page 0 is "FormTabBtn1".
  void ShowPage(int page) {
    Click(Named(qPrintable(QStringLiteral("FormTabBtn%1").arg(page + 1))));
    QTest::qWait(5);
  }
  // The keys go where the operator's keys go: to the widget with the focus.
  void Keys(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }

  // The link idle, the device holding what the host holds, the graph drawn.
  bool Settle() {
    // Settled means connected, no frames queued, the device ready, and no cell a write can reach
    // differing between device and host; the wait is bounded at 10 s. The 50 ms pause happens even
    // on failure, and the result only tells whether the conditions held.
    const bool settled = WaitUntil(
        [this] {
          return link->IsConnected() && link->QueuesEmpty() && link->IsDeviceReady() &&
                 CompareBlocks(device->Snapshot().memory, link->Params().ChannelBlock).count == 0;
        },
        10000);
    QTest::qWait(50);  // a few turns of the graph pump
    return settled;
  }
  // The host's image and block, and the device's memory as it is now.
  Tables Take() {
    return {link->Params().ParamImage, link->Params().ChannelBlock, device->Snapshot().memory};
  }
  // Empty when every control shows the device, so EXPECT_EQ against "" prints the mismatches when
  // it fails.
  std::string ScreenFaults() {
    std::string text;
    for (const ScreenMismatch& m : checker.Check(device->Snapshot())) {
      text += m.Describe().toStdString() + "\n";
    }
    return text;
  }

  // A bar's handle, where a press grabs it.
  static QPoint Handle(TrackBar* bar) {
    // Builds the style option the slider itself would draw with, so the style reports where the
    // handle is drawn. For a vertical bar, upsideDown is the opposite of invertedAppearance, and
    // for a horizontal one it is the same; the != gives both.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.upsideDown = bar->invertedAppearance() != (bar->orientation() == Qt::Vertical);
    return bar->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar)
        .center();
  }
  // The first bar that is shown, can be used, has a range of at least 20 and at least 10 steps of
  // room below its maximum, and is the main control bound to its tag's address, so that moving it
  // changes a parameter.
  TrackBar* ShownBar() {
    for (TrackBar* bar : window.findChildren<TrackBar*>()) {
      if (bar->isVisible() && bar->isEnabled() && bar->maximum() - bar->minimum() >= 20 &&
          bar->value() < bar->maximum() - 10 &&
          window.Bindings().Main(static_cast<ParamAddress>(Tag(bar))) == bar) {
        return bar;
      }
    }
    return nullptr;
  }

  // The pointer ends at `from` plus `moves` times `by`: from (10, 10) by (3, 0) over 8 moves, it
  // is released at (34, 10). The 2 ms waits let the window handle each move before the next.
  void Drag(QWidget* target, QPoint from, QPoint by, int moves, Qt::MouseButton button) {
    SendMouse(target, QEvent::MouseButtonPress, from, button, button);
    QPoint at = from;
    for (int m = 0; m < moves; ++m) {
      at += by;
      SendMouse(target, QEvent::MouseMove, at, Qt::NoButton, button);
      QTest::qWait(2);
    }
    SendMouse(target, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  static QPoint Centre(QWidget* w) { return w->rect().center(); }
  // A marker is dragged by the pointer's place in the graph, wherever the
  // marker has gone meanwhile.
  void MarkerDrag(int marker, QPoint by, int moves) {
    // The pointer is tracked in the graph's coordinates and each event is made relative to where
    // the marker is now: with the marker at (100, 50) and its centre at (5, 5), the press is at
    // (5, 5); after a move of (4, -3), with the marker moved to (104, 47), the event is again at
    // (5, 5).
    QWidget* m = window.Graph().Marker(marker);
    QPoint pointer = m->pos() + Centre(m);
    SendMouse(m, QEvent::MouseButtonPress, pointer - m->pos(), Qt::LeftButton, Qt::LeftButton);
    for (int k = 0; k < moves; ++k) {
      pointer += by;
      SendMouse(m, QEvent::MouseMove, pointer - m->pos(), Qt::NoButton, Qt::LeftButton);
      QTest::qWait(2);
    }
    SendMouse(m, QEvent::MouseButtonRelease, pointer - m->pos(), Qt::LeftButton, Qt::NoButton);
  }
  // Click to focus, Ctrl+A to select all, Backspace to clear, then the characters one by one, and
  // Return to commit.
  void TypeInto(const char* name, const QString& text) {
    auto* box = Named<EditBox>(name);
    Click(box);
    SendKey(box, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    SendKey(box, Qt::Key_Backspace, QStringLiteral("\b"));
    for (const QChar ch : text) TypeChar(box, ch);
    SendKey(box, Qt::Key_Return, QStringLiteral("\r"));
  }

  std::unique_ptr<SimPty> device;
  MainWindow window;
  QtSerialPort port;
  std::unique_ptr<DeviceLink> link;
  StatusDialog dialog;
  QStringList messages;
  QTemporaryDir programDir;
  ScreenChecker checker{window};
};

struct Gesture {
  const char* name;
  int page;
  std::function<void(UndoRoundTrip&)> make;
};

TEST_F(UndoRoundTrip, EachGestureIsOneStepUndoneAndRedoneOnTheTablesTheScreenAndTheDevice) {
  // The clipboard holds the filters the "EQ paste" gesture pastes; it is set before any gesture
  // runs.
  QGuiApplication::clipboard()->setText(
      QStringLiteral("Filter 1: ON PK Fc 250 Hz Gain -4.5 dB Q 2.0\n"
                     "Filter 2: ON LSC Fc 80 Hz Gain 3.0 dB Q 0.7\n"));
  const std::vector<Gesture> gestures = {
      {"marker drag", 3,
       [](UndoRoundTrip& t) {
         t.MarkerDrag(0, {4, -3}, 12);
       }},
      {"right-button Q adjust", 1,
       [](UndoRoundTrip& t) {
         QWidget* m = t.window.Graph().Marker(2);
         // A right-button drag of marker 2 on page 1, 24 pixels to the right in steps of 3.
         t.Drag(m, Centre(m), {3, 0}, 8, Qt::RightButton);
       }},
      {"slider drag", 2,
       [](UndoRoundTrip& t) {
         TrackBar* bar = t.ShownBar();
         ASSERT_NE(bar, nullptr);
         // Rightward for a horizontal bar, upward for a vertical one.
         const QPoint by = bar->orientation() == Qt::Horizontal ? QPoint(6, 0) : QPoint(0, -6);
         t.Drag(bar, Handle(bar), by, 6, Qt::LeftButton);
       }},
      {"keyboard steps on a slider", 6,
       [](UndoRoundTrip& t) {
         TrackBar* bar = t.ShownBar();
         ASSERT_NE(bar, nullptr);
         for (int k = 0; k < 4; ++k) {
           // Four steps, 20 ms apart; the test still expects them to add exactly one undo step.
           SendKey(bar, Qt::Key_Up);
           QTest::qWait(20);
         }
       }},
      {"a typed value", 0, [](UndoRoundTrip& t) { t.TypeInto("MusFreEdit3", "1.5k"); }},
      {"a button", 3,
       [](UndoRoundTrip& t) {
         // The first two-state button shown whose tag's address lies in channel 5, leaving out the
         // music EQ pass button.
         for (PictureButton* b : t.window.findChildren<PictureButton*>()) {
           if (b->isVisible() && b->isEnabled() && b->Kind() == ButtonKind::TwoState &&
               Tag(b) != AddrMusicEqPass && ChannelOf(static_cast<ParamAddress>(Tag(b))) == 5) {
             Click(b);
             return;
           }
         }
         ADD_FAILURE() << "no mute button on the main output page";
       }},
      {"a list choice", 5,
       [](UndoRoundTrip& t) {
         // The first list shown that has an entry after its current one; Down moves it to that
         // next entry.
         for (QComboBox* list : t.window.findChildren<QComboBox*>()) {
           if (list->isVisible() && list->isEnabled() && list->currentIndex() + 1 < list->count()) {
             list->setFocus();
             SendKey(list, Qt::Key_Down);
             return;
           }
         }
         ADD_FAILURE() << "no list on the subwoofer page";
       }},
      {"EQ重置", 3, [](UndoRoundTrip& t) { Click(t.Named("EQResetBtn")); }},
      {"EQ pass", 4, [](UndoRoundTrip& t) { Click(t.Named("MusEQAllpassBtn")); }},
      {"EQ paste", 0,
       [](UndoRoundTrip& t) {
         // A right click 20 pixels in from the graph's lower right corner opens the EQ exchange
         // menu; the paste action is found by its caption and triggered, and the menu is then
         // closed.
         QWidget* graph = &t.window.Graph();
         const QPoint empty(graph->width() - 20, graph->height() - 20);
         QTest::mouseClick(graph, Qt::RightButton, Qt::NoModifier, empty);
         QMenu* menu = t.window.EqExchangeMenu();
         for (QAction* action : menu->actions()) {
           if (action->text() == QStringLiteral("粘贴EQ")) action->trigger();
         }
         menu->hide();
       }},
  };

  // Counts the gestures, so that the two redo keys take turns.
  int redoKey = 0;
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    ShowPage(g.page);
    // A shape of the device's own to come back to: the page's EQ changed.
    ASSERT_TRUE(Settle());
    const Tables before = Take();
    // The undo count before the gesture, so that the gesture can be checked to add exactly one
    // step.
    const int steps = window.History().UndoSteps();

    g.make(*this);
    ASSERT_TRUE(Settle());
    const Tables after = Take();
    // A gesture that changed nothing would make the undo and redo checks pass for no reason.
    ASSERT_NE(after, before) << "the gesture changed nothing";
    EXPECT_EQ(window.History().UndoSteps(), steps + 1);
    EXPECT_EQ(ScreenFaults(), "");

    Keys(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(Settle());
    // After the undo, the host's tables and the device's memory must equal `before` in every cell.
    EXPECT_EQ(Differences(before, Take()), "") << "undo";
    EXPECT_EQ(ScreenFaults(), "");

    // Ctrl+Y and Ctrl+Shift+Z take turns.
    if (redoKey++ % 2 == 0) {
      Keys(Qt::Key_Y, Qt::ControlModifier);
    } else {
      Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    ASSERT_TRUE(Settle());
    // After the redo, every cell must equal the state `after` the gesture.
    EXPECT_EQ(Differences(after, Take()), "") << "redo";
    EXPECT_EQ(ScreenFaults(), "");
  }
  // None of the gestures, undos or redos may have shown a message.
  EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

}  // namespace
}  // namespace aec::soak
