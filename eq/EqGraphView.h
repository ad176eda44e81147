// EqGraphView: the EQ graph on screen, the widget "Image1" filling the
// graph's inner panel. It owns what the graph shows:
// - the grid, cached as a pixmap at the screen's device pixel ratio and
//   rebuilt only when the size or the ratio changes;
// - the summed curve of the channel's slots, kept as a path;
// - the markers EP1..EP15, HPF and LPF, the readout "EQlabel" and the
//   "EQ PASS" label, its children; a marker whose value lies at an edge is
//   kept wholly inside the image;
// - the axis labels EQLabelY0..6 and EQLabelX11..20 beside the graph, on the
//   outer panel.
// A redraw reloads slots from ParamImage, moves the markers and the readout
// and schedules a paint of the stretch where the curve moved (a drag step
// repaints a band's width, not the whole graph); paintEvent copies that part
// of the grid and strokes the curve's segments across it.
// It reads ParamImage but never writes it.
#pragma once

#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

#include "EqGraph.h"
#include "EqGraphRenderer.h"

class QImage;
class QLabel;

namespace aec {

inline constexpr int GainAxisLabelCount = 7;   // EQLabelY0 to EQLabelY6
inline constexpr int FreqAxisLabelCount = 10;  // EQLabelX11 to EQLabelX20

class EqGraphView : public QWidget {
  Q_OBJECT

 public:
  // Makes the widget of marker m (0-14 bands, 15 HPF, 16 LPF), size pixels
  // square, as a child of parent; the view names, places and hides it.
  using MarkerFactory = std::function<QWidget*(QWidget* parent, int marker, int size)>;

  // The view fills `inner`; the axis labels go on `outer`, placed against
  // the graph's position there.
  EqGraphView(QWidget* outer, QWidget* inner, const MarkerFactory& makeMarker);

  // Band 0 to 16 recomputes that slot and shows its readout; FullRedrawBand
  // recomputes every slot of the channel and sets the markers' visibility.
  // Does nothing (returns false) for a band above FullRedrawBand, a channel
  // of 9 or above, or while the display is being refreshed. While a marker
  // is being dragged the markers stay where they are.
  bool RedrawEqGraph(const ParamImageTable& image, int band, int channel,
                     bool displayRefreshing = false, bool dragging = false);

  // The colour of the curves drawn from now on.
  void SetCurveColour(const QColor& colour) { curveColour_ = colour; }
  QColor CurveColour() const { return curveColour_; }
  void SetReadoutColour(const QColor& colour);
  // Shows "EQ PASS" over the graph while the channel's EQ is bypassed.
  void ShowEqPass(bool bypassed);

  // The marker with Tag m (0-14 bands, 15 HPF, 16 LPF); null outside.
  QWidget* Marker(int m) const {
    return m >= 0 && m < MarkerCount ? markers_[static_cast<std::size_t>(m)] : nullptr;
  }
  // Marker m's place: the top-left corner that centres it on its value, or
  // where a drag has put it. At the graph's edges part of that square lies
  // outside the image; the widget itself is shown inside (MarkerInsideImage),
  // so what a position means is read from the place, never from the widget.
  GraphPoint MarkerPlace(int m) const { return places_.at(static_cast<std::size_t>(m)); }
  void PlaceMarker(int m, GraphPoint topLeft);
  QLabel* Readout() const { return readout_; }
  const EqCurveSlots& Slots() const { return slots_; }
  // The graph's axes for its current size.
  const GraphAxis& Axis() const { return axis_; }
  const GraphCurvePoints& LastPoints() const { return points_; }

  // The graph as paintEvent draws it (grid and curve, without the child
  // widgets) at the widget's device pixel ratio.
  QImage RenderGraph();
  // The cached grid, and how often it has been drawn.
  const QPixmap& Grid() const { return grid_; }
  int GridBuilds() const { return gridBuilds_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The axes follow the widget's size, and the axis labels with them. A
  // hidden widget gets its resize event only when shown, so redraws and
  // paints call this too.
  void FollowSize();
  void PlaceAxisLabels();
  // Each marker's widget where its place puts it inside the image.
  void ShowMarkersInside();
  void PlaceReadout(int slot);
  // What needs painting after the curve moved from `before`: the segments
  // whose points moved, widened by the pen; all of it when the size or the
  // colour changed; nothing when no point moved.
  QRect ChangedArea(const GraphCurvePoints& before, QSize drawnFor, bool recoloured) const;
  // Grid and curve inside `area`; the grid is built first when the size or
  // ratio is new.
  void PaintGraph(QPainter& painter, qreal ratio, const QRect& area);

  std::array<QWidget*, MarkerCount> markers_{};
  std::array<GraphPoint, MarkerCount> places_{};
  std::array<QLabel*, GainAxisLabelCount> gainLabels_{};
  std::array<QLabel*, FreqAxisLabelCount> freqLabels_{};
  QLabel* readout_ = nullptr;
  QLabel* passLabel_ = nullptr;

  EqCurveSlots slots_;
  GraphAxis axis_;
  GraphCurvePoints points_{};
  QSize pointsFor_;  // the graph size points_ were computed for
  QColor curveColour_ = CurveColourInputs;
  QColor drawnColour_ = CurveColourInputs;  // the colour of the curve on show
  QPixmap grid_;
  int gridBuilds_ = 0;
};

}  // namespace aec
