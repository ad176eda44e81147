// The few control classes the main window is built from. Binding code tells
// controls apart with qobject_cast on these classes; a picture button carries
// its kind explicitly instead of encoding it in its width.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPixmap>
#include <QSlider>
#include <QWidget>
#include <array>

class QKeyEvent;

namespace aec {

// How a picture button behaves when bound to a parameter.
enum class ButtonKind {
  Plain,     // command buttons, title-strip buttons
  PageTab,   // FormTabBtn1..8
  Pair,      // one of two buttons of which one is shown selected
  Radio,     // one button of a radio group
  Sign,      // phase button, caption "+" or "-"
  TwoState,  // mute, "EQ pass"
};

// A button drawn from a set of pictures with a caption on top. Which picture
// shows: disabled when disabled, down while pressed, hot under the mouse when
// hot tracking is on, up otherwise.
class PictureButton : public QAbstractButton {
  Q_OBJECT
 public:
  enum Look { LookUp, LookDown, LookDisabled, LookStayDown, LookHot };
  static constexpr int LookCount = 5;

  explicit PictureButton(QWidget* parent = nullptr);

  const QPixmap& Picture(Look look) const { return pictures_[look]; }
  void SetPicture(Look look, const QPixmap& picture);
  QColor CaptionColor() const { return captionColor_; }
  void SetCaptionColor(const QColor& color);
  ButtonKind Kind() const { return kind_; }
  void SetKind(ButtonKind kind) { kind_ = kind; }
  void SetHotTracking(bool on) { hotTracking_ = on; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::array<QPixmap, LookCount> pictures_;
  QColor captionColor_{0, 0, 0};
  ButtonKind kind_ = ButtonKind::Plain;
  bool hotTracking_ = false;
  bool hovered_ = false;
};

// A track bar that draws its own groove and thumb picture and jumps to the
// clicked position.
class TrackBar : public QSlider {
  Q_OBJECT
 public:
  explicit TrackBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  const QPixmap& Thumb() const { return thumb_; }
  const QPixmap& DisabledThumb() const { return disabledThumb_; }
  void SetThumbs(const QPixmap& normal, const QPixmap& disabled);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int ThumbLength() const;
  int ValueAt(QPoint point) const;
  QRect ThumbRect() const;

  QPixmap thumb_;
  QPixmap disabledThumb_;
};

// A framed read-only text field that shows a value next to a track bar.
class ValuePane : public QLabel {
  Q_OBJECT
 public:
  explicit ValuePane(QWidget* parent = nullptr);
};

// A one-line edit box whose frame colour the band highlight changes.
// The window's undo and redo keys: Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z.
QList<QKeySequence> UndoKeys();
QList<QKeySequence> RedoKeys();
bool IsHistoryKey(const QKeyEvent* key);

// An entry box. The undo and redo keys act on its text only while it holds
// typed text not yet committed; otherwise they undo and redo the window's
// edits.
class EditBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit EditBox(QWidget* parent = nullptr);
  QColor FrameColor() const { return frameColor_; }
  void SetFrameColor(const QColor& color);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor frameColor_{128, 128, 128};
};

// The grey of an edit box frame that is not highlighted.
inline const QColor EditFrameGrey{128, 128, 128};

// A pair of small arrow buttons that step a value. Stepped() carries the
// step code: 1 up (or right), 11 down (or left).
class SpinButtons : public QWidget {
  Q_OBJECT
 public:
  explicit SpinButtons(Qt::Orientation orientation, QWidget* parent = nullptr);
  Qt::Orientation Orientation() const { return orientation_; }

 signals:
  void Stepped(int stepCode);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Qt::Orientation orientation_;
  int pressed_ = 0;  // step code of the half held down, 0 when none
};

// A picture that can be clicked (EQ type pictures, graph markers, the
// templates of the type looks).
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  const QPixmap& Picture() const { return picture_; }
  void SetPicture(const QPixmap& picture);

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap picture_;
};

// A text label that reports clicks (the band-number labels).
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ClickLabel(QWidget* parent = nullptr);

 signals:
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace aec
