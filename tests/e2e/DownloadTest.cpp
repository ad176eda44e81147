#include <algorithm>
#include <utility>
#include <vector>

#include "../link/FullDownloadRequests.h"
#include "LinkFixture.h"

namespace aec::e2e {
namespace {

// The read requests the device received, in order.
std::vector<Bytes> ReadRequests(const SimLog& log) {
  std::vector<Bytes> requests;
  for (const Bytes& frame : log.frames) {
    if (frame[3] == CmdRead) requests.push_back(frame);
  }
  return requests;
}

void ExpectFullDownloadRequests(const std::vector<Bytes>& requests) {
  ASSERT_EQ(requests.size(), test::FullDownloadRequestCount);
  for (std::size_t k = 0; k < requests.size(); ++k) {
    EXPECT_EQ(HexBytes(requests[k]), test::kFullDownloadRequests[k]) << "request " << k;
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

// The program started anew finds the device in the mode the last session
// recalled: the download reads it, so the mode list shows it.
TEST_F(Download, TakesTheModeTheDeviceIsIn) {
  ASSERT_TRUE(ConnectNow());
  link->WriteParam(AddrCurrentMode, 6);
  ASSERT_TRUE(
      WaitUntil([this] { return link->IsConnected() && link->IsDeviceReady(); }, ConnectTimeoutMs));
  link->FormCloseQuery();
  ASSERT_EQ(device.Snapshot().CurrentMode(), 6);

  link.reset();  // the program ends; a new one starts
  link = std::make_unique<DeviceLink>(serial, window, [this] { return ports; });
  ASSERT_EQ(link->Params().ChannelBlock.Get(ChannelSystem, 2), 0);
  ASSERT_TRUE(ConnectNow());
  EXPECT_EQ(link->Params().ChannelBlock.Get(ChannelSystem, 2), 6);
  EXPECT_EQ(link->Params().ParamImage.Get(ChannelSystem, 2), 6);  // what the refresh showed
  const SimDeviceState held = device.Snapshot();
  const ChannelBlockTable& recalled = held.modes[6].channels;
  EXPECT_EQ(link->Params().ChannelBlock.Get(ChannelMain, 30), recalled.Get(ChannelMain, 30));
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
  // The greeting is answered at once, and the device turns slow as the
  // download begins (its first request may still be answered at once).
  link->LinkBtnClick(true);
  ASSERT_TRUE(WaitUntil([this] { return link->IsDeviceAnswered(); }, ConnectTimeoutMs));
  SimFaults slow = device.Faults();
  slow.delayMinMs = DelayMs;
  slow.delayMaxMs = DelayMs;
  device.SetFaults(slow);
  ASSERT_TRUE(WaitUntil([this] { return link->IsConnected(); }, DownloadTimeoutMs));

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

// A device behind a bad line, through the download and the writes after it.
// Lost acknowledgements start once the greeting has been answered (a lost
// greeting acknowledgement is a failed search, which has tests of its own).
struct LineFault {
  const char* name;
  SimFaults faults;
  bool badChecksums;  // the replies leave with a wrong checksum
  friend void PrintTo(const LineFault& f, std::ostream* os) { *os << f.name; }
};

// The device's dice are seeded (seed 1) and only acknowledgements roll them
// in the first row: the third acknowledgement is lost, and no four in a row
// among the first 300 are, which would end the link by design.
const LineFault kLineFaults[] = {
    {"LostAcknowledgements", {.dropAckProbability = 0.15}, false},
    {"GarbageBeforeEveryAnswer", {.garbageBytes = 6}, false},
    {"AnswersSplitIntoSingleBytes", {.splitChunkBytes = 1, .splitGapMs = 1}, false},
    {"AnswersMerged", {.mergeReplies = true}, false},
    {"GarbageSplitAndMerged",
     {.garbageBytes = 4, .splitChunkBytes = 3, .splitGapMs = 1, .mergeReplies = true},
     false},
    {"BadReplyChecksums", {.corruptReplyChecksum = true}, true},
};

class FaultyLine : public LinkOnPty, public ::testing::WithParamInterface<LineFault> {
 protected:
  // A lost acknowledgement costs three seconds before the retry; a slow
  // machine only makes everything longer.
  static constexpr int TimeoutMs = 240000;
};

TEST_P(FaultyLine, DownloadMatchesTheDeviceAndWritesArrive) {
  const LineFault& fault = GetParam();
  // The download begins the moment the greeting is acknowledged, so faults
  // that leave acknowledgements alone are on from the start; lost
  // acknowledgements start once the greeting's has arrived (a download has
  // none to lose, the writes after it do).
  const bool losesAcks = fault.faults.dropAckProbability > 0.0;
  if (!losesAcks) device.SetFaults(fault.faults);
  link->LinkBtnClick(true);
  ASSERT_TRUE(WaitUntil([this] { return link->IsDeviceAnswered(); }, ConnectTimeoutMs));
  if (losesAcks) device.SetFaults(fault.faults);
  // A failed transfer or a lost link says so at once; no need to sit out the limit.
  const auto failed = [this] { return !window.Messages.isEmpty(); };
  WaitUntil([&] { return link->IsConnected() || failed(); }, TimeoutMs);
  ASSERT_TRUE(link->IsConnected()) << window.Messages.join(' ').toStdString();

  std::vector<Bytes> requests = ReadRequests(device.LogSnapshot());
  if (requests.size() > 1 && requests[1] == requests[0]) requests.erase(requests.begin());
  ExpectFullDownloadRequests(requests);
  ExpectTablesAsTheDeviceHoldsThem(link->Params(), window.DeviceId, device.Snapshot());
  // A frame with a wrong checksum is logged and stored all the same; garbage
  // and cut or merged bursts never look like a bad frame.
  const qsizetype mismatches = window.Log.filter(QStringLiteral("校验数据匹配不一致")).size();
  const SimLog afterDownload = device.LogSnapshot();
  if (fault.badChecksums) {
    EXPECT_EQ(mismatches, static_cast<qsizetype>(afterDownload.requestsAnswered));
    EXPECT_GE(mismatches, static_cast<qsizetype>(test::FullDownloadRequestCount));
  } else {
    EXPECT_EQ(mismatches, 0) << window.Log.filter(QStringLiteral("****")).join(' ').toStdString();
  }

  // A few rounds of writes, each waited for in the device's memory.
  const ParamAddress gain = MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 3, EqFieldGain));
  const ParamAddress values[] = {MakeAddress(ChannelEcho, 2), MakeAddress(ChannelMain, 21),
                                 MakeAddress(ChannelReverb, 1), MakeAddress(ChannelSystem, 32)};
  for (int round = 1; round <= 4; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    std::vector<std::pair<ParamAddress, int>> expected;
    for (ParamAddress a : values) {
      const int value = (device.Snapshot().memory.Get(ChannelOf(a), IndexOf(a)) + 1) % 100;
      link->WriteParam(a, value);
      expected.emplace_back(a, value);
    }
    const int bandValue = (device.Snapshot().memory.Get(ChannelMusic, IndexOf(gain)) + 1) % 100;
    link->WriteEqBand(gain, bandValue);
    expected.emplace_back(gain, bandValue);
    const auto arrived = [&] {
      const SimDeviceState held = device.Snapshot();
      return std::ranges::all_of(expected, [&](const auto& w) {
        return held.memory.Get(ChannelOf(w.first), IndexOf(w.first)) == w.second;
      });
    };
    WaitUntil([&] { return arrived() || failed(); }, TimeoutMs);
    ASSERT_TRUE(arrived()) << window.Messages.join(' ').toStdString();
  }
  ASSERT_TRUE(WaitIdle(TimeoutMs));
  EXPECT_TRUE(link->IsConnected());
  EXPECT_TRUE(window.Messages.isEmpty()) << window.Messages.join(' ').toStdString();
  const SimLog log = device.LogSnapshot();
  RecordProperty("acks_dropped", static_cast<int>(log.acksDropped));
  RecordProperty("acks_sent", static_cast<int>(log.acksSent));
  if (fault.faults.dropAckProbability > 0.0) {
    EXPECT_GE(log.acksDropped, 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultyLine, ::testing::ValuesIn(kLineFaults),
                         [](const auto& info) { return std::string(info.param.name); });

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
  ASSERT_TRUE(WaitUntil([this] { return link->IsConnected(); }, ConnectTimeoutMs));
  EXPECT_EQ(link->SelectedPort(), 1);
  // Every port was greeted at once; the silent ones got nothing after it.
  EXPECT_EQ(first.LogSnapshot().framesReceived, 1u);
  EXPECT_EQ(device.LogSnapshot().greetings, 1u);
  EXPECT_EQ(third.LogSnapshot().framesReceived, 1u);
  EXPECT_TRUE(window.StatusTexts.contains(QStringLiteral("连接中...")));
}

// Two devices answer the same greeting moment: the one whose answer is read
// first gets the download; the other hears nothing after its greeting.
TEST_F(SearchOverThreePorts, TwoDevicesAnswerAndOnlyTheFirstHearsMore) {
  third.SetOptions(SimOptions{});
  link->LinkBtnClick(true);
  ASSERT_TRUE(WaitUntil([this] { return link->IsConnected(); }, ConnectTimeoutMs));
  const std::size_t second = device.LogSnapshot().framesReceived;
  const std::size_t last = third.LogSnapshot().framesReceived;
  EXPECT_TRUE(link->SelectedPort() == 1 || link->SelectedPort() == 2) << link->SelectedPort();
  const std::size_t winner = link->SelectedPort() == 1 ? second : last;
  const std::size_t loser = link->SelectedPort() == 1 ? last : second;
  EXPECT_GT(winner, 40u);  // the greeting and the whole download
  EXPECT_EQ(loser, 1u);    // the greeting only
  EXPECT_EQ(first.LogSnapshot().framesReceived, 1u);
}

// A port that cannot be opened is named with its reason beside the silent ones.
TEST_F(SearchOverThreePorts, APortThatCannotBeOpenedIsNamedWithTheSilentOnes) {
  SimOptions silent;
  silent.faults.silent = true;
  device.SetOptions(silent);
  ports.insert(1, QStringLiteral("/dev/aec-no-such-port"));
  link->LinkBtnClick(true);
  ASSERT_TRUE(WaitUntil([this] { return !window.Messages.isEmpty(); }, ConnectTimeoutMs));
  const QStringList lines = window.Messages.value(0).split('\n');
  ASSERT_EQ(lines.size(), 5) << window.Messages.join('|').toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("连接失败!"));
  EXPECT_EQ(lines[1], ports[0] + QStringLiteral(": no answer"));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("/dev/aec-no-such-port: ")))
      << lines[2].toStdString();
  EXPECT_EQ(lines[3], ports[2] + QStringLiteral(": no answer"));
  EXPECT_EQ(lines[4], ports[3] + QStringLiteral(": no answer"));
}

TEST_F(SearchOverThreePorts, NoDeviceAnywhereFailsAfterTheList) {
  SimOptions silent;
  silent.faults.silent = true;
  device.SetOptions(silent);
  link->LinkBtnClick(true);
  ASSERT_TRUE(WaitUntil([this] { return !window.Messages.isEmpty(); }, ConnectTimeoutMs));
  // Each port opened and stayed silent: each is named.
  QStringList expected{QStringLiteral("连接失败!")};
  for (const QString& port : ports) expected << port + QStringLiteral(": no answer");
  EXPECT_EQ(window.Messages, QStringList{expected.join('\n')});
  EXPECT_EQ(window.StatusTexts.last(), QStringLiteral("设备未连接"));
  EXPECT_FALSE(Peer().searchTimer().isActive());
  // Greeted, greeted again half-way through the second, then left alone.
  EXPECT_EQ(third.LogSnapshot().framesReceived, 2u);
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
  ASSERT_TRUE(WaitUntil([this] { return !window.Messages.isEmpty(); }, 60000));
  EXPECT_EQ(window.Messages, QStringList{QStringLiteral("连接失败!")});
  EXPECT_FALSE(link->IsConnected());
  EXPECT_FALSE(Peer().transferTimer().isActive());
}

}  // namespace
}  // namespace aec::e2e
