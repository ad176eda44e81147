// The music, microphone and effects pages of the main window; each bound
// control is registered with the window's binding where it is made.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "EqStrip.h"
#include "LevelRow.h"
#include "MainWindow.h"
#include "Stamp.h"

namespace aec {

namespace {
// Top-left corner of the EQ strip on all three pages; the effects page also uses its x to find
// where the strip ends.
constexpr QPoint StripOrigin{4, 4};
// X of the right-hand panels on the music and microphone pages, placed to the right of each page's
// EQ strip.
constexpr int RightPanelX = 800;
using R = ControlRole;
}  // namespace

void MainWindow::BuildMusicPage(QWidget* page) {
  Binding& binding = *binding_;
  // Uses the first strip spec with 10 bands. The result is dropped here, while the microphone page
  // passes its strip to RegisterBandScroller.
  BuildEqStrip(make_, binding, page, EqStrips[0], 10, StripOrigin);

  QGroupBox* input =
      make_.Group(page, QString(), QStringLiteral("音乐输入"), QRect(RightPanelX, 4, 320, 200));
  make_.Label(input, QStringLiteral("音乐输入端口："), QRect(8, 34, 110, 20),
              Qt::AlignRight | Qt::AlignVCenter);
  // Only port 1 goes through Bind. Port 2 is made unbound, and RegisterChoice then joins both
  // under AddrInputPort, told apart by their radio values 0 and 1.
  PictureButton* port1 = binding.Bind(
      make_.Radio(input, QStringLiteral("SysInput"), 0, QStringLiteral("1"), QPoint(128, 38), 30),
      AddrInputPort);
  PictureButton* port2 =
      make_.Radio(input, QStringLiteral("SysInput2"), 1, QStringLiteral("2"), QPoint(184, 38), 30);
  binding.RegisterChoice(AddrInputPort, {port1, port2});

  make_.Label(input, QStringLiteral("音乐输入增益："), QRect(8, 84, 110, 20),
              Qt::AlignRight | Qt::AlignVCenter);
  QGroupBox* gain =
      make_.Group(input, QStringLiteral("SignRzGroup"), QString(), QRect(122, 70, 150, 46));
  // The visible list and the three hidden radios below are all tied to AddrInputGain. The radios'
  // values 0 to 2 line up with the list indices of 0dB, 3dB and 6dB.
  binding.Bind(make_.List(gain, QStringLiteral("SysMusInputLevelBox"), {"0dB", "3dB", "6dB"}, 0,
                          QRect(8, 13, 100, 22)),
               AddrInputGain);
  const char* levelButtons[3] = {"SysMusInputLevel", "SysMusInputLevel2", "SysMusInputLevel3"};
  std::array<PictureButton*, 3> levels{};
  for (int i = 0; i < 3; ++i) {
    // Places the radios at x 112, 124 and 136 inside the gain group. They are hidden right away,
    // so they only take part through the choice registration.
    levels[static_cast<std::size_t>(i)] = make_.Radio(gain, QString::fromLatin1(levelButtons[i]), i,
                                                      QString(), QPoint(112 + 12 * i, 17));
    levels[static_cast<std::size_t>(i)]->hide();
  }
  binding.RegisterChoice(AddrInputGain, {levels[0], levels[1], levels[2]});
  // Follows the access level; the user level, where start-up begins, locks it.
  gain->setEnabled(false);

  // Sits at y 210, just under the input group, which ends at 4 + 200. The group and its read-only
  // memo are built and then hidden.
  QGroupBox* notes =
      make_.Group(page, QString(), QStringLiteral("提示框"), QRect(RightPanelX, 210, 320, 28));
  auto* memo = new QPlainTextEdit(notes);
  memo->setObjectName(QStringLiteral("Memo2"));
  memo->setReadOnly(true);
  memo->hide();
  notes->hide();
}

void MainWindow::BuildMicPage(QWidget* page) {
  Binding& binding = *binding_;
  // Only this page hands the strip built by BuildEqStrip to RegisterBandScroller.
  binding.RegisterBandScroller(BuildEqStrip(make_, binding, page, EqStrips[1], 10, StripOrigin));

  const int x = RightPanelX;
  make_.Label(page, QStringLiteral("麦克风(组选择)："), QRect(x, 6, 140, 20));
  PictureButton* groupA = make_.Pair(page, QStringLiteral("MicABtn"), QStringLiteral("麦克风A组"),
                                     QRect(x + 6, 30, 100, 24));
  PictureButton* groupB = make_.Pair(page, QStringLiteral("MicBBtn"), QStringLiteral("麦克风B组"),
                                     QRect(x + 116, 30, 100, 24));
  // Registers both group buttons together, in A then B order.
  binding.RegisterMicPair(groupA, groupB);

  make_.Label(page, QStringLiteral("麦克风反馈抑制："), QRect(x, 70, 140, 20));
  const char* captions[4] = {"OFF", "1", "2", "3"};
  std::array<PictureButton*, 4> feedback{};
  for (int i = 0; i < 4; ++i) {
    // Object names count from 1 while radio values count from 0. For example, button i = 2 is
    // named MicFBERadioBtn3, has value 2 and sits at x 800 + 8 + 120 = 928.
    feedback[static_cast<std::size_t>(i)] =
        make_.Radio(page, QStringLiteral("MicFBERadioBtn%1").arg(i + 1), i,
                    QString::fromLatin1(captions[i]), QPoint(x + 8 + 60 * i, 98), 36);
  }
  // The OFF button is also registered as the Main member of the feedback address, before the four
  // buttons are joined as one choice.
  binding.Register(feedback[0], AddrMicFeedback, SlotMember::Main);
  binding.RegisterChoice(AddrMicFeedback, {feedback[0], feedback[1], feedback[2], feedback[3]});

  // One fixed address shared by three controls. The bar is bound without a member argument, the
  // pane as Display and the spin buttons as Spin.
  constexpr ParamAddress highPass = 0x0100;
  make_.Label(page, QStringLiteral("麦克风高通："), QRect(x, 130, 140, 20));
  binding.Bind(make_.Bar(page, QStringLiteral("MicHPFreBar"), Qt::Horizontal, 143, 100,
                         QRect(x + 6, 156, 160, 20), ThumbStyle::Parameter),
               highPass);
  binding.Bind(make_.Pane(page, QStringLiteral("MicHPFrePane"), QStringLiteral("500.0Hz"),
                          R::HighPass, QRect(x + 172, 156, 72, 20)),
               highPass, SlotMember::Display);
  binding.Bind(make_.Spin(page, QStringLiteral("MicHPFreUpDownBtn"), Qt::Horizontal,
                          QRect(x + 250, 157, 30, 18)),
               highPass, SlotMember::Spin);
}

void MainWindow::BuildEffectsPage(QWidget* page) {
  Binding& binding = *binding_;
  // Only 3 bands here. stripRight below multiplies BandColumnWidth by 3, so the two counts must
  // change together.
  BuildEqStrip(make_, binding, page, EqStrips[2], 3, StripOrigin);

  // clang-format off
  const LevelRowSpec echo[] = {
      {"回声效果音量：", 0x0301, "EchoEffLevelBar", 100, 1, "EchoEffLevelPane", "", R::Percent,
       {"EchoEffPhaseBtn", 0x0300}, "%"},
      {"直达声音量：", 0x0303, "EchoDirectLevelBar", 100, 1, "EchoDirectLevelPane", "", R::Percent,
       {"EchoDirectPhaseBtn", 0x0302}, "%"},
      {"回声高通：", 0x0304, "EchoHPFreBar", 241, 1, "EchoHPFrePane", "", R::EffectHighPass, {}, "",
       "EchoHPFreUpDownBtn"},
      {"回声低通：", 0x0305, "EchoLPFreBar", 194, 1, "EchoLPFrePane", "", R::LowPass, {}, "",
       "EchoLPFreUpDownBtn"},
      {"回声预延时：", 0x0306, "EchoPreDelayBar", 125, 1, "EchoPreDelayPane", "", R::Time, {}, "ms"},
      {"回声延时：", 0x0307, "EchoTimeBar", 250, 1, "EchoTimePane", "", R::Time, {}, "ms"},
      {"回声重复比率：", 0x0308, "EchoRepeatBar", 90, 1, "EchoRepeatPane", "", R::Percent, {}, "%"},
      {"回声右通道预延时：", 0x030A, "EchoRPreDelayBar", 50, 1, "EchoRPreDelayPane", "", R::Percent,
       {}, "%"},
      {"回声右通道延时：", 0x0309, "EchoRTimeBar", 100, 1, "EchoRTimePane", "", R::EchoRightTime,
       {}, "%"},
  };
  // Reverb rows use 0x04xx addresses, echo rows use 0x03xx. Rows follow display order, not address
  // order; for example, pre-delay 0x0405 comes before time 0x0404.
  const LevelRowSpec reverb[] = {
      {"混响效果音量：", 0x0401, "RvbEffLevelBar", 100, 1, "RvbEffLevelPane", "", R::Percent,
       {"RvbEffPhaseBtn", 0x0400}, "%"},
      {"直达声音量：", 0x0403, "RvbDirectLevelBar", 100, 1, "RvbDirectLevelPane", "", R::Percent,
       {"RvbDirectPhaseBtn", 0x0402}, "%"},
      {"混响高通：", 0x0406, "RvbHPFreBar", 241, 1, "RvbHPFrePane", "", R::EffectHighPass, {}, "",
       "RvbHPFreUpDownBtn"},
      {"混响低通：", 0x0407, "RvbLPFreBar", 194, 1, "RvbLPFrePane", "", R::LowPass, {}, "",
       "RvbLPFreUpDownBtn"},
      {"混响预延时：", 0x0405, "RvbPreDelayBar", 100, 1, "RvbPreDelayPane", "", R::Time, {}, "ms"},
      {"混响时间：", 0x0404, "RvbTimeBar", 80, 1, "RvbTimePane", "", R::ReverbTime, {}, "ms"},
  };
  // clang-format on
  const int stripRight = StripOrigin.x() + EqRowLabelWidth + 3 * BandColumnWidth;
  // The echo and reverb columns differ only in their first two geometry values.
  const RowGeometry echoGeometry{112, 130, 19, 66, 30};
  const RowGeometry reverbGeometry{100, 140, 19, 66, 30};
  // Both columns start at y 4 and move down by LevelRowHeight per row. Echo has nine rows and
  // reverb six.
  int y = 4;
  for (const LevelRowSpec& row : echo) {
    BuildLevelRow(make_, binding, page, row, QPoint(stripRight + 8, y), echoGeometry);
    y += LevelRowHeight;
  }
  // Resetting y lines the reverb column's top up with the echo column, 390 pixels further right.
  y = 4;
  for (const LevelRowSpec& row : reverb) {
    BuildLevelRow(make_, binding, page, row, QPoint(stripRight + 8 + 390, y), reverbGeometry);
    y += LevelRowHeight;
  }
}

}  // namespace aec
