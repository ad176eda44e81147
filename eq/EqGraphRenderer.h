// The EQ graph on screen: the grid drawn once per size into a saved image and
// copied back at each redraw, the axis labels, the markers, the readout and
// the summed curve drawn as one anti-aliased cardinal spline.
//
// The panel works on the window's own widgets (found and created by the
// window); it reads ParamImage but never writes it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <array>
#include <functional>
#include <span>

#include "EqGraph.h"

class QLabel;
class QWidget;

namespace aec {

struct EqGraphWidgets {
  QWidget* outer = nullptr;                     // AdvPanel1, parent of the axis labels
  QWidget* inner = nullptr;                     // AdvPanel2, parent of the image and the markers
  QWidget* image = nullptr;                     // Image1; its size is the graph's W and H
  std::array<QWidget*, MarkerCount> markers{};  // EP1 to EP15, HPF, LPF
  QLabel* readout = nullptr;                    // EQlabel
  QLabel* passLabel = nullptr;                  // EQPassLabel
};

// Puts a finished graph image on screen (into Image1).
using EqGraphImageSink = std::function<void(const QImage&)>;

// Curve and readout colours of the pages.
inline const QColor CurveColourInputs{0, 204, 255};     // channels 0 to 4
inline const QColor CurveColourOutputs{153, 255, 255};  // channels 5 to 8
inline const QColor ReadoutColourNormal{199, 255, 255};
inline const QColor MicGroupBColour{255, 102, 0};  // curve and readout with group B shown

// Grid colours.
inline const QColor GridMajor{0, 200, 0};
inline const QColor GridMedium{0, 103, 51};
inline const QColor GridMinor{0, 18, 9};

inline constexpr double CurveTension = 0.4;
inline constexpr double CurvePenWidth = 1.8;

// A cardinal spline through every point: each segment is the cubic Bézier
// from P[i] to P[i+1] with control points P[i] + t/3 (P[i+1] - P[i-1]) and
// P[i+1] - t/3 (P[i+2] - P[i]), the end points standing in for their missing
// neighbours. Points are pixel centres.
QPainterPath CardinalSplinePath(std::span<const GraphPoint> points, double tension);

class EqGraphPanel {
 public:
  EqGraphPanel(const EqGraphWidgets& widgets, EqGraphImageSink sink);

  // Mode 0: build the grid and create the axis labels; mode 1: build the grid
  // for the image's current size and move the labels; mode 2: copy the saved
  // grid back into the image.
  void DrawEqBackground(int mode);

  // The image widget has a new size: a blank image of that size, then the
  // grid (mode 1). The caller redraws the curves.
  void ImageResized();

  // Band 0 to 16 recomputes that slot and shows its readout; band 20
  // recomputes every slot of the channel and sets the markers' visibility.
  // Does nothing (returns false) for a band above 20, a channel of 9 or
  // above, or while the display is being refreshed. While a marker is being
  // dragged the markers stay where they are.
  bool RedrawEqGraph(const ParamImageTable& image, int band, int channel,
                     bool displayRefreshing = false, bool dragging = false);

  void SetCurveColour(const QColor& colour) { curveColour_ = colour; }
  QColor CurveColour() const { return curveColour_; }
  void SetReadoutColour(const QColor& colour);
  // Shows "EQ PASS" over the graph while the channel's EQ is bypassed.
  void ShowEqPass(bool bypassed);

  // The marker with Tag m (0-14 bands, 15 HPF, 16 LPF); null outside.
  QWidget* Marker(int m) const {
    return m >= 0 && m < MarkerCount ? widgets_.markers[static_cast<std::size_t>(m)] : nullptr;
  }
  const QImage& Image() const { return image_; }
  const QImage& Background() const { return background_; }
  const EqCurveSlots& Slots() const { return slots_; }
  const GraphAxis& Axis() const { return axis_; }
  const GraphCurvePoints& LastPoints() const { return points_; }
  // How often the grid has been drawn (not copied).
  int BackgroundBuilds() const { return backgroundBuilds_; }

 private:
  void BuildGrid();
  void PlaceAxisLabels(bool create);
  void PlaceReadout(int slot);
  void PaintCurve(int last);

  EqGraphWidgets widgets_;
  EqGraphImageSink sink_;
  EqCurveSlots slots_;
  GraphAxis axis_;
  GraphCurvePoints points_{};
  QImage image_;
  QImage background_;
  QColor curveColour_ = CurveColourInputs;
  int backgroundBuilds_ = 0;
};

}  // namespace aec
