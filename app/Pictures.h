// Every picture of the main window, drawn in code: button faces in their
// looks, radio marks, the three EQ type pictures, slider thumbs, graph
// markers and the title-strip glyphs. Pictures are drawn once per size and
// shared (QPixmap copies are cheap).
#pragma once

#include <QHash>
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
  QPixmap ButtonFace(Face face, QSize size);
  QPixmap RadioMark(Radio look);
  QPixmap EqType(int type, bool selected);
  QPixmap Thumb(ThumbStyle style, bool vertical, bool enabled);
  QPixmap Marker(int number, int size);  // number 1..15; 0: high-pass, -1: low-pass
  QPixmap Title(TitleGlyph glyph, bool pressed);
  QPixmap TitleStrip(QSize size);

  static constexpr QSize RadioSize{13, 13};
  static constexpr QSize EqTypeSize{36, 22};

 private:
  QPixmap Cached(const QString& key, const std::function<QPixmap()>& draw);
  QHash<QString, QPixmap> cache_;
};

}  // namespace aec
