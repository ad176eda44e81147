// aec-preset as a real program against the simulated processor on a pty. The
// device runs in this process so its memory and what it received can be read.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Frames.h"
#include "PresetFormat.h"
#include "SimPty.h"

namespace aec::e2e {
namespace {

// Runs aec-preset as a child process against simulators living in this process. save reads one
// device's channels into a file, show prints a file, and load sends a file's channels to a device.
// Helpers fill a simulator's memory, list what a preset carries, build the expected show output,
// and write files scrambled the way the program stores them. The tests then compare device memory
// and frame logs with what the tool printed and how it exited. NoSuchPort is a path that does not
// exist, used to make connection fail.
constexpr const char* NoSuchPort = "/dev/aec-no-such-port";

struct ToolRun {
  int exitCode = -1;  // -1: did not finish or crashed
  QString out;
  QString err;
  // This is the wall time from starting the tool to its exit.
  qint64 elapsedMs = 0;
};

ToolRun RunPresetTool(const QStringList& args) {
  ToolRun run;
  QProcess tool;
  QElapsedTimer clock;
  clock.start();
  tool.start(QStringLiteral(AEC_PRESET_PATH), args);
  const bool finished = tool.waitForFinished(120000);
  EXPECT_TRUE(finished) << args.join(' ').toStdString();
  run.elapsedMs = clock.elapsed();
  run.out = QString::fromUtf8(tool.readAllStandardOutput());
  run.err = QString::fromUtf8(tool.readAllStandardError());
  // A crash or timeout leaves exitCode at -1, so it never passes as 0, 1 or 2.
  if (finished && tool.exitStatus() == QProcess::NormalExit) run.exitCode = tool.exitCode();
  return run;
}

// Gives the device's audio rows a content of its own: `salt` tells devices apart.
void FillAudioRows(SimPty& device, int salt) {
  // Each cell becomes (salt + c*131 + i*17) % 1000. With salt 1, channel 1 column 2 is 166; with
  // salt 500 it is 665.
  device.WithProcessor([salt](SimProcessor& processor) {
    ChannelBlockTable& memory = processor.MutableState().memory;
    for (int c = 0; c < EqChannelCount; ++c) {
      for (int i = 0; i < ChannelBlockColumns; ++i)
        memory.Set(c, i, (salt + c * 131 + i * 17) % 1000);
    }
  });
}

// What a preset carries to the device: channels 0 to 8, as many values each
// as a channel upload holds, channel after channel.
std::vector<std::int32_t> AudioValues(const ChannelBlockTable& memory) {
  std::vector<std::int32_t> values;
  for (int c = 0; c < EqChannelCount; ++c) {
    // Only the first ChannelUploadValueCount(c) columns are taken; the rest of the row is left
    // out.
    const int count = static_cast<int>(ChannelUploadValueCount(c));
    for (int i = 0; i < count; ++i) values.push_back(memory.Get(c, i));
  }
  return values;
}

// "show" output expected for a device memory: one line per audio channel.
QString ShowText(const ChannelBlockTable& memory) {
  QString text;
  for (int c = 0; c < EqChannelCount; ++c) {
    text += QStringLiteral("channel %1").arg(c);
    const int count = static_cast<int>(ChannelUploadValueCount(c));
    // Each value follows 'channel N' after one space, and each line ends with a line end, so the
    // whole text can be compared exactly with the tool's stdout.
    for (int i = 0; i < count; ++i) text += QStringLiteral(" %1").arg(memory.Get(c, i));
    text += QLatin1Char('\n');
  }
  return text;
}

bool IsChannelUpload(const Bytes& frame) {
  // Bytes 4 and 5 hold the address, high byte first. The size check keeps both reads inside the
  // frame, with at least one byte after them.
  return frame.size() > 6 && frame[4] == (AddrChannelUpload >> 8) &&
         frame[5] == (AddrChannelUpload & 0xFF);
}

class PresetTool : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  static void StartDevice(SimPty& device) {
    std::string error;
    ASSERT_TRUE(device.Start(&error)) << error;
  }
  static QString PathOf(const SimPty& device) { return QString::fromStdString(device.SlavePath()); }

  // Writes a file of the given plain lines, scrambled as the program stores them.
  static void WritePlainLines(const QString& path, const std::vector<std::string>& plain) {
    // Each plain line is scrambled on its own before the lines are joined. A short write fails the
    // test.
    std::vector<std::string> stored;
    for (const std::string& line : plain) stored.push_back(ScrambleLine(line));
    const std::string bytes = JoinPresetLines(stored);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
  }

  // A good file's plain lines, holding a recognisable block.
  static std::vector<std::string> GoodPlainLines() {
    ChannelBlockTable block;
    for (int c = 0; c < PresetChannelCount; ++c) {
      // Cell (c, j) holds (c*7 + j) % 50, for example 10 at channel 1 column 3, up to each
      // channel's last preset column.
      for (int j = 0; j <= PresetLastColumn(c); ++j) block.Set(c, j, (c * 7 + j) % 50);
    }
    return PresetPlainLines(block);
  }

  QTemporaryDir dir;
};

TEST_F(PresetTool, SaveThenLoadCopiesOneDevicesChannelsIntoAnother) {
  SimPty source;
  SimPty target;
  // The devices are filled with different salts before Start, so their audio values differ, as the
  // ASSERT_NE below confirms.
  FillAudioRows(source, 1);
  FillAudioRows(target, 500);
  StartDevice(source);
  StartDevice(target);
  const SimDeviceState saved = source.Snapshot();
  const SimDeviceState before = target.Snapshot();
  ASSERT_NE(AudioValues(saved.memory), AudioValues(before.memory));

  const QString file = dir.filePath(QStringLiteral("backup.Zmcf"));
  // The first port does not exist, so success shows save goes on to the next --port.
  const ToolRun save =
      RunPresetTool({"save", file, "--port", NoSuchPort, "--port", PathOf(source)});
  ASSERT_EQ(save.exitCode, 0) << save.err.toStdString();
  EXPECT_TRUE(source.LogSnapshot().goodbyeReceived);

  // The file is the program's: it passes the loader's tests and holds the device's channels.
  const ToolRun show = RunPresetTool({"show", file});
  ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
  EXPECT_EQ(show.out, ShowText(saved.memory));

  const ToolRun load = RunPresetTool({"load", file, "--port", PathOf(target)});
  ASSERT_EQ(load.exitCode, 0) << load.err.toStdString();
  const SimDeviceState after = target.Snapshot();
  EXPECT_EQ(AudioValues(after.memory), AudioValues(saved.memory));
  // A preset carries the audio channels only; the system row stays the target's.
  EXPECT_TRUE(
      std::ranges::equal(after.memory.Row(ChannelSystem), before.memory.Row(ChannelSystem)));
  const SimLog log = target.LogSnapshot();
  // There must be exactly one channel upload frame per audio channel.
  EXPECT_EQ(std::ranges::count_if(log.frames, IsChannelUpload), EqChannelCount);
  EXPECT_TRUE(log.goodbyeReceived);
  EXPECT_TRUE(load.err.contains(QStringLiteral("下载数据..."))) << load.err.toStdString();

  // Wall times are printed for information; nothing checks them.
  std::printf("[ wall time ] save %lld ms, load %lld ms\n", static_cast<long long>(save.elapsedMs),
              static_cast<long long>(load.elapsedMs));
}

TEST_F(PresetTool, RefusedFilesAreReportedAndNothingIsSent) {
  struct Case {
    const char* name;
    std::function<void(std::vector<std::string>&)> spoil;  // nothing: the file is missing
    const char* message;
  };
  // Each case spoils a good file one way: a checksum off by one, a wrong first line, an extra
  // empty line at the end, or no file at all.
  const std::vector<Case> cases = {
      {"bad-checksum",
       [](std::vector<std::string>& lines) {
         const std::string_view last = lines.back();
         // This reads the number after the first space of the last line. Writing it back plus one
         // leaves a sum that no longer matches the content.
         const int sum = std::stoi(std::string(last.substr(last.find(' ') + 1)));
         lines.back() = "CCCCK: " + std::to_string(sum + 1);
       },
       "数据文件损坏!"},
      {"bad-header", [](std::vector<std::string>& lines) { lines[0] = "Q7 234"; }, "文件格式错误!"},
      {"extra-line", [](std::vector<std::string>& lines) { lines.emplace_back(); },
       "数据文件损坏!"},
      {"missing", nullptr, "文件不存在"},
  };
  SimPty device;
  StartDevice(device);
  const SimDeviceState before = device.Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".Zmcf"));
    if (c.spoil) {
      std::vector<std::string> lines = GoodPlainLines();
      c.spoil(lines);
      WritePlainLines(file, lines);
    }
    for (const char* command : {"show", "load"}) {
      SCOPED_TRACE(command);
      QStringList args{command, file};
      // show takes no --port, since that is a usage error, so only load gets the device's port.
      if (std::string_view(command) == "load") args << "--port" << PathOf(device);
      const ToolRun run = RunPresetTool(args);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
      EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
  }
  const SimLog log = device.LogSnapshot();
  // No show or load of a refused file may send a frame or a stray byte, and the device's whole
  // state must stay equal.
  EXPECT_EQ(log.framesReceived, 0u);
  EXPECT_EQ(log.garbageBytes, 0u);
  EXPECT_TRUE(device.Snapshot() == before);
}

TEST_F(PresetTool, WithoutADeviceSaveAndLoadFail) {
  const QString good = dir.filePath(QStringLiteral("good.Zmcf"));
  WritePlainLines(good, GoodPlainLines());
  const QString old = dir.filePath(QStringLiteral("old.Zmcf"));
  {
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This is an existing file whose content must survive a save that cannot connect.
    ASSERT_EQ(file.write("kept"), 4);
  }
  for (const QStringList& args : {QStringList{"save", old, "--port", NoSuchPort},
                                  QStringList{"load", good, "--port", NoSuchPort}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const ToolRun run = RunPresetTool(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("连接失败!"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
  }
  QFile file(old);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file still holds 'kept', so a failed save leaves an existing file as it was.
  EXPECT_EQ(file.readAll(), "kept");
}

TEST_F(PresetTool, SaveThatCannotWriteTheFileFailsAfterSayingGoodbye) {
  SimPty device;
  StartDevice(device);
  // The folder does not exist, so the file cannot be created. The session with the device still
  // ends with a goodbye.
  const QString file = dir.filePath(QStringLiteral("no-such-folder/backup.Zmcf"));
  const ToolRun run = RunPresetTool({"save", file, "--port", PathOf(device)});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("无法创建文件!"))) << run.err.toStdString();
  EXPECT_TRUE(device.LogSnapshot().goodbyeReceived);
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PresetTool, LoadFailsWhenTheDeviceFallsSilentDuringTheUpload) {
  // Greeting and the full download's 42 requests are answered; the upload is not.
  SimOptions options;
  options.faults.silentAfterFrames = 43;
  SimPty device(options);
  StartDevice(device);
  const SimDeviceState before = device.Snapshot();
  const QString file = dir.filePath(QStringLiteral("good.Zmcf"));
  WritePlainLines(file, GoodPlainLines());

  const ToolRun run = RunPresetTool({"load", file, "--port", PathOf(device)});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("连接失败!"))) << run.err.toStdString();
  const SimLog log = device.LogSnapshot();
  // At least one upload reached the device, yet its audio values are as before.
  EXPECT_GE(std::ranges::count_if(log.frames, IsChannelUpload), 1);
  EXPECT_EQ(AudioValues(device.Snapshot().memory), AudioValues(before.memory));
}

TEST_F(PresetTool, UsageErrorsExitTwoAndHelpExitsZero) {
  // The cases are no command, an unknown command, a missing file, an extra file, --port without a
  // path, an unknown option, --port given to show, and an empty file name. Each must exit 2 with
  // the usage on stderr.
  const std::vector<QStringList> bad = {
      {},
      {"copy", "x.Zmcf"},
      {"show"},
      {"load", "a.Zmcf", "b.Zmcf"},
      {"save", "x.Zmcf", "--port"},
      {"load", "x.Zmcf", "--speed", "9600"},
      {"show", "x.Zmcf", "--port", NoSuchPort},
      {"save", ""},
  };
  for (const QStringList& args : bad) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const ToolRun run = RunPresetTool(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("aec-preset: "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("usage: aec-preset")));
    EXPECT_TRUE(run.out.isEmpty());
  }
  // --help exits 0 even after other arguments. It prints the usage, which mentions "overwritten",
  // on stdout and nothing on stderr.
  for (const QStringList& args : {QStringList{"--help"}, QStringList{"save", "x", "--help"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const ToolRun run = RunPresetTool(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("usage: aec-preset"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("overwritten")));
    EXPECT_TRUE(run.err.isEmpty());
  }
}

}  // namespace
}  // namespace aec::e2e
