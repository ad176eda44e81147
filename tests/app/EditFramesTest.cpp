// Operator edits on the window's controls reach the link object's port as
// the frames the device expects.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "Frames.h"
#include "LinkedWindow.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec::test {
namespace {

// Builds the write frame expected for one band from the store's fields in order 0..EqFieldCount-1;
// a failed build gives an empty Bytes, which matches no sent frame.
Bytes BandFrame(const ParamStore& store, int channel, int band) {
  std::array<std::int32_t, EqFieldCount> fields{};
  for (int f = 0; f < EqFieldCount; ++f) fields[f] = store.BandField(channel, band, f);
  const auto frame =
      BuildBlockFrame(CmdWrite, EqBlockAddress[channel], EqBandPayload(band, fields));
  return frame.value_or(Bytes{});
}

TEST_F(LinkedWindowTest, MovingALevelSliderSendsItsValue) {
  Connected();
  Find<QSlider>("MainMusLevelBar")->setValue(50);
  const std::vector<Bytes> expected{BuildValueFrame(CmdWrite, 0x0500, 50)};
  EXPECT_EQ(port.Frames(), expected);
  // The pane shows the level's scale text, so it need not read the stored 50.
  EXPECT_EQ(Find<QLabel>("MainMusLevelPane")->text(), "100");
  EXPECT_EQ(link.Params().ParamImage.Get(5, 0), 50);
}

TEST_F(LinkedWindowTest, ChangingAnEqTypeSendsTheBandOnTheNextTick) {
  Connected();
  auto* list = Find<QComboBox>("SurModeBox2");
  list->setCurrentIndex(2);
  emit list->activated(2);
  // Band writes are queued and go out only on OnPaceTick, unlike the single value frame of a
  // slider.
  EXPECT_TRUE(port.Frames().empty());  // a band write waits for the tick
  link.OnPaceTick();
  ASSERT_EQ(port.Frames().size(), 1u);
  // Slot 33 of channel 8 is where SurModeBox2's type lands; index 2 is stored as 2.
  EXPECT_EQ(link.Params().ParamImage.Get(8, 33), 2);
  EXPECT_EQ(port.Frames()[0], BandFrame(link.Params(), 8, 1));
  EXPECT_EQ(port.Frames()[0][3], CmdWrite);
  // Byte 3 is the command; bytes 4 and 5 are the high and low bytes of the block address, here
  // 0x081A.
  EXPECT_EQ(port.Frames()[0][4], 0x08);
  EXPECT_EQ(port.Frames()[0][5], 0x1A);
}

TEST_F(LinkedWindowTest, ClickingATypePictureSendsTheBand) {
  Connected();
  // The type picture sets type 1 on band 3 and moves the type list to match.
  emit Find<PictureBox>("EchoLSQBtn3")->Clicked();
  link.OnPaceTick();
  ASSERT_EQ(port.Frames().size(), 1u);
  EXPECT_EQ(link.Params().ParamImage.Get(3, 23), 1);
  EXPECT_EQ(port.Frames()[0], BandFrame(link.Params(), 3, 2));
  EXPECT_EQ(Find<QComboBox>("EchoModeBox3")->currentIndex(), 1);
}

TEST_F(LinkedWindowTest, PhaseAndMuteButtonsToggleAndSend) {
  Connected();
  auto* phase = Find<PictureButton>("CenterEchoPhaseBtn");
  phase->click();
  EXPECT_EQ(phase->text(), "-");
  std::vector<Bytes> expected{BuildValueFrame(CmdWrite, 0x070A, 0)};
  EXPECT_EQ(port.Frames(), expected);

  peer.DeviceReady() = true;  // the device acknowledged
  Find<PictureButton>("SubmuteBtn")->click();
  expected.push_back(BuildValueFrame(CmdWrite, 0x0619, 1));
  EXPECT_EQ(port.Frames(), expected);
  // The mute button's hint carries its new state, "1" after the click.
  EXPECT_EQ(Hint(Find("SubmuteBtn")), "1");
}

TEST_F(LinkedWindowTest, NothingIsSentWhileSendingIsSuppressed) {
  Connected();
  link.SetSendSuppressed(true);
  Find<QSlider>("EchoTimeBar")->setValue(100);
  Find<QSlider>("MusEQGainBar4")->setValue(130);
  emit Find<PictureBox>("MainHSQBtn1")->Clicked();
  Find<PictureButton>("SurMicPhaseBtn")->click();
  link.OnPaceTick();
  // Suppression holds back every frame kind alike: value writes, band writes and button toggles.
  EXPECT_TRUE(port.Frames().empty());
  // Stored all the same.
  EXPECT_EQ(link.Params().ParamImage.Get(3, 7), 100);
  EXPECT_EQ(link.Params().ParamImage.Get(0, 21), 130);
  // The box text is derived as stored value / 5 − 24: 130 gives 130/5 − 24 = 2.0.
  EXPECT_EQ(Find<QLineEdit>("MusGainEdit4")->text(), "2.0");
}

TEST_F(LinkedWindowTest, NothingIsSentWhileDisconnected) {
  // The port is open but no link was made, so edits are only stored and shown.
  ASSERT_TRUE(port.Open(QStringLiteral("COM3")));
  port.ClearWrites();
  Find<QSlider>("MicHPFreBar")->setValue(20);
  link.OnPaceTick();
  EXPECT_TRUE(port.Frames().empty());
  EXPECT_EQ(Find<QLabel>("MicHPFrePane")->text(), "28.4Hz");
  EXPECT_EQ(link.Params().ParamImage.Get(1, 0), 20);
}

TEST_F(LinkedWindowTest, MicrophoneGroupBEditsReachChannelTwo) {
  Connected();
  link.Params().MicBSelected = 1;
  Find<QSlider>("MicHPFreBar")->setValue(30);
  // With MicBSelected set, the same bar writes to channel 2 (0x0200) instead of channel 1.
  const std::vector<Bytes> expected{BuildValueFrame(CmdWrite, 0x0200, 30)};
  EXPECT_EQ(port.Frames(), expected);
}

}  // namespace
}  // namespace aec::test
