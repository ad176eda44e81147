// Numeric entry: typed, arrow-key, spin-button and wheel changes of the EQ
// edit boxes, all ending in CommitNumericEdit. Typed text never stays on
// screen unapplied: whatever takes the selection or the focus away from a box
// first leaves it with LeaveActiveEdit, which commits the text or gives the
// box its value back.
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QWheelEvent>
#include <optional>

#include "Binding.h"
#include "Scales.h"
#include "ScopedValue.h"
#include "Stamp.h"
#include "TypedValue.h"
#include "Widgets.h"

namespace aec {

namespace {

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
    if (event->type() == QEvent::MouseButtonPress) {
      // A press anywhere else in the window (a button, a marker, another
      // box) leaves the active box before that control acts.
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && root_ && widget->window() == root_->window() && widget != binding_.ActiveEdit) {
        binding_.LeaveActiveEdit();
      }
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
        // Every character reaches the box: what was typed is what the commit
        // judges, and text that is no number gets the box's value back.
        binding_.EditKeyPress(box, key);
        return false;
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

EditBox* Binding::EditedBandBox(EditBox* box) const {
  if (!box) return nullptr;
  // The common panel's boxes carry the slots of the band the panel names.
  if (IsCommonEdit(box)) {
    return panelAddress_ >= 0 ? qobject_cast<EditBox*>(Main(static_cast<ParamAddress>(Tag(box))))
                              : nullptr;
  }
  auto* bound = qobject_cast<EditBox*>(Main(static_cast<ParamAddress>(Tag(box))));
  return bound == box ? box : nullptr;
}

void Binding::RevertEdit(EditBox* box) {
  if (IsCommonEdit(box) && panelAddress_ >= 0) {
    ShowCommonEqBand(panelAddress_);
  } else if (EditedBandBox(box) == box) {
    const ParamAddress a = EffectiveAddress(static_cast<ParamAddress>(Tag(box)));
    box->setText(BandFieldText(Role(box), link_.Params().ParamImage.Get(ChannelOf(a), IndexOf(a))));
  } else {
    box->setText(SavedEditText);
  }
  SavedEditText = box->text();
}

void Binding::CommitNumericEdit(int step) {
  EditBox* box = ActiveEdit;
  if (!box) return;

  const int kind = HasRole(box) ? static_cast<int>(Role(box)) : 0;
  const std::optional<double> number = ReadTypedValue(kind, box->text().toStdString());
  if (!number) {
    RevertEdit(box);
    return;
  }
  if (!HasRole(box)) {
    if (ShowMessage) ShowMessage(QStringLiteral("error"));
    RevertEdit(box);
    return;
  }
  EditBox* target = EditedBandBox(box);
  if (!target) {
    RevertEdit(box);
    return;
  }

  {
    // Typed and committed, a value is a step of its own; steps of one box
    // made in quick succession join.
    const ChangeSourceScope source(
        *this, step == NoStep
                   ? ChangeSource{ChangeOrigin::Commit, 0}
                   : ChangeSource{ChangeOrigin::Steps, static_cast<ParamAddress>(Tag(target))});
    ApplyControlChange(target, step, false, ValueToIndex(kind, *number));
  }
  // A frequency names its band's own box; the box being edited stays active.
  ActiveEdit = box;
  // A panel box shows its band anew with the panel; should the panel have
  // moved to another band meanwhile, it shows the band it edits again.
  if (box->isModified()) RevertEdit(box);
  SavedEditText = box->text();
}

void Binding::LeaveActiveEdit() {
  EditBox* box = ActiveEdit;
  // Only text the operator changed since the box last showed a value.
  if (!box || leavingEdit_ || !box->isModified()) return;
  ScopedValue<bool> leaving(leavingEdit_, true);
  CommitNumericEdit(NoStep);
}

void Binding::RevertActiveEdit() {
  if (ActiveEdit && ActiveEdit->isModified()) RevertEdit(ActiveEdit);
}

void Binding::SelectEdit(EditBox* box) {
  if (box == ActiveEdit) return;
  LeaveActiveEdit();
  ActiveEdit = box;
  // What a box without a band of its own gets back.
  if (box && !box->isModified()) SavedEditText = box->text();
}

void Binding::EditBoxClick(QWidget* clicked) {
  auto* box = qobject_cast<EditBox*>(clicked);
  if (!box) return;
  // Typed text is committed before anything else, also when the box clicked
  // is the one that holds it.
  LeaveActiveEdit();
  if (!EditedBandBox(box)) return;  // the panel before it names a band
  EditClicked = true;
  ActiveEdit = box;
  box->setFocus(Qt::MouseFocusReason);
  SavedEditText = box->text();
  // Re-applied to highlight the band, let the graph follow and tidy the
  // text, but not sent: the device already has this value.
  ScopedSendSuppression unsent(link_);
  CommitNumericEdit(NoStep);
}

void Binding::EditKeyPress(QWidget* box, QKeyEvent* event) {
  auto* edit = qobject_cast<EditBox*>(box);
  if (!edit || !event) return;
  const int key = event->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // Keys that type nothing (arrows, Home, Tab) leave the active box as it is.
  if (!enter && event->text().isEmpty()) return;
  SelectEdit(edit);
  if (enter) EditBoxExit();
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
  LeaveActiveEdit();
}

void Binding::SpinClick(QWidget* spin, int step) {
  if (step != StepUp && step != StepDown) return;
  QWidget* target = Main(static_cast<ParamAddress>(Tag(spin)));
  if (auto* edit = qobject_cast<EditBox*>(target)) {
    SelectEdit(edit);
    edit->setFocus(Qt::OtherFocusReason);
    CommitNumericEdit(step);
  } else if (auto* bar = qobject_cast<TrackBar*>(target)) {
    LeaveActiveEdit();
    // The bar keeps the position in its range; its own change handler
    // applies and sends the new value.
    bar->setValue(bar->value() + (step == StepUp ? 1 : -1));
  }
}

bool Binding::FormMouseWheel(int delta) {
  // Only a box on show that the operator may change is stepped; a box on a
  // hidden page, a locked one (or none) leaves the wheel to the widget under
  // the pointer.
  if (!EditClicked || !ActiveEdit || !ActiveEdit->isEnabled() ||
      !ActiveEdit->isVisibleTo(ActiveEdit->window())) {
    return false;
  }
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
    // Characters reach the box only as key presses, which make it the
    // active box before they change its text.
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
