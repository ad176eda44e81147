// The four output pages (main, centre, sub, surround): one builder, driven by
// two tables of pieces that state, for each page, the slot a piece edits
// there (or that the page lacks it).
#include <QComboBox>
#include <QLabel>

#include "EqStrip.h"
#include "LevelRow.h"
#include "MainWindow.h"

namespace aec {

namespace {

using R = ControlRole;

// The output pages in page order.
struct OutputSpec {
  int group;           // EQ group / page
  const char* prefix;  // of every control name of the page
  int levelMaximum;    // music and microphone level bars
};
constexpr OutputSpec Outputs[4] = {
    {3, "Main", 100},
    {4, "Center", 100},
    {5, "Sub", 200},
    {6, "Sur", 100},
};

// A slot on each output page (main, centre, sub, surround); Absent where the
// page lacks the piece.
using PageSlots = std::array<int, 4>;
constexpr int Absent = -1;
// A row maximum that is the page's music and microphone level maximum.
constexpr int PageLevelMaximum = -1;

enum class Piece {
  Row,    // a level row: "<name>Bar" (Main), "<name>Pane" (Display), spin buttons (Spin)
  List,   // a caption and a filter-mode list (Main)
  Slope,  // a caption and the radios "<name>" (Main) and "<name>2" (Display)
  Mute,   // a two-state button (Main), side by side under the rows
};

// One piece of an output page; names follow the page prefix.
struct OutputPiece {
  Piece piece = Piece::Row;
  const char* caption = "";
  const char* name = "";
  PageSlots slot{};  // the slot on each page
  // Rows only.
  int maximum = 0;
  int position = 1;
  const char* paneText = "";
  ControlRole role = R::None;
  const char* phase = "";  // phase button between slider and pane, at a slot of its own
  PageSlots phaseSlot{};
  const char* unit = "";
  const char* spin = "";
  const char* midCaption = "";
  bool enabled = true;
};

// The level block: mix levels, then the limiter.
constexpr OutputPiece LevelBlock[] = {
    {.caption = "音乐音量：",
     .name = "MusLevel",
     .slot = {0, 0, 0, 0},
     .maximum = PageLevelMaximum,
     .role = R::MixLevel,
     .phase = "MusPhaseBtn",
     .phaseSlot = {2, 2, 2, 2},
     .unit = "%"},
    {.caption = "直达声音量：",
     .name = "MicLevel",
     .slot = {4, 4, 4, 4},
     .maximum = PageLevelMaximum,
     .role = R::MixLevel,
     .phase = "MicPhaseBtn",
     .phaseSlot = {6, 6, 6, 6},
     .unit = "%"},
    {.caption = "回声效果音量：",
     .name = "EchoLevel",
     .slot = {8, 8, Absent, 8},
     .maximum = 100,
     .role = R::MixLevel,
     .phase = "EchoPhaseBtn",
     .phaseSlot = {10, 10, Absent, 10},
     .unit = "%"},
    {.caption = "混响效果音量：",
     .name = "RvbLevel",
     .slot = {12, 12, Absent, 12},
     .maximum = 100,
     .role = R::MixLevel,
     .phase = "RvbPhaseBtn",
     .phaseSlot = {14, 14, Absent, 14},
     .unit = "%"},
    {.caption = "压限启动电平：",
     .name = "RmsLevel",
     .slot = {22, 22, 22, 20},
     .maximum = 34,
     .paneText = "-20",
     .role = R::LimiterLevel,
     .unit = "dBu"},
    {.caption = "压限启动时间：",
     .name = "RmsAttack",
     .slot = {20, 20, 20, 18},
     .maximum = 15,
     .paneText = "90.0",
     .role = R::LimiterAttack,
     .unit = "ms"},
    {.caption = "压限释放时间：",
     .name = "RmsRelease",
     .slot = {21, 21, 21, 19},
     .maximum = 7,
     .paneText = "32",
     .role = R::LimiterRelease,
     .midCaption = "Atk x"},
    {.caption = "压缩比例：",
     .name = "RmsRatio",
     .slot = {23, 23, 23, 21},
     .maximum = 40,
     .paneText = "100.0",
     .role = R::LimiterRatio},
};

// The filter block at the right: filters, slope, delays, mutes.
constexpr OutputPiece FilterBlock[] = {
    {.caption = "高通：",
     .name = "MusHPFre",
     .slot = {16, 16, 10, 16},
     .maximum = 143,
     .position = 100,
     .paneText = "500.0Hz",
     .role = R::HighPass,
     .spin = "HPFreUpDownBtn"},
    {.caption = "Q值：",
     .name = "MusHPuserQ",
     .slot = {Absent, Absent, 12, Absent},
     .maximum = 23,
     .position = 15,
     .paneText = "1.0",
     .role = R::UserQ,
     .spin = "MusHPuserQUpDownBtn",
     .enabled = false},
    {.piece = Piece::List,
     .caption = "高通滤波器模式：",
     .name = "MusHPType",
     .slot = {Absent, Absent, 8, Absent}},
    {.caption = "低通：",
     .name = "MusLPFre",
     .slot = {Absent, Absent, 16, Absent},
     .maximum = 143,
     .position = 100,
     .paneText = "500.0Hz",
     .role = R::HighPass,
     .spin = "LPFreUpDownBtn"},
    {.caption = "Q值：",
     .name = "MusLPuserQ",
     .slot = {Absent, Absent, 18, Absent},
     .maximum = 23,
     .position = 15,
     .paneText = "1.0",
     .role = R::UserQ,
     .spin = "MusLPuserQUpDownBtn",
     .enabled = false},
    {.piece = Piece::List,
     .caption = "低通滤波器模式：",
     .name = "MusLPType",
     .slot = {Absent, Absent, 14, Absent}},
    {.piece = Piece::Slope,
     .caption = "滤波器斜率：",
     .name = "MusHPslope",
     .slot = {18, 18, Absent, Absent}},
    {.caption = "左通道延时：",
     .name = "Ldelay",
     .slot = {24, Absent, Absent, 22},
     .maximum = 500,
     .paneText = "100",
     .role = R::OutputDelay,
     .unit = "ms"},
    {.caption = "右通道延时：",
     .name = "Rdelay",
     .slot = {25, Absent, Absent, 23},
     .maximum = 500,
     .paneText = "100",
     .role = R::OutputDelay,
     .unit = "ms"},
    {.caption = "延时：",
     .name = "delay",
     .slot = {Absent, 24, 24, Absent},
     .maximum = 500,
     .paneText = "100",
     .role = R::OutputDelay,
     .unit = "ms"},
    {.piece = Piece::Mute,
     .caption = "左通道静音",
     .name = "LmuteBtn",
     .slot = {26, Absent, Absent, 24}},
    {.piece = Piece::Mute,
     .caption = "右通道静音",
     .name = "RmuteBtn",
     .slot = {27, Absent, Absent, 25}},
    {.piece = Piece::Mute, .caption = "静 音", .name = "muteBtn", .slot = {Absent, 25, 25, Absent}},
};

const QStringList FilterModes{"Besell 24dB", "Butterworth 24dB", "Link Riley 24dB", "USER 12dB",
                              "USER 24dB"};

// The pieces of one output page: names and addresses of that page.
class OutputPage {
 public:
  explicit OutputPage(int outputIndex)
      : index_(static_cast<std::size_t>(outputIndex)),
        spec_(Outputs[index_]),
        prefix_(QString::fromLatin1(spec_.prefix)) {}

  bool Has(const OutputPiece& piece) const { return piece.slot[index_] != Absent; }
  QString Name(const char* suffix) const { return prefix_ + QString::fromLatin1(suffix); }
  ParamAddress At(const PageSlots& perPage) const {
    return MakeAddress(GroupChannel(spec_.group), perPage[index_]);
  }
  int Group() const { return spec_.group; }

  LevelRowSpec Row(const OutputPiece& piece) const {
    const QString base = Name(piece.name);
    BoundButton phase;
    if (*piece.phase) phase = {Name(piece.phase), At(piece.phaseSlot)};
    const int maximum = piece.maximum == PageLevelMaximum ? spec_.levelMaximum : piece.maximum;
    LevelRowSpec row(QString::fromUtf8(piece.caption), At(piece.slot), base + "Bar", maximum,
                     piece.position, base + "Pane", QString::fromLatin1(piece.paneText), piece.role,
                     phase, QString::fromLatin1(piece.unit),
                     *piece.spin ? Name(piece.spin) : QString(),
                     QString::fromLatin1(piece.midCaption));
    row.enabled = piece.enabled;
    return row;
  }

 private:
  std::size_t index_;
  const OutputSpec& spec_;
  QString prefix_;
};

}  // namespace

void MainWindow::BuildOutputPage(QWidget* page, int outputIndex) {
  const OutputPage output(outputIndex);
  Binding& binding = *binding_;
  const EqStripSpec& strip = EqStrips[static_cast<std::size_t>(output.Group())];
  BuildEqStrip(make_, binding, page, strip, strip.Bands(), QPoint(4, 4));

  // Level block, limiter under it.
  const int middleX = 4 + EqRowLabelWidth + strip.Bands() * BandColumnWidth + 8;
  const RowGeometry middleGeometry{100, 120, 36, 52, 30};
  int y = 4;
  for (const OutputPiece& piece : LevelBlock) {
    if (!output.Has(piece)) continue;
    BuildLevelRow(make_, binding, page, output.Row(piece), QPoint(middleX, y), middleGeometry);
    y += LevelRowHeight;
  }

  // Filters, delays and mutes at the right.
  const int rightX = middleX + 360;
  const RowGeometry rightGeometry{100, 110, 0, 66, 30};
  const auto caption = [&](const OutputPiece& piece) {
    make_.Label(page, QString::fromUtf8(piece.caption),
                QRect(rightX, y, rightGeometry.captionWidth, 20),
                Qt::AlignRight | Qt::AlignVCenter);
  };
  y = 4;
  int muteX = rightX + 24;
  for (const OutputPiece& piece : FilterBlock) {
    if (!output.Has(piece)) continue;
    const ParamAddress address = output.At(piece.slot);
    switch (piece.piece) {
      case Piece::Row:
        BuildLevelRow(make_, binding, page, output.Row(piece), QPoint(rightX, y), rightGeometry);
        y += LevelRowHeight;
        break;
      case Piece::List:
        caption(piece);
        binding.Bind(make_.List(page, output.Name(piece.name), FilterModes, 0,
                                QRect(rightX + rightGeometry.captionWidth + 4, y, 150, 21)),
                     address);
        y += LevelRowHeight;
        break;
      case Piece::Slope: {
        caption(piece);
        const int radioX = rightX + rightGeometry.captionWidth + 8;
        const QString name = output.Name(piece.name);
        PictureButton* first =
            make_.Radio(page, name, 0, QStringLiteral("12dB"), QPoint(radioX, y + 4), 40);
        PictureButton* second = make_.Radio(page, name + QLatin1Char('2'), 1,
                                            QStringLiteral("24dB"), QPoint(radioX + 70, y + 4), 40);
        binding.Register(first, address, SlotMember::Main);
        binding.Register(second, address, SlotMember::Display);
        binding.RegisterChoice(address, {first, second});
        y += LevelRowHeight;
        break;
      }
      case Piece::Mute:
        binding.Bind(make_.Toggle(page, output.Name(piece.name), QString::fromUtf8(piece.caption),
                                  QRect(muteX, y + 2, 96, 24)),
                     address);
        muteX += 110;
        break;
    }
  }
}

}  // namespace aec
