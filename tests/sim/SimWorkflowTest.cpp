// The operator's workflow against the simulated processor, frame by frame as
// the host sends it: saving and recalling modes, changing passwords, the
// system page's switches; each checked by the download that follows.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "SimProcessor.h"
#include "SimTestSupport.h"

namespace aec {
namespace {

using simtest::Download;
using simtest::HostCopy;
using simtest::SplitMessages;

void ExpectAck(SimProcessor& device, const Bytes& frame) {
  EXPECT_EQ(device.FeedBytes(frame), (Bytes{0xFE, 0xBB})) << HexBytes(frame);
}

// The nine audio channels as far as a download carries them.
void ExpectSameChannels(const ChannelBlockTable& got, const ChannelBlockTable& expected,
                        const std::string& what) {
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int col = 0; col < static_cast<int>(ChannelUploadValueCount(c)); ++col) {
      ASSERT_EQ(got.Get(c, col), expected.Get(c, col))
          << what << ": channel " << c << " column " << col;
    }
  }
}

std::string Padded(std::string name) {
  name.resize(ModeNameChars, ' ');  // 00 padding reads back as blanks
  return name;
}

TEST(SimWorkflowTest, SavedSettingsAndNameComeBackInADownloadAndOnRecall) {
  SimProcessor device;
  const ChannelBlockTable factory = device.State().memory;

  // The operator's settings: a level, group B's high-pass, a microphone EQ
  // band, and a music EQ frequency of the Dance set.
  ExpectAck(device, BuildValueFrame(CmdWrite, 0x0500, 80));
  ExpectAck(device, BuildValueFrame(CmdWrite, 0x0200, 30));
  ExpectAck(device,
            *BuildBlockFrame(CmdWrite, EqBlockAddress[ChannelMicA],
                             EqBandPayload(2, std::array<std::int32_t, 5>{1, 100, 150, 30, 12})));
  ExpectAck(device, BuildValueFrame(CmdWrite, 0x0001, 1));
  ExpectAck(device, BuildValueFrame(CmdWrite, 0x0005, 200));
  const HostCopy edited = Download(device, false);
  ASSERT_EQ(edited.block.Get(ChannelMain, 0), 80);
  ASSERT_EQ(edited.block.Get(ChannelMusic, 5 + MusicDanceOffset), 200);

  // Save as the fifth mode (0-based 4), as "保存设备模式" sends it.
  ExpectAck(device, *BuildBlockFrame(CmdWrite, AddrModeSave, ModeSavePayload(4, "Duet Night")));
  const HostCopy saved = Download(device);
  EXPECT_EQ(saved.names[4], Padded("Duet Night"));
  EXPECT_EQ(saved.names[3], Padded("Hall"));  // the others keep theirs
  ExpectSameChannels(saved.block, edited.block, "saving changes no setting");

  // Another change, then recall the untouched first mode: the factory settings.
  ExpectAck(device, BuildValueFrame(CmdWrite, 0x0500, 10));
  ExpectAck(device, BuildValueFrame(CmdWrite, AddrCurrentMode, 0));
  ExpectSameChannels(Download(device, false).block, factory, "mode 0 recalled");

  // Recall the saved mode: everything saved is back, the later change is not.
  ExpectAck(device, BuildValueFrame(CmdWrite, AddrCurrentMode, 4));
  ExpectSameChannels(Download(device, false).block, edited.block, "mode 4 recalled");
  const auto current =
      SplitMessages(device.FeedBytes(*BuildBlockFrame(CmdRead, AddrCurrentMode, Bytes{})));
  ASSERT_TRUE(current && current->size() == 1);
  EXPECT_EQ((*current)[0].Payload(), (Bytes{4, 0}));
}

TEST(SimWorkflowTest, PasswordFramesChangeWhatTheNextDownloadReturns) {
  struct Case {
    ParamAddress address;
    const char* digits;
    const char* system;
    const char* keyLock;
  } cases[] = {
      {AddrSystemPassword, "654321", "654321", "1234"},
      {AddrSystemPassword, "000000", "000000", "1234"},
      {AddrSystemPassword, "123456", "123456", "1234"},  // the unlock resends it unchanged
      {AddrKeyLockPassword, "9090", "123456", "9090"},
  };
  for (const Case& c : cases) {
    SimProcessor device;
    ExpectAck(device,
              *BuildBlockFrame(CmdWrite, c.address, *EncodeTextPayload(c.address, c.digits)));
    const HostCopy copy = Download(device);
    EXPECT_EQ(copy.systemPassword, c.system) << c.digits;
    EXPECT_EQ(copy.keyLockPassword, c.keyLock) << c.digits;
  }
}

TEST(SimWorkflowTest, SystemSwitchesAreDownloadedAndOutliveARecall) {
  SimProcessor device;
  const std::pair<ParamAddress, int> writes[] = {
      {AddrInputGain, 2},    // "6dB"
      {AddrAccessLevel, 1},  // manager
      {0x090D, 1},           // key lock on
      {0x090E, 1},           // input port 2
      {0x0906, 10},          // music start volume
      {0x0909, 60},          // microphone maximum volume
      {AddrMicVolume, 33},
  };
  for (const auto& [address, value] : writes) {
    ExpectAck(device, BuildValueFrame(CmdWrite, address, static_cast<std::uint16_t>(value)));
  }
  // A mode holds the audio channels only.
  ExpectAck(device, BuildValueFrame(CmdWrite, AddrCurrentMode, 3));
  const HostCopy copy = Download(device);
  for (const auto& [address, value] : writes) {
    EXPECT_EQ(copy.block.Get(ChannelSystem, IndexOf(address)), value)
        << "index " << IndexOf(address);
  }
}

}  // namespace
}  // namespace aec
