#include <QProcess>

#include <functional>

#include "LinkFixture.h"

namespace aec::e2e {
namespace {

using Session = LinkOnPty;

TEST_F(Session, WritesReachTheDeviceMemory) {
  ASSERT_TRUE(ConnectNow());
  link->WriteParam(MakeAddress(ChannelEcho, 2), 77);
  link->WriteParam(MakeAddress(ChannelMain, 21), 123);
  const ParamAddress gain = MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 3, EqFieldGain));
  link->WriteEqBand(gain, 150);
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(
      WaitUntil([this] { return device.Snapshot().memory.Get(ChannelMusic, IndexOf(gain)) == 150; },
                ConnectTimeoutMs));
  const SimDeviceState held = device.Snapshot();
  EXPECT_EQ(held.memory.Get(ChannelEcho, 2), 77);
  EXPECT_EQ(held.memory.Get(ChannelMain, 21), 123);
}

// A value frame and a band frame lost on the line reach the device when they
// are sent again, and the link stays up.
TEST_F(Session, WritesLostOnTheLineArriveWhenSentAgain) {
  ASSERT_TRUE(ConnectNow());
  const ParamAddress value = MakeAddress(ChannelMain, 21);
  const ParamAddress gain = MakeAddress(ChannelSub, EqFieldIndex(ChannelSub, 1, EqFieldGain));
  const int column = IndexOf(gain);
  ASSERT_NE(device.Snapshot().memory.Get(ChannelMain, 21), 123);
  ASSERT_NE(device.Snapshot().memory.Get(ChannelSub, column), 155);
  for (const auto& write : {std::function<void()>([&] { link->WriteParam(value, 123); }),
                            std::function<void()>([&] { link->WriteEqBand(gain, 155); })}) {
    ASSERT_TRUE(WaitIdle());
    SimFaults faults = device.Faults();
    faults.loseHostFrames = 1;
    device.SetFaults(faults);
    write();
  }
  ASSERT_TRUE(WaitUntil(
      [&] {
        const SimDeviceState held = device.Snapshot();
        return held.memory.Get(ChannelMain, 21) == 123 &&
               held.memory.Get(ChannelSub, column) == 155;
      },
      ConnectTimeoutMs));
  EXPECT_EQ(device.LogSnapshot().hostFramesLost, 2u);
  EXPECT_TRUE(link->IsConnected());
  EXPECT_TRUE(window.Messages.isEmpty()) << window.Messages.join(' ').toStdString();
}

// How often keep-alives go is the business of the tick-driven unit tests;
// here they only have to reach the device and keep the link up.
TEST_F(Session, IdleLinkKeepsTheDeviceAnsweringKeepAlives) {
  ASSERT_TRUE(ConnectNow());
  const std::size_t before = device.LogSnapshot().keepAlives;
  ASSERT_TRUE(
      WaitUntil([&] { return device.LogSnapshot().keepAlives >= before + 3; }, ConnectTimeoutMs));
  EXPECT_TRUE(link->IsConnected());
  EXPECT_TRUE(Peer().paceTimer().isActive());
  EXPECT_TRUE(window.Messages.isEmpty()) << window.Messages.join(' ').toStdString();
}

TEST_F(Session, ModeSwitchReloadsTheChannels) {
  ASSERT_TRUE(ConnectNow());
  const SimDeviceState held = device.Snapshot();
  const int mode = 4;
  link->WriteParam(AddrCurrentMode, mode);
  EXPECT_EQ(window.StatusTexts.last(), QStringLiteral("加载中..."));
  const int refreshes = window.RefreshCount;
  ASSERT_TRUE(WaitUntil([&] { return window.RefreshCount > refreshes && link->IsConnected(); },
                        ConnectTimeoutMs));
  const ChannelBlockTable& stored = held.modes[mode].channels;
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int i = 0; i < static_cast<int>(ChannelUploadValueCount(c)); ++i) {
      ASSERT_EQ(link->Params().ChannelBlock.Get(c, i), stored.Get(c, i)) << c << "/" << i;
    }
  }
}

TEST_F(Session, UploadMakesTheDeviceEqualToTheBlock) {
  ASSERT_TRUE(ConnectNow());
  ChannelBlockTable& block = link->Params().ChannelBlock;
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int i = 0; i < static_cast<int>(ChannelUploadValueCount(c)); ++i) {
      block.Set(c, i, (c * 37 + i * 11) % 200);
    }
  }
  link->ConnectionEvent(EventUpload);
  EXPECT_EQ(window.StatusTexts.last(), QStringLiteral("下载数据..."));
  ASSERT_TRUE(WaitUntil([this] { return link->IsConnected(); }, ConnectTimeoutMs));
  const SimDeviceState held = device.Snapshot();
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int i = 0; i < static_cast<int>(ChannelUploadValueCount(c)); ++i) {
      ASSERT_EQ(held.memory.Get(c, i), block.Get(c, i)) << c << "/" << i;
    }
  }
}

TEST_F(Session, SilenceAfterConnectingEndsTheLinkAfterThreeRetries) {
  ASSERT_TRUE(ConnectNow());
  SimFaults faults = device.Faults();
  faults.silent = true;
  device.SetFaults(faults);
  // Eleven silent periods of 50 ticks, nominally eleven seconds.
  ASSERT_TRUE(WaitUntil([this] { return !window.Messages.isEmpty(); }, 120000));
  EXPECT_EQ(window.Messages, QStringList{QStringLiteral("已断开连接!")});
  EXPECT_FALSE(link->IsConnected());
  EXPECT_FALSE(Peer().paceTimer().isActive());
  // The host did not give up before it had tried again in the third, sixth
  // and ninth silent period (one more keep-alive may precede them).
  const std::size_t unanswered = device.LogSnapshot().ignoredWhileSilent;
  EXPECT_GE(unanswered, 3u);
  EXPECT_LE(unanswered, 5u);
}

// "断开" says goodbye and lets go of the port: another program (aec-dump)
// can use it while this one stays up, and "联机" takes it back afterwards.
TEST_F(Session, DisconnectReleasesThePortForOtherPrograms) {
  ASSERT_TRUE(ConnectNow());
  link->LinkBtnClick(false);
  EXPECT_TRUE(device.WaitFor([](const SimLog& log) { return log.goodbyeReceived; }, 10s));
  EXPECT_FALSE(serial.IsOpen());
  EXPECT_EQ(window.StatusTexts.last(), QStringLiteral("设备未连接"));

  QProcess dump;
  dump.start(QStringLiteral(AEC_DUMP_PATH), {QStringLiteral("--port"), ports.first()});
  ASSERT_TRUE(dump.waitForFinished(120000));
  const QString err = QString::fromUtf8(dump.readAllStandardError());
  EXPECT_EQ(dump.exitCode(), 0) << err.toStdString();
  EXPECT_TRUE(QString::fromUtf8(dump.readAllStandardOutput()).startsWith("identifier "));

  EXPECT_TRUE(ConnectNow());
  EXPECT_TRUE(window.Messages.isEmpty()) << window.Messages.join(' ').toStdString();
}

}  // namespace
}  // namespace aec::e2e
