// Every picture of the main window, drawn in code: button faces in their
// looks, radio marks, the three EQ type pictures, slider thumbs, graph
// markers and the title-strip glyphs, and the program's window icon.
// Pictures are drawn once per size and pixel ratio and shared (QPixmap copies
// are cheap). Each is drawn at the device pixel ratio, so it stays sharp on a
// scaled screen; its logical size (deviceIndependentSize) is the size asked
// for, whatever the ratio.
#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <functional>

namespace aec {

enum class Face {
  Up,           // a button at rest / not selected
  Selected,     // pressed or selected
  TabUp,        // page tab not selected (black caption)
  TabSelected,  // page tab selected (white caption)
  Inactive,     // a button that is really disabled
};

enum class Radio { Off, On, OffInactive, OnInactive };

enum class TitleGlyph { Minimise, Maximise, Close };

enum class ThumbStyle { Parameter, Plain, System };

class PictureKit {
 public:
  // Device pixels per logical pixel of the pictures drawn from now on. Zero,
  // the default, follows the application: the highest ratio of its screens.
  void SetPixelRatio(qreal ratio) { ratio_ = ratio; }
  qreal PixelRatio() const;

  QPixmap ButtonFace(Face face, QSize size);
  QPixmap RadioMark(Radio look);
  QPixmap EqType(int type, bool selected);
  QPixmap Thumb(ThumbStyle style, bool vertical, bool enabled);
  QPixmap Marker(int number, int size);  // number 1..15; 0: high-pass, -1: low-pass
  QPixmap Title(TitleGlyph glyph, bool pressed);
  QPixmap TitleStrip(QSize size);

  // The window icon: a rack face with an EQ grid, a response curve and two
  // band markers, the same picture as the packaged aec-controller.svg.
  static QPixmap AppIcon(int size);
  static QIcon AppIcons();  // AppIcon at 16, 32, 48, 64, 128 and 256

  static constexpr QSize RadioSize{13, 13};
  static constexpr QSize EqTypeSize{36, 22};

 private:
  QPixmap Cached(const QString& key, const std::function<QPixmap(qreal ratio)>& draw);
  QHash<QString, QPixmap> cache_;
  qreal ratio_ = 0;
};

}  // namespace aec
