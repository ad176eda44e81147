/*
 * Builds a page's EQ section: a bold title and row captions on the left, then one column of
 * controls per band, each 72 px wide, placed inside a clipping box. NamesOf derives each band's
 * object names from the strip's three prefixes. BuildBandColumn places one band's number, gain
 * bar, type pictures, edit boxes with spin buttons and type list, and registers each with the
 * binding at that band's field addresses. BuildEqStrip lays out the captions and columns, and adds
 * a horizontal scroll bar only when the strip has more bands than fit.
 */
#include "EqStrip.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>

#include "ControlFactory.h"

namespace aec {

namespace {

// Rows of a band column, top to bottom.
constexpr int NumberTop = 0;
constexpr int BarTop = 18;
constexpr int BarHeight = 92;
constexpr int PictureTop = 20;
// The three type pictures stack 28 px apart, at 20, 48 and 76.
constexpr int PictureStep = 28;
constexpr int GainTop = 114;
constexpr int FreqTop = 136;
constexpr int QTop = 158;
constexpr int ListTop = 180;
constexpr int EditWidth = 53;
constexpr int EditHeight = 19;

// Names of one band's controls.
struct BandNames {
  QString modeBox, freEdit, gainEdit, qEdit, gainBar, typePictures[3];
  QString freSpin, gainSpin, qSpin, pointLabel;
};

// band1 is 1-based. With prefix "Mic", spinPrefix "MIc" and band1 2, this gives "MicModeBox2" and
// "MIcFreUpDownBtn2".
BandNames NamesOf(const EqStripSpec& strip, int band1) {
  const QString p = QString::fromLatin1(strip.prefix);
  const QString s = QString::fromLatin1(strip.spinPrefix);
  const QString n = QString::number(band1);
  return {p + "ModeBox" + n,      p + "FreEdit" + n,
          p + "GainEdit" + n,     p + "QEdit" + n,
          p + "EQGainBar" + n,    {p + "PEQBtn" + n, p + "LSQBtn" + n, p + "HSQBtn" + n},
          s + "FreUpDownBtn" + n, s + "GainUpDownBtn" + n,
          s + "QUpDownBtn" + n,   QString::fromLatin1(strip.labelPrefix) + "EQPointLabel" + n};
}

// band is 0-based, and x is the column's left edge inside the columns widget.
void BuildBandColumn(ControlFactory& make, Binding& binding, QWidget* parent,
                     const EqStripSpec& strip, int band, int x) {
  const BandNames names = NamesOf(strip, band + 1);
  const int channel = strip.Channel();
  // Every control of the column is registered at the address for this channel, this band and one
  // EQ field.
  const auto slot = [&](int field) {
    return MakeAddress(channel, EqFieldIndex(channel, band, field));
  };

  auto* number = new ClickLabel(parent);
  number->setObjectName(names.pointLabel);
  number->setText(QString::number(band + 1));
  number->setAlignment(Qt::AlignCenter);
  number->setGeometry(x + 20, NumberTop, 32, 16);
  binding.RegisterPointLabel(strip.group, band, number);

  // The bar is registered as Extra0 of the gain slot, so that slot drives both the gain edit box
  // (Main) and this bar.
  binding.Register(
      make.Bar(parent, names.gainBar, Qt::Vertical, 180, 180, QRect(x + 4, BarTop, 22, BarHeight)),
      slot(EqFieldGain), SlotMember::Extra0);

  for (int type = 0; type < 3; ++type) {
    auto* picture = new PictureBox(parent);
    picture->setObjectName(names.typePictures[type]);
    picture->setGeometry(
        QRect(QPoint(x + 30, PictureTop + type * PictureStep), PictureKit::EqTypeSize));
    picture->SetPicture(make.Kit().EqType(type, type == 0));
    picture->setCursor(Qt::PointingHandCursor);
    // All three pictures share the type slot; ExtraMember(type) tells them apart.
    binding.Register(picture, slot(EqFieldType), ExtraMember(type));
  }

  // Each box with its spin buttons at its field's slot.
  struct EditRow {
    // These refer into names, which outlives rows.
    const QString& edit;
    const QString& spin;
    const char* text;
    ControlRole role;
    int top;
    int field;
  };
  const EditRow rows[3] = {
      {names.gainEdit, names.gainSpin, "-24.0dB", ControlRole::Gain, GainTop, EqFieldGain},
      {names.freEdit, names.freSpin, "20000.0", ControlRole::Frequency, FreqTop, EqFieldFreq},
      {names.qEdit, names.qSpin, "128.00", ControlRole::Q, QTop, EqFieldQ}};
  for (const EditRow& row : rows) {
    EditBox* edit = make.Edit(parent, row.edit, QString::fromLatin1(row.text), row.role,
                              QRect(x + 2, row.top, EditWidth, EditHeight));
    SpinButtons* spin = make.Spin(parent, row.spin, Qt::Vertical,
                                  QRect(x + 2 + EditWidth + 1, row.top, 13, EditHeight));
    binding.Register(edit, slot(row.field), SlotMember::Main);
    binding.Register(spin, slot(row.field), SlotMember::Spin);
    if (row.field == EqFieldQ) {
      // One Q box for both Q slots: the one in effect follows the band's type.
      binding.Register(edit, slot(EqFieldQAlt), SlotMember::Main);
      binding.Register(spin, slot(EqFieldQAlt), SlotMember::Spin);
    }
  }
  // The list is 67 px wide, the same span as an edit box, its 1 px gap and its spin buttons. It is
  // the type slot's Main control; the pictures are that slot's extras.
  binding.Register(make.List(parent, names.modeBox, {"PEQ", "LSEQ", "HSEQ"}, 0,
                             QRect(x + 2, ListTop, EditWidth + 14, 20), ControlRole::TypeList),
                   slot(EqFieldType), SlotMember::Main);
}

}  // namespace

TrackBar* BuildEqStrip(ControlFactory& make, Binding& binding, QWidget* page,
                       const EqStripSpec& strip, int visibleBands, QPoint origin) {
  const int x0 = origin.x();
  const int y0 = origin.y();
  QLabel* title = make.Label(page, QStringLiteral("%1段EQ").arg(strip.Bands()),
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
  columns->setGeometry(0, 0, strip.Bands() * BandColumnWidth, EqStripHeight);
  for (int band = 0; band < strip.Bands(); ++band) {
    BuildBandColumn(make, binding, columns, strip, band, band * BandColumnWidth);
  }
  // When every band fits, no bar is made and the columns never move.
  if (strip.Bands() <= visibleBands) return nullptr;

  // The bar's maximum is the number of hidden columns (2 in the example) and it starts at 0. It
  // sits 4 px below the strip.
  TrackBar* scroll = make.Bar(
      page, QStringLiteral("MicPanScrollBar"), Qt::Horizontal, strip.Bands() - visibleBands, 0,
      QRect(x0 + EqRowLabelWidth, y0 + EqStripHeight + 4, visibleBands * BandColumnWidth, 18));
  QObject::connect(scroll, &QSlider::valueChanged, columns,
                   [columns](int position) { columns->move(-BandColumnWidth * position, 0); });
  return scroll;
}

}  // namespace aec
