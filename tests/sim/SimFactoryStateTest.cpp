// The state a simulated processor starts in: the factory settings as the host
// reads them in a download, and the options that change the starting state.
#include <gtest/gtest.h>

#include <vector>

#include "SimProcessor.h"
#include "SimTestSupport.h"

namespace aec {
namespace {

using simtest::Download;
using simtest::HostCopy;

// The host's view of a fresh device after a full download: what each control
// is shown, for the Sing or the Dance set.
ParamImageTable HostView(const HostCopy& copy, bool dance) {
  // Loads the downloaded channel table into a fresh store and converts it to the control view; the
  // flag is 0 for the Sing set and 1 for the Dance set.
  ParamStore store;
  store.ChannelBlock = copy.block;
  store.ImageFromBlock(static_cast<std::uint8_t>(dance));
  return store.ParamImage;
}

TEST(SimFactoryStateTest, ADownloadShowsTheFactorySettings) {
  SimProcessor device;
  const HostCopy copy = Download(device);
  // The download must get exactly 42 answers before its copy is compared.
  ASSERT_EQ(copy.answered, 42);
  const ParamImageTable sing = HostView(copy, false);
  const ParamImageTable dance = HostView(copy, true);

  // ChannelOf and IndexOf split each address into a channel and an index, and the same cell is
  // checked in both views.
  struct Case {
    const char* what;
    ParamAddress address;
    int value;
  } cases[] = {
      {"manual operation", 0x0000, 1},
      {"Sing selected", 0x0001, 0},
      {"music EQ bypass off", 0x0003, 0},
      {"microphone high-pass off", 0x0100, 0},
      {"microphone group B high-pass off", 0x0200, 0},
      {"feedback suppression off", 0x0101, 0},
      {"echo effect phase +", 0x0300, 1},
      {"echo effect level", 0x0301, 50},
      {"echo high-pass off", 0x0304, 0},
      {"echo low-pass off", 0x0305, 194},
      {"echo time", 0x0307, 125},
      {"echo EQ bypass off", 0x030C, 0},
      {"reverb time", 0x0404, 40},
      {"reverb low-pass off", 0x0407, 194},
      {"main music level", 0x0500, 50},
      {"main music phase +", 0x0502, 1},
      {"main high-pass off", 0x0510, 0},
      {"main compressor threshold", 0x0516, 17},
      {"main left delay", 0x0518, 0},
      {"main left mute off", 0x051A, 0},
      {"sub music level", 0x0600, 100},
      {"sub low-pass type Linkwitz-Riley", 0x060E, 2},
      {"sub low-pass 120 Hz", 0x0610, 95},
      {"center reverb phase +", 0x070E, 1},
      {"surround compressor ratio", 0x0815, 5},
      {"surround right mute off", 0x0819, 0},
      {"input gain 0 dB", 0x0903, 0},
      {"music start volume", 0x0906, 42},
      {"music maximum volume", 0x0907, 84},
      {"user access", 0x090C, 0},
      {"key lock off", 0x090D, 0},
      {"input port 1", 0x090E, 0},
      {"effect volume", 0x0922, 42},
  };
  for (const Case& c : cases) {
    const int channel = ChannelOf(c.address);
    const int index = IndexOf(c.address);
    EXPECT_EQ(sing.Get(channel, index), c.value) << c.what;
    // Output and music settings have a Dance copy; a new device has them equal.
    EXPECT_EQ(dance.Get(channel, index), c.value) << c.what << " (Dance)";
  }
  // A fresh device starts in mode 0, its digit passwords read back as text, and it has a fixed
  // identifier.
  EXPECT_EQ(device.State().CurrentMode(), 0);
  EXPECT_EQ(copy.systemPassword, "123456");
  EXPECT_EQ(copy.keyLockPassword, "1234");
  EXPECT_EQ(copy.identifier, (Bytes{0x12, 0x34, 0xAB, 0xCD}));
  // One name per stored mode, in mode order; the array size ties the list to ModeCount.
  const char* names[ModeCount] = {"KTV",    "Party",  "Concert", "Hall", "Studio",
                                  "Club",   "Pop",    "Rock",    "Jazz", "Classic",
                                  "Ballad", "Speech", "Cinema",  "Live", "Custom"};
  for (int m = 0; m < ModeCount; ++m) {
    std::string expected = names[m];
    expected.resize(ModeNameChars, ' ');  // 00 padding reads back as blanks
    EXPECT_EQ(copy.names[static_cast<std::size_t>(m)], expected) << m;
  }
}

TEST(SimFactoryStateTest, EqBandsAreFlatAtTheResetFrequencies) {
  SimProcessor device;
  const HostCopy copy = Download(device, false);
  const ParamImageTable sing = HostView(copy, false);
  const ParamImageTable dance = HostView(copy, true);

  // Reset frequencies step evenly from 5, and the step depends on the band count: 36 for ten
  // bands, 24 for fifteen, 72 for five, 120 for three; the music Dance set instead starts at 11
  // with steps of 24.
  const std::vector<int> ten{5, 41, 77, 113, 149, 185, 221, 257, 293, 329};
  const std::vector<int> fifteen{5,   29,  53,  77,  101, 125, 149, 173,
                                 197, 221, 245, 269, 293, 317, 341};
  const std::vector<int> five{5, 77, 149, 221, 293};
  const std::vector<int> three{5, 125, 245};
  const std::vector<int> musicDance{11, 35, 59, 83, 107, 131, 155, 179, 203, 227};
  // The cases hold references to the vectors above, which outlive the loop.
  struct Case {
    int channel;
    const std::vector<int>& singFrequencies;
    const std::vector<int>& danceFrequencies;
  } cases[] = {
      {ChannelMusic, ten, musicDance}, {ChannelMicA, fifteen, fifteen},
      {ChannelMicB, fifteen, fifteen}, {ChannelEcho, three, three},
      {ChannelMain, five, five},       {ChannelSub, three, three},
      {ChannelCenter, five, five},     {ChannelSurround, five, five},
  };
  for (const Case& c : cases) {
    const int bands = EqBandCount[static_cast<std::size_t>(c.channel)];
    // The Sing list must have exactly as many entries as the channel has bands, so a change in
    // EqBandCount fails here rather than indexing past the list.
    ASSERT_EQ(static_cast<int>(c.singFrequencies.size()), bands) << c.channel;
    for (bool inDance : {false, true}) {
      const ParamImageTable& view = inDance ? dance : sing;
      const std::vector<int>& frequencies = inDance ? c.danceFrequencies : c.singFrequencies;
      for (int b = 0; b < bands; ++b) {
        const std::string where = "channel " + std::to_string(c.channel) + " band " +
                                  std::to_string(b) + (inDance ? " (Dance)" : "");
        // Each field is read relative to the band's first index; a flat band has type 0, gain 120,
        // Q 16 and alternate Q 10 in either set, and only the frequency comes from the lists.
        const int first = EqFieldIndex(c.channel, b, EqFieldType);
        EXPECT_EQ(view.Get(c.channel, first + EqFieldType), 0) << where;
        EXPECT_EQ(view.Get(c.channel, first + EqFieldFreq),
                  frequencies[static_cast<std::size_t>(b)])
            << where;
        EXPECT_EQ(view.Get(c.channel, first + EqFieldGain), 120) << where;
        EXPECT_EQ(view.Get(c.channel, first + EqFieldQ), 16) << where;
        EXPECT_EQ(view.Get(c.channel, first + EqFieldQAlt), 10) << where;
      }
    }
  }
}

TEST(SimFactoryStateTest, EveryStoredModeHoldsTheFactorySettings) {
  const SimDeviceState s = FactorySimState();
  for (int m = 0; m < ModeCount; ++m) {
    for (int c = 0; c < EqChannelCount; ++c) {
      for (int col = 0; col < ChannelBlockColumns; ++col) {
        // Every stored mode must match the working memory in every audio channel and column;
        // ASSERT ends the test at the first differing cell instead of reporting thousands.
        ASSERT_EQ(s.modes[static_cast<std::size_t>(m)].channels.Get(c, col), s.memory.Get(c, col))
            << "mode " << m << " channel " << c << " column " << col;
      }
    }
  }
}

TEST(SimFactoryStateTest, OptionsChooseTheStartingState) {
  // The default device starts from FactorySimState. randomState with seed 5 must equal
  // DefaultSimState(5), and that memory must differ from the factory one, so the option has a
  // visible effect.
  EXPECT_EQ(SimProcessor().State(), FactorySimState());
  EXPECT_EQ(SimProcessor(SimOptions{.faults = {}, .seed = 5, .randomState = true}).State(),
            DefaultSimState(5));
  EXPECT_NE(FactorySimState().memory, DefaultSimState(5).memory);

  // Designated initializers leave every other option at its default.
  SimProcessor device(
      SimOptions{.faults = {}, .systemPassword = "654321", .keyLockPassword = "0090"});
  const HostCopy copy = Download(device);
  // Six- and four-digit texts replace the factory passwords and come back as the same text in a
  // download.
  EXPECT_EQ(copy.systemPassword, "654321");
  EXPECT_EQ(copy.keyLockPassword, "0090");
  // Text that is not digits leaves the factory passwords.
  SimProcessor odd(SimOptions{.faults = {}, .systemPassword = "12a456", .keyLockPassword = ""});
  EXPECT_EQ(odd.State().systemPassword, (Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(odd.State().keyLockPassword, (Bytes{1, 2, 3, 4}));
}

}  // namespace
}  // namespace aec
