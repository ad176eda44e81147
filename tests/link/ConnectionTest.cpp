// Connection manager: port search, the transfer sequencer, connection events,
// the buttons and the close request.
#include <gmock/gmock.h>

#include <QTemporaryFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "FullDownloadRequests.h"
#include "LinkFixture.h"

namespace aec::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const Bytes kGreeting = Hex("FC B1 06 A7 09 30 11 00 5C");
const Bytes kGoodbye = Hex("FC B1 06 A7 09 30 AA 00 37");
const Bytes kRequestChannel0 = Hex("FC B1 06 A0 09 10 00 00 04");

// What the test device answers to each request of a download.
Bytes DeviceReply(const Bytes& request) {
  const ParamAddress address = static_cast<ParamAddress>(request[4] << 8 | request[5]);
  if (address == AddrChannelRequest) {
    const int channel = request[6];
    Bytes payload;
    for (std::size_t i = 0; i < ChannelUploadValueCount(channel); ++i) {
      AppendValue16(payload, static_cast<std::uint16_t>(channel * 1000 + static_cast<int>(i)));
    }
    return PayloadFrame(MakeAddress(channel, 0), payload);
  }
  if (address == AddrModeName) {
    const std::string name = std::string("Mode ") + char('A' + request[6]);
    const Bytes encoded = EncodeNameText(".." + name);  // without the 00 padding
    return PayloadFrame(AddrModeName,
                        Bytes(encoded.begin() + 2, encoded.begin() + 2 + name.size()));
  }
  if (address == AddrSystemPassword) return PayloadFrame(address, Hex("01 02 03 04 05 06"));
  if (address == AddrKeyLockPassword) return PayloadFrame(address, Hex("04 03 02 01"));
  if (address == AddrDeviceId) return PayloadFrame(address, Hex("12 34 AB CD"));
  return ValuesFrame(address, {IndexOf(address) + 500});
}

class Connection : public LinkFixture {
 protected:
  Connection() {
    portNames = {QStringLiteral("ttyS0"), QStringLiteral("ttyS1"), QStringLiteral("ttyS2")};
  }

  // A device that answers every request at once, until the transfer ends;
  // transferTimer ticks (at most `maxTicks`) only while nothing waits to be
  // answered. Returns the requests in order.
  std::vector<Bytes> RunAnsweredTransfer(int maxTicks = 500) {
    std::vector<Bytes> requests;
    while (peer.transferTimer().isActive() && ticksUsed < maxTicks) {
      const std::vector<Bytes> frames = TakeFrames();
      if (frames.empty()) {
        link.OnTransferTick();
        ++ticksUsed;
      }
      for (const Bytes& request : frames) {
        requests.push_back(request);
        port.Deliver(request[3] == CmdRead ? reply(request) : kAck);
        if (peer.TransferStep() == StepModeName) {
          namePhaseProgress.push_back(window.DialogUpdates.back().percent);
        }
      }
    }
    return requests;
  }

  std::vector<int> namePhaseProgress;
  int ticksUsed = 0;
  // How the test device answers a read request.
  std::function<Bytes(const Bytes&)> reply = DeviceReply;
};

// Every port is greeted the moment "联机" is pressed; the first device to
// acknowledge wins, its port carries the download, and every other port is
// closed without another byte (a second device that also answered included).
TEST_F(Connection, SearchGreetsEveryPortAtOnceAndTheFirstToAnswerWins) {
  const struct {
    const char* name;
    int answering;      // position in the list of the port whose ack arrives first
    int alsoAnswering;  // another port whose ack is waiting unread (-1: none)
  } cases[] = {
      {"first", 0, -1},
      {"middle", 1, -1},
      {"last", 2, -1},
      {"two answer", 1, 2},
      {"two answer, own port later", 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSerialPort port;
    RecordingLinkWindow window;
    DeviceLink link(port, window, [this] { return portNames; });
    DeviceLinkTestPeer peer(link);
    link.LinkBtnClick(true);
    EXPECT_TRUE(peer.searchTimer().isActive());
    EXPECT_EQ(peer.searchTimer().interval(), 500);
    EXPECT_FALSE(peer.transferTimer().isActive());
    EXPECT_TRUE(window.DialogVisible);
    EXPECT_TRUE(window.ConnectSelected);
    EXPECT_EQ(window.DialogUpdates.back(),
              (RecordingLinkWindow::DialogUpdate{QStringLiteral("设备搜索..."), 0}));
    ASSERT_EQ(port.Writes().size(), 3u);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(port.Writes()[k].port, portNames[k]);
      EXPECT_EQ(port.Writes()[k].bytes, kGreeting);
    }
    // The link's own port holds the first port; siblings hold the others.
    EXPECT_EQ(port.Name(), portNames[0]);
    ASSERT_NE(port.Sibling(portNames[1]), nullptr);
    ASSERT_NE(port.Sibling(portNames[2]), nullptr);
    const auto portAt = [&](int position) {
      return position == 0 ? &port : port.Sibling(portNames[position]);
    };
    if (c.alsoAnswering >= 0) portAt(c.alsoAnswering)->Queue(kAck);
    portAt(c.answering)->Deliver(kAck);

    const QString winner = portNames[c.answering];
    ASSERT_EQ(port.Writes().size(), 4u);
    EXPECT_EQ(port.Writes()[3].port, winner);
    EXPECT_EQ(port.Writes()[3].bytes, kRequestChannel0);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Name(), winner);
    EXPECT_EQ(link.SelectedPort(), c.answering);
    for (int k = 1; k < 3; ++k) EXPECT_EQ(port.Sibling(portNames[k]), nullptr) << k;
    EXPECT_FALSE(peer.searchTimer().isActive());
    EXPECT_TRUE(peer.transferTimer().isActive());
    EXPECT_EQ(link.LinkStatusText(), QStringLiteral("连接中..."));
    EXPECT_EQ(peer.TransferLimit(), FullDownloadLimit);
    EXPECT_EQ(peer.LinkState(), LinkNotReady);

    // The download goes on over the winner's connection.
    port.Deliver(DeviceReply(kRequestChannel0));
    ASSERT_EQ(port.Writes().size(), 5u);
    EXPECT_EQ(port.Writes()[4].port, winner);
    EXPECT_EQ(peer.TransferStep(), 1);
    EXPECT_THAT(window.Messages, IsEmpty());
  }
}

// --port names a port twice: it is opened and greeted once.
TEST_F(Connection, SearchGreetsAPortNamedTwiceOnce) {
  portNames = {QStringLiteral("ttyS1"), QStringLiteral("ttyS0"), QStringLiteral("ttyS1")};
  link.LinkBtnClick(true);
  ASSERT_EQ(port.Writes().size(), 2u);
  EXPECT_EQ(port.Writes()[0].port, QStringLiteral("ttyS1"));
  EXPECT_EQ(port.Writes()[1].port, QStringLiteral("ttyS0"));
  link.OnSearchTick();
  link.OnSearchTick();
  EXPECT_THAT(window.Messages,
              ElementsAre(QStringLiteral("连接失败!\nttyS1: no answer\nttyS0: no answer")));
}

// A greeting whose acknowledgement was lost (or that an adapter dropped just
// after it opened) is answered the second time.
TEST_F(Connection, ASecondGreetingHalfWayFindsADeviceWhoseFirstAnswerWasLost) {
  link.LinkBtnClick(true);
  link.OnSearchTick();  // half-way: every silent port greeted again
  ASSERT_EQ(port.Frames().size(), 6u);
  port.Sibling(QStringLiteral("ttyS2"))->Deliver(kAck);
  EXPECT_FALSE(peer.searchTimer().isActive());
  EXPECT_EQ(port.Name(), QStringLiteral("ttyS2"));
  EXPECT_EQ(port.Frames().back(), kRequestChannel0);
  EXPECT_THAT(window.Messages, IsEmpty());
}

// Another device on a port that talks but never acknowledges does not win.
TEST_F(Connection, ChatterOnAPortIsNoAnswer) {
  link.LinkBtnClick(true);
  port.Sibling(QStringLiteral("ttyS1"))->Deliver(Hex("24 47 50 46 FE 0D 0A FE"));
  EXPECT_TRUE(peer.searchTimer().isActive());
  EXPECT_FALSE(link.IsDeviceAnswered());
  // An acknowledgement split across two reads still counts.
  port.Sibling(QStringLiteral("ttyS2"))->Deliver(Hex("00 FE"));
  port.Sibling(QStringLiteral("ttyS2"))->Deliver(Hex("AA"));
  EXPECT_TRUE(link.IsDeviceAnswered());
  EXPECT_EQ(port.Name(), QStringLiteral("ttyS2"));
  EXPECT_EQ(port.Frames().back(), kRequestChannel0);
}

TEST_F(Connection, SearchWithoutADeviceFailsOneSecondAfterTheGreetings) {
  port.FailOpen(QStringLiteral("ttyS1"));  // a port that cannot be opened is passed over
  link.LinkBtnClick(true);
  EXPECT_THAT(port.OpenAttempts(), ElementsAre(QStringLiteral("ttyS0")));
  EXPECT_THAT(port.SiblingOpenAttempts(),
              ElementsAre(QStringLiteral("ttyS1"), QStringLiteral("ttyS2")));
  EXPECT_EQ(port.Writes().size(), 2u);  // greetings on ttyS0 and ttyS2
  EXPECT_THAT(window.Messages, IsEmpty());
  EXPECT_EQ(peer.searchTimer().interval(), 500);

  // Half-way through the second, the silent ports are greeted once more.
  link.OnSearchTick();
  ASSERT_EQ(port.Writes().size(), 4u);
  EXPECT_EQ(port.Writes()[2].port, QStringLiteral("ttyS0"));
  EXPECT_EQ(port.Writes()[3].port, QStringLiteral("ttyS2"));
  EXPECT_EQ(port.Writes()[3].bytes, kGreeting);
  EXPECT_THAT(window.Messages, IsEmpty());
  EXPECT_TRUE(peer.searchTimer().isActive());
  EXPECT_EQ(peer.searchTimer().interval(), 500);

  link.OnSearchTick();
  // The ports that opened and stayed silent are named; one that failed for a
  // reason the operator cannot fix is not.
  EXPECT_THAT(window.Messages,
              ElementsAre(QStringLiteral("连接失败!\nttyS0: no answer\nttyS2: no answer")));
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("设备未连接"));
  EXPECT_FALSE(peer.searchTimer().isActive());
  EXPECT_FALSE(window.DialogVisible);
  EXPECT_FALSE(window.ConnectSelected);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Sibling(QStringLiteral("ttyS2")), nullptr);
  EXPECT_EQ(link.SelectedPort(), -1);
  EXPECT_EQ(port.Writes().size(), 4u);  // nothing more went anywhere
}

TEST_F(Connection, AFailedSearchSaysWhyEachPortCouldNotBeUsed) {
  portNames << QStringLiteral("/dev/ttyUSB0");
  port.FailOpen(
      QStringLiteral("ttyS0"),
      {PortProblem::NoPermission, {QStringLiteral("root"), QStringLiteral("dialout"), 0660}});
  port.FailOpen(QStringLiteral("ttyS1"), {PortProblem::Busy, {}});
  port.FailOpen(QStringLiteral("ttyS2"), {PortProblem::Vanished, {}});
  link.LinkBtnClick(true);
  EXPECT_EQ(port.Name(), QStringLiteral("/dev/ttyUSB0"));  // the first port that opened
  link.OnSearchTick();
  link.OnSearchTick();
  ASSERT_EQ(window.Messages.size(), 1);
  EXPECT_EQ(window.Messages[0].split('\n'),
            (QStringList{QStringLiteral("连接失败!"),
                         QStringLiteral("ttyS0: no permission (join the group \"dialout\" that "
                                        "owns it: sudo usermod -aG dialout $USER, then log in "
                                        "again)"),
                         QStringLiteral("ttyS1: busy (in use by another program)"),
                         QStringLiteral("ttyS2: vanished (unplugged or gone)"),
                         QStringLiteral("/dev/ttyUSB0: no answer")}));

  // The next search starts a fresh account; a failed download after a found
  // device is the transfer's failure and names no port.
  window.Messages.clear();
  link.LinkBtnClick(true);
  port.Deliver(kAck);
  for (int tick = 0; tick < 200 && window.Messages.isEmpty(); ++tick) link.OnTransferTick();
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("连接失败!")));
}

TEST(PortDiagnosis, OpenFailuresReadWithTheDeviceFilesState) {
  const DeviceFileOwner dialout{QStringLiteral("root"), QStringLiteral("dialout"), 0660};
  const DeviceFileState locked{true, false, dialout};
  const DeviceFileState open{true, true, dialout};
  const DeviceFileState gone{};  // nor does the system list the port
  DeviceFileState unplugged{};   // the system still lists the port
  unplugged.listed = true;
  const struct {
    OpenErrorKind error;
    DeviceFileState file;
    PortOpenFailure expected;
  } cases[] = {
      {OpenErrorKind::Permission, locked, {PortProblem::NoPermission, dialout}},
      {OpenErrorKind::Permission, open, {PortProblem::Busy, {}}},  // a lock held elsewhere
      {OpenErrorKind::InUse, open, {PortProblem::Busy, {}}},
      {OpenErrorKind::NotFound, open, {PortProblem::Vanished, {}}},
      {OpenErrorKind::Permission, gone, {PortProblem::NoSuchPort, {}}},
      {OpenErrorKind::NotFound, gone, {PortProblem::NoSuchPort, {}}},
      {OpenErrorKind::NotFound, unplugged, {PortProblem::Vanished, {}}},
      {OpenErrorKind::Permission, unplugged, {PortProblem::Vanished, {}}},
      {OpenErrorKind::Other, open, {PortProblem::Other, {}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyOpenFailure(c.error, c.file), c.expected)
        << static_cast<int>(c.error) << " exists " << c.file.exists << " listed " << c.file.listed;
  }
  SearchDiagnosis unknownGroup;
  unknownGroup.OpenFailed(QStringLiteral("ttyS9"), {PortProblem::NoPermission, {}});
  EXPECT_EQ(
      unknownGroup.Lines(),
      QStringList{QStringLiteral("ttyS9: no permission (ask for read and write access to it)")});
}

// A name that never was a port here (a mistyped --port, a pseudo-terminal
// whose program ended) is told apart from a port that was unplugged.
TEST(PortDiagnosis, AMissingPortIsNoSuchPortAndAnUnpluggedOneVanished) {
  SearchDiagnosis diagnosis;
  diagnosis.OpenFailed(QStringLiteral("/dev/ttyUSB9"),
                       ClassifyOpenFailure(OpenErrorKind::NotFound, DeviceFileState{}));
  DeviceFileState unplugged;
  unplugged.listed = true;
  diagnosis.OpenFailed(QStringLiteral("ttyUSB0"),
                       ClassifyOpenFailure(OpenErrorKind::NotFound, unplugged));
  EXPECT_EQ(diagnosis.Lines(),
            (QStringList{QStringLiteral("/dev/ttyUSB9: no such port"),
                         QStringLiteral("ttyUSB0: vanished (unplugged or gone)")}));
}

// Joining the owning group is advised only where it grants access: the group
// may read and write the port, and it is not root's.
TEST(PortDiagnosis, PermissionAdviceJoinsAGroupOnlyWhereThatGrantsAccess) {
  const QString admin =
      QStringLiteral("; an administrator must grant access: a udev rule or the dialout group)");
  const struct {
    const char* user;
    const char* group;
    int mode;
    QString line;
  } cases[] = {
      {"root", "dialout", 0660,
       QStringLiteral("no permission (join the group \"dialout\" that owns it: sudo usermod -aG "
                      "dialout $USER, then log in again)")},
      {"root", "uucp", 0660,
       QStringLiteral("no permission (join the group \"uucp\" that owns it: sudo usermod -aG "
                      "uucp $USER, then log in again)")},
      {"root", "root", 0600,
       QStringLiteral("no permission (owned by root:root, mode 0600") + admin},
      {"root", "root", 0660,
       QStringLiteral("no permission (owned by root:root, mode 0660") + admin},
      {"root", "dialout", 0600,
       QStringLiteral("no permission (owned by root:dialout, mode 0600") + admin},
      {"root", "dialout", 0640,
       QStringLiteral("no permission (owned by root:dialout, mode 0640") + admin},
      {"1000", "tty", 0620, QStringLiteral("no permission (owned by 1000:tty, mode 0620") + admin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.user << ":" << c.group << " " << std::oct << c.mode);
    SearchDiagnosis diagnosis;
    diagnosis.OpenFailed(QStringLiteral("/dev/ttyUSB0"),
                         {PortProblem::NoPermission,
                          {QString::fromLatin1(c.user), QString::fromLatin1(c.group), c.mode}});
    EXPECT_EQ(diagnosis.Lines(), QStringList{QStringLiteral("/dev/ttyUSB0: ") + c.line});
  }
}

TEST(PortDiagnosis, ProbeReadsTheOwnerAndTheMode) {
  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  ASSERT_EQ(::chmod(file.fileName().toLocal8Bit().constData(), 0640), 0);
  const DeviceFileState state = ProbeDeviceFile(file.fileName());
  EXPECT_TRUE(state.exists);
  const passwd* me = ::getpwuid(::geteuid());
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(state.owner.user, QString::fromLocal8Bit(me->pw_name));
  EXPECT_FALSE(state.owner.group.isEmpty());
  EXPECT_EQ(state.owner.mode, 0640);
  EXPECT_FALSE(ProbeDeviceFile(file.fileName() + QStringLiteral(".gone")).exists);
}

TEST_F(Connection, SearchWithNoPortsFailsWithoutWaiting) {
  portNames.clear();
  link.LinkBtnClick(true);
  EXPECT_TRUE(peer.searchTimer().isActive());
  EXPECT_EQ(peer.searchTimer().interval(), 0);  // nothing to wait for
  EXPECT_THAT(window.Messages, IsEmpty());      // reported from the event loop
  link.OnSearchTick();
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("连接失败!")));
  EXPECT_THAT(port.OpenAttempts(), IsEmpty());
}

TEST_F(Connection, FullDownloadAsksFortyTwoQuestionsInOrderAndConnects) {
  portNames = {QStringLiteral("ttyS0")};
  link.LinkBtnClick(true);
  port.Deliver(kAck);
  window.OnRefresh = [this] {
    link.Params().ImageFromBlock(static_cast<std::uint8_t>(link.Params().DanceMode));
  };

  const std::vector<Bytes> requests = RunAnsweredTransfer();
  ASSERT_EQ(requests.size(), 1 + FullDownloadRequestCount);  // the greeting and the requests
  EXPECT_EQ(ticksUsed, 0);  // every step went out as the answer before it arrived
  EXPECT_EQ(requests[0], kGreeting);
  for (std::size_t k = 0; k < FullDownloadRequestCount; ++k) {
    EXPECT_EQ(HexBytes(requests[k + 1]), kFullDownloadRequests[k]) << "request " << k;
  }

  const ParamStore& store = link.Params();
  EXPECT_EQ(store.ChannelBlock.Get(0, 105), 105);
  EXPECT_EQ(store.ChannelBlock.Get(8, 52), 8052);
  EXPECT_EQ(store.ModeNames[0], "Mode A");
  EXPECT_EQ(store.ModeNames[14], "Mode O");
  EXPECT_EQ(store.ModeNames[15], "");
  EXPECT_EQ(store.SystemPassword, "123456");
  EXPECT_EQ(store.KeyLockPassword, "4321");
  EXPECT_EQ(store.ChannelBlock.Get(9, 3), 503);
  EXPECT_EQ(store.ChannelBlock.Get(9, 34), 534);
  EXPECT_EQ(window.DeviceId, QStringLiteral("1234ABCD"));
  EXPECT_EQ(peer.ModeNameIndex(), 0);

  // Connected.
  EXPECT_EQ(store.DanceMode, 1);  // ChannelBlock row 0 column 1
  EXPECT_EQ(window.RefreshCount, 1);
  EXPECT_EQ(store.ParamImage.Get(5, 20), 5020);
  EXPECT_EQ(peer.LinkState(), LinkConnected);
  EXPECT_FALSE(peer.transferTimer().isActive());
  EXPECT_TRUE(peer.paceTimer().isActive());
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("设备已连接"));
  EXPECT_EQ(window.DialogUpdates.back(),
            (RecordingLinkWindow::DialogUpdate{QStringLiteral("设备已连接"), 100}));
  EXPECT_FALSE(window.DialogVisible);
  EXPECT_TRUE(window.ConnectSelected);
  ASSERT_FALSE(namePhaseProgress.empty());
  for (int p : namePhaseProgress) EXPECT_EQ(p, 33);
}

// After a reconnect the host knows which mode the device is in: the mode list
// and the current-mode label are drawn from it by the refresh.
TEST_F(Connection, TheDownloadTakesTheDevicesCurrentMode) {
  reply = [](const Bytes& request) {
    const auto address = static_cast<ParamAddress>(request[4] << 8 | request[5]);
    return address == AddrCurrentMode ? ValuesFrame(AddrCurrentMode, {6}) : DeviceReply(request);
  };
  int modeAtRefresh = -1;
  window.OnRefresh = [&] {
    link.Params().ImageFromBlock(static_cast<std::uint8_t>(link.Params().DanceMode));
    modeAtRefresh = link.Params().ParamImage.Get(ChannelSystem, 2);
  };
  portNames = {QStringLiteral("ttyS0")};
  link.LinkBtnClick(true);
  port.Deliver(kAck);
  RunAnsweredTransfer();
  ASSERT_TRUE(link.IsConnected());
  EXPECT_EQ(modeAtRefresh, 6);
  EXPECT_EQ(link.Params().ChannelBlock.Get(ChannelSystem, 2), 6);
}

TEST(ConnectionProgress, NearestPercentWithHalvesToEven) {
  const struct {
    int step, limit, percent;
  } cases[] = {{0, 8, 0},   {1, 8, 12},  {3, 8, 38}, {5, 8, 62},    {7, 8, 88},
               {8, 8, 100}, {9, 27, 33}, {1, 27, 4}, {27, 27, 100}, {5, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(TransferProgress(c.step, c.limit), c.percent) << c.step << "/" << c.limit;
  }
}

TEST_F(Connection, ReloadShowsTwelvePercentAfterItsFirstStep) {
  Connect();
  link.ConnectionEvent(EventModeSwitched);
  EXPECT_THAT(TakeFrames(), ElementsAre(kRequestChannel0));
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("加载中..."));
  port.Deliver(DeviceReply(kRequestChannel0));
  link.OnTransferTick();
  link.OnTransferTick();
  EXPECT_EQ(peer.TransferStep(), 1);
  EXPECT_EQ(window.DialogUpdates.back(),
            (RecordingLinkWindow::DialogUpdate{QStringLiteral("加载中..."), 12}));
  const auto rest = RunAnsweredTransfer();
  EXPECT_EQ(rest.size(), 8u);  // channels 1 to 8
  EXPECT_EQ(peer.LinkState(), LinkConnected);
}

TEST_F(Connection, UploadIsPacedByAnswersAndNeedsAConnection) {
  link.ConnectionEvent(EventUpload);  // not connected: nothing
  EXPECT_FALSE(peer.transferTimer().isActive());
  EXPECT_THAT(port.Writes(), IsEmpty());

  Connect();
  peer.TransferPhase() = PhaseAckArrived;  // left over from the last keep-alive
  link.ConnectionEvent(EventUpload);
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("下载数据..."));
  EXPECT_FALSE(peer.paceTimer().isActive());
  auto frames = TakeFrames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].size(), 214u + 7u);
  link.OnTransferTick();
  EXPECT_THAT(TakeFrames(), IsEmpty());  // channel 0 is not answered yet

  port.Deliver(kAck);
  link.OnTransferTick();
  frames = TakeFrames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0][6], 1);  // channel 1, 160 bytes of payload
  EXPECT_EQ(frames[0].size(), 160u + 7u);

  port.Deliver(ValuesFrame(0x0000, {1}));  // any frame answers an upload step too
  link.OnTransferTick();
  frames = TakeFrames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0][6], 2);

  port.Deliver(kAck);
  const auto rest = RunAnsweredTransfer();
  EXPECT_EQ(rest.size(), 6u);  // channels 3 to 8
  EXPECT_EQ(peer.LinkState(), LinkConnected);
  EXPECT_TRUE(peer.paceTimer().isActive());
}

TEST_F(Connection, FailedUploadWriteEndsTheTransferWithThePortsError) {
  Connect();
  port.FailWrites(QStringLiteral("Broken pipe"));
  link.ConnectionEvent(EventUpload);
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("Broken pipe")));
  EXPECT_FALSE(peer.transferTimer().isActive());
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("设备未连接"));
  EXPECT_FALSE(window.DialogVisible);
}

TEST_F(Connection, UnansweredFirstRequestIsResentThenTheDownloadFails) {
  Connect();
  peer.LinkState() = LinkNotReady;
  link.ConnectionEvent(EventDeviceFound);
  EXPECT_THAT(TakeFrames(), ElementsAre(kRequestChannel0));
  for (int tick = 1; tick <= 110; ++tick) {
    link.OnTransferTick();
    if (tick == 5) port.Deliver(kAck);  // a stray acknowledgement answers nothing
    const auto frames = TakeFrames();
    if (tick == 11) {
      EXPECT_THAT(frames, ElementsAre(kRequestChannel0));
    } else {
      EXPECT_THAT(frames, IsEmpty()) << tick;
    }
  }
  EXPECT_TRUE(peer.transferTimer().isActive());
  EXPECT_THAT(window.Messages, IsEmpty());
  link.OnTransferTick();
  EXPECT_FALSE(peer.transferTimer().isActive());
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("连接失败!")));
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("设备未连接"));
}

TEST_F(Connection, SilenceAfterAnAnsweredStepFailsAfterGrace) {
  Connect();
  link.ConnectionEvent(EventDeviceFound);
  port.Deliver(DeviceReply(TakeFrames().at(0)));
  EXPECT_EQ(TakeFrames().size(), 1u);  // channel 1 is asked for at once
  for (int tick = 1; tick <= 110; ++tick) link.OnTransferTick();
  EXPECT_THAT(TakeFrames(), IsEmpty());  // only step 0 is ever resent
  EXPECT_THAT(window.Messages, IsEmpty());
  link.OnTransferTick();
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("连接失败!")));
}

TEST_F(Connection, ADownloadCutShortKeepsTheModeNameCounter) {
  port.Open(QStringLiteral("ttyS0"));
  link.ConnectionEvent(EventDeviceFound);
  std::vector<Bytes> requests;
  for (int tick = 0; tick < 60 && peer.ModeNameIndex() < 4; ++tick) {
    for (const Bytes& request : TakeFrames()) port.Deliver(DeviceReply(request));
    link.OnTransferTick();
  }
  ASSERT_EQ(peer.ModeNameIndex(), 4);
  EXPECT_EQ(link.Params().ModeNames[2], "Mode C");
  for (int tick = 0; tick < 200 && peer.transferTimer().isActive(); ++tick) link.OnTransferTick();
  EXPECT_EQ(peer.ModeNameIndex(), 4);
}

TEST_F(Connection, ConnectionEventsLeaveTheLinkInTheirStates) {
  const struct {
    LinkEvent event;
    LinkStateValue before;
    LinkStateValue after;
    const char* status;
    const char* message;
    bool paceTimer;
  } cases[] = {
      {EventConnected, LinkNotReady, LinkConnected, "设备已连接", "", true},
      {EventModeSaved, LinkNotReady, LinkConnected, "设备已连接", "保存成功!", true},
      {EventLinkLost, LinkConnected, LinkNotReady, "设备未连接", "已断开连接!", false},
      // LinkState untouched.
      {EventConnectFailed, LinkConnected, LinkConnected, "设备未连接", "连接失败!", true},
      // A code that names no event does nothing.
      {static_cast<LinkEvent>(5), LinkConnected, LinkConnected, "", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    FakeSerialPort port;
    RecordingLinkWindow window;
    DeviceLink link(port, window, {});
    DeviceLinkTestPeer peer(link);
    peer.LinkState() = c.before;
    peer.SuppressSend() = true;
    peer.paceTimer().start();
    peer.searchTimer().start();
    peer.ValueQueue().Count = 3;
    link.ConnectionEvent(c.event);
    EXPECT_EQ(peer.LinkState(), c.after);
    EXPECT_EQ(window.StatusTexts.isEmpty() ? QString() : window.StatusTexts.back(),
              QString::fromUtf8(c.status));
    EXPECT_EQ(window.Messages.isEmpty() ? QString() : window.Messages.back(),
              QString::fromUtf8(c.message));
    EXPECT_EQ(peer.paceTimer().isActive(), c.paceTimer);
    const bool searchStops = c.event == EventLinkLost || c.event == EventConnectFailed;
    EXPECT_EQ(peer.searchTimer().isActive(), !searchStops);
    if (searchStops) {
      EXPECT_FALSE(peer.SuppressSend());
    }
    if (c.event == EventConnected) {
      EXPECT_EQ(peer.ValueQueue().Count, 0);
    }
    if (c.event == EventModeSaved) {
      EXPECT_EQ(window.ModeListRebuilds, 1);
    }
  }
}

// "断开" releases the port for other programs once the goodbye is on its way
// (a closed port writes nothing, so the goodbye went first); "联机" opens it
// again at once.
TEST_F(Connection, DisconnectSaysGoodbyeThenReleasesThePort) {
  Connect();
  link.LinkBtnClick(false);
  EXPECT_THAT(TakeFrames(), ElementsAre(kGoodbye));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.CloseCount(), 1);
  EXPECT_EQ(peer.LinkState(), LinkNotReady);
  EXPECT_FALSE(peer.paceTimer().isActive());
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("设备未连接"));
  EXPECT_FALSE(window.DialogVisible);
  EXPECT_FALSE(window.ConnectSelected);

  link.LinkBtnClick(true);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.OpenAttempts().back(), QStringLiteral("ttyS0"));
  EXPECT_THAT(TakeFrames(), ElementsAre(kGreeting, kGreeting, kGreeting));
}

// Closing the main window ends the link whatever it is doing: every timer
// stops, the goodbye goes when a device has answered on the open port, the
// port closes, the dialog hides, and nothing that comes later (a tick of any
// timer, bytes from the device, an event) sends, shows a dialog or a box.
TEST(CloseRequest, EndsTheLinkForGoodWhateverItIsDoing) {
  const Bytes kReplyChannel0 = DeviceReply(kRequestChannel0);
  const struct {
    const char* name;
    std::function<void(DeviceLink&, DeviceLinkTestPeer&, FakeSerialPort&)> reach;
    bool goodbye;
  } cases[] = {
      {"searching",
       [](DeviceLink& link, DeviceLinkTestPeer&, FakeSerialPort&) {
         link.LinkBtnClick(true);  // ttyS0 and ttyS1 greeted, no answer
       },
       false},
      {"downloading",
       [](DeviceLink& link, DeviceLinkTestPeer&, FakeSerialPort& port) {
         link.LinkBtnClick(true);
         port.Deliver(kAck);  // the download starts
       },
       true},
      {"downloading on another port",
       [](DeviceLink& link, DeviceLinkTestPeer&, FakeSerialPort& port) {
         link.LinkBtnClick(true);
         port.Sibling(QStringLiteral("ttyS1"))->Deliver(kAck);
       },
       true},
      {"connected",
       [](DeviceLink&, DeviceLinkTestPeer& peer, FakeSerialPort& port) {
         port.Open(QStringLiteral("ttyS0"));
         peer.LinkState() = LinkConnected;
         peer.paceTimer().start();
       },
       true},
      {"mode recall sent",
       [](DeviceLink& link, DeviceLinkTestPeer& peer, FakeSerialPort& port) {
         port.Open(QStringLiteral("ttyS0"));
         peer.LinkState() = LinkConnected;
         peer.DeviceReady() = true;
         peer.paceTimer().start();
         link.WriteParam(AddrCurrentMode, 3);  // "加载中..."
       },
       true},
      {"reloading",
       [](DeviceLink& link, DeviceLinkTestPeer& peer, FakeSerialPort& port) {
         port.Open(QStringLiteral("ttyS0"));
         peer.LinkState() = LinkConnected;
         peer.DeviceReady() = true;
         peer.paceTimer().start();
         link.WriteParam(AddrCurrentMode, 3);
         port.Deliver(kAck);
         link.OnPaceTick();  // the reload starts
       },
       true},
      {"uploading",
       [](DeviceLink& link, DeviceLinkTestPeer& peer, FakeSerialPort& port) {
         port.Open(QStringLiteral("ttyS0"));
         peer.LinkState() = LinkConnected;
         peer.paceTimer().start();
         link.ConnectionEvent(EventUpload);  // "下载数据..."
       },
       true},
      {"saving",
       [](DeviceLink& link, DeviceLinkTestPeer& peer, FakeSerialPort& port) {
         port.Open(QStringLiteral("ttyS0"));
         peer.LinkState() = LinkConnected;
         peer.paceTimer().start();
         link.WriteParam(0x0003, 1);     // the save waits for it
         link.StartModeSave(2, "Hall");  // "保存中..."
       },
       true},
      {"disconnected",
       [](DeviceLink& link, DeviceLinkTestPeer& peer, FakeSerialPort& port) {
         port.Open(QStringLiteral("ttyS0"));
         peer.LinkState() = LinkConnected;
         link.LinkBtnClick(false);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSerialPort port;
    RecordingLinkWindow window;
    DeviceLink link(port, window, [] {
      return QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyS1")};
    });
    DeviceLinkTestPeer peer(link);
    c.reach(link, peer, port);
    ASSERT_THAT(window.Messages, IsEmpty());
    port.ClearWrites();

    link.FormCloseQuery();
    if (c.goodbye) {
      EXPECT_THAT(port.Frames(), ElementsAre(kGoodbye));
    } else {
      EXPECT_THAT(port.Frames(), IsEmpty());
    }
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Sibling(QStringLiteral("ttyS1")), nullptr);  // no port stays open
    EXPECT_FALSE(peer.searchTimer().isActive());
    EXPECT_FALSE(peer.transferTimer().isActive());
    EXPECT_FALSE(peer.paceTimer().isActive());
    EXPECT_FALSE(window.DialogVisible);

    // Whatever comes late finds the link ended.
    port.ClearWrites();
    const int dialogUpdates = static_cast<int>(window.DialogUpdates.size());
    const int statusTexts = window.StatusTexts.size();
    for (int tick = 0; tick < 120; ++tick) {
      link.OnSearchTick();
      link.OnTransferTick();
      for (int k = 0; k < 50; ++k) link.OnPaceTick();
    }
    port.Deliver(Concat({kAck, kReplyChannel0, kAck}));
    link.ConnectionEvent(EventLinkLost);
    link.ConnectionEvent(EventConnectFailed);
    link.LinkBtnClick(true);
    link.WriteParam(0x0003, 2);
    EXPECT_THAT(window.Messages, IsEmpty());
    EXPECT_FALSE(window.DialogVisible);
    EXPECT_EQ(static_cast<int>(window.DialogUpdates.size()), dialogUpdates);
    EXPECT_EQ(window.StatusTexts.size(), statusTexts);
    EXPECT_THAT(port.Frames(), IsEmpty());
    EXPECT_FALSE(port.IsOpen());
  }
}

// A port that reports itself gone ends the link at once, whatever it was
// doing with the device; one message, and nothing more goes out or shows.
TEST_F(Connection, APortThatReportsItselfGoneEndsTheLinkAtOnce) {
  const struct {
    const char* name;
    std::function<void()> reach;
  } cases[] = {
      {"connected", [this] { Connect(/*deviceReady=*/false); }},
      {"sending",
       [this] {
         Connect();
         link.WriteParam(0x0003, 7);
       }},
      {"downloading",
       [this] {
         portNames = {QStringLiteral("ttyS0")};
         link.LinkBtnClick(true);
         port.Deliver(kAck);
       }},
      {"reloading after a recall",
       [this] {
         Connect();
         link.WriteParam(AddrCurrentMode, 3);
         Ack();
         Ticks(1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window.Messages.clear();
    c.reach();
    ASSERT_THAT(window.Messages, IsEmpty());
    port.Lose();
    EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("已断开连接!")));
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(link.LinkStatusText(), QStringLiteral("设备未连接"));
    EXPECT_FALSE(peer.transferTimer().isActive());
    EXPECT_FALSE(peer.paceTimer().isActive());
    EXPECT_FALSE(window.ConnectSelected);
    port.ClearWrites();
    for (int tick = 0; tick < 600; ++tick) {
      link.OnPaceTick();
      link.OnTransferTick();
    }
    EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("已断开连接!")));
    EXPECT_THAT(port.Frames(), IsEmpty());
  }
}

// A mode recall's acknowledgement starts the reload then and there; a mode
// save still completes on the next tick (its message box waits for the
// operator and must not open inside the receive handler).
TEST_F(Connection, TheRecallsAcknowledgementStartsTheReloadWithoutWaitingForATick) {
  Connect();
  link.StartModeSave(2, "Hall");
  Ack();
  EXPECT_THAT(window.Messages, IsEmpty());
  Ticks(1);
  EXPECT_THAT(window.Messages, ElementsAre(QStringLiteral("保存成功!")));

  link.WriteParam(AddrCurrentMode, 3);
  TakeFrames();
  Ack();
  EXPECT_TRUE(peer.transferTimer().isActive());
  EXPECT_EQ(link.LinkStatusText(), QStringLiteral("加载中..."));
  EXPECT_THAT(TakeFrames(), ElementsAre(kRequestChannel0));
}

// A port gone while the search waits is just a port that did not answer;
// the other ports still may.
TEST_F(Connection, APortGoneDuringTheSearchIsNoAnswer) {
  link.LinkBtnClick(true);
  port.Lose();
  EXPECT_THAT(window.Messages, IsEmpty());
  EXPECT_TRUE(peer.searchTimer().isActive());
  port.Sibling(QStringLiteral("ttyS2"))->Deliver(kAck);
  EXPECT_EQ(port.Name(), QStringLiteral("ttyS2"));
  EXPECT_TRUE(peer.transferTimer().isActive());
}

}  // namespace
}  // namespace aec::test

namespace aec::test {
namespace {

// A mode save sent on the old link, never acknowledged there, must not be
// reported as saved by the first acknowledgement of the next one.
TEST_F(Connection, ReconnectingDropsACompletionTheOldLinkWaitedFor) {
  Connect();
  peer.PendingEvent() = EventModeSaved;
  link.LinkBtnClick(false);
  link.LinkBtnClick(true);
  EXPECT_EQ(peer.PendingEvent(), std::nullopt);
  Connect();
  Ticks(1);
  EXPECT_TRUE(window.Messages.isEmpty()) << window.Messages.join(' ').toStdString();
}

}  // namespace
}  // namespace aec::test

namespace aec::test {
namespace {

// The requests of a transfer in the order they must go out, each once.
std::vector<Bytes> ExpectedRequests(LinkEvent event, const ChannelBlockTable& block) {
  std::vector<Bytes> requests;
  if (event == EventUpload) {
    for (int channel = 0; channel < EqChannelCount; ++channel) {
      requests.push_back(
          *BuildBlockFrame(CmdWrite, AddrChannelUpload, ChannelUploadPayload(block, channel)));
    }
    return requests;
  }
  const std::size_t count =
      event == EventDeviceFound ? FullDownloadRequestCount : ReloadRequestCount;
  for (std::size_t k = 0; k < count; ++k) requests.push_back(Hex(kFullDownloadRequests[k]));
  return requests;
}

// A device slower than the sequencer's first time limit: it answers every
// copy of every request `delayTicks` transferTimer ticks after the copy went out
// (replies for requests, acknowledgements for uploads), and may lose the
// very first copy on the line.
struct TransferCase {
  const char* name;
  LinkEvent event;
  friend void PrintTo(const TransferCase& c, std::ostream* os) { *os << c.name; }
};

class SlowDevice : public Connection, public ::testing::WithParamInterface<TransferCase> {
 protected:
  struct Run {
    std::vector<Bytes> requests;      // every frame the host sent, in order
    std::vector<int> answeredBefore;  // answers delivered before each frame went out
    int answers = 0;                  // answers delivered in all
    int answersAtConnect = -1;        // ... when the connected event fired
    ParamStore atConnect;             // the host's copy at that moment
    QString deviceIdAtConnect;
  };

  // Starts the transfer of `event` and runs transferTimer until it has ended and the
  // device has said all it will say.
  Run RunTransfer(LinkEvent event, int delayTicks, bool loseFirstCopy) {
    Connect();
    Run run;
    window.OnRefresh = [&] {
      run.answersAtConnect = run.answers;
      run.atConnect = link.Params();
      run.deviceIdAtConnect = window.DeviceId;
    };
    link.ConnectionEvent(event);
    std::multimap<int, Bytes> due;
    int tick = 0;
    const auto collect = [&] {
      for (const Bytes& frame : TakeFrames()) {
        run.requests.push_back(frame);
        run.answeredBefore.push_back(run.answers);
        if (loseFirstCopy && run.requests.size() == 1) continue;
        due.emplace(tick + delayTicks, frame[3] == CmdRead ? DeviceReply(frame) : kAck);
      }
    };
    for (; tick < 5000 && (peer.transferTimer().isActive() || !due.empty()); ++tick) {
      collect();
      while (!due.empty() && due.begin()->first <= tick) {
        const Bytes answer = due.begin()->second;
        due.erase(due.begin());
        ++run.answers;  // counted first: the next step may go out while it is taken
        port.Deliver(answer);
      }
      if (peer.transferTimer().isActive()) link.OnTransferTick();
    }
    collect();
    window.OnRefresh = nullptr;
    return run;
  }

  // The transfer sent each request once in order, the first one twice
  // (unanswered after 11 ticks), and connected once, after the last answer.
  void ExpectCompleteTransfer(LinkEvent event, const Run& run, const ChannelBlockTable& uploaded) {
    std::vector<Bytes> expected = ExpectedRequests(event, uploaded);
    expected.insert(expected.begin(), expected.front());
    ASSERT_EQ(run.requests.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(HexBytes(run.requests[k]), HexBytes(expected[k])) << "request " << k;
    }
    EXPECT_THAT(window.Messages, IsEmpty());
    EXPECT_EQ(window.RefreshCount, 1);
    EXPECT_EQ(run.answersAtConnect, run.answers);
    EXPECT_EQ(peer.LinkState(), LinkConnected);
    EXPECT_FALSE(peer.transferTimer().isActive());
    EXPECT_TRUE(peer.paceTimer().isActive());
  }

  // Every reply of a download or reload is where it belongs when the pages
  // are refreshed.
  void ExpectRepliesInPlace(LinkEvent event, const Run& run) {
    const ParamStore& store = run.atConnect;
    for (int c = 0; c < EqChannelCount; ++c) {
      for (int i = 0; i < static_cast<int>(ChannelUploadValueCount(c)); ++i) {
        ASSERT_EQ(store.ChannelBlock.Get(c, i), c * 1000 + i) << c << "/" << i;
      }
    }
    if (event != EventDeviceFound) return;
    for (int m = 0; m < ModeCount; ++m) {
      EXPECT_EQ(store.ModeNames[static_cast<std::size_t>(m)], std::string("Mode ") + char('A' + m));
    }
    EXPECT_EQ(store.ModeNames[ModeCount], "");
    for (int i : {3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 32, 33, 34}) {
      EXPECT_EQ(store.ChannelBlock.Get(ChannelSystem, i), 500 + i) << i;
    }
    EXPECT_EQ(store.SystemPassword, "123456");
    EXPECT_EQ(store.KeyLockPassword, "4321");
    EXPECT_EQ(run.deviceIdAtConnect, QStringLiteral("1234ABCD"));
  }

  // An upload frame goes out only once the device has answered every earlier
  // frame it is going to answer: no acknowledgement answers two channels.
  static void ExpectUploadPacedByItsOwnAnswers(const Run& run, int lost) {
    for (std::size_t k = 2; k < run.requests.size(); ++k) {
      EXPECT_EQ(run.answeredBefore[k], static_cast<int>(k) - lost) << "frame " << k;
    }
  }

  ChannelBlockTable FillBlockForUpload() {
    ChannelBlockTable& block = link.Params().ChannelBlock;
    for (int c = 0; c < EqChannelCount; ++c) {
      for (int i = 0; i < static_cast<int>(ChannelUploadValueCount(c)); ++i) {
        block.Set(c, i, 7 * c + i);
      }
    }
    return block;
  }
};

TEST_P(SlowDevice, AnsweringBothCopiesOfTheFirstRequestLateCreditsEachAnswerOnce) {
  const LinkEvent event = GetParam().event;
  const ChannelBlockTable uploaded = FillBlockForUpload();
  const Run run = RunTransfer(event, /*delayTicks=*/15, /*loseFirstCopy=*/false);
  ExpectCompleteTransfer(event, run, uploaded);
  EXPECT_EQ(run.answers, static_cast<int>(run.requests.size()));  // both copies answered
  if (event == EventUpload) {
    ExpectUploadPacedByItsOwnAnswers(run, 0);
  } else {
    ExpectRepliesInPlace(event, run);
  }
}

TEST_P(SlowDevice, AnsweringOnlyTheResentFirstRequestCompletesTheTransfer) {
  const LinkEvent event = GetParam().event;
  const ChannelBlockTable uploaded = FillBlockForUpload();
  const Run run = RunTransfer(event, /*delayTicks=*/3, /*loseFirstCopy=*/true);
  ExpectCompleteTransfer(event, run, uploaded);
  EXPECT_EQ(run.answers, static_cast<int>(run.requests.size()) - 1);
  if (event == EventUpload) {
    ExpectUploadPacedByItsOwnAnswers(run, 1);
  } else {
    ExpectRepliesInPlace(event, run);
  }
}

INSTANTIATE_TEST_SUITE_P(Transfers, SlowDevice,
                         ::testing::Values(TransferCase{"Download", EventDeviceFound},
                                           TransferCase{"Reload", EventModeSwitched},
                                           TransferCase{"Upload", EventUpload}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aec::test
