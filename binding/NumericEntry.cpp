// Numeric entry: typed, arrow-key, spin-button and wheel changes of the EQ
// edit boxes, all ending in CommitNumericEdit.
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QWheelEvent>
#include <charconv>
#include <optional>
#include <string>

#include "Binding.h"
#include "Scales.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec {

namespace {

// The text a box may hold: the characters of a number, nothing else.
bool IsNumberChar(QChar ch) {
  const char16_t c = ch.unicode();
  return c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
}

// Reads a cleaned text as a number with "." as the decimal point whatever
// the locale; a lone sign, a second point or sign, or a number beyond the
// range of a double does not read.
std::optional<double> ReadNumber(const std::string& text) {
  double number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// One object carries every numeric-entry event of the window: the entry
// boxes' clicks, keys and focus losses, and the wheel on every widget.
class NumericEntryFilter : public QObject {
 public:
  NumericEntryFilter(Binding& binding, QWidget* root, QObject* owner)
      : QObject(owner), binding_(binding), root_(root) {}

  void AddEntryBox(EditBox* box) { entryBoxes_.insert(box); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Wheel) {
      // Popups of the window's lists are windows of their own and scroll.
      auto* widget = qobject_cast<QWidget*>(watched);
      if (!widget || !root_ || widget->window() != root_->window()) return false;
      auto* wheel = static_cast<QWheelEvent*>(event);
      if (!binding_.FormMouseWheel(wheel->angleDelta().y())) return false;
      // Handled here, so no bar or list under the pointer moves as well.
      wheel->accept();
      return true;
    }
    auto* box = qobject_cast<EditBox*>(watched);
    if (!box || !entryBoxes_.contains(box)) return false;
    switch (event->type()) {
      case QEvent::MouseButtonRelease: {
        // A click: the left button let go over the box that took the press.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && box->rect().contains(mouse->position().toPoint()))
          binding_.EditBoxClick(box);
        return false;
      }
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        binding_.EditKeyDown(key);
        return binding_.EditKeyPress(box, key);
      }
      case QEvent::FocusOut: {
        // Focus that leaves with the window (another program, a message
        // box, a menu) has not moved within the window: nothing is left.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
          binding_.EditBoxExit();
        return false;
      }
      default:
        return false;
    }
  }

 private:
  Binding& binding_;
  QPointer<QWidget> root_;
  QSet<EditBox*> entryBoxes_;
};

}  // namespace

void Binding::CommitNumericEdit(int step) {
  EditBox* box = ActiveEdit;
  if (!box) return;

  std::string cleaned;
  for (const QChar ch : box->text()) {
    if (IsNumberChar(ch)) cleaned.push_back(static_cast<char>(ch.unicode()));
  }
  if (cleaned.empty()) {
    box->setText(SavedEditText);
    return;
  }
  const std::optional<double> number = ReadNumber(cleaned);
  if (!number) {
    box->setText(SavedEditText);
    return;
  }
  if (!HasRole(box)) {
    if (ShowMessage) ShowMessage(QStringLiteral("error"));
    box->setText(SavedEditText);
    return;
  }

  const double index = ValueToIndex(static_cast<int>(Role(box)), *number);
  ApplyControlChange(box, step, false, index);
  SavedEditText = box->text();
}

void Binding::EditBoxClick(QWidget* box) {
  auto* edit = qobject_cast<EditBox*>(Main(static_cast<ParamAddress>(Tag(box))));
  // The common panel's boxes carry no address: a click there does nothing.
  if (!edit) return;
  EditClicked = true;
  ActiveEdit = edit;
  edit->setFocus(Qt::MouseFocusReason);
  SavedEditText = edit->text();
  // Re-applied to highlight the band, let the graph follow and tidy the
  // text, but not sent: the device already has this value.
  ScopedSendSuppression unsent(link_);
  CommitNumericEdit(NoStep);
}

bool Binding::EditKeyPress(QWidget* box, QKeyEvent* event) {
  auto* edit = qobject_cast<EditBox*>(box);
  if (!edit || !event) return false;
  const int key = event->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool backspace = key == Qt::Key_Backspace;
  if (!enter && !backspace) {
    // Keys that type no character (arrows, Home, Delete, Tab) are the box's
    // own; only characters are checked here.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete) return false;
    if (event->text().isEmpty()) return false;
  }
  ActiveEdit = edit;
  if (enter) {
    EditBoxExit();
    return false;
  }
  if (backspace) return false;
  // Selecting all and copying change no text, so they stay the box's own.
  if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy)) return false;
  // Anything else, control characters such as Ctrl+V included, is dropped.
  const QString text = event->text();
  return !(text.size() == 1 && IsNumberChar(text.front()));
}

void Binding::EditKeyDown(QKeyEvent* event) {
  if (!ActiveEdit || !event) return;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
      CommitNumericEdit(StepUp);
      break;
    case Qt::Key_Down:
    case Qt::Key_Left:
      CommitNumericEdit(StepDown);
      break;
    default:
      break;
  }
}

void Binding::EditBoxExit() {
  if (!ActiveEdit) return;
  if (ActiveEdit->text().isEmpty()) {
    ActiveEdit->setText(SavedEditText);
  } else {
    CommitNumericEdit(NoStep);
  }
}

void Binding::SpinClick(QWidget* spin, int step) {
  if (step != StepUp && step != StepDown) return;
  QWidget* target = Main(static_cast<ParamAddress>(Tag(spin)));
  if (auto* edit = qobject_cast<EditBox*>(target)) {
    ActiveEdit = edit;
    edit->setFocus(Qt::OtherFocusReason);
    CommitNumericEdit(step);
  } else if (auto* bar = qobject_cast<TrackBar*>(target)) {
    // The bar keeps the position in its range; its own change handler
    // applies and sends the new value.
    bar->setValue(bar->value() + (step == StepUp ? 1 : -1));
  }
}

bool Binding::FormMouseWheel(int delta) {
  if (!EditClicked) return false;
  if (delta > 0) {
    CommitNumericEdit(StepUp);
  } else if (delta < 0) {
    CommitNumericEdit(StepDown);
  }
  return true;
}

void Binding::ConnectNumericEntry(QWidget* root) {
  if (!root) return;
  auto* filter = new NumericEntryFilter(*this, root, &connectionGuard_);

  QSet<QObject*> seen;  // a band's Q box and Q spin pair sit at two slots
  auto addBox = [&](QWidget* control) {
    auto* box = qobject_cast<EditBox*>(control);
    if (!box || seen.contains(box)) return;
    seen.insert(box);
    filter->AddEntryBox(box);
    // Characters reach the box only as key presses, where they are checked.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->installEventFilter(filter);
  };
  auto addSpin = [&](QWidget* control) {
    auto* spin = qobject_cast<SpinButtons*>(control);
    if (!spin || seen.contains(spin)) return;
    seen.insert(spin);
    QObject::connect(spin, &SpinButtons::Stepped, &connectionGuard_,
                     [this, spin](int stepCode) { SpinClick(spin, stepCode); });
  };

  for (const auto& row : table_) {
    for (const SlotControls& slot : row) {
      const ControlRole role = Role(slot.Main);
      if (slot.Main && role >= ControlRole::Frequency && role <= ControlRole::Q) addBox(slot.Main);
      addSpin(slot.Spin);
    }
  }
  for (const char* name : {"ComEQFreEdit", "ComEQGainEdit", "ComEQQvalueEdit"}) {
    addBox(root->findChild<EditBox*>(QString::fromLatin1(name)));
  }
  for (const char* name : {"ComEQFreUpDownBtn", "ComEQGainUpDownBtn", "ComEQQvalueUpDownBtn"}) {
    addSpin(root->findChild<SpinButtons*>(QString::fromLatin1(name)));
  }

  // The wheel steps the active box wherever the pointer is in the window.
  root->installEventFilter(filter);
  for (QWidget* child : root->findChildren<QWidget*>()) child->installEventFilter(filter);
}

}  // namespace aec
