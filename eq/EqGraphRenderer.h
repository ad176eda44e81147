// How the EQ graph looks: its colours, the grid of gain and frequency lines,
// and the summed curve drawn as one anti-aliased cardinal spline. Plain
// painting onto any QPainter in the graph's logical pixels; EqGraphView
// decides when and where.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <span>

#include "EqGraph.h"

class QPainter;

namespace aec {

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

// The grid of an axis.width x axis.height graph, drawn over a black ground
// the caller provides: a line for every
// dB from +12 to -24 (major at +12, 0 and -24, medium every 3 dB, minor
// between), major lines at the edges and at 100 Hz, 1 kHz and 10 kHz, medium
// ones at the other whole multiples.
void PaintGrid(QPainter& painter, const GraphAxis& axis);

// The curve through pixel centres, 1.8 pixels wide.
void PaintCurve(QPainter& painter, const QPainterPath& curve, const QColor& colour);

}  // namespace aec
