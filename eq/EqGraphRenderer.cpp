#include "EqGraphRenderer.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "NumberFormat.h"

namespace aec {

namespace {

// Vertical grid lines in the medium colour (the decade lines are major).
constexpr std::array<double, 25> MediumFreqLines{
    20,  30,  40,  50,   60,   70,   80,   90,   200,  300,  400,  500,  600,
    700, 800, 900, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 20000};
constexpr std::array<double, 3> DecadeLines{100, 1000, 10000};

struct AxisLabel {
  double value;
  const char* text;
};
constexpr std::array<AxisLabel, 7> GainLabels{{{-24, "-24dB"},
                                               {-18, "-18dB"},
                                               {-12, "-12dB"},
                                               {-6, "-6dB"},
                                               {0, "0dB"},
                                               {6, "6dB"},
                                               {12, "12dB"}}};
constexpr int FirstFreqLabelNumber = 11;
constexpr std::array<AxisLabel, 10> FreqLabels{{{20, "20Hz"},
                                                {50, "50Hz"},
                                                {100, "100Hz"},
                                                {200, "200Hz"},
                                                {500, "500Hz"},
                                                {1000, "1KHz"},
                                                {2000, "2KHz"},
                                                {5000, "5KHz"},
                                                {10000, "10KHz"},
                                                {20000, "20KHz"}}};

int Pixel(double value) {
  return static_cast<int>(Nearest(value));
}

QPointF Centre(const GraphPoint& p) {
  return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

}  // namespace

QPainterPath CardinalSplinePath(std::span<const GraphPoint> points, double tension) {
  QPainterPath path;
  if (points.empty()) return path;
  path.moveTo(Centre(points.front()));
  const std::size_t n = points.size();
  const double k = tension / 3.0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const QPointF before = Centre(points[i == 0 ? 0 : i - 1]);
    const QPointF from = Centre(points[i]);
    const QPointF to = Centre(points[i + 1]);
    const QPointF after = Centre(points[std::min(i + 2, n - 1)]);
    path.cubicTo(from + k * (to - before), to - k * (after - from), to);
  }
  return path;
}

EqGraphPanel::EqGraphPanel(const EqGraphWidgets& widgets, EqGraphImageSink sink)
    : widgets_(widgets), sink_(std::move(sink)) {}

void EqGraphPanel::SetReadoutColour(const QColor& colour) {
  if (!widgets_.readout) return;
  QPalette colours = widgets_.readout->palette();
  colours.setColor(QPalette::WindowText, colour);
  widgets_.readout->setPalette(colours);
}

void EqGraphPanel::ShowEqPass(bool bypassed) {
  if (widgets_.passLabel) widgets_.passLabel->setVisible(bypassed);
}

void EqGraphPanel::ImageResized() {
  DrawEqBackground(1);
}

void EqGraphPanel::DrawEqBackground(int mode) {
  if (mode == 2) {
    if (image_.size() != background_.size()) BuildGrid();  // never built for this size
    image_ = background_;
    return;
  }
  if (mode != 0 && mode != 1) return;
  BuildGrid();
  image_ = background_;
  PlaceAxisLabels(mode == 0);
  if (sink_) sink_(image_);
}

void EqGraphPanel::BuildGrid() {
  const QSize size = widgets_.image ? widgets_.image->size() : QSize(GraphIntervals, 1);
  const int W = std::max(size.width(), 1);
  const int H = std::max(size.height(), 1);
  axis_.width = W;
  axis_.height = H;
  ++backgroundBuilds_;

  QImage grid(W, H, QImage::Format_RGB32);
  grid.fill(Qt::black);
  {
    QPainter p(&grid);
    const auto horizontal = [&](int db, const QColor& colour) {
      p.fillRect(QRect(0, Pixel(axis_.GainToGraphY(db)), W + 1, 1), colour);
    };
    const auto vertical = [&](double x, const QColor& colour) {
      p.fillRect(QRect(Pixel(x), 0, 1, H + 1), colour);
    };
    for (int db = -24; db <= 12; ++db) {
      const bool major = db == -24 || db == 0 || db == 12;
      horizontal(db, major ? GridMajor : (db % 3 != 0 ? GridMinor : GridMedium));
    }
    vertical(0, GridMajor);
    for (double f : DecadeLines) vertical(axis_.FreqToGraphX(f), GridMajor);
    vertical(W - 1, GridMajor);
    for (double f : MediumFreqLines) vertical(axis_.FreqToGraphX(f), GridMedium);
    horizontal(12, GridMajor);
    horizontal(-24, GridMajor);
  }
  background_ = std::move(grid);
}

void EqGraphPanel::PlaceAxisLabels(bool create) {
  QWidget* outer = widgets_.outer;
  if (!outer || !widgets_.inner) return;
  const QPoint g = widgets_.inner->pos();
  const auto label = [&](const QString& name, const char* text) {
    auto* found = outer->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
    if (found || !create) return found;
    found = new QLabel(QString::fromLatin1(text), outer);
    found->setObjectName(name);
    QFont bold = outer->font();
    bold.setBold(true);
    found->setFont(bold);
    QPalette colours = found->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    found->setPalette(colours);
    found->setAutoFillBackground(false);
    found->adjustSize();
    found->show();
    return found;
  };
  for (std::size_t i = 0; i < GainLabels.size(); ++i) {
    QLabel* l = label(QStringLiteral("EQLabelY%1").arg(i), GainLabels[i].text);
    if (!l) continue;
    l->move(g.x() - l->width() - 2,
            Pixel(axis_.GainToGraphY(GainLabels[i].value)) + g.y() - l->height() / 2);
  }
  for (std::size_t i = 0; i < FreqLabels.size(); ++i) {
    const int number = FirstFreqLabelNumber + static_cast<int>(i);
    QLabel* l = label(QStringLiteral("EQLabelX%1").arg(number), FreqLabels[i].text);
    if (!l) continue;
    l->move(Pixel(axis_.FreqToGraphX(FreqLabels[i].value)) + g.x() - l->width() / 2,
            g.y() + axis_.height);
  }
}

bool EqGraphPanel::RedrawEqGraph(const ParamImageTable& image, int band, int channel,
                                 bool displayRefreshing, bool dragging) {
  if (band < 0 || band > FullRedrawBand || channel < 0 || channel >= EqChannelCount ||
      displayRefreshing) {
    return false;
  }
  const int code = slots_.LoadEqCurveSlots(image, band, channel);
  if (band == FullRedrawBand) {
    const auto shown = MarkerVisibility(code);
    for (std::size_t m = 0; m < shown.size(); ++m) {
      if (QWidget* marker = widgets_.markers[m]) marker->setVisible(shown[m]);
    }
  }
  const int last = LastBandSlotOf(code) + FilterSlotCountOf(code);
  DrawEqBackground(2);

  for (int i = 0; i <= last; ++i) {
    if (band != FullRedrawBand && i != band) continue;
    slots_.ComputeSlot(i);
    if (dragging) continue;
    const CurveSlot& slot = slots_.Slot(i);
    QWidget* marker = widgets_.markers[static_cast<std::size_t>(MarkerOfSlot(i, slot.type))];
    if (!marker) continue;
    const GraphPoint at = MarkerTopLeft(slot, marker->height(), axis_);
    marker->move(at.x, at.y);
  }
  // Only a slot the channel uses has a readout; anything else would show
  // values left over from another channel.
  if (band != FullRedrawBand && band <= last) PlaceReadout(band);

  PaintCurve(last);
  if (sink_) sink_(image_);
  return true;
}

void EqGraphPanel::PlaceReadout(int slotIndex) {
  QLabel* readout = widgets_.readout;
  if (!readout) return;
  const CurveSlot& slot = slots_.Slot(slotIndex);
  QWidget* marker = widgets_.markers[static_cast<std::size_t>(MarkerOfSlot(slotIndex, slot.type))];
  if (!marker) return;
  readout->setText(QString::fromStdString(ReadoutText(slot)));
  readout->adjustSize();
  const GraphPoint at = ReadoutTopLeft(slot, {marker->x(), marker->y()}, marker->height(),
                                       readout->width(), readout->height());
  if (readout->pos() != QPoint(at.x, at.y)) readout->move(at.x, at.y);
}

void EqGraphPanel::PaintCurve(int last) {
  points_ = CurvePoints(slots_.SummedCurve(last), image_.width(), image_.height());
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Our points are pixel centres.
  p.translate(0.5, 0.5);
  QPen pen(curveColour_, CurvePenWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(CardinalSplinePath(points_, CurveTension));
}

}  // namespace aec
