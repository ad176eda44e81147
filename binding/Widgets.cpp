/*
 * Draws and handles the input of the window's own controls: picture buttons drawn by look, track
 * bars with a picture thumb, a sunken value pane, edit boxes with a drawn frame, two-part spin
 * buttons, and clickable pictures and labels. Buttons, bars and picture boxes draw their pixmaps
 * through ResampleSmoothly. Spin buttons report each press through Stepped with the code of the
 * half pressed; the picture box and label report a left click through Clicked.
 */
#include "Widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace aec {

namespace {

// Pictures are drawn for the application's pixel ratio; on a screen of
// another ratio they are resampled smoothly rather than by dropping pixels.
void ResampleSmoothly(QPainter& painter, const QPixmap& picture, const QWidget& widget) {
  // Smoothing is turned on only when the ratios differ, for example a picture made at 1.0 drawn on
  // a 2.0 screen.
  if (picture.devicePixelRatio() != widget.devicePixelRatioF()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
  }
}

}  // namespace

// --- PictureButton -------------------------------------------------------

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
  // Focus comes only by Tab, so clicking the button leaves focus with the widget that had it.
  setFocusPolicy(Qt::TabFocus);
}

void PictureButton::SetPicture(Look look, const QPixmap& picture) {
  pictures_[look] = picture;
  update();
}

void PictureButton::SetCaptionColor(const QColor& color) {
  captionColor_ = color;
  update();
}

QSize PictureButton::sizeHint() const {
  // The preferred size is the up picture's logical size, or 60 by 22 when there is no up picture.
  const QPixmap& up = pictures_[LookUp];
  if (!up.isNull()) return up.deviceIndependentSize().toSize();
  return {60, 22};
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The look is chosen in order: disabled, then pressed, then hot (only with hot tracking on and
  // the pointer over the button), then up. A look without a picture falls back to the up picture,
  // and nothing is drawn if that is empty too. The caption is drawn on top.
  Look look = LookUp;
  if (!isEnabled()) {
    look = LookDisabled;
  } else if (isDown()) {
    look = LookDown;
  } else if (hotTracking_ && hovered_) {
    look = LookHot;
  }
  const QPixmap* picture = &pictures_[look];
  if (picture->isNull()) picture = &pictures_[LookUp];
  if (!picture->isNull()) {
    ResampleSmoothly(painter, *picture, *this);
    painter.drawPixmap(rect(), *picture);
  }
  if (!text().isEmpty()) {
    painter.setPen(captionColor_);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
  }
}

void PictureButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  if (hotTracking_) update();
  QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  if (hotTracking_) update();
  QAbstractButton::leaveEvent(event);
}

// --- TrackBar ------------------------------------------------------------

TrackBar::TrackBar(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
  setFocusPolicy(Qt::StrongFocus);
}

void TrackBar::SetThumbs(const QPixmap& normal, const QPixmap& disabled) {
  thumb_ = normal;
  disabledThumb_ = disabled;
  update();
}

// The thumb's length along the bar's axis, in logical pixels; 10 when there is no thumb picture.
int TrackBar::ThumbLength() const {
  const QPixmap& picture = thumb_;
  if (picture.isNull()) return 10;
  const QSize size = picture.deviceIndependentSize().toSize();
  return orientation() == Qt::Horizontal ? size.width() : size.height();
}

// Vertical bars have their minimum at the bottom, like every Qt slider.
static bool UpsideDown(const QSlider& bar) {
  // Horizontal bars take invertedAppearance as it is, and vertical bars take its opposite, so a
  // plain vertical bar puts its minimum at the bottom.
  return bar.orientation() == Qt::Horizontal ? bar.invertedAppearance() : !bar.invertedAppearance();
}

QRect TrackBar::ThumbRect() const {
  const int length = ThumbLength();
  const bool horizontal = orientation() == Qt::Horizontal;
  // The span is the thumb's travel. For example, a width of 110 with a 10-pixel thumb gives a span
  // of 100; value 50 in a range of 0 to 100 then puts the thumb at x 50 to 60. The span is 0 when
  // the bar is shorter than the thumb.
  const int span = std::max(0, (horizontal ? width() : height()) - length);
  const int pos =
      QStyle::sliderPositionFromValue(minimum(), maximum(), value(), span, UpsideDown(*this));
  if (horizontal) return {pos, 0, length, height()};
  return {0, pos, width(), length};
}

int TrackBar::ValueAt(QPoint point) const {
  const int length = ThumbLength();
  const bool horizontal = orientation() == Qt::Horizontal;
  const int span = std::max(0, (horizontal ? width() : height()) - length);
  // The inverse of ThumbRect, centring the thumb on the point. For example, x 55 with a thumb of
  // 10 gives position 50, clamped to 0..span, which reads value 50 for a range of 0 to 100 and a
  // span of 100.
  const int pos = (horizontal ? point.x() : point.y()) - length / 2;
  return QStyle::sliderValueFromPosition(minimum(), maximum(), std::clamp(pos, 0, span), span,
                                         UpsideDown(*this));
}

void TrackBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool horizontal = orientation() == Qt::Horizontal;
  const int length = ThumbLength();
  // The groove is 4 pixels thick and inset by half a thumb at each end, so it runs between the
  // furthest positions of the thumb's centre.
  QRectF groove = horizontal ? QRectF(length / 2.0, height() / 2.0 - 2, width() - length, 4)
                             : QRectF(width() / 2.0 - 2, length / 2.0, 4, height() - length);
  painter.setPen(QColor(10, 20, 60));
  painter.setBrush(isEnabled() ? QColor(20, 30, 70) : QColor(90, 100, 130));
  painter.drawRoundedRect(groove, 2, 2);

  const QRect thumbArea = ThumbRect();
  // The disabled thumb is used only when the bar is disabled and that picture exists. With no
  // picture at all, a plain rectangle stands in for the thumb.
  const QPixmap& picture = isEnabled() || disabledThumb_.isNull() ? thumb_ : disabledThumb_;
  if (picture.isNull()) {
    painter.setBrush(isEnabled() ? QColor(220, 220, 230) : QColor(140, 140, 150));
    painter.drawRect(thumbArea.adjusted(0, 0, -1, -1));
    return;
  }
  const QSize size = picture.deviceIndependentSize().toSize();
  const QPoint topLeft = horizontal ? QPoint(thumbArea.x(), (height() - size.height()) / 2)
                                    : QPoint((width() - size.width()) / 2, thumbArea.y());
  ResampleSmoothly(painter, picture, *this);
  painter.drawPixmap(topLeft, picture);
  if (hasFocus()) {
    painter.setPen(QPen(QColor(255, 255, 255, 120), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TrackBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QSlider::mousePressEvent(event);
    return;
  }
  // A left press jumps the thumb straight to the pointer instead of paging, and marks the slider
  // down so that moves drag it. Other buttons get the QSlider behaviour.
  setSliderDown(true);
  setValue(ValueAt(event->position().toPoint()));
  event->accept();
}

void TrackBar::mouseMoveEvent(QMouseEvent* event) {
  // Moves change the value only while a left press holds the slider down.
  if (!isSliderDown()) return;
  setValue(ValueAt(event->position().toPoint()));
  event->accept();
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
  // Every release is accepted here, so QSlider's own release handling never runs.
  if (isSliderDown()) setSliderDown(false);
  event->accept();
}

// --- ValuePane -----------------------------------------------------------

ValuePane::ValuePane(QWidget* parent) : QLabel(parent) {
  // A sunken, centred read-out with a light blue background and black text.
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  QPalette colors = palette();
  colors.setColor(QPalette::Window, QColor(226, 234, 248));
  colors.setColor(QPalette::WindowText, QColor(0, 0, 0));
  setPalette(colors);
}

// --- EditBox -------------------------------------------------------------

QList<QKeySequence> UndoKeys() {
  // Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo.
  return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
}

QList<QKeySequence> RedoKeys() {
  return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
}

bool IsHistoryKey(const QKeyEvent* key) {
  if (!key) return false;
  // Compared as whole key combinations, modifiers included, so Ctrl+Shift+Y matches none of them.
  const QKeySequence pressed(key->keyCombination());
  const QList<QKeySequence> keys = UndoKeys() + RedoKeys();
  return std::find(keys.begin(), keys.end(), pressed) != keys.end();
}

bool EditBox::event(QEvent* event) {
  // Returning true keeps QLineEdit's own shortcut handling out of the decision for these keys.
  if (event->type() == QEvent::ShortcutOverride && IsHistoryKey(static_cast<QKeyEvent*>(event))) {
    // Accepted, the key goes to the text; ignored, the window's shortcut runs.
    event->setAccepted(isModified());
    return true;
  }
  return QLineEdit::event(event);
}

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {
  // No native frame: paintEvent draws a one-pixel frame in frameColor_, with a text margin of 2
  // pixels on each side.
  setFrame(false);
  setTextMargins(2, 0, 2, 0);
}

void EditBox::SetFrameColor(const QColor& color) {
  frameColor_ = color;
  update();
}

// The frame is drawn after the line edit has painted, so it lies over the edge of the text area.
void EditBox::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  painter.setPen(frameColor_);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// --- SpinButtons ---------------------------------------------------------

SpinButtons::SpinButtons(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {}

void SpinButtons::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool vertical = orientation_ == Qt::Vertical;
  const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // First half: up (top) or down/left (left); the arrow points the way it steps.
  const QRectF halves[2] = {
      vertical ? QRectF(whole.left(), whole.top(), whole.width(), whole.height() / 2)
               : QRectF(whole.left(), whole.top(), whole.width() / 2, whole.height()),
      vertical ? QRectF(whole.left(), whole.center().y(), whole.width(), whole.height() / 2)
               : QRectF(whole.center().x(), whole.top(), whole.width() / 2, whole.height())};
  // For a vertical pair the top half carries code 1 and the bottom code 11; for a horizontal pair
  // the left half carries 11 and the right 1. The arrow in a code 1 half points up or right, and
  // in a code 11 half down or left.
  const int codes[2] = {vertical ? 1 : 11, vertical ? 11 : 1};
  for (int i = 0; i < 2; ++i) {
    const QRectF& half = halves[i];
    // A half is drawn highlighted while pressed_ holds its code, that is, from press to release.
    const bool held = pressed_ == codes[i];
    painter.setPen(QColor(90, 100, 130));
    painter.setBrush(!isEnabled() ? QColor(150, 155, 170)
                     : held       ? QColor(120, 170, 230)
                                  : QColor(215, 222, 238));
    painter.drawRect(half);
    const QPointF c = half.center();
    // The arrow's size is 28% of the half's shorter side; for example, a 20 by 10 half gives 2.8.
    const qreal a = std::min(half.width(), half.height()) * 0.28;
    QPolygonF arrow;
    if (vertical && codes[i] == 1)
      arrow << QPointF(c.x() - a, c.y() + a / 2) << QPointF(c.x() + a, c.y() + a / 2)
            << QPointF(c.x(), c.y() - a / 2);
    if (vertical && codes[i] == 11)
      arrow << QPointF(c.x() - a, c.y() - a / 2) << QPointF(c.x() + a, c.y() - a / 2)
            << QPointF(c.x(), c.y() + a / 2);
    if (!vertical && codes[i] == 11)
      arrow << QPointF(c.x() + a / 2, c.y() - a) << QPointF(c.x() + a / 2, c.y() + a)
            << QPointF(c.x() - a / 2, c.y());
    if (!vertical && codes[i] == 1)
      arrow << QPointF(c.x() - a / 2, c.y() - a) << QPointF(c.x() - a / 2, c.y() + a)
            << QPointF(c.x() + a / 2, c.y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? QColor(10, 20, 60) : QColor(100, 100, 110));
    painter.drawPolygon(arrow);
  }
}

void SpinButtons::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  if (orientation_ == Qt::Vertical) {
    // The half is found from the press point, and Stepped fires once per press; holding the button
    // down does not repeat it.
    pressed_ = p.y() < height() / 2 ? 1 : 11;
  } else {
    pressed_ = p.x() < width() / 2 ? 11 : 1;
  }
  update();
  emit Stepped(pressed_);
}

void SpinButtons::mouseReleaseEvent(QMouseEvent*) {
  // A release only clears the highlight; it emits nothing.
  pressed_ = 0;
  update();
}

// --- PictureBox ----------------------------------------------------------

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  // An empty picture draws nothing; otherwise the picture is stretched over the whole widget.
  if (picture_.isNull()) return;
  QPainter painter(this);
  ResampleSmoothly(painter, picture_, *this);
  painter.drawPixmap(rect(), picture_);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  // A click is a left release inside the widget, so dragging out before letting go emits nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Clicked();
  }
}

// --- ClickLabel ----------------------------------------------------------

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  // The label's own release handling still runs after the click is reported.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Clicked();
  }
  QLabel::mouseReleaseEvent(event);
}

}  // namespace aec
