#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace aec {

namespace {

QPixmap Blank(QSize size) {
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  return picture;
}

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
  return {};
}

void DrawCurve(QPainter& p, const QRectF& r, int type) {
  QPainterPath path;
  const qreal mid = r.center().y();
  const qreal high = r.top() + r.height() * 0.2;
  if (type == 0) {  // peaking: flat, bell, flat
    path.moveTo(r.left(), mid + 3);
    path.lineTo(r.left() + r.width() * 0.25, mid + 3);
    path.cubicTo(r.center().x() - 4, mid + 3, r.center().x() - 4, high, r.center().x(), high);
    path.cubicTo(r.center().x() + 4, high, r.center().x() + 4, mid + 3,
                 r.right() - r.width() * 0.25, mid + 3);
    path.lineTo(r.right(), mid + 3);
  } else {  // shelves: high on one side, a slope, low on the other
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

QPixmap PictureKit::Cached(const QString& key, const std::function<QPixmap()>& draw) {
  auto it = cache_.find(key);
  if (it != cache_.end()) return *it;
  QPixmap picture = draw();
  cache_.insert(key, picture);
  return picture;
}

QPixmap PictureKit::ButtonFace(Face face, QSize size) {
  const QString key =
      QStringLiteral("face%1:%2x%3").arg(int(face)).arg(size.width()).arg(size.height());
  return Cached(key, [face, size] {
    QPixmap picture = Blank(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const FaceColors c = ColorsOf(face);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, c.top);
    fill.setColorAt(1, c.bottom);
    p.setBrush(fill);
    p.setPen(QPen(c.border, 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
    if (face == Face::Selected || face == Face::TabSelected) {
      // a lit rim so the selection reads at a glance
      p.setPen(QPen(face == Face::Selected ? QColor(255, 245, 200) : QColor(160, 210, 255), 1));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3), 2, 2);
    }
    return picture;
  });
}

QPixmap PictureKit::RadioMark(Radio look) {
  return Cached(QStringLiteral("radio%1").arg(int(look)), [look] {
    QPixmap picture = Blank(RadioSize);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const bool inactive = look == Radio::OffInactive || look == Radio::OnInactive;
    const bool on = look == Radio::On || look == Radio::OnInactive;
    p.setPen(QPen(inactive ? QColor(120, 124, 134) : QColor(20, 30, 70), 1.2));
    p.setBrush(inactive ? QColor(190, 194, 204) : QColor(255, 255, 255));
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
  return Cached(QStringLiteral("eqtype%1:%2").arg(type).arg(selected), [type, selected] {
    QPixmap picture = Blank(EqTypeSize);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0.5, 0.5, EqTypeSize.width() - 1, EqTypeSize.height() - 1);
    p.setPen(QPen(selected ? QColor(255, 230, 120) : QColor(70, 90, 140), selected ? 1.5 : 1));
    p.setBrush(selected ? QColor(0, 140, 255) : QColor(14, 30, 80));
    p.drawRoundedRect(frame, 3, 3);
    p.setPen(QPen(selected ? QColor(255, 255, 255) : QColor(110, 130, 170), 2));
    p.setBrush(Qt::NoBrush);
    DrawCurve(p, frame.adjusted(4, 3, -4, -3), type);
    return picture;
  });
}

QPixmap PictureKit::Thumb(ThumbStyle style, bool vertical, bool enabled) {
  const QString key = QStringLiteral("thumb%1:%2:%3").arg(int(style)).arg(vertical).arg(enabled);
  return Cached(key, [style, vertical, enabled] {
    const QSize size = vertical ? QSize(20, 10) : QSize(10, 18);
    QPixmap picture = Blank(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QColor light(240, 244, 252), dark(150, 166, 200);
    if (style == ThumbStyle::Parameter) light = QColor(190, 235, 255), dark = QColor(30, 140, 220);
    if (style == ThumbStyle::System) light = QColor(255, 236, 170), dark = QColor(220, 150, 30);
    if (!enabled) light = QColor(175, 178, 186), dark = QColor(125, 128, 136);
    QLinearGradient fill(0, 0, vertical ? 0 : size.width(), vertical ? size.height() : 0);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setBrush(fill);
    p.setPen(QPen(QColor(10, 20, 50), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 2, 2);
    p.setPen(QPen(QColor(10, 20, 50, 150), 1));
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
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
  return Cached(QStringLiteral("marker%1:%2").arg(number).arg(size), [number, size] {
    QPixmap picture = Blank(QSize(size, size));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const bool filter = number <= 0;
    p.setPen(QPen(QColor(255, 255, 255), 1));
    p.setBrush(filter ? QColor(230, 60, 60, 220) : QColor(255, 170, 0, 220));
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    QFont font;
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
  return Cached(QStringLiteral("title%1:%2").arg(int(glyph)).arg(pressed), [glyph, pressed] {
    const QSize size(26, 20);
    QPixmap picture = Blank(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const bool close = glyph == TitleGlyph::Close;
    p.setPen(Qt::NoPen);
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

QPixmap PictureKit::TitleStrip(QSize size) {
  return Cached(QStringLiteral("strip%1x%2").arg(size.width()).arg(size.height()), [size] {
    QPixmap picture(size);
    QPainter p(&picture);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(30, 80, 190));
    fill.setColorAt(1, QColor(0, 30, 110));
    p.fillRect(picture.rect(), fill);
    p.setPen(QColor(90, 150, 255));
    p.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
    return picture;
  });
}

}  // namespace aec
