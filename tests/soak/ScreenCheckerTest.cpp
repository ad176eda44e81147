// The screen checker itself: a window just connected to the simulated
// processor shows the device, and each planted difference, on the device's
// side or on the screen's, is named by the controls that show it, and by no
// others. The planted values sit where the device keeps them: the Sing or
// Dance set, microphone group A or B, the system channel.
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DeviceLink.h"
#include "MainWindow.h"
#include "QtSerialPort.h"
#include "ScreenChecker.h"
#include "SimPty.h"
#include "SoakSupport.h"
#include "StatusDialog.h"
#include "Widgets.h"

namespace aec::soak {
namespace {

using Names = std::set<std::string>;

// Reduces the mismatches to a set of control names, so a control named twice counts once and order
// does not matter; each plant's `named` is compared with this set exactly.
Names NamesOf(const std::vector<ScreenMismatch>& found) {
  Names names;
  for (const ScreenMismatch& m : found) names.insert(m.control.toStdString());
  return names;
}

// Gives each mismatch's own description on a line of its own, as the message of a failed
// expectation.
std::string Told(const std::vector<ScreenMismatch>& found) {
  std::string text;
  for (const ScreenMismatch& m : found) text += m.Describe().toStdString() + "\n";
  return text;
}

// The plants below reach into the fixture, so it keeps everything public.
class ScreenCheckerTest : public ::testing::Test {
 public:
  // The link is offered only the pty's path, so the search can find nothing but the simulated
  // device; messages are answered with nothing so that no dialog waits for a click. A failed
  // ASSERT here stops the test before its body runs.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(device.Start(&error)) << error;
    const QStringList ports{QString::fromStdString(device.SlavePath())};
    link = std::make_unique<DeviceLink>(port, window, [ports] { return ports; });
    window.SetMessageAnswerer([](const QString&, const QString&) {});
    StartWindow(window, *link, dialog, programDir.path());
    ASSERT_TRUE(QTest::qWaitFor([this] { return link->IsConnected(); }, 60000));
  }

  // Changes one cell of the device's memory behind the host's back.
  void SetDevice(int row, int column, std::int32_t value) {
    // Goes through WithProcessor, as every reach into the simulated processor here does; the host
    // is not told, so its copy and the screen keep the old value.
    device.WithProcessor(
        [&](SimProcessor& processor) { processor.MutableState().memory.Set(row, column, value); });
  }
  std::int32_t Device(int row, int column) {
    return device.WithProcessor(
        [&](SimProcessor& processor) { return processor.State().memory.Get(row, column); });
  }

  // Members are destroyed in reverse order: `link` and `checker` go before the window and port
  // they were given, and `device` goes last.
  SimPty device{SimOptions{}};
  MainWindow window;
  QtSerialPort port;
  std::unique_ptr<DeviceLink> link;
  StatusDialog dialog;
  QTemporaryDir programDir;
  ScreenChecker checker{window};
};

// A difference planted and taken back, and the controls that must name it.
struct Plant {
  const char* what;
  int page;  // the page on show while it is checked
  // Called once; the undo it returns is called after the second check, and must bring the screen
  // back to showing the device.
  std::function<std::function<void()>(ScreenCheckerTest&)> plant;  // gives the undo
  Names named;
};

// The undo writes back the value read first, not the new value minus `by`: with 40 held and `by`
// 5, the device holds 45, then 40 again. It keeps `t` by reference, so it must run while the
// fixture lives.
std::function<void()> DeviceCell(ScreenCheckerTest& t, int row, int column, int by) {
  const std::int32_t old = t.Device(row, column);
  t.SetDevice(row, column, old + by);
  return [&t, row, column, old] { t.SetDevice(row, column, old); };
}

TEST_F(ScreenCheckerTest, AConnectedWindowShowsTheDeviceAndEachDifferenceIsNamed) {
  // The baseline: a freshly connected window shows the device, and more than 500 controls were
  // read, so an empty result cannot come from a checker that read nothing.
  window.ShowPage(SystemPage);
  std::vector<ScreenMismatch> found = checker.Check(device.Snapshot());
  EXPECT_TRUE(found.empty()) << Told(found);
  EXPECT_GT(checker.CheckedCount(), 500);

  // Wraps DeviceCell so each plant below only states the cell and the step.
  const auto deviceCell = [](int row, int column, int by) {
    return [=](ScreenCheckerTest& t) { return DeviceCell(t, row, column, by); };
  };
  // Band indexes start at 0 here while the control names count from 1: band index 2 is
  // "MusGainEdit3".
  const int musicBand3Gain = EqFieldIndex(ChannelMusic, 2, EqFieldGain);
  const int mainBand1Type = EqFieldIndex(ChannelMain, 0, EqFieldType);
  const int micBand1Gain = EqFieldIndex(ChannelMicA, 0, EqFieldGain);
  // A plant with an empty set changes a value the screen does not show (the Dance set, microphone
  // group B), so finding any mismatch for it fails.
  const std::vector<Plant> plants{
      {"a level",
       SystemPage,
       deviceCell(ChannelMain, 0, 1),
       {"MainMusLevelBar", "MainMusLevelPane"}},
      {"a music band's gain in the Sing set",
       SystemPage,
       deviceCell(ChannelMusic, musicBand3Gain, 5),
       {"MusGainEdit3", "MusEQGainBar3"}},
      {"the same gain in the Dance set, not on show",
       SystemPage,
       deviceCell(ChannelMusic, musicBand3Gain + MusicDanceOffset, 5),
       {}},
      {"a band's type: its list, pictures and the Q it uses",
       SystemPage,
       deviceCell(ChannelMain, mainBand1Type, 1),
       {"MainModeBox1", "MainPEQBtn1", "MainLSQBtn1", "MainQEdit1"}},
      {"group A's band gain",
       SystemPage,
       deviceCell(ChannelMicA, micBand1Gain, 5),
       {"MicGainEdit1", "MicEQGainBar1"}},
      {"group B's band gain, not on show",
       SystemPage,
       deviceCell(ChannelMicB, micBand1Gain, 5),
       {}},
      {"a phase", SystemPage, deviceCell(ChannelEcho, 0, -1), {"EchoEffPhaseBtn"}},
      {"a mute", SystemPage, deviceCell(ChannelMain, 26, 1), {"MainLmuteBtn"}},
      {"a radio choice",
       SystemPage,
       deviceCell(ChannelMicA, 1, 2),
       {"MicFBERadioBtn1", "MicFBERadioBtn3"}},
      {"automatic operation",
       SystemPage,
       deviceCell(ChannelMusic, 0, -1),
       {"AutoModeBtn", "ManulModeBtn"}},
      {"a master volume",
       SystemPage,
       deviceCell(ChannelSystem, 32, 3),
       {"SysMusNormalVolBar", "SysMusNormalVolPane"}},
      {"the access level",
       SystemPage,
       deviceCell(ChannelSystem, 12, 1),
       {"SysUserBtn", "SysManagerBtn", "RzBmpButton138", "SignRzGroup"}},
      {"the current mode", SystemPage, deviceCell(ChannelSystem, 2, 4), {"CurrentModeLabel"}},
      {"a mode's name",
       SystemPage,
       [](ScreenCheckerTest& t) {
         // Mode indexes start at 0 and the list's entries are named from 1, so mode 3 is
         // "SysModeBox entry 4".
         const std::string old = t.device.Snapshot().ModeName(3);
         t.device.WithProcessor(
             [](SimProcessor& p) { p.MutableState().SetModeName(3, "Elsewhere"); });
         return std::function<void()>([&t, old] {
           t.device.WithProcessor([&](SimProcessor& p) { p.MutableState().SetModeName(3, old); });
         });
       },
       {"SysModeBox entry 4"}},
      {"a band box's text",
       SystemPage,
       [](ScreenCheckerTest& t) {
         // A plant on the screen's side: the box's text changes while the device keeps its value.
         auto* box = t.window.findChild<EditBox*>(QStringLiteral("SurFreEdit2"));
         const QString old = box->text();
         box->setText(QStringLiteral("123"));
         return std::function<void()>([box, old] { box->setText(old); });
       },
       {"SurFreEdit2"}},
      {"a marker off its place",
       3,
       [](ScreenCheckerTest& t) {
         // Marker(1) is the handle the checker names "EP2".
         QWidget* marker = t.window.Graph().Marker(1);
         const QPoint old = marker->pos();
         marker->move(old + QPoint(40, 25));
         return std::function<void()>([marker, old] { marker->move(old); });
       },
       {"EP2"}},
      {"the band the common panel names",
       3,
       [](ScreenCheckerTest& t) {
         auto* heading = t.window.findChild<QLabel*>(QStringLiteral("COMEQlabel"));
         const QString old = heading->text();
         // The heading is made to name a band other than the selected one, while every value stays
         // as it was.
         heading->setText(QStringLiteral("调节当前EQ段：2"));
         return std::function<void()>([heading, old] { heading->setText(old); });
       },
       {"COMEQlabel"}},
  };

  // Each plant starts from a screen that matches; the ASSERT stops the loop if an earlier undo
  // left a difference behind, so one plant's fault is not blamed on the next.
  for (const Plant& plant : plants) {
    SCOPED_TRACE(plant.what);
    // The page matters: the graph and its markers are checked on page 3, the other plants on
    // SystemPage.
    window.ShowPage(plant.page);
    ASSERT_TRUE(checker.Check(device.Snapshot()).empty());
    const std::function<void()> undo = plant.plant(*this);
    found = checker.Check(device.Snapshot());
    EXPECT_EQ(NamesOf(found), plant.named) << Told(found);
    undo();
    found = checker.Check(device.Snapshot());
    EXPECT_TRUE(found.empty()) << Told(found);
  }
}

// A value the graph's page shows: the box, the gain bar, the curve and the
// common panel (band 1 is the page's selected band) all name it.
TEST_F(ScreenCheckerTest, ABandOnTheGraphsPageIsNamedEverywhereItShows) {
  // The graph's page, where band 1 is the selected band.
  window.ShowPage(3);
  ASSERT_TRUE(checker.Check(device.Snapshot()).empty());
  const int gain = EqFieldIndex(ChannelMain, 0, EqFieldGain);
  // A change of 10 in the gain cell, made on the device only.
  SetDevice(ChannelMain, gain, Device(ChannelMain, gain) + 10);
  const Names named = NamesOf(checker.Check(device.Snapshot()));
  // Tested with count rather than equality, so other controls may be named as well; these five
  // must be among them.
  for (const char* name : {"MainGainEdit1", "MainEQGainBar1", "Image1 curve 0 (EP1)",
                           "ComEQGainBar", "ComEQGainEdit"}) {
    EXPECT_TRUE(named.count(name)) << name;
  }
}

}  // namespace
}  // namespace aec::soak
