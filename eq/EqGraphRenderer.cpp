/*
 * Paints the EQ graph's fixed grid and its curve onto a caller's QPainter, in the graph's logical
 * pixels. PaintGrid only fills one-pixel rectangles, so it needs no pen or render hint. PaintCurve
 * sets its own hint, pen and offset and restores the painter afterwards. CardinalSplinePath turns
 * GraphPoint pixel centres into the path that PaintCurve strokes.
 */
#include "EqGraphRenderer.h"

#include <QPainter>
#include <algorithm>
#include <array>

#include "NumberFormat.h"

namespace aec {

namespace {

// Vertical grid lines in the medium colour (the decade lines are major).
constexpr std::array<double, 25> MediumFreqLines{
    20,  30,  40,  50,   60,   70,   80,   90,   200,  300,  400,  500,  600,
    700, 800, 900, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 20000};
constexpr std::array<double, 3> DecadeLines{100, 1000, 10000};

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
  // k is tension/3, so at 0.4 each control point lies 0.133 of the neighbours' chord from its end:
  // P0 (0,10), P1 (1,20), P2 (2,20) give the first segment's second control point (1,20) -
  // 0.133·(2,10) = (0.733, 18.667). A single point gives a path with no segment.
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

void PaintGrid(QPainter& p, const GraphAxis& axis) {
  const int W = axis.width;
  const int H = axis.height;
  const auto horizontal = [&](int db, const QColor& colour) {
    p.fillRect(QRect(0, Pixel(axis.GainToGraphY(db)), W + 1, 1), colour);
  };
  const auto vertical = [&](double x, const QColor& colour) {
    p.fillRect(QRect(Pixel(x), 0, 1, H + 1), colour);
  };
  for (int db = -24; db <= 12; ++db) {
    const bool major = db == -24 || db == 0 || db == 12;
    // In C++ -4 % 3 is -1, so the test also holds below zero: -3, -6 and so on are medium, the
    // rest minor.
    horizontal(db, major ? GridMajor : (db % 3 != 0 ? GridMinor : GridMedium));
  }
  vertical(0, GridMajor);
  for (double f : DecadeLines) vertical(axis.FreqToGraphX(f), GridMajor);
  vertical(W - 1, GridMajor);
  for (double f : MediumFreqLines) vertical(axis.FreqToGraphX(f), GridMedium);
  // The two edge rows are painted again last, so the vertical lines drawn across them don't break
  // them.
  horizontal(12, GridMajor);
  horizontal(-24, GridMajor);
}

void PaintCurve(QPainter& p, const QPainterPath& curve, const QColor& colour) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // Our points are pixel centres.
  p.translate(0.5, 0.5);
  p.setPen(QPen(colour, CurvePenWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  p.restore();
}

}  // namespace aec
