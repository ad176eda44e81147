// aec-eq as a real program: fit without a device, and export and import
// against the simulated processor on a pty. The device runs in this process so
// its memory and what it received can be read.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "EqExchange.h"
#include "ParamTables.h"
#include "ScaleTables.h"
#include "SimPty.h"

namespace aec::e2e {
namespace {

struct ToolRun {
  int exitCode = -1;  // -1: did not finish or crashed
  QString out;
  QString err;
};

ToolRun RunEqTool(const QStringList& args) {
  QProcess tool;
  tool.start(QStringLiteral(AEC_EQ_PATH), args);
  const bool finished = tool.waitForFinished(120000);
  EXPECT_TRUE(finished) << args.join(' ').toStdString();
  ToolRun run;
  run.out = QString::fromUtf8(tool.readAllStandardOutput());
  run.err = QString::fromUtf8(tool.readAllStandardError());
  if (finished && tool.exitStatus() == QProcess::NormalExit) run.exitCode = tool.exitCode();
  return run;
}

QString WriteText(const QTemporaryDir& dir, const QString& name, const QString& text) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text.toUtf8());
  return path;
}

// One filter of a test file, on the device's grid: the file names the scale
// entries' own values, so each must come back as its index.
struct GridFilter {
  const char* type;  // PK, LSC or HSC
  int freqIndex;
  double gainDb;
  int gainIndex;  // (gainDb + 24) * 5, clamped to 0-180
  int qIndex;
};

QString FilterLine(int number, const GridFilter& f) {
  return QStringLiteral("Filter %1: ON %2 Fc %3 Hz Gain %4 dB Q %5\n")
      .arg(number)
      .arg(QLatin1String(f.type))
      .arg(QLatin1String(FreqScale.Text(f.freqIndex).data(), FreqScale.Text(f.freqIndex).size()))
      .arg(f.gainDb)
      .arg(QLatin1String(QScale.Text(f.qIndex).data(), QScale.Text(f.qIndex).size()));
}

int TypeCode(const char* type) {
  const std::string name = type;
  return name == "PK" ? 0 : name == "LSC" ? 1 : 2;
}

// The column of a band field in the device memory, in set `dance`.
int MemoryColumn(int channel, int band, int field, bool dance) {
  return BlockIndexOf(channel, EqFieldIndex(channel, band, field), dance ? 1 : 0);
}

std::vector<EqBandFields> MemoryBands(const ChannelBlockTable& memory, int channel, bool dance) {
  std::vector<EqBandFields> bands(static_cast<std::size_t>(EqBandCount[channel]));
  for (std::size_t b = 0; b < bands.size(); ++b) {
    for (int f = 0; f < EqFieldCount; ++f) {
      bands[b][static_cast<std::size_t>(f)] =
          memory.Get(channel, MemoryColumn(channel, static_cast<int>(b), f, dance));
    }
  }
  return bands;
}

// The bands a fit of `filters` gives on a channel whose bands are `before`:
// the filters in order (the Q slot the type does not use keeps its value),
// then bands flat as the EQ reset leaves them. The device from the factory
// holds every band that way (its Sing set).
std::vector<EqBandFields> FittedBands(int channel, const std::vector<GridFilter>& filters,
                                      const std::vector<EqBandFields>& before) {
  std::vector<EqBandFields> bands = MemoryBands(FactorySimState().memory, channel, false);
  for (std::size_t b = 0; b < filters.size(); ++b) {
    const GridFilter& f = filters[b];
    const int type = TypeCode(f.type);
    EqBandFields& band = bands[b];
    band = before[b];
    band[EqFieldType] = type;
    band[EqFieldFreq] = f.freqIndex;
    band[EqFieldGain] = f.gainIndex;
    band[type == 0 ? EqFieldQ : EqFieldQAlt] = f.qIndex;
  }
  return bands;
}

QStringList BandLines(const std::vector<EqBandFields>& bands) {
  const char* names[] = {"PK", "LSC", "HSC"};
  QStringList lines;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    const EqBandFields& band = bands[b];
    const int type = band[EqFieldType];
    lines << QStringLiteral("band %1 %2 %3 %4 %5")
                 .arg(b + 1)
                 .arg(QLatin1String(names[type]))
                 .arg(band[EqFieldFreq])
                 .arg(band[EqFieldGain])
                 .arg(band[type == 0 ? EqFieldQ : EqFieldQAlt]);
  }
  return lines;
}

QString FileOf(const std::vector<GridFilter>& filters) {
  QString text;
  for (std::size_t k = 0; k < filters.size(); ++k) {
    text += FilterLine(static_cast<int>(k) + 1, filters[k]);
  }
  return text;
}

const std::vector<GridFilter> ThreeFilters = {
    {"PK", 100, 2.2, 131, 30},
    {"LSC", 40, -6.6, 87, 10},
    {"HSC", 320, 4.4, 142, 12},
};

TEST(EqTool, FitPrintsEachBandThenWhatWasSkippedAndClampedAndTheDeviation) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::vector<GridFilter> used = {
      {"PK", 100, 2.2, 131, 30},
      {"LSC", 40, -6.6, 87, 10},
      {"HSC", 280, 15, 180, 12},  // over +12 dB: the device's top
  };
  const QString text = FilterLine(1, used[0]) + FilterLine(2, used[1]) +
                       QStringLiteral("Filter 3: OFF PK Fc 500 Hz Gain 3 dB Q 1\n") +
                       FilterLine(4, used[2]);
  const QString path = WriteText(dir, QStringLiteral("room.txt"), text);
  const ToolRun run = RunEqTool({"fit", path, "--channel", "main"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  QStringList lines = run.out.split('\n');
  ASSERT_EQ(lines.takeLast(), QString());  // the output ends with a line end
  ASSERT_FALSE(lines.isEmpty());
  const QString deviation = lines.takeLast();
  const QStringList expected =
      BandLines(FittedBands(ChannelMain, used,
                            MemoryBands(FactorySimState().memory, ChannelMain, false))) +
      QStringList{"skipped line 3: Filter 3 is OFF",
                  "clamped Filter 4: gain +15.0 dB set to +12.0 dB"};
  EXPECT_EQ(lines, expected) << run.out.toStdString();
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^max-deviation (\\d+\\.\\d\\d) dB$")).match(deviation);
  ASSERT_TRUE(m.hasMatch()) << deviation.toStdString();
  // The library's figure, to the hundredth; the shelf clamped by 3 dB shows in it.
  const auto parsed = ParseEqText(text.toStdString());
  ASSERT_TRUE(std::holds_alternative<ParsedEqText>(parsed));
  const auto fitted = FitToChannel(std::get<ParsedEqText>(parsed), ChannelMain,
                                   MemoryBands(FactorySimState().memory, ChannelMain, false));
  ASSERT_TRUE(std::holds_alternative<EqFitReport>(fitted));
  EXPECT_EQ(m.captured(1), QString::number(std::get<EqFitReport>(fitted).maxDeviationDb, 'f', 2));
  EXPECT_GT(m.captured(1).toDouble(), 2.0);
}

TEST(EqTool, RefusedFilesExitOneWithTheReasonAndPrintNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* channel;
    const char* text;  // nullptr: no such file
    QStringList reasonMentions;
  } cases[] = {
      {"main", "# room\nFilter 1: ON NO Fc 100 Hz Gain 0 dB Q 1\n", {"line 2", "'NO'"}},
      {"sub", "Filter 1: ON PK Fc 100 Hz Gain 2,5 dB Q 1\n", {"line 1", "comma"}},
      {"echo", nullptr, {"no-such.txt"}},
      {"echo",
       "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\nFilter 2: ON PK Fc 200 Hz Gain 1 dB Q 1\n"
       "Filter 3: ON PK Fc 300 Hz Gain 1 dB Q 1\nFilter 4: ON PK Fc 400 Hz Gain 1 dB Q 1\n",
       {"4 filters", "3 bands"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "no file");
    const QString path =
        c.text ? WriteText(dir, QStringLiteral("f%1.txt").arg(++n), QString::fromUtf8(c.text))
               : dir.filePath(QStringLiteral("no-such.txt"));
    const ToolRun run = RunEqTool({"fit", path, "--channel", c.channel});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("aec-eq: ") + path + QStringLiteral(": ")))
        << run.err.toStdString();
    for (const QString& mention : c.reasonMentions) {
      EXPECT_TRUE(run.err.contains(mention)) << mention.toStdString() << "\n"
                                             << run.err.toStdString();
    }
  }
}

TEST(EqTool, ImportOfARefusedFileSendsNothing) {
  SimPty device;
  ASSERT_TRUE(device.Start());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path =
      WriteText(dir, QStringLiteral("bad.txt"), QStringLiteral("Filter 1: ON AP Fc 1 Hz\n"));
  const ToolRun run = RunEqTool(
      {"import", path, "--channel", "main", "--port", QString::fromStdString(device.SlavePath())});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("line 1"))) << run.err.toStdString();
  EXPECT_EQ(device.LogSnapshot().framesReceived, 0U);
}

TEST(EqTool, UsageErrorsExitTwoBeforeAnythingIsRead) {
  const struct {
    QStringList args;
    const char* reason;
  } cases[] = {
      {{}, "no command"},
      {{"play", "room.txt"}, "unknown command 'play'"},
      {{"fit", "room.txt"}, "fit needs --channel NAME"},
      {{"fit", "--channel", "main"}, "fit needs a FILE"},
      {{"fit", "room.txt", "--channel", "side"}, "unknown channel 'side'"},
      {{"fit", "room.txt", "--channel", "reverb"}, "the reverb channel has no EQ bands"},
      {{"fit", "room.txt", "--channel", "main", "--channel", "sub"}, "--channel given twice"},
      {{"fit", "room.txt", "--channel", "main", "--port", "/dev/ttyS9"},
       "fit reads only the file and takes no --port"},
      {{"export", "room.txt", "--channel", "main"}, "unexpected argument 'room.txt'"},
      {{"import", "room.txt", "--channel"}, "--channel needs a NAME"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ToolRun run = RunEqTool(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("aec-eq: ") + QLatin1String(c.reason)))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("usage: aec-eq"))) << run.err.toStdString();
  }
}

// Devices with distinct values in every cell, the Sing or Dance set selected.
// The music channel keeps a set of bands for each; the outputs' bands serve both.
struct DeviceCase {
  const char* name;
  int channel;
  bool dance;
  // Where a tool that took the wrong bands would have found them.
  int otherChannel;
  bool otherDance;
};

constexpr DeviceCase DeviceCases[] = {
    {"music", ChannelMusic, true, ChannelMusic, false},
    {"music", ChannelMusic, false, ChannelMusic, true},
    {"center", ChannelCenter, true, ChannelMain, true},
    {"mic-b", ChannelMicB, false, ChannelMicA, false},
};

bool StartDevice(SimPty& device, bool dance) {
  if (!device.Start()) return false;
  device.WithProcessor([dance](SimProcessor& processor) {
    processor.MutableState().memory.Set(ChannelMusic, 1, dance ? 1 : 0);
  });
  return true;
}

TEST(EqTool, ExportPrintsTheBandsOfTheSelectedSetOrGroup) {
  for (const DeviceCase& c : DeviceCases) {
    SCOPED_TRACE(std::string(c.name) + (c.dance ? " dance" : " sing"));
    SimPty device(SimOptions{.faults = {}, .randomState = true});
    ASSERT_TRUE(StartDevice(device, c.dance));
    const ChannelBlockTable memory = device.Snapshot().memory;
    const std::string expected = ExportEqText(MemoryBands(memory, c.channel, c.dance));
    // The seeded content tells the two apart, so a wrong pick shows.
    ASSERT_NE(expected, ExportEqText(MemoryBands(memory, c.otherChannel, c.otherDance)));

    const ToolRun run = RunEqTool(
        {"export", "--channel", c.name, "--port", QString::fromStdString(device.SlavePath())});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), expected);
    EXPECT_TRUE(device.LogSnapshot().goodbyeReceived);
  }
}

TEST(EqTool, ImportWritesTheFittedBandsAndExportGivesThemBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = WriteText(dir, QStringLiteral("room.txt"), FileOf(ThreeFilters));
  for (const DeviceCase& c : DeviceCases) {
    SCOPED_TRACE(std::string(c.name) + (c.dance ? " dance" : " sing"));
    SimPty device(SimOptions{.faults = {}, .randomState = true});
    ASSERT_TRUE(StartDevice(device, c.dance));
    const ChannelBlockTable before = device.Snapshot().memory;
    const std::vector<EqBandFields> expected =
        FittedBands(c.channel, ThreeFilters, MemoryBands(before, c.channel, c.dance));
    const QString port = QString::fromStdString(device.SlavePath());

    const ToolRun run = RunEqTool({"import", path, "--channel", c.name, "--port", port});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), static_cast<int>(expected.size()));
    EXPECT_EQ(lines.mid(0, static_cast<int>(expected.size())), BandLines(expected));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("max-deviation ")))
        << lines.last().toStdString();

    // The device holds them, in the set or group they were meant for; the
    // other set or group is as it was.
    const ChannelBlockTable after = device.Snapshot().memory;
    EXPECT_EQ(MemoryBands(after, c.channel, c.dance), expected);
    EXPECT_EQ(MemoryBands(after, c.otherChannel, c.otherDance),
              MemoryBands(before, c.otherChannel, c.otherDance));
    EXPECT_TRUE(device.LogSnapshot().goodbyeReceived);

    const ToolRun exported = RunEqTool({"export", "--channel", c.name, "--port", port});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out.toStdString(), ExportEqText(expected));
  }
}

}  // namespace
}  // namespace aec::e2e
