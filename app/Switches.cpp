// The device-wide switches: automatic / manual, sing / dance, microphone
// group, the choice-button groups, the filter-type lists, the volume groups,
// the mode list's name, and the two EQ buttons under the graph.
#include <QComboBox>
#include <QLineEdit>

#include "DeviceLink.h"
#include "MainWindow.h"
#include "ScopedValue.h"
#include "Stamp.h"
#include "WindowParamLink.h"

namespace aec {

namespace {

constexpr ParamAddress AddrSubHighPassType = 0x0608;
constexpr ParamAddress AddrSubHighPassUserQ = 0x060C;
constexpr ParamAddress AddrSubLowPassType = 0x060E;
constexpr ParamAddress AddrSubLowPassUserQ = 0x0612;
constexpr int SubPage = 5;
// The sub graph's curves of its two filters.
constexpr int SubHighPassCurve = 3;
constexpr int SubLowPassCurve = 4;

// The volume groups (music, microphone, effects): the slots of their normal,
// start and maximum bar, in VolumeRole order.
constexpr ParamAddress VolumeSlots[3][3] = {
    {AddrMusicVolume, 0x0906, 0x0907},
    {AddrMicVolume, 0x0908, 0x0909},
    {AddrEffectVolume, 0x090A, 0x090B},
};

bool IsOutputChannel(int channel) {
  return channel >= ChannelMain && channel <= ChannelSurround;
}

// The last position the volume handler took from a bar, kept by its pane.
const char* const LastHandledPosition = "aecLastHandledPosition";

}  // namespace

bool MainWindow::EqEditable() const {
  const int page = binding_->ShownPage();
  return page != 0 || const_cast<MainWindow*>(this)->Params().ParamImage.Get(ChannelMusic, 0) != 0;
}

void MainWindow::AutoModeBtnClick(PictureButton* button) {
  const int manual = binding_->RefreshControl(button, RefreshKind::AutoManual);
  link_->WriteParam(AddrAutoManual, manual);
  SetSceneControlsEnabled(manual == 1);
  // The subwoofer's user-Q bars follow their filter types again, silently.
  ScopedValue<bool> refreshing(binding_->DisplayRefreshing, true);
  ScopedSendSuppression unsent(*link_);
  SubMusHPTypeChange(qobject_cast<QComboBox*>(binding_->Main(AddrSubHighPassType)));
  SubMusHPTypeChange(qobject_cast<QComboBox*>(binding_->Main(AddrSubLowPassType)));
}

void MainWindow::SingModeBtnClick(PictureButton* button) {
  const int dance = binding_->RefreshControl(button, RefreshKind::SingDance);
  link_->WriteParam(AddrSingDance, dance);
  Params().DanceMode = static_cast<std::uint8_t>(dance);
  // The pages now show the other set: the steps were made on the one before.
  ClearEditHistory();
  RefreshAllControls(AllChannels);
  RedrawSelectedBand();
}

void MainWindow::MicABtnClick(PictureButton* button) {
  const int groupB = binding_->RefreshControl(button, RefreshKind::MicGroup);
  Params().MicBSelected = static_cast<std::uint8_t>(groupB);
  ClearEditHistory();
  SetGraphColours(binding_->ShownPage());
  RefreshAllControls(ChannelMicA);
  RedrawSelectedBand();
}

void MainWindow::SysMusInputLevelClick(PictureButton* button) {
  const Choice* choice = binding_->ChoiceOf(button);
  if (!choice) return;
  // The pressed button's radio index carries the value (the refresh puts the
  // stored value into the choice's first button before it calls this).
  const int value = RadioIndex(button);
  const ParamAddress address = choice->address;
  auto& members = binding_->RadioGroupButtons;
  members = choice->buttons;
  int count = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    PictureButton* member = members[i];
    if (!member) continue;
    SetTag(member, address);
    SetRadioIndex(member, static_cast<int>(i));
    ++count;
  }
  if (address == AddrAccessLevel) {
    if (auto* levels = Child<QWidget>("SysUserMangerGrop")) levels->setEnabled(false);
  }
  // A stored value outside the group selects none of its buttons.
  if (value >= 0 && value < count) {
    binding_->RefreshControl(members[static_cast<std::size_t>(value)], RefreshKind::Radio);
  }
  link_->WriteParam(address, value);

  ShowAccessLevel();
  if (IsOutputChannel(ChannelOf(address))) RedrawEqGraph(FullRedrawBand, binding_->ShownChannel());
}

void MainWindow::ShowAccessLevel() {
  const bool manager = Params().ParamImage.Get(ChannelSystem, IndexOf(AddrAccessLevel)) != 0;
  if (auto* gain = Child<QWidget>("SignRzGroup")) gain->setEnabled(manager);
  if (auto* save = Child<QWidget>("RzBmpButton138")) save->setEnabled(manager);
}

void MainWindow::SubMusHPTypeChange(QComboBox* list) {
  if (!list) return;
  const int value = list->currentIndex();
  const auto address = static_cast<ParamAddress>(Tag(list));
  if (value < 0) return;  // no item chosen: nothing to send
  link_->WriteParam(address, value);
  const bool userType = value == 3 || value == 4;
  const bool subPage = binding_->ShownPage() == SubPage;
  if (address == AddrSubHighPassType) {
    if (QWidget* bar = binding_->Main(AddrSubHighPassUserQ)) bar->setEnabled(userType);
    if (subPage) RedrawEqGraph(SubHighPassCurve, ChannelSub);
  } else if (address == AddrSubLowPassType) {
    if (QWidget* bar = binding_->Main(AddrSubLowPassUserQ)) bar->setEnabled(userType);
    if (subPage) RedrawEqGraph(SubLowPassCurve, ChannelSub);
  }
}

void MainWindow::SysModeBoxChange() {
  auto* modes = qobject_cast<QComboBox*>(binding_->Main(AddrCurrentMode));
  auto* name = Child<QLineEdit>("PresetModeEdit");
  if (!modes || !name) return;
  const int i = modes->currentIndex();
  if (i < 0) return;
  name->setText(modes->currentText().mid(i < 9 ? 2 : 3));
}

void MainWindow::SysMusNormalVolBarChange(TrackBar* bar) {
  if (!bar) return;
  // The bars this one pulls along belong to its step.
  const ChangeSourceScope source(*binding_, BarSource(bar));
  int group = -1;
  int role = -1;
  std::array<TrackBar*, 3> bars{};
  for (int g = 0; g < 3 && group < 0; ++g) {
    for (int r = 0; r < 3; ++r) {
      if (binding_->Main(VolumeSlots[g][r]) == bar) {
        group = g;
        role = r;
      }
    }
  }
  if (group < 0) return;
  for (int r = 0; r < 3; ++r) {
    bars[static_cast<std::size_t>(r)] =
        qobject_cast<TrackBar*>(binding_->Main(VolumeSlots[group][r]));
  }
  QWidget* pane = binding_->Display(static_cast<ParamAddress>(Tag(bar)));
  const int previous = pane ? pane->property(LastHandledPosition).toInt() : 0;
  // The current volume climbs one step per change; lowering is immediate.
  if (role == 0 && bar->value() > previous && !link_->SendSuppressed()) {
    bar->setValue(previous + 1);
  }
  binding_->LinkVolumeBars(bars[0], bars[1], bars[2], role, pane);
  if (pane) pane->setProperty(LastHandledPosition, bar->value());
  link_->WriteParam(static_cast<ParamAddress>(Tag(bar)), bar->value());
}

void MainWindow::EqResetBtnClick() {
  if (!EqEditable()) return;
  int channel = binding_->ShownChannel();
  if (channel == ChannelMicA && Params().MicBSelected != 0) channel = ChannelMicB;
  ResetEq(channel);
  RedrawSelectedBand();
}

void MainWindow::EqPassBtnClick() {
  auto* button = qobject_cast<PictureButton*>(binding_->Main(AddrMusicEqPass));
  if (!button || !EqEditable()) return;
  const int channel = binding_->ShownChannel();
  if (channel >= EqChannelCount) return;
  const int state = binding_->RefreshControl(button, RefreshKind::TwoState);
  EqPassState[static_cast<std::size_t>(channel)] = state;
  link_->WriteParam(static_cast<ParamAddress>(Tag(button)), state);
  graph_->ShowEqPass(state != 0);
}

void MainWindow::ConnectSwitches() {
  Binding& binding = *binding_;
  const auto onClick = [this](QWidget* control, auto handler) {
    if (auto* button = qobject_cast<PictureButton*>(control)) {
      connect(button, &QAbstractButton::clicked, this,
              [this, button, handler] { (this->*handler)(button); });
    }
  };
  for (SlotMember member : {SlotMember::Main, SlotMember::Display}) {
    onClick(binding.Member(AddrAutoManual, member), &MainWindow::AutoModeBtnClick);
    onClick(binding.Member(AddrSingDance, member), &MainWindow::SingModeBtnClick);
  }
  for (const char* name : {"MicABtn", "MicBBtn"}) {
    onClick(Child<PictureButton>(name), &MainWindow::MicABtnClick);
  }
  for (const Choice& choice : binding.Choices()) {
    for (PictureButton* member : choice.buttons)
      onClick(member, &MainWindow::SysMusInputLevelClick);
  }
  for (ParamAddress address : {AddrSubHighPassType, AddrSubLowPassType, AddrInputGain}) {
    if (auto* list = qobject_cast<QComboBox*>(binding.Main(address))) {
      connect(list, &QComboBox::activated, this, [this, list](int) { SubMusHPTypeChange(list); });
    }
  }
  for (const auto& group : VolumeSlots) {
    for (ParamAddress address : group) {
      if (auto* bar = qobject_cast<TrackBar*>(binding.Main(address))) {
        // The pane starts from the bar's own position: an upward move before
        // the first download climbs from there, not from 0.
        if (QWidget* pane = binding.Display(address)) {
          pane->setProperty(LastHandledPosition, bar->value());
        }
        connect(bar, &QSlider::valueChanged, this,
                [this, bar](int) { SysMusNormalVolBarChange(bar); });
      }
    }
  }
  if (auto* reset = Child<PictureButton>("EQResetBtn")) {
    connect(reset, &QAbstractButton::clicked, this, [this] { EqResetBtnClick(); });
  }
  if (auto* pass = qobject_cast<PictureButton*>(binding.Main(AddrMusicEqPass))) {
    connect(pass, &QAbstractButton::clicked, this, [this] { EqPassBtnClick(); });
  }
  if (auto* modes = qobject_cast<QComboBox*>(binding.Main(AddrCurrentMode))) {
    connect(modes, &QComboBox::activated, this, [this](int) { SysModeBoxChange(); });
  }
}

}  // namespace aec
