// The simulated processor in memory: the download the host runs, writes,
// uploads, modes and passwords, checked from the host's side of the line.
#include <gtest/gtest.h>

#include <sstream>

#include "SimProcessor.h"
#include "SimTestSupport.h"

namespace aec {
namespace {

using simtest::Download;
using simtest::HostCopy;
using simtest::SplitMessages;

// Reads whitespace-separated hex tokens and keeps the low 8 bits of each. For example, "FC B1"
// gives {0xFC, 0xB1}. Reading stops at the first token that does not parse.
Bytes Hex(const std::string& text) {
  std::istringstream in(text);
  Bytes out;
  unsigned b = 0;
  while (in >> std::hex >> b) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

const Bytes AckBB{0xFE, 0xBB};

TEST(SimProcessorTest, FullDownloadGetsOneGoodFrameForEachOfThe42Requests) {
  // Distinct values everywhere, so a misplaced or missing cell shows.
  SimProcessor device(SimOptions{.faults = {}, .seed = 7, .randomState = true});
  // Download runs the host's whole request sequence against the device and gathers what the host
  // would keep.
  const HostCopy copy = Download(device);
  EXPECT_EQ(copy.answered, 42);
  EXPECT_EQ(device.Log().requestsAnswered, 42u);
  EXPECT_EQ(device.Log().acksSent, 0u);  // requests are answered with frames only

  const SimDeviceState& s = device.State();
  for (int c = 0; c < EqChannelCount; ++c) {
    // Only the first count columns of each channel are sent, so any column beyond them must stay 0
    // in the host's copy.
    const int count = static_cast<int>(ChannelUploadValueCount(c));
    for (int col = 0; col < ChannelBlockColumns; ++col) {
      // Exactly the channel's run arrives: nothing beyond it.
      EXPECT_EQ(copy.block.Get(c, col), col < count ? s.memory.Get(c, col) : 0)
          << "channel " << c << " column " << col;
    }
  }
  for (int m = 0; m < ModeCount; ++m) {
    std::string expected = "Mode " + std::to_string(m + 1);
    // Names shorter than ModeNameChars are padded with blanks.
    expected.resize(ModeNameChars, ' ');  // 00 padding reads back as blanks
    EXPECT_EQ(copy.names[static_cast<std::size_t>(m)], expected);
  }
  // The default passwords as digit strings; the password requests below carry them as one byte per
  // digit.
  EXPECT_EQ(copy.systemPassword, "123456");
  EXPECT_EQ(copy.keyLockPassword, "1234");
  EXPECT_EQ(copy.identifier, (Bytes{0x12, 0x34, 0xAB, 0xCD}));
  // Only these system columns are compared with the device; other system columns are not checked
  // here.
  for (int index : {3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 32, 33, 34}) {
    EXPECT_EQ(copy.block.Get(ChannelSystem, index), s.memory.Get(ChannelSystem, index))
        << "system index " << index;
  }
}

TEST(SimProcessorTest, ChannelRepliesCarryTheWholeRunAddressedToIndexZero) {
  SimProcessor device;
  for (int n = 0; n < EqChannelCount; ++n) {
    // Channel n is requested by sending n as the value to AddrChannelRequest.
    const auto messages = SplitMessages(device.FeedBytes(
        BuildValueFrame(CmdRead, AddrChannelRequest, static_cast<std::uint16_t>(n))));
    ASSERT_TRUE(messages && messages->size() == 1) << "channel " << n;
    const auto& reply = (*messages)[0];
    // Whatever channel was asked for, the reply is a write addressed to column 0 of that channel.
    EXPECT_EQ(reply.Address(), MakeAddress(n, 0));
    EXPECT_EQ(reply.bytes[3], CmdWrite);
    EXPECT_TRUE(reply.ChecksumOk());
    // Upload sizes of the host minus the two leading bytes: 212, 158, ... 106 values for music.
    EXPECT_EQ(reply.Payload().size(), 2 * ChannelUploadValueCount(n)) << "channel " << n;
  }
}

TEST(SimProcessorTest, AnswersTheHostsExampleRequestsByteForByte) {
  SimProcessor device;
  // Edits the device directly before any frame arrives, so the answers below contain known values.
  SimDeviceState& s = device.MutableState();
  s.SetModeName(3, "Hall");
  // Gives system value 1 a known value, which the third example reply reflects.
  s.memory.Set(ChannelSystem, 1, 0x0102);
  struct Case {
    const char* request;
    const char* answer;
  } cases[] = {
      {"FC B1 06 A7 09 30 11 00 5C", "FE BB"},                       // greeting
      {"FC B1 04 A0 09 40 54", "FC B1 08 A7 09 40 12 34 AB CD 1B"},  // identifier
      {"FC B1 04 A0 09 01 17", "FC B1 06 A7 09 01 02 01 01"},        // system value 1
      {"FC B1 06 A0 09 00 03 00 19",                                 // name of mode 3
       "FC B1 18 A7 09 00 28 41 4C 4C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 1C"},
  };
  for (const Case& c : cases) {
    // HexBytes formats bytes as upper-case hex separated by single spaces, matching the literals.
    EXPECT_EQ(HexBytes(device.FeedBytes(Hex(c.request))), c.answer) << c.request;
  }
}

TEST(SimProcessorTest, PasswordRequestsAnswerWithDigitBytes) {
  SimProcessor device;
  const auto system =
      SplitMessages(device.FeedBytes(*BuildBlockFrame(CmdRead, AddrSystemPassword, Bytes{})));
  const auto keyLock =
      SplitMessages(device.FeedBytes(*BuildBlockFrame(CmdRead, AddrKeyLockPassword, Bytes{})));
  ASSERT_TRUE(system && system->size() == 1 && keyLock && keyLock->size() == 1);
  // One byte per digit: "123456" arrives as the values 1 to 6, not as characters.
  EXPECT_EQ((*system)[0].Payload(), (Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ((*keyLock)[0].Payload(), (Bytes{1, 2, 3, 4}));
}

// The host side of a write: store in the host's tables, send what the host sends.
class HostSide {
 public:
  explicit HostSide(SimProcessor& device) : device_(device) {
    store.ChannelBlock = Download(device, false).block;
    store.ImageFromBlock(0);
  }
  // Mirrors a single-value write. The host's tables are updated first and must accept it, then the
  // address is passed through ResolveMicAddress and the frame is sent to the device. The device
  // must acknowledge it.
  void Write(ParamAddress address, int value) {
    ASSERT_TRUE(store.StoreWrite(address, value));
    const ParamAddress r = store.ResolveMicAddress(address);
    EXPECT_EQ(device_.FeedBytes(BuildValueFrame(CmdWrite, r, static_cast<std::uint16_t>(value))),
              AckBB);
  }
  // Mirrors an EQ field write. After storing the one field, all EqFieldCount fields of that band
  // are read back from the updated ParamImage and sent together to the channel's EQ block address.
  // The device therefore always receives a whole band.
  void WriteBandField(ParamAddress address, int value) {
    ASSERT_TRUE(store.StoreWrite(address, value));
    const ParamAddress r = store.ResolveMicAddress(address);
    const int c = ChannelOf(r);
    // The band number sits in the high byte of EqSlotOfAddress's result.
    const int band = EqSlotOfAddress(r) >> 8;
    std::array<std::int32_t, EqFieldCount> fields{};
    for (int f = 0; f < EqFieldCount; ++f)
      fields[static_cast<std::size_t>(f)] = store.ParamImage.Get(c, EqFieldIndex(c, band, f));
    const Bytes frame = *BuildBlockFrame(CmdWrite, EqBlockAddress[static_cast<std::size_t>(c)],
                                         EqBandPayload(band, fields));
    EXPECT_EQ(device_.FeedBytes(frame), AckBB);
  }
  // Public so tests can set the host's mode flags directly.
  ParamStore store;

 private:
  // A reference, so the device must outlive this HostSide.
  SimProcessor& device_;
};

// One write scenario. The flags choose dance mode and mic B before writing; values are
// single-value writes and bandFields are EQ field writes.
struct WriteCase {
  const char* name;
  bool dance;
  bool micB;
  std::vector<std::pair<ParamAddress, int>> values;
  std::vector<std::pair<ParamAddress, int>> bandFields;
};

// Lets gtest print a case by its name.
void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class SimWriteTest : public testing::TestWithParam<WriteCase> {};

// Every column the host uploads must match between the host's tables after the writes and a fresh
// download. Any disagreement in addressing or band layout between host and device shows up here.
TEST_P(SimWriteTest, ADownloadAfterWritesShowsWhatTheHostWrote) {
  const WriteCase& wc = GetParam();
  SimProcessor device(SimOptions{.faults = {}, .seed = 11, .randomState = true});
  HostSide host(device);
  if (wc.dance) {
    // The device is switched to dance before the host's flag is set, so the later writes reach a
    // device already in dance mode.
    host.Write(0x0001, 1);
    host.store.DanceMode = 1;
  }
  host.store.MicBSelected = wc.micB ? 1 : 0;
  // The image is rebuilt after the flags change, so later writes resolve against the right
  // columns.
  host.store.ImageFromBlock(static_cast<std::uint8_t>(wc.dance));
  for (const auto& [address, value] : wc.values) host.Write(address, value);
  for (const auto& [address, value] : wc.bandFields) host.WriteBandField(address, value);

  const HostCopy again = Download(device, false);
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int col = 0; col < static_cast<int>(ChannelUploadValueCount(c)); ++col) {
      EXPECT_EQ(again.block.Get(c, col), host.store.ChannelBlock.Get(c, col))
          << wc.name << ": channel " << c << " column " << col;
    }
  }
}

// Case names become test-name suffixes, so they must be valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Writes, SimWriteTest,
    testing::Values(
        WriteCase{"sing",
                  false,
                  false,
                  {{0x0005, 301}, {0x0503, 17}, {0x0811, 9}, {0x0105, 300}, {0x0300, 4}},
                  {{0x0014, 150}, {0x0310, 77}, {0x0621, 2}, {0x0532, 33}}},
        WriteCase{"dance",
                  true,
                  false,
                  {{0x0005, 301}, {0x0503, 17}, {0x0513, 18}, {0x0811, 9}, {0x0714, 5}},
                  {{0x0010, 120}, {0x0210, 7}, {0x0830, 40}}},
        WriteCase{"micB", false, true, {{0x0107, 42}, {0x0100, 3}}, {{0x0109, 1}, {0x014A, 99}}}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(SimProcessorTest, DanceWritesLandInTheDanceColumnsAndLeaveSingAlone) {
  SimProcessor device;
  const std::int32_t sing = device.State().memory.Get(ChannelMusic, 5);
  // Writing 1 to address 0x0001 sets music column 1, which switches later music writes to the
  // dance columns.
  device.FeedBytes(BuildValueFrame(CmdWrite, 0x0001, 1));
  device.FeedBytes(BuildValueFrame(CmdWrite, 0x0005, 444));
  device.FeedBytes(BuildValueFrame(CmdWrite, 0x0502, 55));
  const ChannelBlockTable& m = device.State().memory;
  EXPECT_EQ(m.Get(ChannelMusic, 1), 1);
  // The dance copy of column 5 lies MusicDanceOffset columns further on.
  EXPECT_EQ(m.Get(ChannelMusic, 5 + MusicDanceOffset), 444);
  EXPECT_EQ(m.Get(ChannelMusic, 5), sing);
  EXPECT_EQ(m.Get(ChannelMain, 3), 55);
}

TEST(SimProcessorTest, EqBandWriteStoresFiveFieldsOfThatBand) {
  SimProcessor device;
  // Music band 2: type 0, frequency 77, gain 120, Q 16, second Q 10.
  EXPECT_EQ(
      HexBytes(device.FeedBytes(Hex("FC B1 10 A7 00 02 02 00 00 00 4D 00 78 00 10 00 0A 00 37"))),
      "FE BB");
  const ChannelBlockTable& m = device.State().memory;
  // The band's five fields lie in consecutive columns, starting at its type field.
  const int first = EqFieldIndex(ChannelMusic, 2, EqFieldType);
  EXPECT_EQ(m.Get(0, first), 0);
  EXPECT_EQ(m.Get(0, first + 1), 77);
  EXPECT_EQ(m.Get(0, first + 2), 120);
  EXPECT_EQ(m.Get(0, first + 3), 16);
  EXPECT_EQ(m.Get(0, first + 4), 10);
}

TEST(SimProcessorTest, ModeSwitchLoadsTheStoredModeAndRecordsIt) {
  // Random state gives every stored mode different contents; the assertion below checks this for
  // modes 0 and 3.
  SimProcessor device(SimOptions{.faults = {}, .randomState = true});  // every stored mode differs
  const SimDeviceState before = device.State();
  ASSERT_NE(before.modes[3].channels, before.modes[0].channels);
  EXPECT_EQ(device.FeedBytes(Hex("FC B1 06 A7 09 02 03 00 00")), AckBB);
  const SimDeviceState& s = device.State();
  EXPECT_EQ(s.CurrentMode(), 3);
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int col = 0; col < ChannelBlockColumns; ++col) {
      // After the switch, every EQ channel row equals mode 3's stored copy.
      ASSERT_EQ(s.memory.Get(c, col), before.modes[3].channels.Get(c, col));
    }
  }
  for (int col = 0; col < ChannelBlockColumns; ++col) {
    // The system row is not loaded from the mode. Only the column recording the current mode may
    // change.
    if (col == SimCurrentModeColumn) continue;
    EXPECT_EQ(s.memory.Get(ChannelSystem, col), before.memory.Get(ChannelSystem, col));
  }
  const auto reply =
      SplitMessages(device.FeedBytes(*BuildBlockFrame(CmdRead, AddrCurrentMode, Bytes{})));
  ASSERT_TRUE(reply && reply->size() == 1);
  // A two-byte value, low byte first: mode 3 reads as {3, 0}.
  EXPECT_EQ((*reply)[0].Payload(), (Bytes{3, 0}));
}

TEST(SimProcessorTest, ModeSaveStoresTheCurrentSettingsUnderTheName) {
  SimProcessor device;
  // Changes main column 6, so the saved mode can be told apart from the others.
  device.FeedBytes(BuildValueFrame(CmdWrite, 0x0506, 77));
  // Save as mode 3 (0-based) under "Hall".
  EXPECT_EQ(device.FeedBytes(Hex("FC B1 1A A7 09 01 03 00 28 41 4C 4C 00 00 00 00 00 00 00 00 "
                                 "00 00 00 00 00 00 00 00 00")),
            AckBB);
  EXPECT_EQ(device.State().ModeName(3), "Hall");
  EXPECT_EQ(device.State().modes[3].channels.Get(ChannelMain, 6), 77);

  // Switching away and back shows the save went into mode 3's stored copy, not just the live
  // memory. This relies on mode 0 not holding 77 there.
  device.FeedBytes(BuildValueFrame(CmdWrite, AddrCurrentMode, 0));
  EXPECT_NE(device.State().memory.Get(ChannelMain, 6), 77);
  device.FeedBytes(BuildValueFrame(CmdWrite, AddrCurrentMode, 3));
  EXPECT_EQ(device.State().memory.Get(ChannelMain, 6), 77);

  const Bytes nameRequest = *BuildBlockFrame(CmdRead, AddrModeName, Bytes{3, 0});
  const auto reply = SplitMessages(device.FeedBytes(nameRequest));
  ASSERT_TRUE(reply && reply->size() == 1);
  // The name reads back padded with blanks to the full name width.
  EXPECT_EQ(DecodeNameText((*reply)[0].Payload()), "Hall                ");
}

TEST(SimProcessorTest, ModeSaveKeepsNameBytesTheHostCannotShow) {
  SimProcessor device;
  // A name byte 0x80 (part of a double-byte character) goes out as 0x60 and
  // comes back unchanged, even though the host shows it as '?'.
  const Bytes save = *BuildBlockFrame(CmdWrite, AddrModeSave, ModeSavePayload(14, "A\x80"));
  EXPECT_EQ(device.FeedBytes(save), AckBB);
  EXPECT_EQ(device.State().modes[14].name[1], 0x60);
  EXPECT_EQ(device.State().ModeName(14), "A?");
}

TEST(SimProcessorTest, UploadReplacesTheChannelRow) {
  SimProcessor device;
  ChannelBlockTable host;
  for (int c = 0; c < EqChannelCount; ++c) {
    // Distinct values per cell: for example, channel 2 column 5 holds 1000 + 400 + 5 = 1405.
    for (int col = 0; col < ChannelBlockColumns; ++col) host.Set(c, col, 1000 + c * 200 + col);
  }
  for (int c = 0; c < EqChannelCount; ++c) {
    const Bytes frame =
        *BuildBlockFrame(CmdWrite, AddrChannelUpload, ChannelUploadPayload(host, c));
    ASSERT_EQ(device.FeedBytes(frame), AckBB) << "channel " << c;
  }
  const HostCopy copy = Download(device, false);
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int col = 0; col < static_cast<int>(ChannelUploadValueCount(c)); ++col) {
      ASSERT_EQ(copy.block.Get(c, col), host.Get(c, col)) << c << "/" << col;
    }
  }
  // The host's example: the reverb channel with all eight values 0.
  EXPECT_EQ(device.FeedBytes(Hex("FC B1 16 A7 09 0F 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                 "00 00 00 0E")),
            AckBB);
  // The example carries eight values, all zero, so all eight reverb columns become 0.
  for (int col = 0; col < 8; ++col) EXPECT_EQ(device.State().memory.Get(ChannelReverb, col), 0);
}

TEST(SimProcessorTest, PasswordWritesNeedTheRightNumberOfDigits) {
  struct Case {
    ParamAddress address;
    Bytes digits;
    bool stored;
  } cases[] = {
      {AddrSystemPassword, {6, 5, 4, 3, 2, 1}, true},
      {AddrSystemPassword, {6, 5, 4, 3, 2}, false},
      {AddrSystemPassword, {6, 5, 4, 3, 2, 10}, false},
      {AddrKeyLockPassword, {9, 0, 0, 9}, true},
      {AddrKeyLockPassword, {9, 0, 0, 9, 1, 1}, false},
  };
  for (const Case& c : cases) {
    // A fresh device per case, so a rejected write must leave the default password.
    SimProcessor device;
    // Every password write is acknowledged, whether or not it is stored.
    EXPECT_EQ(device.FeedBytes(*BuildBlockFrame(CmdWrite, c.address, c.digits)), AckBB);
    const Bytes& kept = c.address == AddrSystemPassword ? device.State().systemPassword
                                                        : device.State().keyLockPassword;
    const Bytes old = c.address == AddrSystemPassword ? Bytes{1, 2, 3, 4, 5, 6} : Bytes{1, 2, 3, 4};
    // A write is stored only with exactly six digits for the system password or four for the key
    // lock, and only if every digit is below 10.
    EXPECT_EQ(kept, c.stored ? c.digits : old) << HexBytes(c.digits);
  }
}

TEST(SimProcessorTest, LinkCommandsAreAcknowledgedAndCounted) {
  SimProcessor device;
  EXPECT_EQ(device.FeedBytes(BuildValueFrame(CmdWrite, AddrLinkCommand, LinkGreeting)), AckBB);
  EXPECT_EQ(device.FeedBytes(BuildValueFrame(CmdWrite, AddrLinkCommand, LinkKeepAlive)), AckBB);
  EXPECT_EQ(device.FeedBytes(BuildValueFrame(CmdWrite, AddrLinkCommand, LinkKeepAlive)), AckBB);
  // Goodbye has not arrived yet, so the flag must still be clear.
  EXPECT_FALSE(device.Log().goodbyeReceived);
  EXPECT_EQ(device.FeedBytes(BuildValueFrame(CmdWrite, AddrLinkCommand, LinkGoodbye)), AckBB);
  const SimLog& log = device.Log();
  EXPECT_EQ(log.greetings, 1u);
  EXPECT_EQ(log.keepAlives, 2u);
  EXPECT_EQ(log.goodbyes, 1u);
  EXPECT_TRUE(log.goodbyeReceived);
  // One acknowledgement for each of the four link commands.
  EXPECT_EQ(log.acksSent, 4u);
  ASSERT_EQ(log.frames.size(), 4u);
  EXPECT_EQ(log.frames.back(), BuildValueFrame(CmdWrite, AddrLinkCommand, LinkGoodbye));
}

TEST(SimProcessorTest, OutOfRangeFramesChangeNothingButWritesAreStillAcknowledged) {
  SimProcessor device;
  const SimDeviceState before = device.State();
  const Bytes writes[] = {
      BuildValueFrame(CmdWrite, MakeAddress(ChannelMusic, 200), 5),  // past the channel
      BuildValueFrame(CmdWrite, MakeAddress(12, 3), 5),              // no such channel
      BuildValueFrame(CmdWrite, AddrCurrentMode, 15),                // no such mode
      *BuildBlockFrame(CmdWrite, 0x0002,
                       EqBandPayload(10, std::array<std::int32_t, 5>{1, 2, 3, 4, 5})),
      *BuildBlockFrame(CmdWrite, AddrChannelUpload, Bytes{9, 0, 1, 0}),          // system row
      *BuildBlockFrame(CmdWrite, AddrModeSave, Bytes{15, 0, 0x21}),              // no such mode
      *BuildBlockFrame(CmdWrite, MakeAddress(ChannelReverb, 6), Bytes(250, 1)),  // run past the end
  };
  // Every write is acknowledged, even one that changes nothing.
  for (const Bytes& w : writes) EXPECT_EQ(device.FeedBytes(w), AckBB) << HexBytes(w);
  SimDeviceState after = device.State();
  // Only the run to reverb 6 and 7 may land; everything else stays.
  EXPECT_EQ(after.memory.Get(ChannelReverb, 6), 0x0101);
  EXPECT_EQ(after.memory.Get(ChannelReverb, 7), 0x0101);
  EXPECT_EQ(after.memory.Get(ChannelReverb, 8), 0);
  // Those two columns are put back, so the whole-state comparison checks that nothing else
  // changed.
  after.memory.Set(ChannelReverb, 6, before.memory.Get(ChannelReverb, 6));
  after.memory.Set(ChannelReverb, 7, before.memory.Get(ChannelReverb, 7));
  EXPECT_EQ(after, before);
}

TEST(SimProcessorTest, RequestsWithoutDataGetNoAnswer) {
  SimProcessor device;
  const Bytes requests[] = {
      BuildValueFrame(CmdRead, AddrChannelRequest, 9),
      *BuildBlockFrame(CmdRead, AddrModeName, Bytes{15, 0}),
      *BuildBlockFrame(CmdRead, AddrModeName, Bytes{}),
      *BuildBlockFrame(CmdRead, MakeAddress(ChannelMain, 3), Bytes{}),
      *BuildBlockFrame(CmdRead, AddrChannelUpload, Bytes{}),
  };
  for (const Bytes& r : requests) EXPECT_TRUE(device.FeedBytes(r).empty()) << HexBytes(r);
  // Unanswered requests are counted separately from answered ones.
  EXPECT_EQ(device.Log().requestsUnanswered, 5u);
  EXPECT_EQ(device.Log().requestsAnswered, 0u);
}

TEST(SimProcessorTest, DefaultContentDependsOnlyOnTheSeed) {
  const SimDeviceState a = DefaultSimState(5);
  // The same seed gives an identical state, and a different seed gives different memory.
  EXPECT_EQ(a, DefaultSimState(5));
  EXPECT_NE(a.memory, DefaultSimState(6).memory);
  EXPECT_EQ(a.CurrentMode(), 0);
  EXPECT_FALSE(a.DanceSelected());
  EXPECT_EQ(a.ModeName(0), "Mode 1");
  EXPECT_EQ(a.ModeName(14), "Mode 15");
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int col = 0; col < ChannelBlockColumns; ++col) {
      // The live memory starts as a copy of mode 0's stored channels.
      ASSERT_EQ(a.modes[0].channels.Get(c, col), a.memory.Get(c, col));
    }
  }
  // EQ gains stay on the gain scale (0 to 180), frequencies on the frequency scale.
  for (int band = 0; band < EqBandCount[ChannelMicA]; ++band) {
    const int gain = a.memory.Get(ChannelMicA, EqFieldIndex(ChannelMicA, band, EqFieldGain));
    const int freq = a.memory.Get(ChannelMicA, EqFieldIndex(ChannelMicA, band, EqFieldFreq));
    // Mic A gains must lie between 1 and 180 inclusive, and frequencies between 1 and 361.
    EXPECT_TRUE(gain >= 1 && gain <= 180) << gain;
    EXPECT_TRUE(freq >= 1 && freq <= 361) << freq;
  }
}

}  // namespace
}  // namespace aec
