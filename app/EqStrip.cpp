#include "EqStrip.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>

#include "ControlFactory.h"
#include "Stamp.h"

namespace aec {

namespace {

// Rows of a band column, top to bottom.
constexpr int NumberTop = 0;
constexpr int BarTop = 18;
constexpr int BarHeight = 92;
constexpr int PictureTop = 20;
constexpr int PictureStep = 28;
constexpr int GainTop = 114;
constexpr int FreqTop = 136;
constexpr int QTop = 158;
constexpr int ListTop = 180;
constexpr int EditWidth = 53;
constexpr int EditHeight = 19;

void BuildBandColumn(ControlFactory& make, QWidget* parent, const EqStripNames& strip, int band1,
                     int x) {
  const EqBandNames names = BandNames(strip, band1);
  auto* number = new ClickLabel(parent);
  number->setObjectName(names.pointLabel);
  number->setText(QString::number(band1));
  number->setAlignment(Qt::AlignCenter);
  number->setGeometry(x + 20, NumberTop, 32, 16);

  make.Bar(parent, names.gainBar, Qt::Vertical, 180, 180, QRect(x + 4, BarTop, 22, BarHeight));

  const QString pictureNames[3] = {names.peqBtn, names.lsqBtn, names.hsqBtn};
  for (int type = 0; type < 3; ++type) {
    auto* picture = new PictureBox(parent);
    picture->setObjectName(pictureNames[type]);
    picture->setGeometry(
        QRect(QPoint(x + 30, PictureTop + type * PictureStep), PictureKit::EqTypeSize));
    picture->SetPicture(make.Kit().EqType(type, type == 0));
    picture->setCursor(Qt::PointingHandCursor);
  }

  struct EditRow {
    const QString& edit;
    const QString& spin;
    const char* text;
    int role;
    int top;
  };
  const EditRow rows[3] = {{names.gainEdit, names.gainSpin, "-24.0dB", RoleGain, GainTop},
                           {names.freEdit, names.freSpin, "20000.0", RoleFrequency, FreqTop},
                           {names.qEdit, names.qSpin, "128.00", RoleQ, QTop}};
  for (const EditRow& row : rows) {
    make.Edit(parent, row.edit, QString::fromLatin1(row.text), row.role,
              QRect(x + 2, row.top, EditWidth, EditHeight));
    make.Spin(parent, row.spin, Qt::Vertical,
              QRect(x + 2 + EditWidth + 1, row.top, 13, EditHeight));
  }
  make.List(parent, names.modeBox, {"PEQ", "LSEQ", "HSEQ"}, 0,
            QRect(x + 2, ListTop, EditWidth + 14, 20), RoleTypeList);
}

}  // namespace

QWidget* BuildEqStrip(ControlFactory& make, QWidget* page, const EqStripNames& strip,
                      int visibleBands, QPoint origin) {
  const int x0 = origin.x();
  const int y0 = origin.y();
  QLabel* title = make.Label(page, QStringLiteral("%1段EQ").arg(strip.bands),
                             QRect(x0, y0 + NumberTop, EqRowLabelWidth, 16));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  const struct {
    const char* text;
    int top;
  } rowLabels[] = {{"EQ类型", PictureTop + PictureStep},
                   {"增益(dB)", GainTop},
                   {"频率(Hz)", FreqTop},
                   {"Q值", QTop}};
  for (const auto& row : rowLabels) {
    make.Label(page, QString::fromUtf8(row.text), QRect(x0, y0 + row.top, EqRowLabelWidth, 19));
  }

  // The band columns sit in a clipping box; a strip wider than the box is
  // moved inside it by the scroll bar under it.
  auto* box = new QWidget(page);
  box->setObjectName(QString::fromLatin1(strip.prefix) + QStringLiteral("ScrollBox"));
  box->setGeometry(x0 + EqRowLabelWidth, y0, visibleBands * BandColumnWidth, EqStripHeight);
  auto* columns = new QWidget(box);
  columns->setGeometry(0, 0, strip.bands * BandColumnWidth, EqStripHeight);
  for (int band = 0; band < strip.bands; ++band) {
    BuildBandColumn(make, columns, strip, band + 1, band * BandColumnWidth);
  }
  if (strip.bands <= visibleBands) return nullptr;

  TrackBar* scroll = make.Bar(
      page, QStringLiteral("MicPanScrollBar"), Qt::Horizontal, strip.bands - visibleBands, 0,
      QRect(x0 + EqRowLabelWidth, y0 + EqStripHeight + 4, visibleBands * BandColumnWidth, 18));
  QObject::connect(scroll, &QSlider::valueChanged, columns,
                   [columns](int position) { columns->move(-BandColumnWidth * position, 0); });
  return scroll;
}

}  // namespace aec
