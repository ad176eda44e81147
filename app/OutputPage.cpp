// The four output pages (main, centre, sub, surround): one builder, driven by
// a small table of what differs between them.
#include <QComboBox>
#include <QLabel>

#include "EqStrip.h"
#include "LevelRow.h"
#include "MainFrm.h"

namespace aec {

namespace {

struct DelaySpec {
  const char* caption;
  const char* name;  // "<name>Bar" / "<name>Pane" after the page prefix
};

struct MuteSpec {
  const char* caption;
  const char* name;
};

struct OutputSpec {
  int group;           // EQ group / page
  const char* prefix;  // "Main", "Center", "Sub", "Sur"
  int levelMaximum;    // music and microphone level bars
  bool effectLevels;   // echo and reverb level rows
  bool slope;          // high-pass slope choice
  bool subFilters;     // the sub's own filter block
  DelaySpec delays[2];
  MuteSpec mutes[2];
};

constexpr OutputSpec Outputs[4] = {
    {3,
     "Main",
     100,
     true,
     true,
     false,
     {{"左通道延时：", "Ldelay"}, {"右通道延时：", "Rdelay"}},
     {{"左通道静音", "LmuteBtn"}, {"右通道静音", "RmuteBtn"}}},
    {4, "Center", 100, true, true, false, {{"延时：", "delay"}, {}}, {{"静 音", "muteBtn"}, {}}},
    {5, "Sub", 200, false, false, true, {{"延时：", "delay"}, {}}, {{"静 音", "muteBtn"}, {}}},
    {6,
     "Sur",
     100,
     true,
     false,
     false,
     {{"左通道延时：", "Ldelay"}, {"右通道延时：", "Rdelay"}},
     {{"左通道静音", "LmuteBtn"}, {"右通道静音", "RmuteBtn"}}},
};

const QStringList FilterModes{"Besell 24dB", "Butterworth 24dB", "Link Riley 24dB", "USER 12dB",
                              "USER 24dB"};

}  // namespace

void TForm1::BuildOutputPage(QWidget* page, int outputIndex) {
  const OutputSpec& layout = Outputs[outputIndex];
  const EqStripNames& strip = EqStrips[static_cast<std::size_t>(layout.group)];
  BuildEqStrip(make_, page, strip, strip.bands, QPoint(4, 4));
  const QString p = QString::fromLatin1(layout.prefix);
  auto name = [&p](const char* suffix) { return p + QString::fromLatin1(suffix); };

  // Level block, limiter block under it.
  std::vector<LevelRowSpec> middle;
  struct Level {
    const char* caption;
    const char* source;
  };
  const Level levels[4] = {{"音乐音量：", "Mus"},
                           {"直达声音量：", "Mic"},
                           {"回声效果音量：", "Echo"},
                           {"混响效果音量：", "Rvb"}};
  for (int i = 0; i < (layout.effectLevels ? 4 : 2); ++i) {
    const QString source = QString::fromLatin1(levels[i].source);
    const int maximum = i < 2 ? layout.levelMaximum : 100;
    middle.push_back({QString::fromUtf8(levels[i].caption), p + source + "LevelBar", maximum, 1,
                      p + source + "LevelPane", "", 9, p + source + "PhaseBtn", "%"});
  }
  middle.push_back(
      {"压限启动电平：", name("RmsLevelBar"), 34, 1, name("RmsLevelPane"), "-20", 14, "", "dBu"});
  middle.push_back(
      {"压限启动时间：", name("RmsAttackBar"), 15, 1, name("RmsAttackPane"), "90.0", 17, "", "ms"});
  middle.push_back({"压限释放时间：", name("RmsReleaseBar"), 7, 1, name("RmsReleasePane"), "32", 16,
                    "", "", "", "Atk x"});
  middle.push_back({"压缩比例：", name("RmsRatioBar"), 40, 1, name("RmsRatioPane"), "100.0", 15});

  const int middleX = 4 + EqRowLabelWidth + strip.bands * BandColumnWidth + 8;
  const RowGeometry middleGeometry{100, 120, 36, 52, 30};
  int y = 4;
  for (const LevelRowSpec& row : middle) {
    BuildLevelRow(make_, page, row, QPoint(middleX, y), middleGeometry);
    y += LevelRowHeight;
  }

  // Filters, delays and mutes at the right.
  const int rightX = middleX + 360;
  const RowGeometry rightGeometry{100, 110, 0, 66, 30};
  y = 4;
  auto addRow = [&](const LevelRowSpec& row) {
    BuildLevelRow(make_, page, row, QPoint(rightX, y), rightGeometry);
    y += LevelRowHeight;
  };
  auto addList = [&](const char* caption, const QString& listName) {
    make_.Label(page, QString::fromUtf8(caption), QRect(rightX, y, rightGeometry.captionWidth, 20),
                Qt::AlignRight | Qt::AlignVCenter);
    make_.List(page, listName, FilterModes, 0,
               QRect(rightX + rightGeometry.captionWidth + 4, y, 150, 21));
    y += LevelRowHeight;
  };

  addRow({"高通：", name("MusHPFreBar"), 143, 100, name("MusHPFrePane"), "500.0Hz", 6, "", "",
          name("HPFreUpDownBtn")});
  if (layout.subFilters) {
    LevelRowSpec highQ{
        "Q值：", name("MusHPuserQBar"),      23, 15, name("MusHPuserQPane"), "1.0", 19, "",
        "",      name("MusHPuserQUpDownBtn")};
    highQ.enabled = false;
    addRow(highQ);
    addList("高通滤波器模式：", name("MusHPType"));
    addRow({"低通：", name("MusLPFreBar"), 143, 100, name("MusLPFrePane"), "500.0Hz", 6, "", "",
            name("LPFreUpDownBtn")});
    LevelRowSpec lowQ{
        "Q值：", name("MusLPuserQBar"),      23, 15, name("MusLPuserQPane"), "1.0", 19, "",
        "",      name("MusLPuserQUpDownBtn")};
    lowQ.enabled = false;
    addRow(lowQ);
    addList("低通滤波器模式：", name("MusLPType"));
  }
  if (layout.slope) {
    make_.Label(page, QStringLiteral("滤波器斜率："),
                QRect(rightX, y, rightGeometry.captionWidth, 20),
                Qt::AlignRight | Qt::AlignVCenter);
    const int radioX = rightX + rightGeometry.captionWidth + 8;
    make_.Radio(page, name("MusHPslope"), 0, QStringLiteral("12dB"), QPoint(radioX, y + 4), 40);
    make_.Radio(page, name("MusHPslope2"), 1, QStringLiteral("24dB"), QPoint(radioX + 70, y + 4),
                40);
    y += LevelRowHeight;
  }
  for (const DelaySpec& delay : layout.delays) {
    if (!delay.name) continue;
    const QString base = p + QString::fromLatin1(delay.name);
    addRow({QString::fromUtf8(delay.caption), base + "Bar", 500, 1, base + "Pane", "100", 18, "",
            "ms"});
  }
  int x = rightX + 24;
  for (const MuteSpec& mute : layout.mutes) {
    if (!mute.name) continue;
    make_.Toggle(page, name(mute.name), QString::fromUtf8(mute.caption), QRect(x, y + 2, 96, 24));
    x += 110;
  }
}

}  // namespace aec
