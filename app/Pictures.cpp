/*
 * Draws the window's pictures with QPainter onto transparent pixmaps and keeps each one in a
 * per-object hash keyed by its drawing inputs plus the pixel ratio. Every public drawer except
 * AppIcon builds a key from its arguments and hands Cached a lambda that paints at the given
 * ratio; Cached runs the lambda only on a miss. Blank sizes each pixmap in device pixels and sets
 * its ratio, so the lambdas paint in logical coordinates. Outlines are offset by half a pixel so
 * that one-pixel pens land on pixel centres. AppIcon and AppIcons skip the cache and always draw
 * at ratio 1.
 */
#include "Pictures.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace aec {

namespace {

// A transparent picture of the given logical size with ratio device pixels
// per logical pixel; a painter on it draws in logical coordinates.
QPixmap Blank(QSize size, qreal ratio) {
  // The device size is the logical size times the ratio, rounded by toSize. At ratio 1.5, 36 x 22
  // gives 54 x 33 device pixels, and setting the ratio afterwards makes the logical size 36 x 22
  // again.
  QPixmap picture((QSizeF(size) * ratio).toSize());
  picture.setDevicePixelRatio(ratio);
  // A new pixmap's content is uninitialised, so it is cleared to transparent before anything is
  // painted on it.
  picture.fill(Qt::transparent);
  return picture;
}

// Gradient ends and outline colour of one button face; ButtonFace fills from top to bottom between
// the first two.
struct FaceColors {
  QColor top, bottom, border;
};

FaceColors ColorsOf(Face face) {
  switch (face) {
    case Face::Up:
      return {{236, 241, 250}, {184, 196, 222}, {40, 52, 96}};
    case Face::Selected:
      return {{255, 214, 102}, {236, 140, 20}, {120, 60, 0}};
    case Face::TabUp:
      return {{226, 234, 248}, {170, 186, 218}, {20, 34, 90}};
    case Face::TabSelected:
      return {{70, 150, 255}, {10, 60, 180}, {220, 235, 255}};
    case Face::Inactive:
      return {{168, 172, 182}, {150, 154, 164}, {110, 114, 124}};
  }
  // Reached only for a value outside the enumerators; the colours are then default-constructed,
  // which QColor treats as invalid.
  return {};
}

// Strokes an EQ type picture inside r with the painter's current pen. Type 0 draws a bell, type 1
// a shelf that is high on the left, and any other value a shelf that is high on the right. The
// high level sits 20% of r's height below its top; the flat levels sit 3 or 4 units below the
// centre.
void DrawCurve(QPainter& p, const QRectF& r, int type) {
  QPainterPath path;
  const qreal mid = r.center().y();
  const qreal high = r.top() + r.height() * 0.2;
  // The bell stays flat to a quarter of the width, rises to its peak at the centre, and is flat
  // again from three quarters.
  if (type == 0) {  // peaking: flat, bell, flat
    path.moveTo(r.left(), mid + 3);
    path.lineTo(r.left() + r.width() * 0.25, mid + 3);
    path.cubicTo(r.center().x() - 4, mid + 3, r.center().x() - 4, high, r.center().x(), high);
    path.cubicTo(r.center().x() + 4, high, r.center().x() + 4, mid + 3,
                 r.right() - r.width() * 0.25, mid + 3);
    path.lineTo(r.right(), mid + 3);
  } else {  // shelves: high on one side, a slope, low on the other
    // On a 27-wide box the slope runs from 8.1 to 18.9, and the outer 30% on each side stays flat.
    const bool low = type == 1;
    const qreal left = low ? high : mid + 4;
    const qreal right = low ? mid + 4 : high;
    path.moveTo(r.left(), left);
    path.lineTo(r.left() + r.width() * 0.3, left);
    path.cubicTo(r.center().x(), left, r.center().x(), right, r.right() - r.width() * 0.3, right);
    path.lineTo(r.right(), right);
  }
  p.drawPath(path);
}

}  // namespace

// A ratio set through SetPixelRatio wins. Zero or a negative ratio falls back to the application's
// ratio, floored at 1, or to 1 when no application object exists yet.
qreal PictureKit::PixelRatio() const {
  if (ratio_ > 0) return ratio_;
  return qApp != nullptr ? std::max<qreal>(qApp->devicePixelRatio(), 1) : 1;
}

// The ratio is appended to the key, so "radio1" at ratio 2 is stored as "radio1@2". A change of
// ratio therefore draws fresh pictures while earlier ones stay stored. A hit returns the stored
// pixmap without drawing; a miss draws once and stores the result before returning it.
QPixmap PictureKit::Cached(const QString& key, const std::function<QPixmap(qreal ratio)>& draw) {
  const qreal ratio = PixelRatio();
  const QString fullKey = key + QLatin1Char('@') + QString::number(ratio);
  auto it = cache_.find(fullKey);
  if (it != cache_.end()) return *it;
  QPixmap picture = draw(ratio);
  cache_.insert(fullKey, picture);
  return picture;
}

QPixmap PictureKit::ButtonFace(Face face, QSize size) {
  // Face and both dimensions are in the key, so every size asked for is drawn and stored
  // separately.
  const QString key =
      QStringLiteral("face%1:%2x%3").arg(int(face)).arg(size.width()).arg(size.height());
  return Cached(key, [face, size](qreal ratio) {
    QPixmap picture = Blank(size, ratio);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const FaceColors c = ColorsOf(face);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, c.top);
    fill.setColorAt(1, c.bottom);
    p.setBrush(fill);
    p.setPen(QPen(c.border, 1));
    // Inset by half a pixel and shrunk by one, so the one-pixel border covers whole pixels inside
    // the picture instead of being split across the edge.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
    if (face == Face::Selected || face == Face::TabSelected) {
      // a lit rim so the selection reads at a glance
      p.setPen(QPen(face == Face::Selected ? QColor(255, 245, 200) : QColor(160, 210, 255), 1));
      p.setBrush(Qt::NoBrush);
      // A second outline one pixel further in, with smaller corners to follow the outer curve.
      p.drawRoundedRect(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3), 2, 2);
    }
    return picture;
  });
}

QPixmap PictureKit::RadioMark(Radio look) {
  // Only the look varies, because the size is always RadioSize.
  return Cached(QStringLiteral("radio%1").arg(int(look)), [look](qreal ratio) {
    QPixmap picture = Blank(RadioSize, ratio);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Each of the four looks splits into two flags: inactive greys both ring and dot, and on adds
    // the inner dot.
    const bool inactive = look == Radio::OffInactive || look == Radio::OnInactive;
    const bool on = look == Radio::On || look == Radio::OnInactive;
    p.setPen(QPen(inactive ? QColor(120, 124, 134) : QColor(20, 30, 70), 1.2));
    p.setBrush(inactive ? QColor(190, 194, 204) : QColor(255, 255, 255));
    // An 11-unit circle starting at 1 leaves a one-unit margin in the 13 x 13 picture. The 6-unit
    // dot starting at 3.5 shares its centre at 6.5.
    p.drawEllipse(QRectF(1, 1, 11, 11));
    if (on) {
      p.setPen(Qt::NoPen);
      p.setBrush(inactive ? QColor(110, 114, 124) : QColor(236, 120, 0));
      p.drawEllipse(QRectF(3.5, 3.5, 6, 6));
    }
    return picture;
  });
}

QPixmap PictureKit::EqType(int type, bool selected) {
  const QString key = QStringLiteral("eqtype%1:%2").arg(type).arg(selected);
  return Cached(key, [type, selected](qreal ratio) {
    QPixmap picture = Blank(EqTypeSize, ratio);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0.5, 0.5, EqTypeSize.width() - 1, EqTypeSize.height() - 1);
    p.setPen(QPen(selected ? QColor(255, 230, 120) : QColor(70, 90, 140), selected ? 1.5 : 1));
    p.setBrush(selected ? QColor(0, 140, 255) : QColor(14, 30, 80));
    p.drawRoundedRect(frame, 3, 3);
    p.setPen(QPen(selected ? QColor(255, 255, 255) : QColor(110, 130, 170), 2));
    p.setBrush(Qt::NoBrush);
    // The curve box is the frame inset by 4 across and 3 down, so the 35 x 21 frame leaves 27 x 15
    // for DrawCurve.
    DrawCurve(p, frame.adjusted(4, 3, -4, -3), type);
    return picture;
  });
}

QPixmap PictureKit::Thumb(ThumbStyle style, bool vertical, bool enabled) {
  const QString key = QStringLiteral("thumb%1:%2:%3").arg(int(style)).arg(vertical).arg(enabled);
  return Cached(key, [style, vertical, enabled](qreal ratio) {
    // With vertical set, the thumb is wider than it is high (20 x 10) and carries horizontal grip
    // lines; otherwise it is 10 x 18 with vertical lines.
    const QSize size = vertical ? QSize(20, 10) : QSize(10, 18);
    QPixmap picture = Blank(size, ratio);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QColor light(240, 244, 252), dark(150, 166, 200);
    // Plain keeps the first pair of colours. The disabled colours are tested last, so they replace
    // any style's colours.
    if (style == ThumbStyle::Parameter) light = QColor(190, 235, 255), dark = QColor(30, 140, 220);
    if (style == ThumbStyle::System) light = QColor(255, 236, 170), dark = QColor(220, 150, 30);
    if (!enabled) light = QColor(175, 178, 186), dark = QColor(125, 128, 136);
    // In both orientations the gradient runs across the short side: down the 10-high vertical
    // thumb, and across the 10-wide horizontal one.
    QLinearGradient fill(0, 0, vertical ? 0 : size.width(), vertical ? size.height() : 0);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setBrush(fill);
    p.setPen(QPen(QColor(10, 20, 50), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 2, 2);
    p.setPen(QPen(QColor(10, 20, 50, 150), 1));
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    // Three grip lines two units apart around the centre. On the 10 x 18 thumb, the centre x is 5,
    // so the lines sit at x 3, 5 and 7 and run from y 5 to 13.
    for (int i = -1; i <= 1; ++i) {
      if (vertical) {
        p.drawLine(QPointF(c.x() - 5, c.y() + 2 * i), QPointF(c.x() + 5, c.y() + 2 * i));
      } else {
        p.drawLine(QPointF(c.x() + 2 * i, c.y() - 4), QPointF(c.x() + 2 * i, c.y() + 4));
      }
    }
    return picture;
  });
}

QPixmap PictureKit::Marker(int number, int size) {
  return Cached(QStringLiteral("marker%1:%2").arg(number).arg(size), [number, size](qreal ratio) {
    QPixmap picture = Blank(QSize(size, size), ratio);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Any number up to zero draws a red filter marker, showing HP for 0 and LP for every negative
    // number. Positive numbers draw an orange circle with the number in it.
    const bool filter = number <= 0;
    p.setPen(QPen(QColor(255, 255, 255), 1));
    p.setBrush(filter ? QColor(230, 60, 60, 220) : QColor(255, 170, 0, 220));
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    QFont font;
    // Two-digit numbers get a 7-pixel font instead of 9 so that they fit inside the circle.
    font.setPixelSize(filter ? 11 : (number >= 10 ? 7 : 9));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0));
    const QString text = filter ? (number == 0 ? QStringLiteral("HP") : QStringLiteral("LP"))
                                : QString::number(number);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, text);
    return picture;
  });
}

QPixmap PictureKit::Title(TitleGlyph glyph, bool pressed) {
  const QString key = QStringLiteral("title%1:%2").arg(int(glyph)).arg(pressed);
  return Cached(key, [glyph, pressed](qreal ratio) {
    // The title glyphs have one fixed size, so only the glyph and the pressed state form the key.
    const QSize size(26, 20);
    QPixmap picture = Blank(size, ratio);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const bool close = glyph == TitleGlyph::Close;
    p.setPen(Qt::NoPen);
    // Close is red and the other glyphs are blue, each lighter when pressed.
    p.setBrush(pressed ? (close ? QColor(200, 40, 40) : QColor(30, 90, 200))
                       : (close ? QColor(150, 30, 40) : QColor(20, 60, 150)));
    p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), 3, 3);
    p.setPen(QPen(QColor(255, 255, 255), 1.6));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
      case TitleGlyph::Minimise:
        p.drawLine(QPointF(8, 14), QPointF(18, 14));
        break;
      case TitleGlyph::Maximise:
        p.drawRect(QRectF(8, 5, 10, 10));
        break;
      case TitleGlyph::Close:
        p.drawLine(QPointF(8, 5), QPointF(18, 15));
        p.drawLine(QPointF(18, 5), QPointF(8, 15));
        break;
    }
    return picture;
  });
}

// Keyed by size alone. No antialiasing is set because only axis-aligned rectangles are filled.
QPixmap PictureKit::TitleStrip(QSize size) {
  const QString key = QStringLiteral("strip%1x%2").arg(size.width()).arg(size.height());
  return Cached(key, [size](qreal ratio) {
    QPixmap picture = Blank(size, ratio);
    QPainter p(&picture);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(30, 80, 190));
    fill.setColorAt(1, QColor(0, 30, 110));
    p.fillRect(QRect(QPoint(0, 0), size), fill);
    // the bottom rule, one logical pixel high
    p.fillRect(QRect(0, size.height() - 1, size.width(), 1), QColor(90, 150, 255));
    return picture;
  });
}

QPixmap PictureKit::AppIcon(int size) {
  // Drawn directly at ratio 1, without the cache, so the pixmap is exactly size device pixels
  // square.
  QPixmap picture = Blank(QSize(size, size), 1);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 64 x 64 design; the border and the curve never get thinner
  // than a pixel.
  const qreal scale = size / 64.0;
  p.scale(scale, scale);
  // Pen widths are in design units, where 1 / scale units make one pixel. At size 16 the scale is
  // 0.25, so both width(2) and width(3) become 4 units, one pixel. At size 32 the floor is 2
  // units, so the border keeps its 2.
  const auto width = [scale](qreal w) { return std::max(w, 1 / scale); };

  p.setPen(QPen(QColor(0x52, 0xab, 0xe1), width(2)));
  p.setBrush(QColor(0x1b, 0x24, 0x30));
  p.drawRoundedRect(QRectF(2, 6, 60, 52), 6, 6);

  // The centre line is drawn at about 70% opacity and the other grid lines at about 35%.
  QColor grid(0, 200, 0, 178);
  p.setPen(QPen(grid, 0.8));
  p.drawLine(QPointF(8, 32), QPointF(56, 32));
  grid.setAlpha(89);
  p.setPen(QPen(grid, 0.8));
  for (const qreal y : {20, 44}) p.drawLine(QPointF(8, y), QPointF(56, y));
  for (const qreal x : {20, 32, 44}) p.drawLine(QPointF(x, 12), QPointF(x, 52));

  // Four joined cubic segments run from x 8 to 56 through a peak at (22, 18) and a trough at (46,
  // 46), where the two dots are drawn below.
  QPainterPath curve(QPointF(8, 36));
  curve.cubicTo(16, 36, 16, 18, 22, 18);
  curve.cubicTo(28, 18, 28, 34, 34, 36);
  curve.cubicTo(40, 38, 40, 46, 46, 46);
  curve.cubicTo(52, 46, 52, 30, 56, 30);
  p.setPen(QPen(QColor(0x00, 0xcc, 0xff), width(3), Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xff, 0x66, 0x00));
  for (const QPointF band : {QPointF(22, 18), QPointF(46, 46)}) p.drawEllipse(band, 3.5, 3.5);
  return picture;
}

QIcon PictureKit::AppIcons() {
  QIcon icon;
  // Each size is drawn separately, so small icons get their one-pixel floor rather than a
  // scaled-down large picture; QIcon chooses among them by size.
  for (const int size : {16, 32, 48, 64, 128, 256}) icon.addPixmap(AppIcon(size));
  return icon;
}

}  // namespace aec
