// The device-wide switches: automatic / manual, the choice groups, the
// subwoofer filter lists and the volume groups.
#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include "Frames.h"
#include "LinkedWindow.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec::test {
namespace {

// Under automatic mode, each sub filter's user-Q bar stays enabled only when its list holds a user
// type. High-pass was set to one and stays enabled, while low-pass is locked.
TEST_F(LinkedWindowTest, AutomaticModeDisablesTheSceneControlsAndKeepsUserQBarsByType) {
  Connected();
  auto* list = Find<QComboBox>("SubMusHPType");
  list->setCurrentIndex(3);  // a user type
  window.SubMusHPTypeChange(list);
  // The port is cleared after the filter change, so only what the mode click sends is compared.
  port.ClearWrites();
  // The peer is marked ready so the mode write can go out.
  peer.DeviceReady() = true;
  window.AutoModeBtnClick(Find<PictureButton>("AutoModeBtn"));
  // Automatic mode is written as 0 to address 0x0000, the same value the refresh test reads as
  // automatic.
  const std::vector<Bytes> expected{BuildValueFrame(CmdWrite, 0x0000, 0)};
  EXPECT_EQ(port.Frames(), expected);  // the sub-filter update sends nothing
  for (const char* name : {"MusScrollBox", "MainMusLevelBar", "SubMusLevelBar", "CenterMusLevelBar",
                           "SurMusLevelBar", "SingModeBtn", "DiscoModeBtn", "SubMusLPuserQBar"}) {
    EXPECT_FALSE(Find(name)->isEnabled()) << name;
  }
  EXPECT_TRUE(Find("SubMusHPuserQBar")->isEnabled());  // its type is a user type
  EXPECT_FALSE(window.EqEditable());
  // The manual button goes through the same handler and unlocks everything again.
  window.AutoModeBtnClick(Find<PictureButton>("ManulModeBtn"));
  EXPECT_TRUE(Find("MusScrollBox")->isEnabled());
  EXPECT_TRUE(window.EqEditable());
}

TEST_F(LinkedWindowTest, ChoiceButtonsSelectOneMemberAndWriteTheirValue) {
  Connected();
  link.Params().StoreWrite(AddrAccessLevel, 1);  // the input gain is a manager's choice
  window.RefreshAllControls(AllChannels);
  const struct {
    const char* button;
    ParamAddress address;
    int value;
  } cases[] = {{"MicFBERadioBtn3", 0x0101, 2},
               {"MainMusHPslope2", 0x0512, 1},
               {"SysMusInputLevel3", 0x0903, 2},
               {"SysPanelBtn1", 0x090D, 0},
               {"SysInput2", 0x090E, 1}};
  // For each case the port is cleared, so a click must send exactly one frame. The value is the
  // member's zero-based position: button 3 sends 2 and button 2 sends 1.
  for (const auto& c : cases) {
    port.ClearWrites();
    peer.DeviceReady() = true;
    auto* button = Find<PictureButton>(c.button);
    button->click();
    const std::vector<Bytes> expected{BuildValueFrame(CmdWrite, c.address, c.value)};
    EXPECT_EQ(port.Frames(), expected) << c.button;
    EXPECT_EQ(button->Picture(PictureButton::LookUp).cacheKey(),
              button->Picture(PictureButton::LookDown).cacheKey())
        << c.button << " shows selected";
  }
}

// The manager button enables saving and the sign group and locks the access group. The user button
// takes saving and signing away again.
TEST_F(LinkedWindowTest, ManagerChoiceEnablesSavingAndLocksTheLevelGroupAgain) {
  Find("SysUserMangerGrop")->setEnabled(true);
  Find<PictureButton>("SysManagerBtn")->click();
  EXPECT_FALSE(Find("SysUserMangerGrop")->isEnabled());
  EXPECT_TRUE(Find("RzBmpButton138")->isEnabled());
  EXPECT_TRUE(Find("SignRzGroup")->isEnabled());
  Find("SysUserMangerGrop")->setEnabled(true);  // the password again
  Find<PictureButton>("SysUserBtn")->click();
  EXPECT_FALSE(Find("RzBmpButton138")->isEnabled());
  EXPECT_FALSE(Find("SignRzGroup")->isEnabled());
}

// The normal volume rises by at most one step per set, drops to any lower value at once, and never
// goes above the maximum.
TEST_F(LinkedWindowTest, NormalVolumeClimbsOneStepDropsAtOnceAndStaysUnderTheMaximum) {
  auto* normal = Find<QSlider>("SysMusNormalVolBar");
  auto* maximum = Find<QSlider>("SysMusMaxVolBar");
  maximum->setValue(60);
  ASSERT_EQ(normal->value(), 10);  // as built, before any download
  // Asking for 40 from 10 moves it only to 11.
  normal->setValue(40);            // one drag upwards
  EXPECT_EQ(normal->value(), 11);
  normal->setValue(40);
  EXPECT_EQ(normal->value(), 12);
  normal->setValue(3);  // down at once
  EXPECT_EQ(normal->value(), 3);
  EXPECT_EQ(Find<QLabel>("SysMusNormalVolPane")->text(), "3");
  // From 3, ten requests to rise climb to 13.
  for (int i = 0; i < 10; ++i) normal->setValue(40);
  EXPECT_EQ(normal->value(), 13);
  maximum->setValue(8);  // the current volume follows the maximum down
  EXPECT_EQ(normal->value(), 8);
  // Slot 0x20 of the system channel is address 0x0920, the music volume.
  EXPECT_EQ(link.Params().ParamImage.Get(ChannelSystem, 0x20), 8);
}

}  // namespace
}  // namespace aec::test
