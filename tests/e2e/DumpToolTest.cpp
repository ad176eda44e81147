// aec-dump against aec-device-sim, both as real programs.
#include <QProcess>
#include <QRegularExpression>

#include "LinkFixture.h"
#include "SimPty.h"

namespace aec::e2e {
namespace {

// Runs aec-dump against aec-device-sim, both as child processes. SetUp starts the simulator with a
// fixed random seed and reads the pty path it prints as its first line. Each fixture test passes
// that path to aec-dump through Dump, which waits for the tool to exit and collects its stdout,
// stderr and exit code. TearDown stops the simulator after every test. One test instead runs
// SimPty in this process so it can seed the device's memory before the tool reads it.
class DumpTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seeded content names its modes "Mode 1" to "Mode 15".
    sim.start(QStringLiteral(AEC_DEVICE_SIM_PATH), {"--random-state", "1"});
    // Both waits allow 10 s. The simulator prints its pty path as a whole line, so canReadLine
    // turning true means the path is ready.
    ASSERT_TRUE(sim.waitForStarted(10000));
    ASSERT_TRUE(WaitUntil([this] { return sim.canReadLine(); }, 10000));
    ptyPath = QString::fromUtf8(sim.readLine()).trimmed();
    ASSERT_TRUE(ptyPath.startsWith('/')) << ptyPath.toStdString();
  }
  void TearDown() override {
    // waitForFinished gives the terminated simulator up to 5 s to exit before the QProcess is
    // destroyed.
    sim.terminate();
    sim.waitForFinished(5000);
  }
  // Runs aec-dump to the end; returns its exit code.
  int Dump(const QStringList& args, QString* out, QString* err) {
    QProcess dump;
    dump.start(QStringLiteral(AEC_DUMP_PATH), args);
    // This is EXPECT rather than ASSERT, so a run past 120 s still has its output read and an exit
    // code returned for the test's own checks.
    EXPECT_TRUE(dump.waitForFinished(120000));
    *out = QString::fromUtf8(dump.readAllStandardOutput());
    *err = QString::fromUtf8(dump.readAllStandardError());
    return dump.exitCode();
  }
  QProcess sim;
  QString ptyPath;
};

TEST_F(DumpTool, PrintsTheDeviceStateAndSaysGoodbye) {
  QString out, err;
  // The first port does not exist, so exit code 0 shows the tool went on to the next --port.
  // --trace adds the '> ' and '< ' frame lines that the loop below sorts out.
  ASSERT_EQ(Dump({"--port", "/dev/aec-no-such-port", "--port", ptyPath, "--trace"}, &out, &err), 0)
      << err.toStdString();
  QStringList state;
  int sent = 0;
  // Lines starting with '> ' are counted as sent frames, '< ' lines are dropped, and every other
  // line is device state.
  for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
    if (line.startsWith("> ")) {
      ++sent;
    } else if (!line.startsWith("< ")) {
      state << line;
    }
  }
  // That is 3 header lines, 15 mode lines and 10 channel lines, 28 in all.
  ASSERT_EQ(state.size(), 3 + 15 + 10) << out.toStdString();
  EXPECT_EQ(state[0], "identifier 1234ABCD");
  EXPECT_EQ(state[1], "system-password 123456");
  EXPECT_EQ(state[2], "keylock-password 1234");
  // The names without the blanks the device pads them with.
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(state[2 + n], QStringLiteral("mode %1 Mode %1").arg(n));
  for (int c = 0; c < 10; ++c) {
    // Channel lines start at index 18, after 3 header lines and 15 mode lines. Each holds the
    // word, the channel number, then as many values as that channel's upload carries.
    const QStringList fields = state[18 + c].split(' ');
    EXPECT_EQ(fields[0], "channel");
    EXPECT_EQ(fields[1].toInt(), c);
    EXPECT_EQ(fields.size() - 2, static_cast<int>(ChannelUploadValueCount(c))) << c;
  }
  // Greeting, 42 requests and the goodbye at least; the last frame is the goodbye.
  EXPECT_GE(sent, 44);
  EXPECT_TRUE(out.contains("> FC B1 06 A7 09 30 AA 00 37"));
  EXPECT_TRUE(err.contains(QStringLiteral("设备已连接")));
}

TEST_F(DumpTool, TimingPrintsTheSearchTheDownloadAndEachPhase) {
  QString out, err;
  ASSERT_EQ(Dump({"--port", ptyPath, "--timing"}, &out, &err), 0) << err.toStdString();
  QStringList times;
  // --timing lines start with 'time '; mid(5) cuts that prefix off before matching.
  for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
    if (line.startsWith("time ")) times << line.mid(5);
  }
  // Group 1 is the name, group 2 the seconds with three decimals, and group 4 the optional request
  // count. For example, '  search 1.250 s' gives 'search' and '1.250', with group 4 empty.
  const QRegularExpression seconds(
      QStringLiteral("^ *([a-z ]+) (\\d+\\.\\d{3}) s( \\((\\d+) requests?\\))?$"));
  QStringList names;
  int requests = 0;
  double phases = 0;
  double download = -1;
  for (const QString& line : times) {
    const QRegularExpressionMatch m = seconds.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    names << m.captured(1);
    if (m.captured(1) == "download") download = m.captured(2).toDouble();
    // Only lines carrying a request count are summed as phases.
    if (!m.captured(4).isEmpty()) {
      requests += m.captured(4).toInt();
      phases += m.captured(2).toDouble();
    }
  }
  EXPECT_EQ(names, (QStringList{"search", "download", "channels", "mode names", "system values",
                                "volumes", "device id"}));
  // That is 42 requests in all, the same count the trace test allows between greeting and goodbye.
  EXPECT_EQ(requests, 9 + 15 + 14 + 3 + 1);
  EXPECT_NEAR(phases, download, 0.005);  // the phases make up the download
}

TEST_F(DumpTool, NoDeviceExitsOneWithTheMessage) {
  QString out, err;
  // With only a missing port the tool exits 1, names the port in the message on stderr, and prints
  // nothing on stdout.
  EXPECT_EQ(Dump({"--port", "/dev/aec-no-such-port"}, &out, &err), 1);
  EXPECT_TRUE(err.contains(QStringLiteral("连接失败!\n/dev/aec-no-such-port: no such port\n")))
      << err.toStdString();
  EXPECT_TRUE(out.isEmpty());
}

// --values against a device whose memory holds known values: each value is
// printed as the window shows it, with its unit or the name of its choice.
TEST(DumpToolValues, PrintsEachValueAsTheWindowShowsIt) {
  SimPty device;  // factory state: mode 1, "KTV" padded to 20 characters, is current
  ASSERT_TRUE(device.Start());
  const struct {
    int channel;
    int index;  // in the memory's layout, the Sing set
    int value;
    const char* line;
  } cases[] = {
      {ChannelMusic, EqFieldIndex(ChannelMusic, 0, EqFieldGain), 150,
       "value music EQ1.gain 6.0 dB"},
      {ChannelMain, EqFieldIndex(ChannelMain, 1, EqFieldFreq), 168, "value main EQ2.freq 500.0 Hz"},
      {ChannelMicB, EqFieldIndex(ChannelMicB, 2, EqFieldQ), 0, "value mic-b EQ3.q 0.40"},
      {ChannelMain, EqFieldIndex(ChannelMain, 0, EqFieldType), 1, "value main EQ1.type LSEQ"},
      {ChannelSub, 8, 1, "value sub MusHPType Butterworth 24dB"},
      {ChannelMicA, 1, 2, "value mic-a FBERadio 2"},
      {ChannelMicA, 0, 1, "value mic-a HPFre 19.7Hz"},
      {ChannelEcho, 0, 0, "value echo EffPhase -"},
      {ChannelEcho, 1, 77, "value echo EffLevel 77 %"},
      {ChannelMain, 26, 1, "value main Lmute on"},
  };
  // The values go into the running simulator's memory before aec-dump starts, so its download
  // reads them.
  device.WithProcessor([&](SimProcessor& processor) {
    for (const auto& c : cases) processor.MutableState().memory.Set(c.channel, c.index, c.value);
  });
  QProcess dump;
  dump.start(QStringLiteral(AEC_DUMP_PATH),
             {"--port", QString::fromStdString(device.SlavePath()), "--values"});
  ASSERT_TRUE(dump.waitForFinished(120000));
  const QString err = QString::fromUtf8(dump.readAllStandardError());
  ASSERT_EQ(dump.exitCode(), 0) << err.toStdString();
  const QStringList lines =
      QString::fromUtf8(dump.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  const std::string shown = lines.join('\n').toStdString();
  for (const auto& c : cases) EXPECT_TRUE(lines.contains(QString::fromUtf8(c.line))) << c.line;
  EXPECT_TRUE(lines.contains("mode 1 KTV")) << shown;
  EXPECT_TRUE(lines.contains("value system Mode 1-KTV")) << shown;
  // The raw rows stay; every channel has its values, and every line has a text.
  EXPECT_EQ(lines.filter(QRegularExpression("^channel ")).size(), 10);
  // A value line names its channel, then a field, then a non-blank text. Channels are collected in
  // order of first appearance.
  const QRegularExpression valueLine(QStringLiteral("^value ([a-z-]+) \\S+ \\S.*$"));
  QStringList channels;
  for (const QString& line : lines.filter(QRegularExpression("^value "))) {
    const QRegularExpressionMatch m = valueLine.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    if (!channels.contains(m.captured(1))) channels << m.captured(1);
  }
  // All ten channels must each have at least one value line, first appearing in this order.
  EXPECT_EQ(channels, (QStringList{"music", "mic-a", "mic-b", "echo", "reverb", "main", "sub",
                                   "center", "surround", "system"}));
}

TEST_F(DumpTool, HelpPrintsTheUsage) {
  QString out, err;
  EXPECT_EQ(Dump({"--help"}, &out, &err), 0);
  EXPECT_TRUE(out.startsWith("usage: aec-dump")) << out.toStdString();
}

TEST_F(DumpTool, BadArgumentsPrintUsage) {
  QString out, err;
  // An unknown option exits 2 with the usage on stderr.
  EXPECT_EQ(Dump({"--hold", "soon"}, &out, &err), 2);
  EXPECT_TRUE(err.contains("usage: aec-dump"));
}

}  // namespace
}  // namespace aec::e2e
