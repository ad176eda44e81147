/*
 * Checks outgoing frame bytes against hand-written hex: value frames, block frames, the limit set
 * by the length byte, and the text payloads for mode names and digit passwords. Each expectation
 * is written as text and turned into bytes by Hex, so it never comes from the builders under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "Frames.h"

namespace aec {
namespace {

using ::testing::ElementsAreArray;

Bytes Hex(const std::string& text) {
  std::istringstream in(text);
  Bytes bytes;
  unsigned b = 0;
  while (in >> std::hex >> b) bytes.push_back(static_cast<std::uint8_t>(b));
  return bytes;
}

// A refused frame fails the test here and yields an empty vector, so the caller's comparison fails
// instead of reading an empty optional.
Bytes Block(std::uint8_t command, ParamAddress address, const Bytes& payload) {
  auto frame = BuildBlockFrame(command, address, payload);
  EXPECT_TRUE(frame.has_value());
  return frame.value_or(Bytes{});
}

TEST(Frames, WorkedValueFrames) {
  const struct {
    std::uint8_t command;
    ParamAddress address;
    std::uint16_t value;
    const char* bytes;
  } cases[] = {
      {CmdRead, AddrChannelRequest, 0, "FC B1 06 A0 09 10 00 00 04"},
      {CmdRead, AddrChannelRequest, 5, "FC B1 06 A0 09 10 05 00 0B"},
      {CmdWrite, AddrLinkCommand, LinkGreeting, "FC B1 06 A7 09 30 11 00 5C"},
      {CmdWrite, AddrLinkCommand, LinkKeepAlive, "FC B1 06 A7 09 30 66 00 F3"},
      {CmdWrite, AddrLinkCommand, LinkGoodbye, "FC B1 06 A7 09 30 AA 00 37"},
      {CmdWrite, AddrCurrentMode, 2, "FC B1 06 A7 09 02 02 00 01"},
      {CmdWrite, 0x0105, 300, "FC B1 06 A7 01 05 2C 01 67"},
      // The name request for mode 3 is the same nine bytes as a value frame.
      {CmdRead, AddrModeName, 3, "FC B1 06 A0 09 00 03 00 19"},
  };
  // Checksum for the first case: FC + A0 + 09 + 10 is 1B5, its low byte is B5, and B5 XOR B1 gives
  // 04.
  for (const auto& c : cases) {
    EXPECT_THAT(BuildValueFrame(c.command, c.address, c.value), ElementsAreArray(Hex(c.bytes)))
        << c.bytes;
  }
}

TEST(Frames, WorkedBlockFrames) {
  EXPECT_THAT(Block(CmdRead, 0x0901, {}), ElementsAreArray(Hex("FC B1 04 A0 09 01 17")));
  EXPECT_THAT(Block(CmdRead, AddrDeviceId, {}), ElementsAreArray(Hex("FC B1 04 A0 09 40 54")));
  EXPECT_THAT(Block(CmdRead, AddrModeName, {3, 0}),
              ElementsAreArray(Hex("FC B1 06 A0 09 00 03 00 19")));

  // Music band 2: type 0, frequency 77, gain 120, Q 16, second Q 10. Its
  // byte sum passes 1FF, so only the low byte enters the checksum.
  const std::int32_t fields[EqFieldCount] = {0, 77, 120, 16, 10};
  // The payload is the band number, then the five fields, each low byte first: 12 payload bytes,
  // so the length is 10. FC + A7 + 02 + 02 + 4D + 78 + 10 + 0A is 286, so the checksum is 86 XOR
  // B1 = 37.
  EXPECT_THAT(Block(CmdWrite, EqBlockAddress[ChannelMusic], EqBandPayload(2, fields)),
              ElementsAreArray(Hex("FC B1 10 A7 00 02 02 00 00 00 4D 00 78 00 10 00 0A 00 37")));

  Bytes save = Hex("FC B1 1A A7 09 01 03 00 28 41 4C 4C");
  // Mode number 03 00, then the shifted letters of Hall, then zeros that pad the name to twenty
  // bytes: a 22-byte payload, so the length is 1A.
  save.resize(save.size() + 16, 0);
  save.push_back(0x00);
  EXPECT_THAT(Block(CmdWrite, AddrModeSave, ModeSavePayload(3, "Hall")), ElementsAreArray(save));
  // The same frame results when the mode number is given as the text's first two characters, so
  // those two bytes go out unshifted.
  EXPECT_THAT(
      Block(CmdWrite, AddrModeSave, *EncodeTextPayload(AddrModeSave, std::string{"\3\0Hall", 6})),
      ElementsAreArray(save));

  ChannelBlockTable block;
  Bytes upload = Hex("FC B1 16 A7 09 0F 04 00");
  upload.resize(upload.size() + 16, 0);
  // The payload is channel number 04 00 and eight zero values; FC + A7 + 09 + 0F + 04 is 1BF,
  // which gives checksum 0E.
  upload.push_back(0x0E);
  EXPECT_THAT(Block(CmdWrite, AddrChannelUpload, ChannelUploadPayload(block, ChannelReverb)),
              ElementsAreArray(upload));
}

TEST(Frames, UploadPayloadSizesAndValueOrder) {
  ChannelBlockTable block;
  const std::size_t sizes[] = {214, 160, 160, 58, 18, 112, 88, 108, 108};
  for (int c = 0; c < EqChannelCount; ++c) {
    EXPECT_EQ(ChannelUploadPayload(block, c).size(), sizes[c]) << c;
  }
  block.Set(0, 105, 0x1234);  // last value of the Dance set
  const Bytes music = ChannelUploadPayload(block, ChannelMusic);
  // Column 105 sits at bytes 212 and 213, after the two channel-number bytes and the 105 earlier
  // values.
  EXPECT_EQ(music[212], 0x34);
  EXPECT_EQ(music[213], 0x12);
  // The upload of the largest channel still fits one frame.
  EXPECT_TRUE(BuildBlockFrame(CmdWrite, AddrChannelUpload, music).has_value());
}

TEST(Frames, PayloadThatWouldNotFitTheLengthByteIsRefused) {
  // 251 payload bytes plus 4 give length FF, the most the byte can hold; 252 would need 256, so no
  // frame is built.
  EXPECT_TRUE(BuildBlockFrame(CmdWrite, 0x0001, Bytes(251, 0)).has_value());
  EXPECT_EQ(BuildBlockFrame(CmdWrite, 0x0001, Bytes(251, 0))->at(2), 0xFF);
  EXPECT_FALSE(BuildBlockFrame(CmdWrite, 0x0001, Bytes(252, 0)).has_value());
}

TEST(Frames, BlockFrameWithTwoBytesEqualsValueFrame) {
  EXPECT_EQ(Block(CmdWrite, 0x0533, {0xCD, 0xAB}), BuildValueFrame(CmdWrite, 0x0533, 0xABCD));
}

TEST(NameText, PadsCutsAndShiftsCharacters) {
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  const struct {
    std::string name;
    std::size_t nameBytes;
  } cases[] = {{"", 0}, {"a", 1}, {twenty, 20}, {twenty + "XYZ", 20}};
  for (const auto& c : cases) {
    // In each case the payload is the mode number as two bytes, then twenty name bytes,
    // zero-padded or cut. Each character goes out less 20, so 'A' (41) is sent as 21.
    const Bytes payload = ModeSavePayload(7, c.name);
    ASSERT_EQ(payload.size(), NameTextLength);
    EXPECT_EQ(payload[0], 7);
    EXPECT_EQ(payload[1], 0);
    for (std::size_t k = 0; k < 20; ++k) {
      const std::uint8_t want =
          k < c.nameBytes ? static_cast<std::uint8_t>(c.name[k] - 0x20) : std::uint8_t{0};
      EXPECT_EQ(payload[2 + k], want) << c.name << " @" << k;
    }
  }
  // A byte of a double-byte character (above 7F) goes out as 60 to DF.
  EXPECT_EQ(ModeSavePayload(0, "\x80\xFF")[2], 0x60);
  EXPECT_EQ(ModeSavePayload(0, "\x80\xFF")[3], 0xDF);
}

TEST(NameText, DecodesTheInverseAndMarksWhatDoesNotFit) {
  EXPECT_EQ(DecodeNameText(Hex("28 41 4C 4C")), "Hall");
  // Decoding adds 20 back: 5F becomes 7F, 60 and DF become '?', and 00 becomes a space.
  EXPECT_EQ(DecodeNameText(Hex("5F 60 DF 00")), "\x7F??\x20");
  EXPECT_EQ(DecodeNameText(Bytes(22, 0x21)).size(), 20u);
  EXPECT_EQ(DecodeNameText(Bytes(5, 0x21)), "AAAAA");
}

TEST(DigitText, EncodesDigitsAndRefusesAnythingElse) {
  // Each digit becomes its number in one byte, and the frame length 0A is these six bytes plus 4.
  const auto six = EncodeTextPayload(AddrSystemPassword, "123450");
  ASSERT_TRUE(six.has_value());
  EXPECT_THAT(*six, ElementsAreArray(Hex("01 02 03 04 05 00")));
  EXPECT_EQ(Block(CmdWrite, AddrSystemPassword, *six)[2], 0x0A);
  for (const char* bad : {"", "12a4", " 123", "-123", "１２"}) {
    EXPECT_FALSE(EncodeDigitText(bad).has_value()) << bad;
  }
  EXPECT_EQ(DecodeDigitText(Hex("01 02 03")), "123");
}

}  // namespace
}  // namespace aec
