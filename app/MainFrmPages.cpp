// The music, microphone and effects pages of the main window.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "EqStrip.h"
#include "LevelRow.h"
#include "MainFrm.h"
#include "Stamp.h"

namespace aec {

namespace {
// Shared top-left corner of the EQ strips on all three pages. The effects page uses it to work out
// where its strip ends.
constexpr QPoint StripOrigin{4, 4};
// Left edge of the right-hand groups on the music and microphone pages. The EQ strips fill the
// width to the left of it.
constexpr int RightPanelX = 800;
}  // namespace

void TForm1::BuildMusicPage(QWidget* page) {
  // The fourth argument is the strip's number of band columns. The effects page passes 3 and
  // places its rows from 3 * BandColumnWidth, so these pages get 10 columns each.
  BuildEqStrip(make_, page, EqStrips[0], 10, StripOrigin);

  QGroupBox* input =
      make_.Group(page, QString(), QStringLiteral("音乐输入"), QRect(RightPanelX, 4, 320, 200));
  make_.Label(input, QStringLiteral("音乐输入端口："), QRect(8, 34, 110, 20),
              Qt::AlignRight | Qt::AlignVCenter);
  // The two port radios take indexes 0 and 1 under the captions 1 and 2.
  make_.Radio(input, QStringLiteral("SysInput"), 0, QStringLiteral("1"), QPoint(128, 38), 30);
  make_.Radio(input, QStringLiteral("SysInput2"), 1, QStringLiteral("2"), QPoint(184, 38), 30);

  make_.Label(input, QStringLiteral("音乐输入增益："), QRect(8, 84, 110, 20),
              Qt::AlignRight | Qt::AlignVCenter);
  QGroupBox* gain =
      make_.Group(input, QStringLiteral("SignRzGroup"), QString(), QRect(122, 70, 150, 46));
  // The list shows the three gain steps and starts on index 0.
  make_.List(gain, QStringLiteral("SysMusInputLevelBox"), {"0dB", "3dB", "6dB"}, 0,
             QRect(8, 13, 100, 22));
  // The three named radios take indexes 0 to 2, one per list entry. They sit 12 pixels apart at x
  // 112, 124 and 136 inside the gain group and are hidden as soon as they are made.
  const char* levelButtons[3] = {"SysMusInputLevel", "SysMusInputLevel2", "SysMusInputLevel3"};
  for (int i = 0; i < 3; ++i) {
    make_.Radio(gain, QString::fromLatin1(levelButtons[i]), i, QString(), QPoint(112 + 12 * i, 17))
        ->hide();
  }
  // Follows the access level; the user level, where start-up begins, locks it.
  gain->setEnabled(false);

  QGroupBox* notes =
      make_.Group(page, QString(), QStringLiteral("提示框"), QRect(RightPanelX, 210, 320, 28));
  // Memo2 is the text box MainWindow::AppendLog finds by name and appends to. It is read-only, and
  // it and its group are hidden, so appended lines collect without being shown.
  auto* memo = new QPlainTextEdit(notes);
  memo->setObjectName(QStringLiteral("Memo2"));
  memo->setReadOnly(true);
  memo->hide();
  notes->hide();
}

void TForm1::BuildMicPage(QWidget* page) {
  BuildEqStrip(make_, page, EqStrips[1], 10, StripOrigin);

  const int x = RightPanelX;
  make_.Label(page, QStringLiteral("麦克风(组选择)："), QRect(x, 6, 140, 20));
  make_.Pair(page, QStringLiteral("MicABtn"), QStringLiteral("麦克风A组"),
             QRect(x + 6, 30, 100, 24));
  make_.Pair(page, QStringLiteral("MicBBtn"), QStringLiteral("麦克风B组"),
             QRect(x + 116, 30, 100, 24));

  make_.Label(page, QStringLiteral("麦克风反馈抑制："), QRect(x, 70, 140, 20));
  // Four radios named MicFBERadioBtn1 to MicFBERadioBtn4 (i + 1) take indexes 0 to 3. They are
  // spaced 60 pixels apart at x + 8, x + 68, x + 128 and x + 188.
  const char* captions[4] = {"OFF", "1", "2", "3"};
  for (int i = 0; i < 4; ++i) {
    make_.Radio(page, QStringLiteral("MicFBERadioBtn%1").arg(i + 1), i,
                QString::fromLatin1(captions[i]), QPoint(x + 8 + 60 * i, 98), 36);
  }

  make_.Label(page, QStringLiteral("麦克风高通："), QRect(x, 130, 140, 20));
  make_.Bar(page, QStringLiteral("MicHPFreBar"), Qt::Horizontal, 143, 100,
            QRect(x + 6, 156, 160, 20), ThumbStyle::Parameter);
  make_.Pane(page, QStringLiteral("MicHPFrePane"), QStringLiteral("500.0Hz"), 6,
             QRect(x + 172, 156, 72, 20));
  make_.Spin(page, QStringLiteral("MicHPFreUpDownBtn"), Qt::Horizontal,
             QRect(x + 250, 157, 30, 18));
}

void TForm1::BuildEffectsPage(QWidget* page) {
  BuildEqStrip(make_, page, EqStrips[2], 3, StripOrigin);

  // The echo rows form the left column of level rows and the reverb rows the right column, 390
  // pixels further along.
  const LevelRowSpec echo[] = {
      {"回声效果音量：", "EchoEffLevelBar", 100, 1, "EchoEffLevelPane", "", 8, "EchoEffPhaseBtn",
       "%"},
      {"直达声音量：", "EchoDirectLevelBar", 100, 1, "EchoDirectLevelPane", "", 8,
       "EchoDirectPhaseBtn", "%"},
      {"回声高通：", "EchoHPFreBar", 241, 1, "EchoHPFrePane", "", 13, "", "", "EchoHPFreUpDownBtn"},
      {"回声低通：", "EchoLPFreBar", 194, 1, "EchoLPFrePane", "", 7, "", "", "EchoLPFreUpDownBtn"},
      {"回声预延时：", "EchoPreDelayBar", 125, 1, "EchoPreDelayPane", "", 11, "", "ms"},
      {"回声延时：", "EchoTimeBar", 250, 1, "EchoTimePane", "", 11, "", "ms"},
      {"回声重复比率：", "EchoRepeatBar", 90, 1, "EchoRepeatPane", "", 8, "", "%"},
      {"回声右通道预延时：", "EchoRPreDelayBar", 50, 1, "EchoRPreDelayPane", "", 8, "", "%"},
      {"回声右通道延时：", "EchoRTimeBar", 100, 1, "EchoRTimePane", "", 10, "", "%"},
  };
  const LevelRowSpec reverb[] = {
      {"混响效果音量：", "RvbEffLevelBar", 100, 1, "RvbEffLevelPane", "", 8, "RvbEffPhaseBtn", "%"},
      {"直达声音量：", "RvbDirectLevelBar", 100, 1, "RvbDirectLevelPane", "", 8,
       "RvbDirectPhaseBtn", "%"},
      {"混响高通：", "RvbHPFreBar", 241, 1, "RvbHPFrePane", "", 13, "", "", "RvbHPFreUpDownBtn"},
      {"混响低通：", "RvbLPFreBar", 194, 1, "RvbLPFrePane", "", 7, "", "", "RvbLPFreUpDownBtn"},
      {"混响预延时：", "RvbPreDelayBar", 100, 1, "RvbPreDelayPane", "", 11, "", "ms"},
      {"混响时间：", "RvbTimeBar", 80, 1, "RvbTimePane", "", 12, "", "ms"},
  };
  // Right edge of the 3-column strip: 4 + EqRowLabelWidth + 3 * BandColumnWidth. The rows begin 8
  // pixels after it.
  const int stripRight = StripOrigin.x() + EqRowLabelWidth + 3 * BandColumnWidth;
  // The two geometries differ only in their first two values (112 and 130 for echo, 100 and 140
  // for reverb).
  const RowGeometry echoGeometry{112, 130, 19, 66, 30};
  const RowGeometry reverbGeometry{100, 140, 19, 66, 30};
  // Each row sits LevelRowHeight below the last, so the nine echo rows end at 4 + 9 *
  // LevelRowHeight.
  int y = 4;
  for (const LevelRowSpec& row : echo) {
    BuildLevelRow(make_, page, row, QPoint(stripRight + 8, y), echoGeometry);
    y += LevelRowHeight;
  }
  // Reset so the reverb column also starts at the top of the page.
  y = 4;
  for (const LevelRowSpec& row : reverb) {
    BuildLevelRow(make_, page, row, QPoint(stripRight + 8 + 390, y), reverbGeometry);
    y += LevelRowHeight;
  }
}

}  // namespace aec
