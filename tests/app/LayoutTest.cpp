// Every control the window is specified to carry, with its kind, range,
// initial position and initial text, listed here from the window's
// description rather than from the builder's own tables.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

#include "MainWindow.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec {
namespace {

// Test fixture for the window's layout. gtest builds a new fixture for each test, so each test
// gets a freshly constructed MainWindow and sees nothing another test changed. Every check finds
// its control by object name, so the names in these tables must match the builder's names
// character for character.
class LayoutTest : public ::testing::Test {
 protected:
  // Looks up a descendant of the window by object name and type T, which defaults to QWidget. If
  // the control is missing or has another type, it records a non-fatal failure naming it and
  // returns nullptr. Callers then either skip that row or use the call only as an existence check.
  template <class T = QWidget>
  T* Find(const QString& name) {
    // findChild searches recursively, so controls nested in pages, group boxes or the stacked
    // widget are found. If two children shared a name, only one would come back;
    // EveryControlHasItsOwnName guards against that.
    T* control = window.findChild<T*>(name);
    // EXPECT rather than ASSERT keeps the test running, so one absent control does not hide
    // failures in the remaining rows of a table.
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
  }
  MainWindow window;
};

// One row of the slider table. The minimum is not listed because it is checked to be 0 for every
// row.
struct BarCase {
  const char* name;
  int maximum;
  int position;
};

TEST_F(LayoutTest, SlidersHaveTheirRangesAndPositions) {
  // Example row: MicHPFreBar must span 0..143 and start at 100. MusEQTrackBar1 is the only band
  // bar listed here; the per-band gain bars are covered by EqStripsHaveEveryBandControl.
  const BarCase cases[] = {
      {"SysMusNormalVolBar", 84, 10}, {"SysMicNormalVolBar", 84, 10},
      {"SysEffNormalVolBar", 84, 10}, {"MicHPFreBar", 143, 100},
      {"MicPanScrollBar", 5, 0},      {"EchoEffLevelBar", 100, 1},
      {"EchoDirectLevelBar", 100, 1}, {"EchoHPFreBar", 241, 1},
      {"EchoLPFreBar", 194, 1},       {"EchoPreDelayBar", 125, 1},
      {"EchoTimeBar", 250, 1},        {"EchoRepeatBar", 90, 1},
      {"EchoRPreDelayBar", 50, 1},    {"EchoRTimeBar", 100, 1},
      {"RvbEffLevelBar", 100, 1},     {"RvbDirectLevelBar", 100, 1},
      {"RvbHPFreBar", 241, 1},        {"RvbLPFreBar", 194, 1},
      {"RvbPreDelayBar", 100, 1},     {"RvbTimeBar", 80, 1},
      {"MainMusLevelBar", 100, 1},    {"MainMicLevelBar", 100, 1},
      {"MainEchoLevelBar", 100, 1},   {"MainRvbLevelBar", 100, 1},
      {"CenterMusLevelBar", 100, 1},  {"CenterMicLevelBar", 100, 1},
      {"CenterEchoLevelBar", 100, 1}, {"CenterRvbLevelBar", 100, 1},
      {"SubMusLevelBar", 200, 1},     {"SubMicLevelBar", 200, 1},
      {"SurMusLevelBar", 100, 1},     {"SurMicLevelBar", 100, 1},
      {"SurEchoLevelBar", 100, 1},    {"SurRvbLevelBar", 100, 1},
      {"MainRmsLevelBar", 34, 1},     {"CenterRmsLevelBar", 34, 1},
      {"SubRmsLevelBar", 34, 1},      {"SurRmsLevelBar", 34, 1},
      {"MainRmsAttackBar", 15, 1},    {"CenterRmsAttackBar", 15, 1},
      {"SubRmsAttackBar", 15, 1},     {"SurRmsAttackBar", 15, 1},
      {"MainRmsReleaseBar", 7, 1},    {"CenterRmsReleaseBar", 7, 1},
      {"SubRmsReleaseBar", 7, 1},     {"SurRmsReleaseBar", 7, 1},
      {"MainRmsRatioBar", 40, 1},     {"CenterRmsRatioBar", 40, 1},
      {"SubRmsRatioBar", 40, 1},      {"SurRmsRatioBar", 40, 1},
      {"MainMusHPFreBar", 143, 100},  {"CenterMusHPFreBar", 143, 100},
      {"SubMusHPFreBar", 143, 100},   {"SurMusHPFreBar", 143, 100},
      {"MainLdelayBar", 500, 1},      {"MainRdelayBar", 500, 1},
      {"CenterdelayBar", 500, 1},     {"SubdelayBar", 500, 1},
      {"SurLdelayBar", 500, 1},       {"SurRdelayBar", 500, 1},
      {"SubMusHPuserQBar", 23, 15},   {"SubMusLPFreBar", 143, 100},
      {"SubMusLPuserQBar", 23, 15},   {"SysMusStartVolBar", 84, 50},
      {"SysMusMaxVolBar", 84, 50},    {"SysMicStartVolBar", 84, 50},
      {"SysMicMaxVolBar", 84, 50},    {"SysEffStartVolBar", 84, 50},
      {"SysEffMaxVolBar", 84, 50},    {"ComEQGainBar", 180, 0},
      {"ComEQQvalueBar", 100, 10},    {"ComEQFreBar", 361, 10},
      {"MusEQTrackBar1", 361, 0},
  };
  // A bar that is missing has already been reported by Find, so its row is skipped instead of
  // dereferencing null.
  for (const BarCase& c : cases) {
    auto* bar = Find<TrackBar>(QString::fromLatin1(c.name));
    if (!bar) continue;
    EXPECT_EQ(bar->minimum(), 0) << c.name;
    EXPECT_EQ(bar->maximum(), c.maximum) << c.name;
    EXPECT_EQ(bar->value(), c.position) << c.name;
  }
  // Only the three common-EQ bars get an orientation check here: gain and Q are vertical,
  // frequency is horizontal.
  EXPECT_EQ(Find<TrackBar>("ComEQGainBar")->orientation(), Qt::Vertical);
  EXPECT_EQ(Find<TrackBar>("ComEQQvalueBar")->orientation(), Qt::Vertical);
  EXPECT_EQ(Find<TrackBar>("ComEQFreBar")->orientation(), Qt::Horizontal);
  // The two user-Q bars exist with their ranges but start disabled.
  EXPECT_FALSE(Find<TrackBar>("SubMusHPuserQBar")->isEnabled());
  EXPECT_FALSE(Find<TrackBar>("SubMusLPuserQBar")->isEnabled());
}

// Pairs an object name with an expected string. Reused for pane and edit texts, for the volume-bar
// hint strings and for the per-band edit name suffixes.
struct TextCase {
  const char* name;
  const char* text;
};

// Expected texts pass through QString::fromUtf8, so the non-ASCII rows depend on this source file
// staying UTF-8.
TEST_F(LayoutTest, PanesAndEditsStartWithTheirPlaceholders) {
  const TextCase cases[] = {
      {"SysMusNormalVolPane", "10"},
      {"SysMicNormalVolPane", "10"},
      {"SysEffNormalVolPane", "10"},
      {"MicHPFrePane", "500.0Hz"},
      {"MainRmsLevelPane", "-20"},
      {"SurRmsLevelPane", "-20"},
      {"CenterRmsAttackPane", "90.0"},
      {"SubRmsReleasePane", "32"},
      {"MainRmsRatioPane", "100.0"},
      {"SurMusHPFrePane", "500.0Hz"},
      {"SubMusLPFrePane", "500.0Hz"},
      {"MainLdelayPane", "100"},
      {"SurRdelayPane", "100"},
      {"CenterdelayPane", "100"},
      {"SubdelayPane", "100"},
      {"SubMusHPuserQPane", "1.0"},
      {"SubMusLPuserQPane", "1.0"},
      {"SysEffMaxVolPane", "100"},
      {"SysMicStartVolPane", "100"},
      {"ComEQGainEdit", "-24.0dB"},
      {"ComEQQvalueEdit", "128.00"},
      {"ComEQFreEdit", "20000.00"},
      {"COMEQlabel", "调节当前EQ段：1"},
      {"LinkLabel", "设备未连接"},
      {"Label77", "Audio Effect Controller 1.1.1"},
      {"CurrentModeLabel", "(当前模式：1)"},
  };
  for (const TextCase& c : cases) {
    // The default QWidget type accepts any kind of control. The text is then read from whichever
    // of QLabel or QLineEdit the control turns out to be.
    QWidget* control = Find(QString::fromLatin1(c.name));
    if (!control) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) text = edit->text();
    // A control that is neither a label nor a line edit leaves text empty, so its row fails with
    // its name rather than passing silently.
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
  }
  // Only the form of the device ID is checked: exactly eight uppercase hex digits, anchored at
  // both ends.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}$"))
                  .match(Find<QLabel>(QStringLiteral("DeviceIDLabel"))->text())
                  .hasMatch());
}

// Pairs a ValuePane name with the integer HintNumber must return for it.
struct RoleCase {
  const char* pane;
  int role;
};

TEST_F(LayoutTest, PanesCarryTheirRoleCodes) {
  const RoleCase cases[] = {
      {"MicHPFrePane", 6},        {"MainMusHPFrePane", 6},    {"SubMusLPFrePane", 6},
      {"EchoLPFrePane", 7},       {"RvbLPFrePane", 7},        {"EchoEffLevelPane", 8},
      {"EchoRepeatPane", 8},      {"EchoRPreDelayPane", 8},   {"RvbDirectLevelPane", 8},
      {"SubMicLevelPane", 9},     {"SurRvbLevelPane", 9},     {"EchoRTimePane", 10},
      {"EchoPreDelayPane", 11},   {"EchoTimePane", 11},       {"RvbPreDelayPane", 11},
      {"RvbTimePane", 12},        {"EchoHPFrePane", 13},      {"RvbHPFrePane", 13},
      {"CenterRmsLevelPane", 14}, {"SubRmsRatioPane", 15},    {"SurRmsReleasePane", 16},
      {"MainRmsAttackPane", 17},  {"SubdelayPane", 18},       {"SubMusLPuserQPane", 19},
      {"SysMusStartVolPane", 0},  {"SysEffNormalVolPane", 0},
  };
  for (const RoleCase& c : cases) {
    // Panes that are missing or are not ValuePane instances are reported by Find and not checked
    // further.
    auto* pane = Find<ValuePane>(QString::fromLatin1(c.pane));
    if (pane) {
      EXPECT_EQ(HintNumber(pane), c.role) << c.pane;
    }
  }
  // These bars are checked through the string form Hint, not HintNumber. Two different bars share
  // the value "2".
  const TextCase volumeHints[] = {{"SysMusNormalVolBar", "0"},
                                  {"SysMicStartVolBar", "1"},
                                  {"SysEffMaxVolBar", "2"},
                                  {"SysMusMaxVolBar", "2"}};
  for (const TextCase& c : volumeHints) {
    EXPECT_EQ(Hint(Find(QString::fromLatin1(c.name))), QString::fromLatin1(c.text)) << c.name;
  }
}

// A PictureButton row: the object name, the ButtonKind it must report, and its caption, which is
// compared as UTF-8.
struct ButtonCase {
  const char* name;
  ButtonKind kind;
  const char* caption;
};

TEST_F(LayoutTest, PictureButtonsHaveTheirKindsAndCaptions) {
  const ButtonCase cases[] = {
      {"FormTabBtn1", ButtonKind::PageTab, "音乐"},
      {"FormTabBtn2", ButtonKind::PageTab, "麦克风"},
      {"FormTabBtn3", ButtonKind::PageTab, "效果"},
      {"FormTabBtn4", ButtonKind::PageTab, "主输出"},
      {"FormTabBtn5", ButtonKind::PageTab, "中置输出"},
      {"FormTabBtn6", ButtonKind::PageTab, "超低音输出"},
      {"FormTabBtn7", ButtonKind::PageTab, "后置输出"},
      {"FormTabBtn8", ButtonKind::PageTab, "系统"},
      {"MicABtn", ButtonKind::Pair, "麦克风A组"},
      {"MicBBtn", ButtonKind::Pair, "麦克风B组"},
      {"LinkBtn", ButtonKind::Pair, "联机"},
      {"UnLinkBtn", ButtonKind::Pair, "断开"},
      {"ManulModeBtn", ButtonKind::Pair, "手动"},
      {"AutoModeBtn", ButtonKind::Pair, "自动"},
      {"SingModeBtn", ButtonKind::Pair, "唱歌"},
      {"DiscoModeBtn", ButtonKind::Pair, "舞蹈"},
      {"EQResetBtn", ButtonKind::Plain, "EQ重置"},
      {"MusEQAllpassBtn", ButtonKind::TwoState, "EQ pass"},
      {"MainLmuteBtn", ButtonKind::TwoState, "左通道静音"},
      {"MainRmuteBtn", ButtonKind::TwoState, "右通道静音"},
      {"SurLmuteBtn", ButtonKind::TwoState, "左通道静音"},
      {"SurRmuteBtn", ButtonKind::TwoState, "右通道静音"},
      {"CentermuteBtn", ButtonKind::TwoState, "静 音"},
      {"SubmuteBtn", ButtonKind::TwoState, "静 音"},
      {"RzBmpButton119", ButtonKind::Plain, "上传数据到设备"},
      {"RzBmpButton120", ButtonKind::Plain, "保存数据到电脑"},
      {"RzBmpButton121", ButtonKind::Plain, "调用设备模式"},
      {"RzBmpButton138", ButtonKind::Plain, "保存设备模式"},
      {"RzBmpButton118", ButtonKind::Plain, "确定"},
      {"MusEQBmpBtn1", ButtonKind::Plain, "频率"},
  };
  for (const ButtonCase& c : cases) {
    auto* button = Find<PictureButton>(QString::fromLatin1(c.name));
    if (!button) continue;
    EXPECT_EQ(button->Kind(), c.kind) << c.name;
    EXPECT_EQ(button->text(), QString::fromUtf8(c.caption)) << c.name;
  }
  // Of the buttons listed, only RzBmpButton138 has its enabled state checked; it must start
  // disabled.
  EXPECT_FALSE(Find<PictureButton>("RzBmpButton138")->isEnabled());
  // These three buttons are checked for existence only, with no kind or caption.
  for (const char* name : {"RzBmpButton1", "RzBmpButton2", "RzBmpButton3"}) {
    EXPECT_NE(Find<PictureButton>(QString::fromLatin1(name)), nullptr);
  }
}

TEST_F(LayoutTest, PhaseAndChoiceButtons) {
  // Six phase buttons are named outright and twelve more are generated below, 18 in all. The Sub
  // output's two phase buttons are among the fixed six.
  QStringList phases{"EchoEffPhaseBtn",   "EchoDirectPhaseBtn", "RvbEffPhaseBtn",
                     "RvbDirectPhaseBtn", "SubMusPhaseBtn",     "SubMicPhaseBtn"};
  // Three outputs times four levels gives twelve names. For example, "Main" + "Mus" + "PhaseBtn"
  // gives "MainMusPhaseBtn".
  for (const char* output : {"Main", "Center", "Sur"}) {
    for (const char* level : {"Mus", "Mic", "Echo", "Rvb"}) {
      // The left operand is a QString, so the whole concatenation chain stays QString.
      phases << QString::fromLatin1(output) + level + "PhaseBtn";
    }
  }
  // Every phase button must be a Sign button showing "+" and be exactly 15 pixels wide.
  for (const QString& name : phases) {
    auto* button = Find<PictureButton>(name);
    if (!button) continue;
    EXPECT_EQ(button->Kind(), ButtonKind::Sign) << name.toStdString();
    EXPECT_EQ(button->text(), "+") << name.toStdString();
    EXPECT_EQ(button->width(), 15) << name.toStdString();
  }
  // Only the kind is checked for these; the row spans the system, mic and output pages.
  const QStringList radios{"SysInput",          "SysInput2",         "SysMusInputLevel",
                           "SysMusInputLevel2", "SysMusInputLevel3", "MicFBERadioBtn1",
                           "MicFBERadioBtn2",   "MicFBERadioBtn3",   "MicFBERadioBtn4",
                           "MainMusHPslope",    "MainMusHPslope2",   "CenterMusHPslope",
                           "CenterMusHPslope2", "SysPanelBtn1",      "SysPanelBtn2",
                           "SysUserBtn",        "SysManagerBtn"};
  for (const QString& name : radios) {
    auto* button = Find<PictureButton>(name);
    if (button) {
      EXPECT_EQ(button->Kind(), ButtonKind::Radio) << name.toStdString();
    }
  }
  // The three input-level radios exist but must report isHidden.
  for (const char* hidden : {"SysMusInputLevel", "SysMusInputLevel2", "SysMusInputLevel3"}) {
    EXPECT_TRUE(Find(QString::fromLatin1(hidden))->isHidden()) << hidden;
  }
  // Qt propagates a disabled state to child widgets, so the parent check on the next line makes
  // SysMusInputLevelBox disabled too.
  EXPECT_FALSE(Find<QGroupBox>("SignRzGroup")->isEnabled());
  EXPECT_EQ(Find("SysMusInputLevelBox")->parentWidget(), Find("SignRzGroup"));
  // The group name is spelled here exactly as the builder spells it.
  EXPECT_EQ(Find("SysUserBtn")->parentWidget(), Find("SysUserMangerGrop"));
}

// One entry per EQ strip, as the window describes it: name prefix, spin
// button prefix, band label prefix, band count.
struct StripCase {
  const char* prefix;
  const char* spin;
  const char* label;
  int bands;
};

TEST_F(LayoutTest, EqStripsHaveEveryBandControl) {
  // The spin prefix differs from the name prefix only for Mic ("MIc"). The label prefix differs
  // only for Echo ("Eff").
  const StripCase strips[] = {{"Mus", "Mus", "Mus", 10},         {"Mic", "MIc", "Mic", 15},
                              {"Echo", "Echo", "Eff", 3},        {"Main", "Main", "Main", 5},
                              {"Center", "Center", "Center", 5}, {"Sub", "Sub", "Sub", 3},
                              {"Sur", "Sur", "Sur", 5}};
  for (const StripCase& s : strips) {
    const QString p = QString::fromLatin1(s.prefix);
    // Band suffixes are 1-based and run up to the strip's count inclusive.
    for (int n = 1; n <= s.bands; ++n) {
      const QString b = QString::number(n);
      auto* bar = Find<TrackBar>(p + "EQGainBar" + b);
      if (bar) {
        EXPECT_EQ(bar->orientation(), Qt::Vertical);
        // Each band's gain bar starts at its maximum of 180.
        EXPECT_EQ(bar->maximum(), 180);
        EXPECT_EQ(bar->value(), 180);
      }
      // The PEQ, LSQ and HSQ picture boxes are checked for existence only; the results are
      // discarded.
      for (const char* type : {"PEQBtn", "LSQBtn", "HSQBtn"}) Find<PictureBox>(p + type + b);
      // The band frequency edits expect "20000.0" with one decimal, while the common ComEQFreEdit
      // checked earlier expects "20000.00".
      const TextCase edits[] = {
          {"GainEdit", "-24.0dB"}, {"FreEdit", "20000.0"}, {"QEdit", "128.00"}};
      for (const TextCase& e : edits) {
        auto* edit = Find<EditBox>(p + e.name + b);
        if (edit) {
          EXPECT_EQ(edit->text(), QString::fromLatin1(e.text));
        }
      }
      for (const char* spin : {"FreUpDownBtn", "GainUpDownBtn", "QUpDownBtn"}) {
        // For example, the Mic strip, band 3, looks for "MIcFreUpDownBtn3".
        Find<SpinButtons>(QString::fromLatin1(s.spin) + spin + b);
      }
      auto* list = Find<QComboBox>(p + "ModeBox" + b);
      if (list) {
        // ASSERT ends the whole test at the first mode list with the wrong item count.
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(0), "PEQ");
        EXPECT_EQ(list->itemText(1), "LSEQ");
        EXPECT_EQ(list->itemText(2), "HSEQ");
        // Every band's mode list carries the hint "1"; the sub filter-type lists below must carry
        // no hint at all.
        EXPECT_EQ(Hint(list), "1");
      }
      // The point label shows its own band number. For example, the Echo strip, band 2, looks for
      // "EffEQPointLabel2" showing "2".
      auto* label = Find<QLabel>(QString::fromLatin1(s.label) + "EQPointLabel" + b);
      if (label) {
        EXPECT_EQ(label->text(), b);
      }
    }
    // No band beyond the strip's count.
    EXPECT_EQ(window.findChild<QWidget*>(p + "EQGainBar" + QString::number(s.bands + 1)), nullptr);
  }
}

TEST_F(LayoutTest, BandColumnsAre72PixelsApart) {
  for (const char* prefix : {"Mus", "Mic", "Echo", "Sur"}) {
    const QString p = QString::fromLatin1(prefix);
    // Positions are mapped into window coordinates, so the edits' own parents do not affect the
    // comparison. For example, edits at x = 100, 172 and 244 pass.
    const int x1 = Find(p + "FreEdit1")->mapTo(&window, QPoint()).x();
    const int x2 = Find(p + "FreEdit2")->mapTo(&window, QPoint()).x();
    const int x3 = Find(p + "FreEdit3")->mapTo(&window, QPoint()).x();
    EXPECT_EQ(x2 - x1, 72) << prefix;
    EXPECT_EQ(x3 - x2, 72) << prefix;
  }
}

TEST_F(LayoutTest, ListsHaveTheirItems) {
  const QStringList modes{"Besell 24dB", "Butterworth 24dB", "Link Riley 24dB", "USER 12dB",
                          "USER 24dB"};
  // Both sub filter-type lists must hold the same five items in order and start at the first one.
  for (const char* name : {"SubMusHPType", "SubMusLPType"}) {
    auto* list = Find<QComboBox>(QString::fromLatin1(name));
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    EXPECT_EQ(items, modes) << name;
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_FALSE(HasHint(list));
  }
  auto* gain = Find<QComboBox>("SysMusInputLevelBox");
  // Only the count, the current text and the last item are pinned down; the middle item is left
  // unchecked.
  EXPECT_EQ(gain->count(), 3);
  EXPECT_EQ(gain->currentText(), "0dB");
  EXPECT_EQ(gain->itemText(2), "6dB");
  auto* modeList = Find<QComboBox>("SysModeBox");
  // There are sixteen device modes, listed as "1-" through "16-".
  EXPECT_EQ(modeList->count(), 16);
  EXPECT_EQ(modeList->itemText(0), "1-");
  EXPECT_EQ(modeList->itemText(15), "16-");
}

TEST_F(LayoutTest, EditsOfTheSystemPage) {
  // A local row type for the system page's edits: maxLength, whether the text is masked, and
  // whether the edit starts enabled.
  struct EditCase {
    const char* name;
    int maxLength;
    bool masked;
    bool enabled;
  };
  const EditCase cases[] = {
      {"PresetModeEdit", 20, false, true},  {"PassPanelLabel1", 4, false, true},
      {"NewPassLabel1", 4, true, false},    {"NewPassLabel2", 4, true, false},
      {"SysPassEdit", 6, true, true},       {"SysPanelLabel1", 6, true, true},
      {"NewSysPassLabel1", 6, true, false}, {"NewSysPassLabel2", 6, true, false}};
  for (const EditCase& c : cases) {
    auto* edit = Find<QLineEdit>(QString::fromLatin1(c.name));
    if (!edit) continue;
    EXPECT_EQ(edit->maxLength(), c.maxLength) << c.name;
    // Any echo mode other than Password counts as unmasked.
    EXPECT_EQ(edit->echoMode() == QLineEdit::Password, c.masked) << c.name;
    EXPECT_EQ(edit->isEnabled(), c.enabled) << c.name;
  }
  // FileEdit is checked for existence only.
  Find<QLineEdit>("FileEdit");
}

TEST_F(LayoutTest, WindowRegionsAndHiddenControls) {
  EXPECT_EQ(window.size(), QSize(1131, 659));
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0, 51, 153));
  // AdvPanel1 runs from y = 295 to the bottom of the window, so its height is 659 − 295 = 364.
  EXPECT_EQ(Find("AdvPanel1")->geometry(), QRect(0, 295, 1131, 659 - 295));
  EXPECT_EQ(Find("RzGroupBox1")->geometry().height(), 26);
  EXPECT_EQ(Find("Image2")->geometry(), QRect(0, 0, 1131, 28));
  EXPECT_EQ(Find("RzGroupBox3")->height(), 30);
  auto* pages = Find<QStackedWidget>("FormPageItem");
  const char* sheets[9] = {"AdvTabSheet1_mus",  "AdvTabSheet2_mic",    "AdvTabSheet3_Eff",
                           "AdvTabSheet4_Main", "AdvTabSheet5_Center", "AdvTabSheet6_Sub",
                           "AdvTabSheet7_sur",  "AdvTabSheet8_Sys",    "AdvTabSheet1"};
  // ASSERT on the count comes before the loop, so widget(i) is never read past the last page.
  ASSERT_EQ(pages->count(), 9);
  // The first eight pages carry the tab order's suffixes; AdvTabSheet1 comes ninth.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(pages->widget(i)->objectName(), sheets[i]);
  // Each of these controls exists but must start hidden. LinkLabel also has its initial text
  // checked in the placeholder test.
  for (const char* name :
       {"Memo2", "Memo1", "FileListBox1", "ComComboBox1", "LinkLabel", "ExampleBtn", "Examplexx",
        "Example", "RzGroupBox10", "EQPassLabel", "PEQ_ONImage", "HSQ_OFFImage"}) {
    QWidget* control = Find(QString::fromLatin1(name));
    if (control) {
      EXPECT_TRUE(control->isHidden()) << name;
    }
  }
  // Builds the names EP1 through EP15 and checks each for existence as a PictureBox.
  for (int i = 1; i <= 15; ++i) Find<PictureBox>(QStringLiteral("EP%1").arg(i));
  EXPECT_EQ(Find("HPF")->size(), QSize(24, 24));
  EXPECT_EQ(Find("EP3")->size(), QSize(14, 14));
  // Tag on the LPF control must return 16.
  EXPECT_EQ(Tag(Find("LPF")), 16);
  Find("Image1");  // the graph image
  Find<QLabel>("EQlabel");
  EXPECT_EQ(Find<QLabel>("EQPassLabel")->text(), "EQ PASS");
  auto* grid = Find<QTableWidget>("ValueListEditor1");
  EXPECT_EQ(grid->columnWidth(0), 64);
  EXPECT_EQ(grid->columnWidth(1), 511);
  // graphPumpTimer is read directly as a member of the window. It must have a 15 ms interval and
  // not yet be running after construction.
  EXPECT_EQ(window.graphPumpTimer->interval(), 15);
  EXPECT_FALSE(window.graphPumpTimer->isActive());
}

TEST_F(LayoutTest, EveryControlHasItsOwnName) {
  QHash<QString, int> seen;
  // findChildren is recursive, so every widget in the window is counted.
  for (QWidget* control : window.findChildren<QWidget*>()) {
    const QString name = control->objectName();
    // Controls with an empty name are skipped, as are Qt's own internal child widgets, whose names
    // begin with "qt_" and may repeat.
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) ++seen[name];
  }
  for (auto it = seen.begin(); it != seen.end(); ++it) {
    EXPECT_EQ(it.value(), 1) << it.key().toStdString();
  }
  // Requiring more than 800 distinct names keeps the uniqueness check from passing when the window
  // builds only a few controls.
  EXPECT_GT(seen.size(), 800);
}

}  // namespace
}  // namespace aec
