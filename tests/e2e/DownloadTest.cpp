#include <vector>

#include "LinkFixture.h"

namespace aec::e2e {
namespace {

// The 42 requests of a full download, in the order they must go out.
std::vector<Bytes> FullDownloadRequests() {
  std::vector<Bytes> requests;
  for (int channel = 0; channel < EqChannelCount; ++channel) {
    requests.push_back(
        BuildValueFrame(CmdRead, AddrChannelRequest, static_cast<std::uint16_t>(channel)));
  }
  for (std::uint8_t mode = 0; mode < ModeCount; ++mode) {
    const Bytes payload{mode, 0};
    requests.push_back(*BuildBlockFrame(CmdRead, AddrModeName, payload));
  }
  auto empty = [&](ParamAddress address) {
    requests.push_back(*BuildBlockFrame(CmdRead, address, {}));
  };
  for (ParamAddress a = 0x0901; a <= 0x090E; ++a) empty(a);
  for (ParamAddress a = AddrMusicVolume; a <= AddrEffectVolume; ++a) empty(a);
  empty(AddrDeviceId);
  return requests;
}

// The read requests the device received, in order.
std::vector<Bytes> ReadRequests(const SimLog& log) {
  std::vector<Bytes> requests;
  for (const Bytes& frame : log.frames) {
    if (frame[3] == CmdRead) requests.push_back(frame);
  }
  return requests;
}

void ExpectFullDownloadRequests(const std::vector<Bytes>& requests) {
  const std::vector<Bytes> expected = FullDownloadRequests();
  ASSERT_EQ(expected.size(), 42u);
  ASSERT_EQ(requests.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(FrameText(requests[k]), FrameText(expected[k])) << "request " << k;
  }
}

// The host's copy (and the identifier it showed) equals what the device holds.
void ExpectTablesAsTheDeviceHoldsThem(const ParamStore& store, const QString& deviceId,
                                      const SimDeviceState& held) {
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int i = 0; i < static_cast<int>(ChannelUploadValueCount(c)); ++i) {
      ASSERT_EQ(store.ChannelBlock.Get(c, i), held.memory.Get(c, i)) << c << "/" << i;
    }
  }
  // System values the download stores (the mode commands and passwords are
  // not kept in the block).
  for (int i : {3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 32, 33, 34}) {
    EXPECT_EQ(store.ChannelBlock.Get(ChannelSystem, i), held.memory.Get(ChannelSystem, i)) << i;
  }
  for (int m = 0; m < ModeCount; ++m) {
    EXPECT_EQ(store.ModeNames[static_cast<std::size_t>(m)],
              DecodeNameText(held.modes[static_cast<std::size_t>(m)].name))
        << m;
  }
  EXPECT_EQ(store.SystemPassword, DecodeDigitText(held.systemPassword));
  EXPECT_EQ(store.KeyLockPassword, DecodeDigitText(held.keyLockPassword));
  QString id;
  for (std::uint8_t b : held.identifier) id += QString::asprintf("%02X", b);
  EXPECT_EQ(deviceId, id);
}

using Download = LinkOnPty;

TEST_F(Download, FillsTheTablesExactlyAsTheDeviceHoldsThem) {
  ASSERT_TRUE(ConnectNow());
  const SimDeviceState held = device.Snapshot();
  const ParamStore& store = link->Params();
  ExpectFullDownloadRequests(ReadRequests(device.LogSnapshot()));
  ExpectTablesAsTheDeviceHoldsThem(store, window.DeviceId, held);
  // The connected event showed the values: the image follows the block.
  EXPECT_EQ(store.ParamImage.Get(ChannelMain, 30), held.memory.Get(ChannelMain, 30));
  EXPECT_EQ(window.StatusTexts.last(), QStringLiteral("设备已连接"));
  EXPECT_FALSE(window.DialogVisible);
}

// A device that takes 1.5 s over every request of the download, longer than
// the 1.1 s the first request is given before it goes out again: the device
// then answers both copies, 1.5 s apart.
class SlowDownload : public LinkOnPty {
 protected:
  static constexpr int DelayMs = 1500;
  // 43 answers at 1.5 s each is a little over a minute; a loaded machine
  // only makes it longer.
  static constexpr int DownloadTimeoutMs = 240000;

  void SetUp() override {
    LinkOnPty::SetUp();
    window.OnRefresh = [this, rebuild = window.OnRefresh] {
      rebuild();
      atConnect = link->Params();
      idAtConnect = window.DeviceId;
    };
  }

  // The host's copy when the connected event refreshed the pages.
  ParamStore atConnect;
  QString idAtConnect;
};

TEST_F(SlowDownload, EveryReplyLandsInItsPlaceAndTheDownloadEndsAfterTheLast) {
  // The search gives each port one second for its greeting: that one is
  // answered at once, and the device turns slow as the download begins.
  link->LinkBtnClick(true);
  link->Timer1Timer();
  ASSERT_TRUE(WaitUntil([this] { return link->DeviceAnswered == 1; }, ConnectTimeoutMs));
  SimFaults slow = device.Faults();
  slow.delayMinMs = DelayMs;
  slow.delayMaxMs = DelayMs;
  device.SetFaults(slow);
  link->Timer1Timer();
  ASSERT_TRUE(WaitUntil([this] { return link->LinkState == LinkConnected; }, DownloadTimeoutMs));

  // Each request went out once, in order; only the first may have gone twice
  // (a loaded machine may stretch the 11 ticks past the device's delay).
  std::vector<Bytes> requests = ReadRequests(device.LogSnapshot());
  const bool resent = requests.size() > 1 && requests[1] == requests[0];
  if (resent) requests.erase(requests.begin());
  RecordProperty("first_request_resent", resent ? 1 : 0);
  ExpectFullDownloadRequests(requests);

  // The pages were refreshed once, with every table already complete.
  EXPECT_EQ(window.RefreshCount, 1);
  ExpectTablesAsTheDeviceHoldsThem(atConnect, idAtConnect, device.Snapshot());
  EXPECT_EQ(window.StatusTexts.last(), QStringLiteral("设备已连接"));
  EXPECT_TRUE(window.Messages.isEmpty()) << window.Messages.join(' ').toStdString();
}

// Ports whose device never answers, around the real one.
class SearchOverThreePorts : public LinkOnPty {
 protected:
  void SetUp() override {
    LinkOnPty::SetUp();
    SimOptions silent;
    silent.faults.silent = true;
    for (auto* pty : {&first, &third}) {
      pty->SetOptions(silent);
      std::string error;
      ASSERT_TRUE(pty->Start(&error)) << error;
    }
    ports = QStringList{QString::fromStdString(first.SlavePath()),
                        QString::fromStdString(device.SlavePath()),
                        QString::fromStdString(third.SlavePath())};
  }
  SimPty first;
  SimPty third;
};

TEST_F(SearchOverThreePorts, FindsTheDeviceOnTheSecondPort) {
  link->LinkBtnClick(true);
  ASSERT_TRUE(WaitUntil([this] { return link->LinkState == LinkConnected; }, ConnectTimeoutMs));
  EXPECT_EQ(link->LastPortIndex, 1);
  EXPECT_EQ(first.LogSnapshot().framesReceived, 1u);  // the greeting, unanswered
  EXPECT_EQ(device.LogSnapshot().greetings, 1u);
  EXPECT_EQ(third.LogSnapshot().framesReceived, 0u);  // never tried
  EXPECT_TRUE(window.StatusTexts.contains(QStringLiteral("连接中...")));
}

TEST_F(SearchOverThreePorts, NoDeviceAnywhereFailsAfterTheList) {
  SimOptions silent;
  silent.faults.silent = true;
  device.SetOptions(silent);
  link->LinkBtnClick(true);
  ASSERT_TRUE(WaitUntil([this] { return !window.Messages.isEmpty(); }, ConnectTimeoutMs));
  EXPECT_EQ(window.Messages, QStringList{QStringLiteral("连接失败!")});
  EXPECT_EQ(window.StatusTexts.last(), QStringLiteral("设备未连接"));
  EXPECT_FALSE(link->Timer1.isActive());
  EXPECT_EQ(third.LogSnapshot().framesReceived, 1u);
}

class SilentDuringDownload : public LinkOnPty {
 protected:
  static SimOptions Options() {
    SimOptions options;
    options.faults.silentAfterFrames = 6;  // greeting and five requests
    return options;
  }
  SilentDuringDownload() : LinkOnPty(Options()) {}
};

TEST_F(SilentDuringDownload, EndsWithConnectionFailed) {
  link->LinkBtnClick(true);
  link->Timer1Timer();
  ASSERT_TRUE(WaitUntil([this] { return link->DeviceAnswered == 1; }, ConnectTimeoutMs));
  link->Timer1Timer();
  ASSERT_TRUE(WaitUntil([this] { return !window.Messages.isEmpty(); }, 60000));
  EXPECT_EQ(window.Messages, QStringList{QStringLiteral("连接失败!")});
  EXPECT_NE(link->LinkState, LinkConnected);
  EXPECT_FALSE(link->Timer2.isActive());
}

}  // namespace
}  // namespace aec::e2e
