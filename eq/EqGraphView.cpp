/*
 * Runs the EQ graph widget: it loads and recomputes curve slots through EqCurveSlots, places the
 * marker widgets and the readout from the slot values, and keeps the axis labels on the outer
 * panel lined up with the graph. RedrawEqGraph changes state and only schedules a repaint of the
 * area the curve moved in; PaintGraph, reached from paintEvent and RenderGraph, copies the cached
 * grid and strokes the stored points. Redraws, paints and resizes call FollowSize first, so axis_,
 * the labels and the markers match the widget's current size before any mapping is used. Marker
 * places are kept unclamped in places_ and clamped only when a widget is moved.
 */
#include "EqGraphView.h"

#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "NumberFormat.h"

namespace aec {

namespace {

struct AxisLabel {
  double value;
  const char* text;
};
constexpr std::array<AxisLabel, GainAxisLabelCount> GainLabels{{{-24, "-24dB"},
                                                                {-18, "-18dB"},
                                                                {-12, "-12dB"},
                                                                {-6, "-6dB"},
                                                                {0, "0dB"},
                                                                {6, "6dB"},
                                                                {12, "12dB"}}};
// The frequency labels are numbered from EQLabelX11, not from 0.
constexpr int FirstFreqLabelNumber = 11;
constexpr std::array<AxisLabel, FreqAxisLabelCount> FreqLabels{{{20, "20Hz"},
                                                                {50, "50Hz"},
                                                                {100, "100Hz"},
                                                                {200, "200Hz"},
                                                                {500, "500Hz"},
                                                                {1000, "1KHz"},
                                                                {2000, "2KHz"},
                                                                {5000, "5KHz"},
                                                                {10000, "10KHz"},
                                                                {20000, "20KHz"}}};

constexpr int MarkerSpacing = 40;  // where the hidden markers wait before the first redraw
// How far the drawn curve reaches beyond its points: half the pen, the
// half-pixel shift to pixel centres and a pixel of anti-aliasing.
constexpr int CurveMargin = 3;
// Segments stroked beyond the area painted, so the stroke's ends fall outside it.
constexpr int SpareSegments = 4;

int Pixel(double value) {
  return static_cast<int>(Nearest(value));
}

QString MarkerName(int m) {
  if (m == HighPassMarker) return QStringLiteral("HPF");
  if (m == LowPassMarker) return QStringLiteral("LPF");
  return QStringLiteral("EP%1").arg(m + 1);
}

void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, colour);
  label->setPalette(colours);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                  const QColor& colour) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(font);
  SetTextColour(label, colour);
  return label;
}

QFont Arial(int pixelSize) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixelSize);
  font.setBold(true);
  return font;
}

QLabel* MakeAxisLabel(QWidget* outer, const QString& name, const char* text) {
  QFont bold = outer->font();
  bold.setBold(true);
  QLabel* label = MakeLabel(outer, name, QString::fromLatin1(text), bold, Qt::white);
  label->setAutoFillBackground(false);
  // adjustSize fits the label to its text first, because PlaceAxisLabels centres each label by its
  // width and height. show() is needed because a Qt child added to a parent that is already shown
  // stays hidden until shown.
  label->adjustSize();
  label->show();
  return label;
}

}  // namespace

EqGraphView::EqGraphView(QWidget* outer, QWidget* inner, const MarkerFactory& makeMarker)
    : QWidget(inner) {
  setObjectName(QStringLiteral("Image1"));
  // The grid covers every pixel: nothing beneath needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(inner->rect());
  const int W = width();
  const int H = height();

  for (int m = 0; m < MarkerCount; ++m) {
    const int size = MarkerSize(m);
    QWidget* marker = makeMarker(this, m, size);
    marker->setObjectName(MarkerName(m));
    marker->resize(size, size);
    marker->hide();
    markers_[static_cast<std::size_t>(m)] = marker;
    // axis_ still has its default size here; the unclamped place is kept, and FollowSize at the
    // end re-clamps every marker against the real size. Marker 16 starts at x = 8 + 16·40 = 648.
    PlaceMarker(m, {8 + m * MarkerSpacing, H / 3 - size / 2});
  }

  readout_ = MakeLabel(this, QStringLiteral("EQlabel"), QString(), Arial(12), ReadoutColourNormal);
  // The readout's first geometry, 200 pixels in from the right edge; PlaceReadout moves and
  // resizes it at each single-band redraw.
  readout_->setGeometry(W - 200, 8, 180, 48);
  readout_->setAlignment(Qt::AlignCenter);

  passLabel_ = MakeLabel(this, QStringLiteral("EQPassLabel"), QStringLiteral("EQ PASS"), Arial(35),
                         Qt::white);
  passLabel_->setGeometry(W / 2 - 120, H / 2 - 25, 240, 50);
  passLabel_->setAlignment(Qt::AlignCenter);
  // An overlay only: presses reach the markers beneath it.
  passLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  passLabel_->hide();

  for (std::size_t i = 0; i < GainLabels.size(); ++i) {
    gainLabels_[i] = MakeAxisLabel(outer, QStringLiteral("EQLabelY%1").arg(i), GainLabels[i].text);
  }
  for (std::size_t i = 0; i < FreqLabels.size(); ++i) {
    const int number = FirstFreqLabelNumber + static_cast<int>(i);
    freqLabels_[i] =
        MakeAxisLabel(outer, QStringLiteral("EQLabelX%1").arg(number), FreqLabels[i].text);
  }
  // Sizes axis_ to the widget, which also places the axis labels and re-clamps the markers placed
  // above.
  FollowSize();
}

void EqGraphView::SetReadoutColour(const QColor& colour) {
  SetTextColour(readout_, colour);
}

void EqGraphView::ShowEqPass(bool bypassed) {
  passLabel_->setVisible(bypassed);
}

void EqGraphView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FollowSize();
}

void EqGraphView::FollowSize() {
  // A size of 0 is taken as 1, so the axis has a positive size even before the widget is laid out.
  const int W = std::max(width(), 1);
  const int H = std::max(height(), 1);
  // An unchanged size leaves nothing to move, which keeps the frequent calls from redraws and
  // paints cheap.
  if (axis_.width == W && axis_.height == H) return;
  axis_.width = W;
  axis_.height = H;
  PlaceAxisLabels();
  ShowMarkersInside();
}

void EqGraphView::PlaceMarker(int m, GraphPoint topLeft) {
  const auto i = static_cast<std::size_t>(m);
  // The unclamped place is stored, so a marker pushed inside at an edge can move back out when the
  // size changes; move() runs only when the shown position differs.
  places_.at(i) = topLeft;
  QWidget* marker = markers_[i];
  const GraphPoint shown = MarkerInsideImage(topLeft, marker->height(), axis_);
  if (marker->pos() != QPoint(shown.x, shown.y)) marker->move(shown.x, shown.y);
}

void EqGraphView::ShowMarkersInside() {
  for (int m = 0; m < MarkerCount; ++m) PlaceMarker(m, MarkerPlace(m));
}

void EqGraphView::PlaceAxisLabels() {
  QWidget* outer = gainLabels_[0]->parentWidget();
  // The graph's top-left corner in outer's coordinates. Gain labels end 2 pixels left of it,
  // centred on their row; frequency labels are centred on their column just below the graph's
  // bottom edge.
  const QPoint g = mapTo(outer, QPoint(0, 0));
  for (std::size_t i = 0; i < GainLabels.size(); ++i) {
    QLabel* l = gainLabels_[i];
    l->move(g.x() - l->width() - 2,
            Pixel(axis_.GainToGraphY(GainLabels[i].value)) + g.y() - l->height() / 2);
  }
  for (std::size_t i = 0; i < FreqLabels.size(); ++i) {
    QLabel* l = freqLabels_[i];
    l->move(Pixel(axis_.FreqToGraphX(FreqLabels[i].value)) + g.x() - l->width() / 2,
            g.y() + axis_.height);
  }
}

bool EqGraphView::RedrawEqGraph(const ParamImageTable& image, int band, int channel,
                                bool displayRefreshing, bool dragging) {
  // A refusal leaves the slots, markers and curve as they were.
  if (band < 0 || band > FullRedrawBand || channel < 0 || channel >= EqChannelCount ||
      displayRefreshing) {
    return false;
  }
  FollowSize();
  const bool all = band == FullRedrawBand;
  const LoadedCurveSlots loaded = slots_.LoadEqCurveSlots(image, band, channel);
  if (all) {
    const auto shown = MarkerVisibility(loaded);
    // Visibility is set only on a full redraw, so a single-band redraw keeps the channel's set of
    // markers.
    for (std::size_t m = 0; m < shown.size(); ++m) markers_[m]->setVisible(shown[m]);
  }
  // Example: band 20 on a channel with lastSlot 6 recomputes slots 0 to 6 and places their
  // markers; band 3 recomputes slot 3 only, yet the sum below still takes slots 0 to 6, the others
  // with curves kept from earlier redraws.
  for (int i = 0; i <= loaded.lastSlot; ++i) {
    if (!all && i != band) continue;
    slots_.ComputeSlot(i);
    // While dragging, the marker keeps the place the drag gave it rather than snapping to the
    // value recomputed from it.
    if (dragging) continue;
    const CurveSlot& slot = slots_.Slot(i);
    const int m = MarkerOfSlot(i, slot.type);
    PlaceMarker(m, MarkerTopLeft(slot, MarkerSize(m), axis_));
  }
  // Only a slot the channel uses has a readout; anything else would show
  // values left over from another channel.
  if (!all && band <= loaded.lastSlot) PlaceReadout(band);

  // The old points and the size they were made for are kept to find what moved. A colour set by
  // SetCurveColour shows only from the next redraw, and that redraw repaints the whole widget.
  const GraphCurvePoints before = points_;
  const QSize drawnFor = pointsFor_;
  points_ = CurvePoints(slots_.SummedCurve(loaded.lastSlot), axis_.width, axis_.height);
  pointsFor_ = QSize(axis_.width, axis_.height);
  const bool recoloured = drawnColour_ != curveColour_;
  drawnColour_ = curveColour_;
  const QRect changed = ChangedArea(before, drawnFor, recoloured);
  // No moved point gives an empty area, and no paint is scheduled.
  if (!changed.isEmpty()) update(changed);
  return true;
}

QRect EqGraphView::ChangedArea(const GraphCurvePoints& before, QSize drawnFor,
                               bool recoloured) const {
  // After a resize or a change of colour, any pixel of the curve may differ.
  if (recoloured || drawnFor != pointsFor_) return rect();
  const auto moved = [&](std::size_t j) { return points_[j] != before[j]; };
  std::size_t first = 0;
  while (first < points_.size() && !moved(first)) ++first;
  if (first == points_.size()) return {};
  std::size_t last = points_.size() - 1;
  while (!moved(last)) --last;
  // A point shapes the spline from two points before it to two after it.
  const int left = points_[first < 2 ? 0 : first - 2].x;
  const int right = points_[std::min(last + 2, points_.size() - 1)].x;
  // Full height, since the curve may have moved anywhere vertically. Example: if only point 100
  // moved and points 98 and 102 lie at x 98 and 102, the rectangle starts at x 95 and is 102 - 98
  // + 6 + 1 = 11 wide, the +1 making the right edge inclusive.
  return QRect(left - CurveMargin, 0, right - left + 2 * CurveMargin + 1, height());
}

void EqGraphView::PlaceReadout(int slotIndex) {
  const CurveSlot& slot = slots_.Slot(slotIndex);
  // The readout follows the marker widget's shown position, not its stored place, so at an edge it
  // sits against the marker as drawn.
  const QWidget* marker = markers_[static_cast<std::size_t>(MarkerOfSlot(slotIndex, slot.type))];
  readout_->setText(QString::fromStdString(ReadoutText(slot)));
  // adjustSize comes first because ReadoutTopLeft needs the new text's size.
  readout_->adjustSize();
  const GraphPoint at = ReadoutTopLeft(slot, {marker->x(), marker->y()}, marker->height(),
                                       readout_->width(), readout_->height());
  if (readout_->pos() != QPoint(at.x, at.y)) readout_->move(at.x, at.y);
}

void EqGraphView::PaintGraph(QPainter& painter, qreal ratio, const QRect& area) {
  FollowSize();
  // The grid pixmap is sized in device pixels: a 462 x 200 graph at ratio 2 gives 924 x 400, and
  // with the pixmap's ratio set it draws at the logical size.
  const QSize pixels = (QSizeF(axis_.width, axis_.height) * ratio).toSize();
  if (grid_.size() != pixels || grid_.devicePixelRatio() != ratio) {
    QPixmap grid(pixels);
    grid.setDevicePixelRatio(ratio);
    grid.fill(Qt::black);
    QPainter gridPainter(&grid);
    PaintGrid(gridPainter, axis_);
    gridPainter.end();
    grid_ = std::move(grid);
    ++gridBuilds_;
  }
  // The source rectangle is the area scaled to device pixels, since drawPixmap reads the pixmap's
  // own pixels.
  painter.drawPixmap(area.topLeft(), grid_,
                     QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
  // A default QSize is empty, so nothing is stroked before the first RedrawEqGraph.
  if (pointsFor_.isEmpty()) return;  // no curve yet
  // Only the segments inside the area, with spare ones on either side: the
  // stroke inside is the same as the whole curve's.
  const auto inside = [&](const GraphPoint& p) { return p.x >= area.left() - CurveMargin; };
  const auto beyond = [&](const GraphPoint& p) { return p.x > area.right() + CurveMargin; };
  const auto n = static_cast<std::ptrdiff_t>(points_.size());
  std::ptrdiff_t first = std::find_if(points_.begin(), points_.end(), inside) - points_.begin();
  std::ptrdiff_t last = std::find_if(points_.begin(), points_.end(), beyond) - points_.begin();
  // Cutting the list changes the end segments' shape, since CardinalSplinePath stands an end point
  // in for its missing neighbour, and adds the pen's flat caps; four spare segments on each side
  // put both outside the area. Where no point lies beyond the area, last is n and the clamp gives
  // n - 1.
  first = std::max<std::ptrdiff_t>(first - SpareSegments, 0);
  last = std::min<std::ptrdiff_t>(last + SpareSegments, n - 1);
  if (first >= last) return;
  const std::span<const GraphPoint> segment(points_.begin() + first, points_.begin() + last + 1);
  // drawnColour_, not curveColour_, so a partial repaint matches the rest of the curve on show.
  PaintCurve(painter, CardinalSplinePath(segment, CurveTension), drawnColour_);
}

void EqGraphView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  PaintGraph(painter, devicePixelRatioF(), event->rect());
}

QImage EqGraphView::RenderGraph() {
  FollowSize();
  const qreal ratio = devicePixelRatioF();
  // The grid pixmap covers the whole image, so the new QImage's uninitialised pixels never show.
  QImage image((QSizeF(axis_.width, axis_.height) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  PaintGraph(painter, ratio, QRect(0, 0, axis_.width, axis_.height));
  return image;
}

}  // namespace aec
