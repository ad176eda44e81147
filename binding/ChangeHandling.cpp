// ApplyControlChange and the change handlers: from an operator's change on a
// control to the parameter image and the device.
#include <QComboBox>
#include <QLineEdit>
#include <cmath>
#include <utility>

#include "Binding.h"
#include "NumberFormat.h"
#include "RoleDisplay.h"
#include "ScaleTables.h"
#include "Scales.h"
#include "ScopedValue.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec {

namespace {

constexpr int FreqIndexMax = FreqScale.size() - 1;

double Clamp(double value, double maximum) {
  if (value > maximum) return maximum;
  if (value < 0) return 0;
  return value;
}

double Stepped(double value, int step) {
  if (step == StepUp) return value + 1;
  if (step == StepDown) return value - 1;
  return value;
}

// Truncates toward zero; values outside the int range (never produced by a
// control) are pinned so the conversion stays defined.
int Truncated(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// Changes of these roles move a curve of the EQ graph.
bool GraphFollows(ControlRole role) {
  return role <= ControlRole::LowPass || role == ControlRole::EffectHighPass ||
         role == ControlRole::UserQ;
}

}  // namespace

ChangeSourceScope::ChangeSourceScope(Binding& binding, ChangeSource source)
    : binding_(binding), outermost_(!binding.SourceHeld) {
  if (!outermost_) return;
  binding_.Source = source;
  binding_.SourceHeld = true;
}

ChangeSourceScope::~ChangeSourceScope() {
  if (!outermost_) return;
  binding_.Source = {};
  binding_.SourceHeld = false;
}

ChangeSource BarSource(const TrackBar* bar) {
  if (!bar || bar->isSliderDown()) return {};
  return {ChangeOrigin::Steps, static_cast<ParamAddress>(Tag(bar))};
}

QString Binding::BandFieldText(ControlRole role, double value) {
  switch (role) {
    case ControlRole::Frequency:
      return QString::fromLatin1(FreqScale.Text(Truncated(value)));
    case ControlRole::Gain:
      return QString::fromStdString(FormatFixed(value / 5.0 - 24.0, 1));
    case ControlRole::Q:
      return QString::fromLatin1(QScale.Text(Truncated(value)));
    default:
      return {};
  }
}

void Binding::SetBarPositionQuietly(TrackBar* bar, double value) {
  ScopedValue<bool> quiet(SettingBarPosition, true);
  bar->setValue(Truncated(Nearest(value)));
}

void Binding::ApplyControlChange(QWidget* control, int step, bool displayOnly, double value) {
  if (!control) return;
  const ControlRole role = Role(control);
  auto* edit = qobject_cast<QLineEdit*>(control);
  auto* pane = qobject_cast<ValuePane*>(control);
  auto* list = qobject_cast<QComboBox*>(control);
  if (pane) {
    if (role < FirstPaneRole) return;
  } else if (list) {
    if (!HasRole(list)) return;
  } else if (!edit) {
    return;
  }
  if (!std::isfinite(value)) value = 0;

  const ParamAddress a = EffectiveAddress(static_cast<ParamAddress>(Tag(control)));
  // Edit boxes outside the table (the common band panel's) carry no address
  // of their own: they must not write to whatever address 0 would mean.
  if (edit && Main(a) != control) return;
  const ParamStore& store = link_.Params();
  double v = value;

  switch (role) {
    case ControlRole::TypeList:
      if (list) list->setCurrentIndex(Truncated(v));
      break;
    case ControlRole::Frequency:
      if (!displayOnly) v = Clamp(Stepped(v, step), FreqIndexMax);
      if (edit) edit->setText(BandFieldText(role, v));
      // Every caller has left the box before it (LeaveActiveEdit).
      ActiveEdit = qobject_cast<EditBox*>(Main(a));
      HighlightBand(control, PageOfAddress(a));
      break;
    case ControlRole::Gain:
      if (!displayOnly) v = Clamp(Stepped(v, step), GainIndexMax);
      if (edit) edit->setText(BandFieldText(role, v));
      HighlightBand(control, PageOfAddress(a));
      break;
    case ControlRole::Q: {
      if (!displayOnly) {
        const ParamAddress typeSlot = static_cast<ParamAddress>(a - (EqSlotOfAddress(a) & 0xFF));
        const bool shelving = store.ParamImage.Get(ChannelOf(typeSlot), IndexOf(typeSlot)) != 0;
        v = Clamp(Stepped(v, step), shelving ? QIndexLastShelf : QIndexLastPeaking);
      } else {
        v = store.ParamImage.Get(ChannelOf(a), IndexOf(a));
      }
      if (edit) edit->setText(BandFieldText(role, v));
      HighlightBand(control, PageOfAddress(a));
      break;
    }
    default:
      if (role >= FirstPaneRole) {
        if (const auto index = ClampRoleIndex(role, v)) {
          v = *index;
          const auto text = RoleText(role, *index);
          if (pane && text) pane->setText(QString::fromStdString(*text));
          if (edit && text) edit->setText(QString::fromStdString(*text));
        }
      }
      break;
  }

  const int n = Truncated(v);
  if (auto* bar = qobject_cast<TrackBar*>(Main(a))) {
    SetBarPositionQuietly(bar, v);
  } else if (auto* gainBar = qobject_cast<TrackBar*>(Extra(a, 0))) {
    SetBarPositionQuietly(gainBar, v);
  }

  // A write stores the value itself; a value only shown is stored here (the
  // shown group B row and its own row stay alike, as a write keeps them).
  if (IsBandRole(role) && displayOnly) link_.StoreBandField(a, n);

  if (!displayOnly) {
    if (IsBandRole(role)) {
      link_.WriteEqBand(a, n);
    } else {
      link_.WriteParam(a, n);
    }
  }

  if (GraphFollows(role) && !DisplayRefreshing) NoteGraphChange(a, n);
  // The panel shows its band as it is now (the whole-page refresh shows it
  // once at its end).
  if (IsBandRole(role) && !DisplayRefreshing) ShowSelectedBandInPanel();
}

void Binding::ParamBarChange(QWidget* bar) {
  if (SettingBarPosition) return;
  auto* slider = qobject_cast<TrackBar*>(bar);
  if (!slider) return;
  const int position = slider->value();
  LeaveActiveEdit();
  const ChangeSourceScope source(*this, BarSource(slider));
  if (auto* pane = qobject_cast<ValuePane*>(Display(static_cast<ParamAddress>(Tag(slider))))) {
    ApplyControlChange(pane, NoStep, false, position);
  }
  // Keys and the wheel no longer step an EQ box.
  ActiveEdit = nullptr;
}

void Binding::EqGainBarChange(QWidget* bar) {
  if (SettingBarPosition) return;
  auto* slider = qobject_cast<TrackBar*>(bar);
  if (!slider) return;
  if (auto* edit = qobject_cast<EditBox*>(Main(static_cast<ParamAddress>(Tag(slider))))) {
    // Taken first: leaving a box may show the panel's band anew, bars too.
    const int position = slider->value();
    SelectEdit(edit);
    const ChangeSourceScope source(*this, BarSource(slider));
    ApplyControlChange(ActiveEdit, NoStep, false, position);
  }
}

void Binding::CommonBandBarChange(QWidget* bar) {
  EqGainBarChange(bar);
}

void Binding::EqTypeChange(QWidget* box) {
  auto* list = qobject_cast<QComboBox*>(box);
  if (!list) return;
  const auto typeSlot = static_cast<ParamAddress>(Tag(list));
  const int type = list->currentIndex();
  if (type < 0) return;  // no item chosen: nothing to show or send
  if (auto* picture = qobject_cast<PictureBox*>(Extra(typeSlot, type))) {
    RefreshControl(picture, RefreshKind::TypePicture);
  }
  if (link_.SendSuppressed()) return;
  // A Q typed for the old type goes to the old type's Q slot first.
  LeaveActiveEdit();
  link_.WriteEqBand(typeSlot, type);
  const auto qSlot = static_cast<ParamAddress>(typeSlot + (type == 0 ? EqFieldQ : EqFieldQAlt));
  ActiveEdit = qobject_cast<EditBox*>(Main(qSlot));
  ApplyControlChange(ActiveEdit, NoStep, true,
                     link_.Params().ParamImage.Get(ChannelOf(qSlot), IndexOf(qSlot)));
  NoteGraphChange(typeSlot, type);
}

void Binding::NoteGraphChange(ParamAddress address, std::int32_t value) {
  LastChangedAddress = address;
  LastChangedValue = value;
  const int channel = ChannelOf(address);
  const int slot = EqSlotOfAddress(address) >> 8;
  if (channel < EqChannelCount && slot < 32) {
    changedCurves_[static_cast<std::size_t>(channel)] |= 1u << slot;
  }
}

std::array<std::uint32_t, EqChannelCount> Binding::TakeChangedCurves() {
  return std::exchange(changedCurves_, {});
}

void Binding::TypePictureClick(QWidget* picture) {
  const auto typeSlot = static_cast<ParamAddress>(Tag(picture));
  if (typeSlot == 0) return;  // a picture not bound to a band
  auto* list = qobject_cast<QComboBox*>(Main(typeSlot));
  if (!list) return;
  list->setCurrentIndex(PictureType(picture));
  EqTypeChange(list);
}

void Binding::MoveVolumeBar(TrackBar* bar, int position) {
  // Moved like an operator move: the bar's own change handler runs.
  bar->setValue(position);
}

void Binding::LinkVolumeBars(TrackBar* normal, TrackBar* start, TrackBar* maximum, int which,
                             QWidget* pane) {
  if (!normal || !start || !maximum) return;
  if (!link_.SendSuppressed()) {
    const int top = maximum->value();
    if (which == 0 && normal->value() > top) MoveVolumeBar(normal, top);
    if (which == 1 && start->value() > top) MoveVolumeBar(start, top);
    if (which == 2) {
      if (start->value() > top) MoveVolumeBar(start, top);
      if (normal->value() > top) MoveVolumeBar(normal, top);
    }
  }
  const TrackBar* shown = which == 0 ? normal : which == 1 ? start : maximum;
  if (auto* label = qobject_cast<QLabel*>(pane)) label->setText(QString::number(shown->value()));
}

void Binding::ConnectHandlers() {
  auto connectBar = [this](QWidget* control, void (Binding::*handler)(QWidget*)) {
    auto* bar = qobject_cast<TrackBar*>(control);
    if (!bar) return;
    QObject::connect(bar, &QSlider::valueChanged, &connectionGuard_,
                     [this, bar, handler](int) { (this->*handler)(bar); });
  };
  for (int channel = 1; channel < ChannelSystem; ++channel) {
    for (const SlotControls& slot : table_[static_cast<std::size_t>(channel)]) {
      connectBar(slot.Main, &Binding::ParamBarChange);
    }
  }
  for (int group = 0; group < EqGroupCount; ++group) {
    const int channel = GroupChannel(group);
    for (int band = 0; band < GroupBandCount(group); ++band) {
      const auto typeSlot = MakeAddress(channel, EqFieldIndex(channel, band, EqFieldType));
      connectBar(Extra(static_cast<ParamAddress>(typeSlot + EqFieldGain), 0),
                 &Binding::EqGainBarChange);
      if (auto* list = qobject_cast<QComboBox*>(Main(typeSlot))) {
        QObject::connect(list, &QComboBox::activated, &connectionGuard_,
                         [this, list](int) { EqTypeChange(list); });
      }
      for (int k = 0; k < SlotExtraCount; ++k) {
        if (auto* picture = qobject_cast<PictureBox*>(Extra(typeSlot, k))) {
          QObject::connect(picture, &PictureBox::Clicked, &connectionGuard_,
                           [this, picture] { TypePictureClick(picture); });
        }
      }
    }
  }
  for (const auto& bar : commonBars_) connectBar(bar, &Binding::CommonBandBarChange);
}

}  // namespace aec
