// A seeded random operator on the real window against the simulated processor
// on a bad but working line: acknowledgements a few milliseconds late,
// answers in pieces, answers run together, noise between frames. Every kind
// of control is used with the mouse, the keys and the wheel, the way a hand
// would; the system page's modes and presets come in between, and so do the
// awkward moments: typing and then leaving a box by a path other than Enter,
// edits while a transfer runs, commands while the device is disconnected.
// After every action the soak waits until the link is idle and the device
// holds what the host holds, then reads every bound control of every page
// and compares it with the device (ScreenChecker): the screen is the device.
//
//   AEC_SOAK_ACTIONS=N   number of actions (default 900)
//   AEC_SOAK_SEED=S      seed of the operator's and the device's dice
//   AEC_SOAK_TRACE=1     print every action, and the link's queues after it
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DeviceLink.h"
#include "EditHistory.h"
#include "MainWindow.h"
#include "PresetFiles.h"
#include "QtSerialPort.h"
#include "RoleDisplay.h"
#include "ScreenChecker.h"
#include "SimPty.h"
#include "SoakSupport.h"
#include "Stamp.h"
#include "StatusDialog.h"
#include "Widgets.h"

namespace aec::soak {
namespace {

const QString LossMessage = QStringLiteral("已断开连接!");
const QString ConnectFailedMessage = QStringLiteral("连接失败!");
const QString NotConnectedMessage = QStringLiteral("设备未连接!");
constexpr double FreezeBoundMs = 10000.0;
constexpr int LinkWaitMs = 60000;
// Settling is bounded: a link that stays busy this long is a fault of its own.
constexpr int SettleWaitMs = 30000;
// A frame written to the port reaches the device within milliseconds; one
// that has not after this long never will.
constexpr int FramesOnTheWayMs = 5000;
// The graph pump has turned this often since an action: whatever it had to
// draw, it has drawn.
constexpr int PumpTicksToDraw = 3;
// Distinct faults kept with their story; the rest are counted.
constexpr std::size_t FaultStoriesKept = 60;

// What the operator does, with how often, out of the sum of the weights.
enum class Act {
  PageTab,
  Toggle,           // phase, mute and radio buttons on the page
  TypePicture,      // the band type pictures
  SliderDrag,       // a track bar dragged with the mouse
  SliderKeys,       // a track bar stepped with the keys
  Spin,             // the small arrow pairs
  ListKeys,         // a drop-down list stepped with the keys
  MarkerDrag,       // a graph marker dragged with the left button
  QStep,            // the right button held on a band marker
  EditValid,        // a number typed into a band box
  EditInvalid,      // text that is not a usable number
  CommonPanelText,  // typing into the common band panel
  Wheel,            // the wheel over the window after a box click
  SingDance,
  MicGroup,
  AutoManual,
  EqReset,
  EqPass,
  ModeRecall,
  ModeSave,
  Unlock,
  PresetSave,
  PresetPick,
  PresetLoad,
  Reconnect,
  TypeThenReclick,      // a box typed into and clicked again
  TypeThenLeave,        // a box typed into, then another band's arrow, a marker or a tab
  MiddleMarker,         // the middle button pressed and let go on a marker
  WheelOnSystemPage,    // the wheel over the system page after a box click
  EditDuringTransfer,   // edits while an upload, a mode's reload or a mode save runs
  PresetSaveTwice,      // "保存数据到电脑" twice in a row
  PresetSystemLines,    // loading a file that holds system channel lines
  DisconnectedCommand,  // recall, save or load while disconnected
  Undo,                 // Ctrl+Z
  Redo,                 // Ctrl+Y or Ctrl+Shift+Z
  Count
};

struct ActInfo {
  const char* name;
  int weight;
};
constexpr std::array<ActInfo, static_cast<std::size_t>(Act::Count)> Acts{{
    {"page_tab", 70},
    {"toggle", 80},
    {"type_picture", 40},
    {"slider_drag", 110},
    {"slider_keys", 70},
    {"spin", 50},
    {"list_keys", 40},
    {"marker_drag", 110},
    {"q_step", 40},
    {"edit_valid", 60},
    {"edit_invalid", 30},
    {"common_panel_text", 25},
    {"wheel", 40},
    {"sing_dance", 15},
    {"mic_group", 15},
    {"auto_manual", 12},
    {"eq_reset", 12},
    {"eq_pass", 15},
    {"mode_recall", 8},
    {"mode_save", 6},
    {"unlock", 6},
    {"preset_save", 8},
    {"preset_pick", 6},
    {"preset_load", 8},
    {"reconnect", 3},
    {"type_then_reclick", 20},
    {"type_then_leave", 30},
    {"middle_marker", 12},
    {"wheel_on_system_page", 12},
    {"edit_during_transfer", 10},
    {"preset_save_twice", 5},
    {"preset_system_lines", 4},
    {"disconnected_command", 4},
    {"undo", 45},
    {"redo", 25},
}};

// The line's faults, changed every ProfileActions actions. None of them
// loses an acknowledgement: the link must stay up by design.
struct Profile {
  const char* name;
  SimFaults faults;
};
std::vector<Profile> Profiles() {
  SimFaults delays;
  delays.delayMinMs = 1;
  delays.delayMaxMs = 6;
  SimFaults split = delays;
  split.delayMinMs = 0;
  split.delayMaxMs = 4;
  split.splitChunkBytes = 3;
  split.splitGapMs = 1;
  SimFaults merged = delays;
  merged.delayMinMs = 0;
  merged.delayMaxMs = 4;
  merged.mergeReplies = true;
  merged.mergeWindowMs = 6;
  SimFaults noise = delays;
  noise.delayMinMs = 0;
  noise.delayMaxMs = 4;
  noise.garbageBytes = 4;
  SimFaults all = delays;
  all.splitChunkBytes = 4;
  all.splitGapMs = 1;
  all.mergeReplies = true;
  all.mergeWindowMs = 6;
  all.garbageBytes = 3;
  return {
      {"delays", delays}, {"split", split}, {"merged", merged}, {"garbage", noise}, {"all", all}};
}
constexpr int ProfileActions = 200;

class OperatorSoak : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_ = static_cast<std::uint32_t>(EnvInt("AEC_SOAK_SEED", 20260214));
    actions_ = EnvInt("AEC_SOAK_ACTIONS", 900);
    trace_ = EnvInt("AEC_SOAK_TRACE", 0) != 0;
    dice_.seed(seed_);
    profiles_ = Profiles();

    SimOptions options;
    options.seed = seed_;
    options.line = DeviceLine();
    options.faults = profiles_.front().faults;
    device = std::make_unique<SimPty>(options);
    std::string error;
    ASSERT_TRUE(device->Start(&error)) << error;
    const QStringList ports{QString::fromStdString(device->SlavePath())};
    link = std::make_unique<DeviceLink>(countedPort, window, [ports] { return ports; });
    window.SetMessageAnswerer([this](const QString&, const QString& text) {
      messages << text;
      ++messageCounts_[text.toStdString()];
    });
    window.SetQuestionAnswerer([this](const QString&, const QString&, QuestionButtons) {
      ++questions_;
      return true;
    });
    StartWindow(window, *link, dialog, programDir.path());
    ASSERT_TRUE(QTest::qWaitFor([this] { return link->IsConnected(); }, LinkWaitMs))
        << messages.join(' ').toStdString();
    // Counted after the pump's own handler, which was connected at start-up.
    QObject::connect(window.graphPumpTimer, &QTimer::timeout, [this] { ++pumpTicks_; });
    ActivateWindow();
  }

  // --- The operator's hand ---------------------------------------------------
  int Roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(dice_); }
  bool Chance(int percent) { return Roll(0, 99) < percent; }
  template <class T>
  T* Pick(const std::vector<T*>& from) {
    return from.empty()
               ? nullptr
               : from[static_cast<std::size_t>(Roll(0, static_cast<int>(from.size()) - 1))];
  }
  void Pause(int lo, int hi) { QTest::qWait(Roll(lo, hi)); }

  // Runs one synchronous piece of an action (events sent, handlers run) and
  // keeps the longest.
  template <class F>
  void Sync(F&& f) {
    QElapsedTimer clock;
    clock.start();
    f();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (ms > longestSyncMs_) {
      longestSyncMs_ = ms;
      longestSyncKind_ = Acts[static_cast<std::size_t>(current_)].name;
    }
    double& kindLongest = kindLongestMs_[static_cast<std::size_t>(current_)];
    kindLongest = std::max(kindLongest, ms);
  }

  template <class T>
  std::vector<T*> Shown() {
    std::vector<T*> found;
    for (T* w : window.findChildren<T*>()) {
      if (w->isVisible() && w->isEnabled()) found.push_back(w);
    }
    return found;
  }
  template <class T = QWidget>
  T* Named(const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
  }

  void Click(QWidget* w, QPoint at = {-1, -1}) {
    if (!w) return;
    if (at.x() < 0) at = w->rect().center();
    Sync([&] { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at); });
  }

  void ActivateWindow() {
    if (QApplication::activeWindow() == &window) return;
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window, 2000);
  }

  void ShowPage(int page) {
    if (window.CurrentPage() == page) return;
    Click(Named<PictureButton>(qPrintable(QStringLiteral("FormTabBtn%1").arg(page + 1))));
    Pause(5, 20);
  }
  void ShowEqPage() {
    if (window.CurrentPage() >= EqGroupCount) ShowPage(Roll(0, EqGroupCount - 1));
  }

  void TypeText(QWidget* box, const QString& text) {
    Sync([&] {
      SendKey(box, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
      SendKey(box, Qt::Key_Backspace, QStringLiteral("\b"));
      for (const QChar ch : text) TypeChar(box, ch);
    });
  }

  // --- Actions -----------------------------------------------------------------
  void PageTab() {
    const int page = Roll(0, PageCount - 1);
    Note(QStringLiteral("to %1").arg(page));
    ShowPage(page);
  }

  void Toggle() {
    std::vector<PictureButton*> pool;
    for (PictureButton* b : Shown<PictureButton>()) {
      const ButtonKind kind = b->Kind();
      if (kind != ButtonKind::Sign && kind != ButtonKind::TwoState && kind != ButtonKind::Radio)
        continue;
      if (b->objectName() == QLatin1String("MusEQAllpassBtn")) continue;  // its own action
      pool.push_back(b);
    }
    if (pool.empty()) {
      ShowPage(Roll(1, PageCount - 1));
      return;
    }
    PictureButton* b = Pick(pool);
    Note(b->objectName());
    Click(b);
  }

  void TypePictureClick() {
    std::vector<PictureBox*> pool;
    for (PictureBox* p : Shown<PictureBox>()) {
      if (Tag(p) != 0 && !window.Graph().isAncestorOf(p)) pool.push_back(p);
    }
    if (pool.empty()) {
      ShowPage(Roll(0, EqGroupCount - 1));
      return;
    }
    PictureBox* p = Pick(pool);
    Note(p->objectName());
    Click(p);
  }

  // A point along a bar's groove.
  QPoint AlongBar(const TrackBar* bar) {
    if (bar->orientation() == Qt::Horizontal) {
      return {Roll(0, bar->width() - 1), bar->height() / 2};
    }
    return {bar->width() / 2, Roll(0, bar->height() - 1)};
  }

  void SliderDrag() {
    TrackBar* bar = Pick(Shown<TrackBar>());
    if (!bar) return;
    Note(bar->objectName());
    QPoint at = AlongBar(bar);
    Sync([&] { SendMouse(bar, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); });
    const int steps = Roll(0, 8);
    for (int s = 0; s < steps; ++s) {
      Pause(3, 12);
      at += bar->orientation() == Qt::Horizontal ? QPoint(Roll(-15, 15), Roll(-2, 2))
                                                 : QPoint(Roll(-2, 2), Roll(-15, 15));
      Sync([&] { SendMouse(bar, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); });
    }
    Sync([&] { SendMouse(bar, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); });
  }

  void SliderKeys() {
    TrackBar* bar = Pick(Shown<TrackBar>());
    if (!bar) return;
    Note(bar->objectName());
    static constexpr int Keys[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Left, Qt::Key_Right,
                                   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Up,   Qt::Key_Down};
    const int presses = Roll(1, 6);
    for (int k = 0; k < presses; ++k) {
      int key = Keys[Roll(0, static_cast<int>(std::size(Keys)) - 1)];
      if (Chance(3)) key = Chance(50) ? Qt::Key_Home : Qt::Key_End;
      Sync([&] { SendKey(bar, key); });
      Pause(2, 10);
    }
  }

  void Spin() {
    std::vector<SpinButtons*> pool = Shown<SpinButtons>();
    SpinButtons* spin = Pick(pool);
    if (!spin) return;
    Note(spin->objectName());
    const bool first = Chance(50);
    const QPoint at = spin->Orientation() == Qt::Vertical
                          ? QPoint(spin->width() / 2, first ? 2 : spin->height() - 3)
                          : QPoint(first ? 2 : spin->width() - 3, spin->height() / 2);
    const int clicks = Roll(1, 4);
    for (int c = 0; c < clicks; ++c) {
      Click(spin, at);
      Pause(2, 12);
    }
  }

  void ListKeys() {
    std::vector<QComboBox*> pool = Shown<QComboBox>();
    QComboBox* list = Pick(pool);
    if (!list) return;
    Note(list->objectName());
    const int presses = Roll(1, 2);
    for (int k = 0; k < presses; ++k) {
      Sync([&] { SendKey(list, Chance(50) ? Qt::Key_Up : Qt::Key_Down); });
      Pause(2, 10);
    }
  }

  std::vector<QWidget*> ShownMarkers(bool bandsOnly) {
    std::vector<QWidget*> markers;
    for (int m = 0; m < MarkerCount; ++m) {
      if (bandsOnly && m >= HighPassMarker) continue;
      QWidget* marker = window.Graph().Marker(m);
      if (marker && marker->isVisible()) markers.push_back(marker);
    }
    return markers;
  }

  void MarkerDrag() {
    ShowEqPage();
    QWidget* marker = Pick(ShownMarkers(false));
    if (!marker) return;
    Note(marker->objectName());
    // The pointer, in the graph's coordinates; each event gives it in the
    // marker's, wherever the marker has gone.
    QPoint pointer = marker->pos() + QPoint(marker->width() / 2, marker->height() / 2);
    auto at = [&] { return pointer - marker->pos(); };
    Sync(
        [&] { SendMouse(marker, QEvent::MouseButtonPress, at(), Qt::LeftButton, Qt::LeftButton); });
    const int steps = Roll(2, 25);
    const int big = Chance(10) ? 400 : 0;
    for (int s = 0; s < steps; ++s) {
      if (s % 3 == 0) Pause(1, 10);
      pointer += QPoint(Roll(-8, 8), Roll(-8, 8));
      if (s == steps / 2 && big) pointer += QPoint(Roll(-big, big), Roll(-big, big));
      Sync([&] { SendMouse(marker, QEvent::MouseMove, at(), Qt::NoButton, Qt::LeftButton); });
    }
    Sync(
        [&] { SendMouse(marker, QEvent::MouseButtonRelease, at(), Qt::LeftButton, Qt::NoButton); });
  }

  void QStep() {
    ShowEqPage();
    QWidget* marker = Pick(ShownMarkers(true));
    if (!marker) return;
    Note(marker->objectName());
    QPoint at(marker->width() / 2, marker->height() / 2);
    Sync(
        [&] { SendMouse(marker, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton); });
    const int steps = Roll(1, 12);
    const bool wander = Chance(30);  // off the marker, over the graph image
    for (int s = 0; s < steps; ++s) {
      if (s % 2 == 0) Pause(1, 8);
      at += QPoint(wander ? Roll(-6, 6) : Roll(-2, 2), Roll(-1, 1));
      Sync([&] { SendMouse(marker, QEvent::MouseMove, at, Qt::NoButton, Qt::RightButton); });
    }
    Sync([&] { SendMouse(marker, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton); });
  }

  std::vector<EditBox*> BandBoxes() {
    std::vector<EditBox*> pool;
    for (EditBox* box : Shown<EditBox>()) {
      const ControlRole role = Role(box);
      if (role < ControlRole::Frequency || role > ControlRole::Q) continue;
      if (window.Bindings().Main(static_cast<ParamAddress>(Tag(box))) != box) continue;
      pool.push_back(box);
    }
    return pool;
  }

  QString ValidText(ControlRole role) {
    switch (role) {
      case ControlRole::Frequency: {
        const int hz = Roll(15, 22000);
        return Chance(50) ? QString::number(hz) : QString::number(hz + Roll(0, 99) / 100.0, 'f', 2);
      }
      case ControlRole::Gain:
        return QString::number(Roll(-260, 140) / 10.0, 'f', Roll(0, 1));
      default:
        return QString::number(Roll(3, 1500) / 100.0, 'f', Roll(0, 2));
    }
  }
  QString InvalidText() {
    static const char* const Texts[] = {"",   "abc",  "1.2.3", "--3", "-",   ".",      "1e3",
                                        "+5", "12,5", "0x1F",  "-.-", "9-9", "-99999", "99999999"};
    if (Chance(8)) return QString(320, QLatin1Char('9'));  // beyond a double
    if (Chance(8)) return QStringLiteral("一二三");
    return QString::fromLatin1(Texts[Roll(0, static_cast<int>(std::size(Texts)) - 1)]);
  }

  // Applies the typed text the way the operator chose: Enter, Tab, or a
  // click somewhere else.
  void Leave(EditBox* box) {
    const int how = Roll(0, 3);
    if (how <= 1) {
      Sync([&] { SendKey(box, Qt::Key_Return, QStringLiteral("\r")); });
    } else if (how == 2) {
      Sync([&] { SendKey(box, Qt::Key_Tab, QStringLiteral("\t")); });
    } else {
      QWidget* elsewhere = Pick(BandBoxes());
      if (!elsewhere || elsewhere == box) elsewhere = Named("FormTabBtn1");
      Click(elsewhere);
    }
  }

  void EditText(bool valid) {
    ShowEqPage();
    EditBox* box = Pick(BandBoxes());
    if (!box) return;
    ActivateWindow();
    const QString text = valid ? ValidText(Role(box)) : InvalidText();
    Note(box->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\""));
    Click(box);
    Pause(1, 8);
    TypeText(box, text);
    Pause(1, 8);
    Leave(box);
  }

  void CommonPanelText() {
    ShowEqPage();
    static const char* const Boxes[] = {"ComEQFreEdit", "ComEQGainEdit", "ComEQQvalueEdit"};
    auto* box = Named<EditBox>(Boxes[Roll(0, 2)]);
    if (!box || !box->isVisible()) return;
    ActivateWindow();
    const QString text = Chance(70) ? ValidText(Role(box)) : InvalidText();
    Note(box->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\""));
    Click(box);
    TypeText(box, text);
    Sync([&] { SendKey(box, Qt::Key_Return, QStringLiteral("\r")); });
  }

  void Wheel() {
    ShowEqPage();
    EditBox* box = Pick(BandBoxes());
    if (!box) return;
    Note(box->objectName());
    Click(box);
    std::vector<QWidget*> over = Shown<QWidget>();
    const int turns = Roll(1, 6);
    for (int t = 0; t < turns; ++t) {
      QWidget* target = Pick(over);
      const QPoint at(Roll(0, std::max(0, target->width() - 1)),
                      Roll(0, std::max(0, target->height() - 1)));
      const int delta = Chance(50) ? 120 : -120;
      Sync([&] { SendWheel(target, at, delta); });
      Pause(2, 15);
    }
  }

  // Presses one of a pair after making it reachable: the scene buttons need
  // manual mode and a page that shows them.
  void ClickShown(const char* name, int pageIfHidden) {
    auto* button = Named<PictureButton>(name);
    if (!button) return;
    if (!button->isVisible()) ShowPage(pageIfHidden);
    Note(QString::fromLatin1(name));
    Click(button);
  }

  void SingDance() {
    if (!Named("SingModeBtn")->isEnabled()) ClickShown("ManulModeBtn", 0);
    Pause(5, 20);
    ClickShown(Chance(50) ? "SingModeBtn" : "DiscoModeBtn", 0);
  }
  void MicGroup() {
    ShowPage(MicPage);
    ClickShown(Chance(50) ? "MicABtn" : "MicBBtn", MicPage);
  }
  void AutoManual() { ClickShown(Chance(65) ? "ManulModeBtn" : "AutoModeBtn", 0); }
  void EqReset() {
    ShowEqPage();
    ClickShown("EQResetBtn", 3);
  }
  void EqPass() {
    ShowEqPage();
    ClickShown("MusEQAllpassBtn", 3);
  }

  // The mode list on the system page: the first entry, then down.
  void ChooseMode(int mode) {
    auto* modes = Named<QComboBox>("SysModeBox");
    Sync([&] { SendKey(modes, Qt::Key_Home); });
    for (int k = 0; k < mode; ++k) Sync([&] { SendKey(modes, Qt::Key_Down); });
  }

  void ModeRecall() {
    ShowPage(SystemPage);
    const int mode = Roll(0, ModeCount - 1);
    Note(QStringLiteral("mode %1").arg(mode + 1));
    ChooseMode(mode);
    Pause(5, 30);
    Click(Named("RzBmpButton121"));
  }

  void Unlock(bool right) {
    ShowPage(SystemPage);
    auto* field = Named<QLineEdit>("SysPassEdit");
    Note(right ? QStringLiteral("right password") : QStringLiteral("wrong password"));
    Click(field);
    TypeText(field, right ? QStringLiteral("123456") : QString::number(Roll(100000, 999999)));
    Click(Named("RzBmpButton118"));
    Pause(5, 20);
    if (right) Click(Named(Chance(80) ? "SysManagerBtn" : "SysUserBtn"));
  }

  QString SomeName() {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name;
    const int length = Roll(1, 12);
    for (int k = 0; k < length; ++k) name += QLatin1Char(Letters[Roll(0, 35)]);
    return name;
  }

  void ModeSave() {
    ShowPage(SystemPage);
    if (!Named("RzBmpButton138")->isEnabled()) {
      Unlock(true);
      Pause(5, 20);
      if (!Named("RzBmpButton138")->isEnabled()) Click(Named("SysManagerBtn"));
    }
    const int mode = Roll(0, ModeCount - 1);
    ChooseMode(mode);
    auto* name = Named<QLineEdit>("PresetModeEdit");
    const QString text = SomeName();
    Note(QStringLiteral("mode %1 \"%2\"").arg(mode + 1).arg(text));
    Click(name);
    TypeText(name, text);
    Click(Named("RzBmpButton138"));
  }

  void PresetSave() {
    ShowPage(SystemPage);
    static const char* const Names[] = {"venue", "rehearsal", "club", "late-show"};
    const QString name = Chance(75) ? QString::fromLatin1(Names[Roll(0, 3)]) : SomeName();
    Note(name);
    auto* edit = Named<QLineEdit>("FileEdit");
    Click(edit);
    TypeText(edit, name);
    Click(Named("RzBmpButton120"));
  }

  void PresetPick() {
    ShowPage(SystemPage);
    auto* grid = Named<QTableWidget>("ValueListEditor1");
    if (grid->rowCount() == 0) return;
    const int row = Roll(0, grid->rowCount() - 1);
    QTableWidgetItem* item = grid->item(row, 1);
    if (!item) return;
    grid->scrollToItem(item);
    Note(item->text());
    Click(grid->viewport(), grid->visualItemRect(item).center());
  }

  void PresetLoad() {
    ShowPage(SystemPage);
    if (Chance(85)) {
      PresetPick();
    } else {
      auto* edit = Named<QLineEdit>("FileEdit");
      const QString name = SomeName();  // most likely no such file
      Note(name);
      Click(edit);
      TypeText(edit, name);
    }
    Pause(5, 30);
    Click(Named("RzBmpButton119"));
  }

  void Reconnect() {
    Note(QStringLiteral("断开, 联机"));
    Click(Named("UnLinkBtn"));
    Pause(20, 300);
    Click(Named("LinkBtn"));
  }

  // --- Typed text left by another path ------------------------------------------
  // Clicks a band box and types into it, mostly a number.
  EditBox* TypeIntoBox(const QString& then) {
    ShowEqPage();
    EditBox* box = Pick(BandBoxes());
    if (!box) return nullptr;
    ActivateWindow();
    const QString text = Chance(80) ? ValidText(Role(box)) : InvalidText();
    Note(box->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\", then ") + then);
    Click(box);
    Pause(1, 8);
    TypeText(box, text);
    Pause(1, 8);
    return box;
  }

  void TypeThenReclick() {
    if (EditBox* box = TypeIntoBox(QStringLiteral("the same box"))) Click(box);
  }

  // The channel and band a band control edits.
  static std::pair<int, int> BandOf(const QWidget* control) {
    const auto address = static_cast<ParamAddress>(Tag(control));
    return {ChannelOf(address), EqSlotOfAddress(address) >> 8};
  }

  // The arrow pairs of the band boxes on show, other than those of `band`'s band.
  std::vector<SpinButtons*> BandArrows(const QWidget* band) {
    std::vector<SpinButtons*> arrows;
    for (SpinButtons* spin : Shown<SpinButtons>()) {
      const auto address = static_cast<ParamAddress>(Tag(spin));
      if (!qobject_cast<EditBox*>(window.Bindings().Main(address))) continue;
      if (band && BandOf(spin) == BandOf(band)) continue;
      arrows.push_back(spin);
    }
    return arrows;
  }

  void ClickArrow(SpinButtons* spin) {
    const bool first = Chance(50);
    const QPoint at = spin->Orientation() == Qt::Vertical
                          ? QPoint(spin->width() / 2, first ? 2 : spin->height() - 3)
                          : QPoint(first ? 2 : spin->width() - 3, spin->height() / 2);
    Click(spin, at);
  }

  void TypeThenLeave() {
    static const char* const Ways[] = {"another band's arrow", "a marker", "a page tab"};
    const int way = Roll(0, 2);
    EditBox* box = TypeIntoBox(QString::fromLatin1(Ways[way]));
    if (!box) return;
    if (way == 0) {
      if (SpinButtons* spin = Pick(BandArrows(box))) ClickArrow(spin);
    } else if (way == 1) {
      if (QWidget* marker = Pick(ShownMarkers(true))) {
        const QPoint at(marker->width() / 2, marker->height() / 2);
        Sync([&] {
          SendMouse(marker, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        });
        Sync([&] {
          SendMouse(marker, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        });
      }
    } else {
      int page = Roll(0, PageCount - 2);
      if (page >= window.CurrentPage()) ++page;
      ShowPage(page);
    }
  }

  // --- The middle button on a marker ----------------------------------------------
  void MiddleMarker() {
    ShowEqPage();
    QWidget* marker = Pick(ShownMarkers(false));
    if (!marker) return;
    Note(marker->objectName() + QStringLiteral(" middle button, then a band's arrow"));
    const QPoint at(marker->width() / 2, marker->height() / 2);
    Sync([&] {
      SendMouse(marker, QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
    });
    Pause(2, 20);
    Sync(
        [&] { SendMouse(marker, QEvent::MouseButtonRelease, at, Qt::MiddleButton, Qt::NoButton); });
    Pause(2, 10);
    // The graph must go on following what changes.
    if (SpinButtons* spin = Pick(BandArrows(nullptr))) {
      for (int c = Roll(1, 3); c > 0; --c) {
        ClickArrow(spin);
        Pause(2, 12);
      }
    }
  }

  // --- The wheel over the system page -----------------------------------------------
  void WheelOnSystemPage() {
    ShowEqPage();
    EditBox* box = Pick(BandBoxes());
    if (!box) return;
    const QString clicked = box->objectName();
    Note(clicked + QStringLiteral(", then the wheel over the system page"));
    Click(box);
    Pause(2, 10);
    ShowPage(SystemPage);
    const ChannelBlockTable hostBefore = link->Params().ChannelBlock;
    const ChannelBlockTable deviceBefore = device->Snapshot().memory;
    const std::vector<QWidget*> over = Shown<QWidget>();
    for (int turns = Roll(1, 6); turns > 0; --turns) {
      QWidget* target = Pick(over);
      const QPoint at(Roll(0, std::max(0, target->width() - 1)),
                      Roll(0, std::max(0, target->height() - 1)));
      Sync([&] { SendWheel(target, at, Chance(50) ? 120 : -120); });
      Pause(2, 15);
    }
    // Only the system channel shows on the system page.
    afterSettle_ = [this, hostBefore, deviceBefore, clicked] {
      const std::string host = ChangedCells(hostBefore, link->Params().ChannelBlock);
      const std::string held = ChangedCells(deviceBefore, device->Snapshot().memory);
      if (host.empty() && held.empty()) return;
      ActionFault(
          "the wheel over the system page changed what it does not show",
          "after a click on " + clicked.toStdString() + ": host" + host + "; device" + held);
    };
  }

  // Cells of channels 0 to 8 that changed, at most a few of them described.
  static std::string ChangedCells(const ChannelBlockTable& before, const ChannelBlockTable& after) {
    std::string text;
    int changed = 0;
    for (int c = 0; c < EqChannelCount; ++c) {
      for (int j = 0; j < ChannelBlockColumns; ++j) {
        if (before.Get(c, j) == after.Get(c, j) || ++changed > 3) continue;
        text += " channel " + std::to_string(c) + " column " + std::to_string(j) + ": " +
                std::to_string(before.Get(c, j)) + " -> " + std::to_string(after.Get(c, j)) + ";";
      }
    }
    if (changed > 3) text += " and " + std::to_string(changed - 3) + " more";
    return text;
  }

  // --- Edits while a transfer runs ----------------------------------------------------
  // What an edit set: the address it wrote (as the host addresses it) and the value.
  struct Edit {
    QString control;
    ParamAddress address = 0;
    int value = 0;
  };

  // A master volume: the page strip shows it on every page.
  Edit VolumeEdit() {
    static const char* const Bars[] = {"SysMusNormalVolBar", "SysMicNormalVolBar",
                                       "SysEffNormalVolBar"};
    return PressAlong(Named<TrackBar>(Bars[Roll(0, 2)]));
  }

  // A click along a bar; a bar that stays where it was (a click beside a
  // thumb at its end) made no edit.
  Edit PressAlong(TrackBar* bar) {
    const int before = bar->value();
    const QPoint at = AlongBar(bar);
    Sync([&] { SendMouse(bar, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); });
    Sync([&] { SendMouse(bar, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); });
    if (bar->value() == before) return {};
    return {bar->objectName(), static_cast<ParamAddress>(Tag(bar)), bar->value()};
  }

  // A bar whose place does not move with the Sing/Dance set (a mode's reload
  // may change the set): the microphone, the effects, the outputs' limiters
  // and delays.
  Edit LevelEdit() {
    std::vector<TrackBar*> bars;
    for (int channel : {ChannelMicA, ChannelEcho, ChannelReverb, ChannelMain, ChannelSub,
                        ChannelCenter, ChannelSurround}) {
      const int firstFixed = channel >= ChannelMain ? 20 : 0;
      for (int slot = firstFixed; slot < ChannelParamCount[static_cast<std::size_t>(channel)];
           ++slot) {
        if (auto* bar = qobject_cast<TrackBar*>(window.Bindings().Main(MakeAddress(channel, slot))))
          bars.push_back(bar);
      }
    }
    TrackBar* bar = Pick(bars);
    const auto address = static_cast<ParamAddress>(Tag(bar));
    ShowPage(PageOfAddress(address));
    if (!bar->isEnabled()) return {};
    return PressAlong(bar);
  }

  // A number typed into a band box of a page other than the music page
  // (whose bands move with the Sing/Dance set).
  Edit BandEdit() {
    ShowPage(Roll(1, EqGroupCount - 1));
    EditBox* box = Pick(BandBoxes());
    if (!box) return {};
    Click(box);
    TypeText(box, ValidText(Role(box)));
    Sync([&] { SendKey(box, Qt::Key_Return, QStringLiteral("\r")); });
    const ParamAddress address =
        window.Bindings().EffectiveAddress(static_cast<ParamAddress>(Tag(box)));
    return {box->objectName(), address,
            link->Params().ParamImage.Get(ChannelOf(address), IndexOf(address))};
  }

  void EditDuringTransfer() {
    ShowPage(SystemPage);
    auto* grid = Named<QTableWidget>("ValueListEditor1");
    int kind = Roll(0, 2);
    if (kind == 0 && grid->rowCount() == 0) kind = 1;
    if (kind == 2 && !Named("RzBmpButton138")->isEnabled()) kind = 1;
    static const char* const Kinds[] = {"an upload", "a mode's reload", "a mode save"};
    const std::string during = Kinds[kind];
    Note(QStringLiteral("edits during %1").arg(QString::fromStdString(during)));
    if (kind == 0) {
      PresetPick();
      Click(Named("RzBmpButton119"));
    } else {
      ChooseMode(Roll(0, ModeCount - 1));
      if (kind == 2) {
        auto* name = Named<QLineEdit>("PresetModeEdit");
        Click(name);
        TypeText(name, SomeName());
      }
      Click(Named(kind == 1 ? "RzBmpButton121" : "RzBmpButton138"));
    }
    std::map<ParamAddress, Edit> edits;  // the last edit of each address counts
    for (int e = Roll(1, 3); e > 0; --e) {
      const bool running = !link->IsConnected();
      const int which = Roll(0, 2);
      const Edit edit = which == 0 ? VolumeEdit() : which == 1 ? LevelEdit() : BandEdit();
      if (edit.control.isEmpty()) continue;
      Note(QStringLiteral("%1 to %2%3")
               .arg(edit.control)
               .arg(edit.value)
               .arg(running ? QStringLiteral(" while it runs") : QString()));
      edits[edit.address] = edit;
    }
    const bool groupB = link->Params().MicBSelected != 0;
    afterSettle_ = [this, edits, groupB, during] {
      const ParamImageTable held = DeviceImage(device->Snapshot(), groupB);
      for (const auto& [address, edit] : edits) {
        const int value = held.Get(ChannelOf(address), IndexOf(address));
        if (value == edit.value) continue;
        ActionFault("an edit made during " + during + " did not reach the device",
                    edit.control.toStdString() + " set to " + std::to_string(edit.value) +
                        ", the device holds " + std::to_string(value));
      }
    };
  }

  // --- Presets -----------------------------------------------------------------------
  void PresetSaveTwice() {
    ShowPage(SystemPage);
    static const char* const Names[] = {"venue", "rehearsal", "club", "late-show"};
    const QString name = Chance(60) ? QString::fromLatin1(Names[Roll(0, 3)]) : SomeName();
    Note(name + QStringLiteral(" twice"));
    const QString base = window.PresetBaseDirectory();
    const QString directory = PresetDirectoryPath(base);
    const std::map<QString, QByteArray> before = FileContents(directory);
    auto* edit = Named<QLineEdit>("FileEdit");
    Click(edit);
    TypeText(edit, name);
    for (int save = 1; save <= 2; ++save) {
      Click(Named("RzBmpButton120"));
      Pause(2, 10);
      if (edit->text() != name) {
        ActionFault("after a preset save the name box does not keep the saved name",
                    "save " + std::to_string(save) + " of \"" + name.toStdString() +
                        "\", the box shows \"" + edit->text().toStdString() + "\"");
      }
    }
    const std::map<QString, QByteArray> after = FileContents(directory);
    const QString saved = QFileInfo(PresetFilePath(base, name)).fileName();
    if (!after.count(saved)) {
      ActionFault("a preset save wrote no file", name.toStdString());
    }
    for (const auto& [file, bytes] : before) {
      if (file == saved) continue;
      const auto now = after.find(file);
      if (now != after.end() && now->second == bytes) continue;
      ActionFault("saving a preset twice replaced another preset",
                  "saving \"" + name.toStdString() + "\" changed " + file.toStdString());
    }
  }

  void PresetSystemLines() {
    ShowPage(SystemPage);
    const ParamStore& store = link->Params();
    const auto cell = [&](ParamAddress a) {
      return store.ChannelBlock.Get(ChannelSystem, IndexOf(a));
    };
    constexpr ParamAddress KeyLock = 0x090D;
    constexpr ParamAddress MusicMaximum = 0x0907;
    const std::vector<PresetValue> system{
        {ChannelSystem, IndexOf(AddrAccessLevel), cell(AddrAccessLevel) != 0 ? 0 : 1},
        {ChannelSystem, IndexOf(KeyLock), cell(KeyLock) != 0 ? 0 : 1},
        {ChannelSystem, IndexOf(AddrMusicVolume), (cell(AddrMusicVolume) + Roll(1, 40)) % 85},
        {ChannelSystem, IndexOf(AddrMicVolume), (cell(AddrMicVolume) + Roll(1, 40)) % 85},
        {ChannelSystem, IndexOf(MusicMaximum), (cell(MusicMaximum) + Roll(1, 40)) % 85},
    };
    const std::vector<std::string> lines = PresetLinesWithExtraCells(store.ChannelBlock, system);
    // The file is whole (the reader accepts it); its system lines are read
    // and passed over, which is what the load must show.
    const PresetReadResult read = ParsePresetLines(lines);
    if (!read.ok()) {
      ADD_FAILURE() << "the soak's preset with system lines does not read back: error "
                    << static_cast<int>(read.error) << " at line " << read.line;
      return;
    }
    const QString name = QStringLiteral("system-lines-%1").arg(Roll(1, 3));
    QFile file(PresetFilePath(window.PresetBaseDirectory(), name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      ADD_FAILURE() << "cannot write " << file.fileName().toStdString();
      return;
    }
    file.write(QByteArray::fromStdString(JoinPresetLines(lines)));
    file.close();
    Note(name + QStringLiteral(" (access level %1, key lock %2 and volumes in it)")
                    .arg(system[0].value)
                    .arg(system[1].value));
    const ChannelBlockTable blockBefore = store.ChannelBlock;
    auto* edit = Named<QLineEdit>("FileEdit");
    Click(edit);
    TypeText(edit, name);
    Click(Named("RzBmpButton119"));
    afterSettle_ = [this, blockBefore] {
      const ChannelBlockTable& now = link->Params().ChannelBlock;
      std::string changed;
      for (int j = 0; j < ChannelBlockColumns; ++j) {
        if (now.Get(ChannelSystem, j) == blockBefore.Get(ChannelSystem, j)) continue;
        changed += " column " + std::to_string(j) + ": " +
                   std::to_string(blockBefore.Get(ChannelSystem, j)) + " -> " +
                   std::to_string(now.Get(ChannelSystem, j)) + ";";
      }
      if (!changed.empty()) {
        ActionFault("loading a preset changed the system channel the upload never sends",
                    "host system row" + changed);
      }
    };
  }

  // --- Commands while disconnected -----------------------------------------------------
  static std::string StoreDifferences(const ParamStore& before, const ParamStore& after) {
    std::string text;
    int shown = 0;
    const auto add = [&](const std::string& what) {
      if (++shown <= 4) text += " " + what + ";";
    };
    for (int c = 0; c < ChannelCount; ++c) {
      for (int j = 0; j < ChannelBlockColumns; ++j) {
        if (before.ChannelBlock.Get(c, j) != after.ChannelBlock.Get(c, j)) {
          add("block " + std::to_string(c) + "/" + std::to_string(j));
        }
      }
      for (int i = 0; i < ParamImageColumns; ++i) {
        if (before.ParamImage.Get(c, i) != after.ParamImage.Get(c, i)) {
          add("image " + std::to_string(c) + "/" + std::to_string(i));
        }
      }
    }
    for (std::size_t m = 0; m < before.ModeNames.size(); ++m) {
      if (before.ModeNames[m] != after.ModeNames[m]) {
        add("mode name " + std::to_string(m + 1) + " \"" + after.ModeNames[m] + "\"");
      }
    }
    if (shown > 4) text += " and " + std::to_string(shown - 4) + " more";
    return text;
  }

  void DisconnectedCommand() {
    ShowPage(SystemPage);
    auto* grid = Named<QTableWidget>("ValueListEditor1");
    int kind = Roll(0, 2);
    if (kind == 1 && !Named("RzBmpButton138")->isEnabled()) kind = 0;
    if (kind == 2 && grid->rowCount() == 0) kind = 0;
    static const char* const Kinds[] = {"a mode recall", "a mode save", "a preset load"};
    const std::string command = Kinds[kind];
    Note(QStringLiteral("断开, then %1").arg(QString::fromStdString(command)));
    Click(Named("UnLinkBtn"));
    Pause(5, 20);
    const ParamStore before = link->Params();
    const qsizetype said = messages.size();
    if (kind == 2) {
      PresetPick();
      Click(Named("RzBmpButton119"));
    } else {
      ChooseMode(Roll(0, ModeCount - 1));
      if (kind == 1) {
        auto* name = Named<QLineEdit>("PresetModeEdit");
        Click(name);
        TypeText(name, SomeName());
      }
      Click(Named(kind == 0 ? "RzBmpButton121" : "RzBmpButton138"));
    }
    Pause(5, 20);
    const QStringList answers = messages.mid(said);
    if (answers != QStringList{NotConnectedMessage}) {
      ActionFault(command + " while disconnected does not say \"设备未连接!\"",
                  "it said " + (answers.isEmpty() ? std::string("nothing")
                                                  : answers.join(" | ").toStdString()));
    }
    const std::string changed = StoreDifferences(before, link->Params());
    if (!changed.empty()) {
      ActionFault(command + " while disconnected changed the host's copy", changed);
    }
    // Nothing has reached the device since the link went down: the screen
    // must still show it.
    CheckScreen();
    Note(QStringLiteral("联机"));
    Click(Named("LinkBtn"));
  }

  // The undo and redo keys, pressed a few times where the keyboard's focus is
  // (a box that holds typed text takes them for its text).
  void HistoryKeys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    ActivateWindow();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    const int presses = Roll(1, 3);
    Note(QStringLiteral("%1 x%2 on %3")
             .arg(key == Qt::Key_Y                ? "Ctrl+Y"
                  : modifiers & Qt::ShiftModifier ? "Ctrl+Shift+Z"
                                                  : "Ctrl+Z")
             .arg(presses)
             .arg(target->objectName()));
    const int undoable = window.History().UndoSteps();
    for (int k = 0; k < presses; ++k) {
      Sync([&] { QTest::keyClick(target, key, modifiers); });
      Pause(2, 15);
    }
    historySteps_ += std::abs(window.History().UndoSteps() - undoable);
  }

  void Run(Act act) {
    current_ = act;
    switch (act) {
      case Act::PageTab:
        return PageTab();
      case Act::Toggle:
        return Toggle();
      case Act::TypePicture:
        return TypePictureClick();
      case Act::SliderDrag:
        return SliderDrag();
      case Act::SliderKeys:
        return SliderKeys();
      case Act::Spin:
        return Spin();
      case Act::ListKeys:
        return ListKeys();
      case Act::MarkerDrag:
        return MarkerDrag();
      case Act::QStep:
        return QStep();
      case Act::EditValid:
        return EditText(true);
      case Act::EditInvalid:
        return EditText(false);
      case Act::CommonPanelText:
        return CommonPanelText();
      case Act::Wheel:
        return Wheel();
      case Act::SingDance:
        return SingDance();
      case Act::MicGroup:
        return MicGroup();
      case Act::AutoManual:
        return AutoManual();
      case Act::EqReset:
        return EqReset();
      case Act::EqPass:
        return EqPass();
      case Act::ModeRecall:
        return ModeRecall();
      case Act::ModeSave:
        return ModeSave();
      case Act::Unlock:
        return Unlock(Chance(70));
      case Act::PresetSave:
        return PresetSave();
      case Act::PresetPick:
        return PresetPick();
      case Act::PresetLoad:
        return PresetLoad();
      case Act::Reconnect:
        return Reconnect();
      case Act::TypeThenReclick:
        return TypeThenReclick();
      case Act::TypeThenLeave:
        return TypeThenLeave();
      case Act::MiddleMarker:
        return MiddleMarker();
      case Act::WheelOnSystemPage:
        return WheelOnSystemPage();
      case Act::EditDuringTransfer:
        return EditDuringTransfer();
      case Act::PresetSaveTwice:
        return PresetSaveTwice();
      case Act::PresetSystemLines:
        return PresetSystemLines();
      case Act::DisconnectedCommand:
        return DisconnectedCommand();
      case Act::Undo:
        return HistoryKeys(Qt::Key_Z, Qt::ControlModifier);
      case Act::Redo:
        return Chance(50) ? HistoryKeys(Qt::Key_Y, Qt::ControlModifier)
                          : HistoryKeys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      case Act::Count:
        return;
    }
  }

  Act Choose() {
    int total = 0;
    for (const ActInfo& info : Acts) total += info.weight;
    int r = Roll(0, total - 1);
    for (std::size_t k = 0; k < Acts.size(); ++k) {
      r -= Acts[k].weight;
      if (r < 0) return static_cast<Act>(k);
    }
    return Act::PageTab;
  }

  void Note(const QString& detail) {
    std::string line = "#" + std::to_string(step_) + " " +
                       Acts[static_cast<std::size_t>(current_)].name + " " + detail.toStdString() +
                       " (page " + std::to_string(window.CurrentPage()) + ")";
    if (trace_) std::fprintf(stderr, "%s\n", line.c_str());
    trail_.push_back(std::move(line));
    if (trail_.size() > 25) trail_.pop_front();
  }
  std::string Trail() const {
    std::string text = "seed " + std::to_string(seed_) + ", last actions:\n";
    for (const std::string& line : trail_) text += "  " + line + "\n";
    return text;
  }

  // While a transfer or a mode save runs, the status dialog asks the operator
  // to wait; the next action comes once the device is connected again.
  bool AwaitLink() {
    if (link->IsConnected()) return true;
    ++waits_;
    return QTest::qWaitFor([this] { return link->IsConnected(); }, LinkWaitMs);
  }

  // Frames the device has taken in, good or not.
  std::size_t FramesAtDevice() {
    return device->WithProcessor([](const SimProcessor& processor) {
      return processor.Log().framesReceived + processor.Log().badFrames.size();
    });
  }

  // Waits until the link is idle (connected, nothing waiting, the last frame
  // answered), the graph pump has drawn the last change and every frame
  // written has reached the device (an answer the link takes for another
  // frame's cannot hide one still on its way). The device then holds what
  // the host holds, or a write never reached it: that is kept as a fault.
  bool Settle() {
    const int pumpAtStart = pumpTicks_;
    const auto idle = [&] {
      if (!link->IsConnected() || !link->QueuesEmpty() || !link->IsDeviceReady()) return false;
      const Binding& binding = window.Bindings();
      const bool drawn = window.LastDrawnAddress == binding.LastChangedAddress &&
                         window.LastDrawnValue == binding.LastChangedValue;
      return drawn || pumpTicks_ - pumpAtStart >= PumpTicksToDraw;
    };
    const auto arrived = [&] {
      return idle() && FramesAtDevice() + framesNeverArrived_ == countedPort.FramesWritten();
    };
    if (!WaitUntil(idle, SettleWaitMs)) return false;
    if (!WaitUntil(arrived, FramesOnTheWayMs)) {
      const std::size_t seen = FramesAtDevice();
      ActionFault(
          "frames written to the port never reached the device",
          std::to_string(countedPort.FramesWritten() - framesNeverArrived_ - seen) + " frames");
      framesNeverArrived_ = countedPort.FramesWritten() - seen;
    }
    const BlockDiff diff = CompareBlocks(device->Snapshot().memory, link->Params().ChannelBlock, 4);
    if (diff.count != 0) {
      ActionFault("the host holds values the device never got",
                  std::to_string(diff.count) + " cells: " + diff.first.join("; ").toStdString());
    }
    return true;
  }

  // Every control compared with the device; each control that differs is
  // kept with the actions that led to it, the first time it is seen.
  void CheckScreen() {
    ++screenChecks_;
    const std::vector<ScreenMismatch> found = checker_.Check(device->Snapshot());
    comparisons_ = checker_.CheckedCount();
    for (const ScreenMismatch& mismatch : found) {
      Keep(screenFaults_, mismatch.control.toStdString(), mismatch.Describe().toStdString());
      if (trace_) std::fprintf(stderr, "   screen: %s\n", qPrintable(mismatch.Describe()));
    }
  }

  // A fault an action's own check found.
  void ActionFault(const std::string& kind, const std::string& detail) {
    Keep(actionFaults_, kind, detail);
    if (trace_) std::fprintf(stderr, "   fault: %s: %s\n", kind.c_str(), detail.c_str());
  }

  struct FaultStory {
    int firstStep = 0;
    int count = 0;
    std::string story;
  };
  using Faults = std::map<std::string, FaultStory>;
  void Keep(Faults& faults, const std::string& key, const std::string& detail) {
    auto [it, fresh] = faults.try_emplace(key);
    ++it->second.count;
    if (!fresh) return;
    it->second.firstStep = step_;
    if (faults.size() <= FaultStoriesKept) it->second.story = detail + "\n" + Trail();
  }
  static std::string Told(const Faults& faults) {
    std::vector<std::pair<std::string, FaultStory>> sorted(faults.begin(), faults.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second.firstStep < b.second.firstStep; });
    std::string text;
    for (const auto& [key, fault] : sorted) {
      text += "- " + key + " (" + std::to_string(fault.count) + " times, first after action #" +
              std::to_string(fault.firstStep) + ")\n";
    }
    text += "\nThe first of each:\n";
    for (const auto& [key, fault] : sorted) {
      if (!fault.story.empty()) text += "* " + key + ": " + fault.story;
    }
    return text;
  }

  // Whenever the link is idle, the device must hold what the host holds; a
  // difference that stays while the link is idle is kept, with the action
  // it was first seen after, to tell where a difference at the end began.
  void WatchAgreement() {
    const ChannelBlockTable held = device->Snapshot().memory;
    RecordChanges(held);
    if (!firstDivergence_.empty()) return;
    const bool idle = link->IsConnected() && link->QueuesEmpty() && link->IsDeviceReady();
    if (!idle) {
      differentSince_.invalidate();
      return;
    }
    const BlockDiff diff = CompareBlocks(held, link->Params().ChannelBlock);
    if (diff.count == 0) {
      differentSince_.invalidate();
      lastAgreed_ = step_;
      return;
    }
    if (trace_) {
      const std::string seen = diff.first.join("; ").toStdString();
      if (seen != lastTracedDiff_) {
        std::fprintf(stderr, "   idle and apart after #%d: %s\n", step_, seen.c_str());
        lastTracedDiff_ = seen;
      }
    }
    if (!differentSince_.isValid()) {
      differentSince_.start();
      differentAfter_ = step_;
      return;
    }
    // The device may still be storing the frame its acknowledgement answered.
    if (differentSince_.elapsed() < 300) return;
    firstDivergence_ = "last seen in step after action #" + std::to_string(lastAgreed_) +
                       ", apart after action #" + std::to_string(differentAfter_) + ": " +
                       diff.first.join("; ").toStdString() + "\n" + Trail();
  }

  // The last few values each cell took on either side, with the action they
  // were first seen after, to show how a difference came about.
  using History = std::vector<std::deque<std::pair<int, int>>>;
  static constexpr int Cells = EqChannelCount * ChannelBlockColumns;
  static void Remember(History& history, int cell, int step, int value) {
    auto& seen = history[static_cast<std::size_t>(cell)];
    if (!seen.empty() && seen.back().second == value) return;
    seen.emplace_back(step, value);
    if (seen.size() > 8) seen.pop_front();
  }
  void RecordChanges(const ChannelBlockTable& held) {
    const ChannelBlockTable& hosted = link->Params().ChannelBlock;
    for (int c = 0; c < EqChannelCount; ++c) {
      for (int j = 0; j < ChannelBlockColumns; ++j) {
        Remember(deviceHistory_, c * ChannelBlockColumns + j, step_, held.Get(c, j));
        Remember(hostHistory_, c * ChannelBlockColumns + j, step_, hosted.Get(c, j));
      }
    }
  }
  std::string HistoryOf(int channel, int column) const {
    std::string text;
    for (const History* side : {&hostHistory_, &deviceHistory_}) {
      text += side == &hostHistory_ ? "  host:" : "  device:";
      for (const auto& [step, value] :
           (*side)[static_cast<std::size_t>(channel * ChannelBlockColumns + column)]) {
        text += " #" + std::to_string(step) + "=" + std::to_string(value);
      }
      text += "\n";
    }
    return text;
  }
  History hostHistory_ = History(Cells);
  History deviceHistory_ = History(Cells);

  std::unique_ptr<SimPty> device;
  MainWindow window;
  QtSerialPort port;
  CountingPort countedPort{port};
  std::unique_ptr<DeviceLink> link;
  StatusDialog dialog;
  QStringList messages;
  QTemporaryDir programDir;
  ScreenChecker checker_{window};
  // What the running action wants checked once the link has settled.
  std::function<void()> afterSettle_;
  Faults screenFaults_;
  Faults actionFaults_;
  int screenChecks_ = 0;
  int comparisons_ = 0;
  int unsettled_ = 0;
  int pumpTicks_ = 0;
  std::size_t framesNeverArrived_ = 0;
  qint64 settleMs_ = 0;
  qint64 checkMs_ = 0;

  std::uint32_t seed_ = 0;
  int actions_ = 0;
  bool trace_ = false;
  std::mt19937 dice_;
  std::vector<Profile> profiles_;
  Act current_ = Act::PageTab;
  int step_ = 0;
  std::deque<std::string> trail_;
  std::string firstDivergence_;
  QElapsedTimer differentSince_;
  int differentAfter_ = 0;
  int lastAgreed_ = -1;
  std::string lastTracedDiff_;
  std::map<std::string, int> messageCounts_;
  int questions_ = 0;
  int waits_ = 0;
  int historySteps_ = 0;  // steps the undo and redo keys replayed
  double longestSyncMs_ = 0;
  std::string longestSyncKind_;
  std::array<double, Acts.size()> kindLongestMs_{};
};

TEST_F(OperatorSoak, RandomOperatorOnABadLineKeepsTheLinkAndTheDeviceInStep) {
  std::array<int, Acts.size()> counts{};
  std::vector<int> profileCounts(profiles_.size(), 0);
  Watchdog watchdog;
  QElapsedTimer wall;
  wall.start();
  watchdog.Start();
  QTimer agreement;
  agreement.setInterval(5);
  QObject::connect(&agreement, &QTimer::timeout, [this] { WatchAgreement(); });
  agreement.start();

  bool linkHeld = true;
  for (step_ = 0; step_ < actions_; ++step_) {
    const std::size_t profile = static_cast<std::size_t>(step_ / ProfileActions) % profiles_.size();
    if (step_ % ProfileActions == 0) device->SetFaults(profiles_[profile].faults);
    ++profileCounts[profile];

    const Act act = Choose();
    ++counts[static_cast<std::size_t>(act)];
    current_ = act;
    Run(act);
    if (trace_) {
      std::fprintf(stderr,
                   "   -> %zu frames at the device; %d values and %d bands wait, ready %d, "
                   "queues empty %d\n",
                   device->LogSnapshot().framesReceived, link->WaitingValueWrites(),
                   link->WaitingBandFrames(), link->IsDeviceReady(), link->QueuesEmpty());
    }
    if (!AwaitLink()) {
      linkHeld = false;
      ADD_FAILURE() << "the link did not come back within " << LinkWaitMs << " ms; "
                    << messages.join(" | ").toStdString() << "\n"
                    << Trail();
      break;
    }
    if (messages.contains(LossMessage)) {
      ADD_FAILURE() << "the device was declared lost\n" << Trail();
      break;
    }
    QElapsedTimer settling;
    settling.start();
    const bool settled = Settle();
    settleMs_ += settling.elapsed();
    if (settled) {
      QElapsedTimer checking;
      checking.start();
      CheckScreen();
      checkMs_ += checking.elapsed();
      if (afterSettle_) afterSettle_();
    } else {
      ++unsettled_;
      ActionFault("the link did not settle",
                  "connected " + std::to_string(link->IsConnected()) + ", queues empty " +
                      std::to_string(link->QueuesEmpty()) + ", device ready " +
                      std::to_string(link->IsDeviceReady()));
    }
    afterSettle_ = nullptr;
  }
  const double soakSeconds = static_cast<double>(wall.elapsed()) / 1000.0;

  // Settled: nothing waits, the device has answered the last frame, and it
  // holds what the host holds.
  const auto settled = [&] {
    return link->IsConnected() && link->QueuesEmpty() && link->IsDeviceReady() &&
           CompareBlocks(device->Snapshot().memory, link->Params().ChannelBlock).count == 0;
  };
  // A difference already seen while the link stood idle will not go away.
  const bool agreed = QTest::qWaitFor(settled, firstDivergence_.empty() ? LinkWaitMs : 2000);
  agreement.stop();
  watchdog.Stop();

  // The figures.
  std::string summary = "soak: " + std::to_string(step_) + " actions in " +
                        std::to_string(soakSeconds) + " s, seed " + std::to_string(seed_) + "\n";
  for (std::size_t k = 0; k < Acts.size(); ++k) {
    summary += "  " + std::string(Acts[k].name) + ": " + std::to_string(counts[k]) +
               " (longest block " + std::to_string(kindLongestMs_[k]) + " ms)\n";
    RecordProperty(std::string("count_") + Acts[k].name, counts[k]);
  }
  for (std::size_t p = 0; p < profiles_.size(); ++p) {
    summary += "  line " + std::string(profiles_[p].name) + ": " +
               std::to_string(profileCounts[p]) + " actions\n";
  }
  summary += "  longest synchronous block: " + std::to_string(longestSyncMs_) + " ms (" +
             longestSyncKind_ + ")\n";
  summary += "  longest watchdog gap: " + std::to_string(watchdog.LongestGapMs()) + " ms\n";
  summary += "  steps undone or redone: " + std::to_string(historySteps_) + "\n";
  summary += "  waits for the link: " + std::to_string(waits_) +
             ", questions answered: " + std::to_string(questions_) + "\n";
  for (const auto& [text, n] : messageCounts_) {
    summary += "  message \"" + text + "\": " + std::to_string(n) + "\n";
  }
  const SimLog log = device->LogSnapshot();
  summary += "  device: " + std::to_string(log.framesReceived) + " frames received, " +
             std::to_string(log.badFrames.size()) + " bad\n";
  summary +=
      "  screen checks: " + std::to_string(screenChecks_) + " of " + std::to_string(comparisons_) +
      " comparisons each; controls that differed: " + std::to_string(screenFaults_.size()) +
      ", faults found by the actions' own checks: " + std::to_string(actionFaults_.size()) + "\n";
  summary += "  time spent settling: " + std::to_string(settleMs_) +
             " ms, checking the screen: " + std::to_string(checkMs_) + " ms\n";
  for (const auto& [control, fault] : screenFaults_) {
    summary += "    " + control + ": " + std::to_string(fault.count) + " times\n";
  }
  for (const auto& [kind, fault] : actionFaults_) {
    summary += "    " + kind + ": " + std::to_string(fault.count) + " times\n";
  }
  std::fputs(summary.c_str(), stdout);
  RecordProperty("actions", step_);
  RecordProperty("seed", std::to_string(seed_));
  RecordProperty("seconds", std::to_string(soakSeconds));
  RecordProperty("longest_block_ms", std::to_string(longestSyncMs_));
  RecordProperty("longest_block_kind", longestSyncKind_);
  RecordProperty("longest_watchdog_gap_ms", std::to_string(watchdog.LongestGapMs()));
  RecordProperty("screen_checks", screenChecks_);
  RecordProperty("screen_comparisons", comparisons_);

  EXPECT_TRUE(linkHeld);
  EXPECT_FALSE(messages.contains(LossMessage)) << Trail();
  for (const QString& text : messages) {
    EXPECT_FALSE(text.startsWith(ConnectFailedMessage)) << text.toStdString();
  }
  EXPECT_LT(longestSyncMs_, FreezeBoundMs) << longestSyncKind_;
  EXPECT_LT(watchdog.LongestGapMs(), FreezeBoundMs);
  EXPECT_GT(log.framesReceived,
            static_cast<std::size_t>(step_) / 4);  // the actions reached the device

  ASSERT_TRUE(link->IsConnected()) << Trail();
  const BlockDiff diff = CompareBlocks(device->Snapshot().memory, link->Params().ChannelBlock);
  EXPECT_TRUE(agreed);
  // A difference seen while the link stood idle is a write the device never got.
  EXPECT_TRUE(firstDivergence_.empty()) << firstDivergence_;
  std::string histories;
  for (int c = 0; c < EqChannelCount && diff.count > 0; ++c) {
    for (int j = 0; j < static_cast<int>(ChannelUploadValueCount(c)); ++j) {
      if (device->Snapshot().memory.Get(c, j) == link->Params().ChannelBlock.Get(c, j)) continue;
      histories +=
          "channel " + std::to_string(c) + " column " + std::to_string(j) + ":\n" + HistoryOf(c, j);
    }
  }
  EXPECT_EQ(diff.count, 0) << diff.first.join('\n').toStdString() << "\n"
                           << histories << (firstDivergence_.empty() ? Trail() : firstDivergence_);

  // The controls show the host's image: the bars, the panes and the band
  // frequency and gain boxes of every audio channel.
  const ParamStore& store = link->Params();
  Binding& binding = window.Bindings();
  QStringList wrong;
  int checked = 0;
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int slot = 0; slot < ChannelParamCount[static_cast<std::size_t>(c)]; ++slot) {
      const ParamAddress a = MakeAddress(c, slot);
      const std::int32_t value = store.ParamImage.Get(c, slot);
      if (auto* bar = qobject_cast<TrackBar*>(binding.Main(a))) {
        ++checked;
        if (bar->value() != value) {
          wrong << QStringLiteral("%1 shows %2, image %3")
                       .arg(bar->objectName())
                       .arg(bar->value())
                       .arg(value);
        }
      }
      if (auto* pane = qobject_cast<ValuePane*>(binding.Display(a));
          pane && Role(pane) >= FirstPaneRole) {
        const auto text = RoleText(Role(pane), value);
        ++checked;
        if (text && pane->text() != QString::fromStdString(*text)) {
          wrong << QStringLiteral("%1 shows \"%2\", image %3")
                       .arg(pane->objectName(), pane->text())
                       .arg(value);
        }
      }
      if (auto* box = qobject_cast<EditBox*>(binding.Main(a));
          box && (Role(box) == ControlRole::Frequency || Role(box) == ControlRole::Gain) &&
          static_cast<ParamAddress>(Tag(box)) == a) {
        const auto text = RoleText(Role(box), value);
        ++checked;
        if (text && box->text() != QString::fromStdString(*text)) {
          wrong << QStringLiteral("%1 shows \"%2\", image %3")
                       .arg(box->objectName(), box->text())
                       .arg(value);
        }
      }
    }
  }
  RecordProperty("controls_checked", checked);
  EXPECT_GT(checked, 100);
  EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " controls differ:\n"
                               << wrong.mid(0, 20).join('\n').toStdString();

  // After every settle, every bound control showed the device's value.
  if (agreed) CheckScreen();
  EXPECT_GT(screenChecks_, step_ / 2);
  EXPECT_GT(comparisons_, 500);
  EXPECT_TRUE(screenFaults_.empty())
      << screenFaults_.size() << " controls showed what the device does not hold:\n"
      << Told(screenFaults_);
  EXPECT_TRUE(actionFaults_.empty()) << actionFaults_.size() << " faults:\n" << Told(actionFaults_);
}

}  // namespace
}  // namespace aec::soak
