// The whole-page refresh: every bound control brought in line with the stored
// values without sending anything, the common band panel, the EQ reset and
// the controls automatic mode locks.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "DeviceLink.h"
#include "EqBandReset.h"
#include "EqExchange.h"
#include "MainWindow.h"
#include "NumberFormat.h"
#include "ScaleTables.h"
#include "ScopedValue.h"
#include "Stamp.h"
#include "WindowParamLink.h"

namespace aec {

void MainWindow::RefreshAllControls(int target) {
  ParamStore& store = Params();
  Binding& binding = *binding_;
  // The boxes are about to show the tables anew (after a download, or in
  // another scene or microphone group): text typed and never committed is
  // dropped rather than written where it was not meant to go.
  binding.RevertActiveEdit();
  // Set for the whole refresh and cleared (not restored) at its end.
  link_->SetSuppress(1);
  {
    ScopedValue<bool> refreshing(binding.DisplayRefreshing, true);
    store.ImageFromBlock(static_cast<std::uint8_t>(store.DanceMode != 0));
    store.DanceMode = static_cast<std::uint8_t>(store.ParamImage.Get(ChannelMusic, 1) != 0);
    if (target == ChannelMicB) target = ChannelMicA;

    for (int channel = 0; channel < ChannelCount; ++channel) {
      if (target != AllChannels && channel != target) continue;
      const int count =
          std::min(ChannelParamCount[static_cast<std::size_t>(channel)], ControlTableSlots);
      for (int slot = 0; slot < count; ++slot) {
        const ParamAddress a = MakeAddress(channel, slot);
        const std::int32_t v = store.ParamImage.Get(channel, slot);
        QWidget* main = binding.Main(a);
        if (auto* bar = qobject_cast<TrackBar*>(main)) {
          // Moved like an operator move: a bar that really moves runs its
          // handler, which shows the value and stores it (nothing is sent).
          // Nothing waits between bars: they all repaint together once the
          // event loop runs again.
          bar->setValue(v);
        } else if (auto* button = qobject_cast<PictureButton*>(main)) {
          if (channel == ChannelMusic && slot == 0) continue;  // auto/manual: below
          if (channel == ChannelMusic && slot == 1) {
            // Sing is the selector's Display, dance its Main.
            binding.RefreshControl(
                binding.Member(a, v == 0 ? SlotMember::Display : SlotMember::Main),
                RefreshKind::SingDance);
          } else if (button->Kind() == ButtonKind::Radio) {
            SetRadioIndex(button, v);
            SysMusInputLevelClick(button);
          } else {
            // The opposite state, then the toggle: one code path draws it.
            SetButtonOn(button, v == 0);
            if (button->Kind() == ButtonKind::Sign) {
              EchoEffPhaseBtnClick(button);
            } else if (a != AddrMusicEqPass) {  // "EQ pass": RebindEqPass below
              MainLmuteBtnClick(button);
            }
          }
        } else if (auto* list = qobject_cast<QComboBox*>(main)) {
          list->setCurrentIndex(v % 10);
          if (qobject_cast<PictureBox*>(binding.Extra(a, 0))) binding.EqTypeChange(list);
        } else if (qobject_cast<QLineEdit*>(main)) {
          binding.ApplyControlChange(main, NoStep, true, v);
        }
      }
    }

    // Automatic is the selector's Main, manual its Display.
    if (auto* button = qobject_cast<PictureButton*>(binding.Member(
            AddrAutoManual,
            store.ParamImage.Get(ChannelMusic, 0) == 0 ? SlotMember::Main : SlotMember::Display))) {
      AutoModeBtnClick(button);
    }

    const int pageChannel = binding.ShownChannel();
    if (pageChannel < EqChannelCount) RebindEqPass(pageChannel);

    if (auto* group = Child<QWidget>("SysUserMangerGrop")) group->setEnabled(false);
    ShowAccessLevel();

    if (auto* modes = qobject_cast<QComboBox*>(binding.Main(AddrCurrentMode))) {
      const int mode = store.ChannelBlock.Get(ChannelSystem, 2);
      RebuildModeList();
      modes->setCurrentIndex(mode >= 0 && mode < ModeCount ? mode : -1);
      SysModeBoxChange();
    }

    // The panel names the selected band of the page on show.
    ShowCommonEqBand(SelectedBandAddress());
  }
  // The full redraw, then the page's selected band for its readout.
  RedrawEqGraph(FullRedrawBand, binding.ShownChannel());
  RedrawSelectedBand();
  link_->SetSuppress(0);
  if (auto* label = Child<QLabel>("CurrentModeLabel")) {
    const int mode = store.ChannelBlock.Get(ChannelSystem, 2);
    label->setText(QStringLiteral("（当前模式：%1 ）").arg(mode + 1));
  }
}

int MainWindow::SelectedBandAddress() const {
  return binding_->SelectedBandAddress();
}

void MainWindow::RefreshAllPages() {
  RefreshAllControls(AllChannels);
  ClearEditHistory();
  HoldsDeviceValues = true;  // the link refreshes every page after a download, reload or upload
}

void MainWindow::RebindEqPass(int channel) {
  auto* button = qobject_cast<PictureButton*>(binding_->Main(AddrMusicEqPass));
  if (!button || channel < 0 || channel >= EqChannelCount) return;
  const int first = EqFirstBand[static_cast<std::size_t>(channel)];
  SetTag(button, MakeAddress(channel, first - 1));
  // The opposite state, then the toggle.
  SetButtonOn(button, Params().ParamImage.Get(channel, first - 1) == 0);
  const int state = binding_->RefreshControl(button, RefreshKind::TwoState);
  EqPassState[static_cast<std::size_t>(channel)] = state;
  graph_->ShowEqPass(state != 0);
}

int MainWindow::ShowCommonEqBand(int address) {
  return binding_->ShowCommonEqBand(address);
}

void MainWindow::ResetEq(int target) {
  if (target != AllChannels) {
    // One channel, as the operator resets it: each band in one frame.
    if (target < 0 || target >= EqChannelCount) return;
    const std::vector<EqBandFields> bands = ResetBands(target);
    for (std::size_t b = 0; b < bands.size(); ++b) {
      link_->WriteBand(target, static_cast<int>(b), bands[b]);
    }
    RefreshAllControls(target);
    return;
  }
  // Every channel at start-up, stored only; both music sets, the dance set
  // on its own frequencies.
  ParamStore& store = Params();
  for (int c = 0; c < EqChannelCount; ++c) {
    if (c == ChannelReverb) continue;
    const int bands = EqBandCount[static_cast<std::size_t>(c)];
    const int first = EqFirstBand[static_cast<std::size_t>(c)];
    for (int b = 0; b < bands; ++b) {
      for (int f = 0; f < EqFieldCount; ++f) {
        const int i = first + EqFieldCount * b + f;
        const int d = f == EqFieldFreq ? ResetFrequencyIndex(b, bands)
                                       : EqFieldDefaults[static_cast<std::size_t>(f)];
        if (c == ChannelMusic) {
          store.ChannelBlock.Set(ChannelMusic, BlockIndexOf(ChannelMusic, i, 0), d);
          store.ChannelBlock.Set(ChannelMusic, BlockIndexOf(ChannelMusic, i, 1),
                                 f == EqFieldFreq ? 11 + 24 * b : d);
        } else {
          store.ChannelBlock.Set(
              c, BlockIndexOf(c, i, static_cast<std::uint8_t>(store.DanceMode != 0)), d);
          store.ParamImage.Set(c, i, d);
        }
      }
    }
  }
  RefreshAllControls(target);
}

void MainWindow::SetSceneControlsEnabled(bool enabled) {
  if (auto* box = Child<QWidget>("MusScrollBox")) box->setEnabled(enabled);
  for (int channel = ChannelMain; channel <= ChannelSurround; ++channel) {
    const int sceneSlots = channel == ChannelSurround ? 18 : 20;
    for (int slot = 0; slot < sceneSlots; ++slot) {
      const ParamAddress a = MakeAddress(channel, slot);
      QWidget* main = binding_->Main(a);
      if (qobject_cast<TrackBar*>(main) || qobject_cast<PictureButton*>(main) ||
          qobject_cast<QComboBox*>(main)) {
        main->setEnabled(enabled);
      }
      if (auto* spin = qobject_cast<SpinButtons*>(binding_->Spin(a))) spin->setEnabled(enabled);
      if (auto* display = qobject_cast<PictureButton*>(binding_->Display(a))) {
        display->setEnabled(enabled);
      }
    }
  }
  for (SlotMember member : {SlotMember::Display, SlotMember::Main}) {
    if (QWidget* button = binding_->Member(AddrSingDance, member)) button->setEnabled(enabled);
  }
  // The panel locks and unlocks with the band it names.
  binding_->ShowSelectedBandInPanel();
}

}  // namespace aec
