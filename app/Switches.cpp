// The device-wide switches: automatic / manual, sing / dance, microphone
// group, the choice-button groups, the filter-type lists, the volume groups,
// the mode list's name, and the two EQ buttons under the graph.
#include <QComboBox>
#include <QLineEdit>

#include "MainFrm.h"
#include "ScopedValue.h"
#include "Stamp.h"
#include "Unit3.h"
#include "WindowParamLink.h"

namespace aec {

namespace {

constexpr ParamAddress AddrAutoManual = 0x0000;
constexpr ParamAddress AddrSingDance = 0x0001;
constexpr ParamAddress AddrSubHighPassType = 0x0608;
constexpr ParamAddress AddrSubLowPassType = 0x060E;
constexpr int SubPage = 5;

// The choice-button groups, members in value order.
struct ChoiceGroup {
  ParamAddress address;
  std::array<const char*, 4> members;
};
constexpr std::array<ChoiceGroup, 7> ChoiceGroups{{
    {0x0101, {"MicFBERadioBtn1", "MicFBERadioBtn2", "MicFBERadioBtn3", "MicFBERadioBtn4"}},
    {0x0512, {"MainMusHPslope", "MainMusHPslope2", nullptr, nullptr}},
    {0x0712, {"CenterMusHPslope", "CenterMusHPslope2", nullptr, nullptr}},
    {0x0903, {"SysMusInputLevel", "SysMusInputLevel2", "SysMusInputLevel3", nullptr}},
    {AddrAccessLevel, {"SysUserBtn", "SysManagerBtn", nullptr, nullptr}},
    {0x090D, {"SysPanelBtn1", "SysPanelBtn2", nullptr, nullptr}},
    {0x090E, {"SysInput", "SysInput2", nullptr, nullptr}},
}};

const ChoiceGroup* GroupOf(const QString& name) {
  for (const ChoiceGroup& group : ChoiceGroups) {
    for (const char* member : group.members) {
      if (member && name == QLatin1String(member)) return &group;
    }
  }
  return nullptr;
}

// The volume groups: normal, start and maximum bar with their panes.
constexpr const char* VolumeBars[3][3] = {
    {"SysMusNormalVolBar", "SysMusStartVolBar", "SysMusMaxVolBar"},
    {"SysMicNormalVolBar", "SysMicStartVolBar", "SysMicMaxVolBar"},
    {"SysEffNormalVolBar", "SysEffStartVolBar", "SysEffMaxVolBar"},
};

// The last position the volume handler took from a bar, kept by its pane.
const char* const LastHandledPosition = "aecLastHandledPosition";

}  // namespace

bool TForm1::EqEditable() const {
  const int page = binding_->PageSelector & 0xFF;
  return page != 0 || const_cast<TForm1*>(this)->Params().ParamImage.Get(ChannelMusic, 0) != 0;
}

void TForm1::AutoModeBtnClick(PictureButton* button) {
  const int manual = binding_->RefreshControl(button, RefreshAutoManual);
  link_->WriteParam(AddrAutoManual, manual);
  SetSceneControlsEnabled(manual == 1);
  // The subwoofer's user-Q bars follow their filter types again, silently.
  ScopedValue<bool> refreshing(binding_->DisplayRefreshing, true);
  ScopedSendSuppression unsent(*link_);
  SubMusHPTypeChange(Child<QComboBox>("SubMusHPType"));
  SubMusHPTypeChange(Child<QComboBox>("SubMusLPType"));
}

void TForm1::SingModeBtnClick(PictureButton* button) {
  const int dance = binding_->RefreshControl(button, RefreshSingDance);
  link_->WriteParam(AddrSingDance, dance);
  Params().DanceMode = static_cast<std::uint8_t>(dance);
  RefreshAllControls(20);
  RedrawSelectedBand();
}

void TForm1::MicABtnClick(PictureButton* button) {
  const int groupB = binding_->RefreshControl(button, RefreshMicGroup);
  Params().MicBSelected = static_cast<std::uint8_t>(groupB);
  SetGraphColours(binding_->PageSelector & 0xFF);
  RefreshAllControls(ChannelMicA);
  RedrawSelectedBand();
}

void TForm1::SysMusInputLevelClick(PictureButton* button) {
  if (!button) return;
  const ChoiceGroup* group = GroupOf(button->objectName());
  if (!group) return;
  // The pressed button's hint carries the value (the refresh puts the
  // stored value into the group's first button before it calls this).
  const int value = HintNumber(button);
  auto& members = binding_->RadioGroupButtons;
  members = {};
  int count = 0;
  for (std::size_t i = 0; i < group->members.size(); ++i) {
    if (!group->members[i]) continue;
    auto* member = Child<PictureButton>(group->members[i]);
    members[i] = member;
    if (!member) continue;
    SetTag(member, group->address);
    SetHint(member, QString::number(i));
    ++count;
  }
  if (group->address == AddrAccessLevel) {
    if (auto* levels = Child<QWidget>("SysUserMangerGrop")) levels->setEnabled(false);
  }
  // A stored value outside the group selects none of its buttons.
  if (value >= 0 && value < count) {
    binding_->RefreshControl(members[static_cast<std::size_t>(value)], RefreshRadio);
  }
  link_->WriteParam(group->address, value);

  ShowAccessLevel();
  if (group->address >= 0x0500 && group->address <= 0x08FF) {
    RedrawEqGraph(FullRedrawBand, binding_->PageSelector >> 8);
  }
}

void TForm1::ShowAccessLevel() {
  const bool manager = Params().ParamImage.Get(ChannelSystem, IndexOf(AddrAccessLevel)) != 0;
  if (auto* gain = Child<QWidget>("SignRzGroup")) gain->setEnabled(manager);
  if (auto* save = Child<QWidget>("RzBmpButton138")) save->setEnabled(manager);
}

void TForm1::SubMusHPTypeChange(QComboBox* list) {
  if (!list) return;
  const int value = list->currentIndex();
  const auto address = static_cast<ParamAddress>(Tag(list));
  if (value < 0) return;  // no item chosen: nothing to send
  link_->WriteParam(address, value);
  const bool userType = value == 3 || value == 4;
  const bool subPage = (binding_->PageSelector & 0xFF) == SubPage;
  if (address == AddrSubHighPassType) {
    if (auto* bar = Child<QWidget>("SubMusHPuserQBar")) bar->setEnabled(userType);
    if (subPage) RedrawEqGraph(3, ChannelSub);
  } else if (address == AddrSubLowPassType) {
    if (auto* bar = Child<QWidget>("SubMusLPuserQBar")) bar->setEnabled(userType);
    if (subPage) RedrawEqGraph(4, ChannelSub);
  }
}

void TForm1::SysModeBoxChange() {
  auto* modes = Child<QComboBox>("SysModeBox");
  auto* name = Child<QLineEdit>("PresetModeEdit");
  if (!modes || !name) return;
  const int i = modes->currentIndex();
  if (i < 0) return;
  name->setText(modes->currentText().mid(i < 9 ? 2 : 3));
}

void TForm1::SysMusNormalVolBarChange(TrackBar* bar) {
  if (!bar) return;
  int group = -1;
  int role = -1;
  std::array<TrackBar*, 3> bars{};
  for (int g = 0; g < 3 && group < 0; ++g) {
    for (int r = 0; r < 3; ++r) {
      if (bar->objectName() == QLatin1String(VolumeBars[g][r])) {
        group = g;
        role = r;
      }
    }
  }
  if (group < 0) return;
  for (int r = 0; r < 3; ++r)
    bars[static_cast<std::size_t>(r)] = Child<TrackBar>(VolumeBars[group][r]);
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

void TForm1::EqResetBtnClick() {
  if (!EqEditable()) return;
  int channel = binding_->PageSelector >> 8;
  if (channel == ChannelMicA && Params().MicBSelected != 0) channel = ChannelMicB;
  ResetEq(channel);
  RedrawSelectedBand();
}

void TForm1::EqPassBtnClick() {
  auto* button = Child<PictureButton>("MusEQAllpassBtn");
  if (!button || !EqEditable()) return;
  const int channel = binding_->PageSelector >> 8;
  if (channel >= EqChannelCount) return;
  const int state = binding_->RefreshControl(button, RefreshTwoState);
  EqPassState[static_cast<std::size_t>(channel)] = state;
  link_->WriteParam(static_cast<ParamAddress>(Tag(button)), state);
  graph_->ShowEqPass(state != 0);
}

void TForm1::ConnectSwitches() {
  const auto onClick = [this](const char* name, auto handler) {
    if (auto* button = Child<PictureButton>(name)) {
      connect(button, &QAbstractButton::clicked, this,
              [this, button, handler] { (this->*handler)(button); });
    }
  };
  for (const char* name : {"AutoModeBtn", "ManulModeBtn"}) onClick(name, &TForm1::AutoModeBtnClick);
  for (const char* name : {"SingModeBtn", "DiscoModeBtn"}) onClick(name, &TForm1::SingModeBtnClick);
  for (const char* name : {"MicABtn", "MicBBtn"}) onClick(name, &TForm1::MicABtnClick);
  for (const ChoiceGroup& group : ChoiceGroups) {
    for (const char* member : group.members) {
      if (member) onClick(member, &TForm1::SysMusInputLevelClick);
    }
  }
  for (const char* name : {"SubMusHPType", "SubMusLPType", "SysMusInputLevelBox"}) {
    if (auto* list = Child<QComboBox>(name)) {
      connect(list, &QComboBox::activated, this, [this, list](int) { SubMusHPTypeChange(list); });
    }
  }
  for (const auto& group : VolumeBars) {
    for (const char* name : group) {
      if (auto* bar = Child<TrackBar>(name)) {
        // The pane starts from the bar's own position: an upward move before
        // the first download climbs from there, not from 0.
        if (QWidget* pane = binding_->Display(static_cast<ParamAddress>(Tag(bar)))) {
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
  if (auto* pass = Child<PictureButton>("MusEQAllpassBtn")) {
    connect(pass, &QAbstractButton::clicked, this, [this] { EqPassBtnClick(); });
  }
  if (auto* modes = Child<QComboBox>("SysModeBox")) {
    connect(modes, &QComboBox::activated, this, [this](int) { SysModeBoxChange(); });
  }
}

}  // namespace aec
