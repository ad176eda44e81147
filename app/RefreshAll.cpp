// The window's redisplay of every bound control from the stored values,
// without sending (after a download, a mode switch, a preset load).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "MainFrm.h"
#include "Stamp.h"
#include "Unit3.h"
#include "WindowParamLink.h"

namespace aec {

namespace {

// The binding state of a picture button as its refresh kind shows it.
int ButtonRefreshKind(const PictureButton& button) {
  switch (button.Kind()) {
    case ButtonKind::Sign:
      return RefreshSign;
    case ButtonKind::TwoState:
      return RefreshTwoState;
    default:
      return -1;
  }
}

}  // namespace

void TForm1::RefreshAllPages() {
  ParamStore& store = Params();
  const int savedSuppress = link_->Suppress();
  link_->SetSuppress(1);
  store.ImageFromBlock(static_cast<std::uint8_t>(store.DanceMode != 0));
  Binding& binding = *binding_;
  binding.DisplayRefreshing = true;

  for (int channel = 0; channel < ChannelCount; ++channel) {
    const int count =
        std::min(ChannelParamCount[static_cast<std::size_t>(channel)], ControlTableSlots);
    for (int slot = 0; slot < count; ++slot) {
      const ParamAddress a = MakeAddress(channel, slot);
      const std::int32_t value = store.ParamImage.Get(channel, slot);
      QWidget* main = binding.Main(a);
      if (!main || Tag(main) != a) continue;  // Q boxes: handled once, at their stamped slot
      if (qobject_cast<QLineEdit*>(main)) {
        binding.ApplyControlChange(main, NoStep, true, value);
      } else if (auto* list = qobject_cast<QComboBox*>(main)) {
        if (HasHint(list)) {
          binding.ApplyControlChange(list, NoStep, true, value);
          binding.EqTypeChange(list);  // with sending suppressed: only the pictures
        } else if (value >= 0 && value < list->count()) {
          list->setCurrentIndex(value);
        }
      } else if (auto* bar = qobject_cast<TrackBar*>(main)) {
        binding.SettingBarPosition = true;
        bar->setValue(value);
        binding.SettingBarPosition = false;
        QWidget* display = binding.Display(a);
        if (qobject_cast<ValuePane*>(display) && HintNumber(display) > 5) {
          binding.ApplyControlChange(display, NoStep, true, value);
        } else if (auto* pane = qobject_cast<QLabel*>(display)) {
          pane->setText(QString::number(bar->value()));
        }
      } else if (auto* button = qobject_cast<PictureButton*>(main)) {
        const int kind = ButtonRefreshKind(*button);
        if (kind < 0) continue;
        // Set the opposite state and toggle, so the one code path draws it.
        SetHint(button, value != 0 ? QStringLiteral("0") : QStringLiteral("1"));
        binding.RefreshControl(button, kind);
      }
    }
  }

  binding.DisplayRefreshing = false;
  RedrawEqGraph(FullRedrawBand, binding.PageSelector >> 8);
  store.DanceMode = store.ParamImage.Get(ChannelMusic, 1);
  RebuildModeList();
  link_->SetSuppress(savedSuppress);
}

}  // namespace aec
