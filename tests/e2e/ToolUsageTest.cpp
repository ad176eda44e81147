// Every command-line tool answers --help and --version the same way, and
// refuses bad usage the same way: a reason and the usage on stderr, exit 2.
#include <QProcess>

#include <gtest/gtest.h>

#include "AecVersion.h"

namespace aec::e2e {
namespace {

// One row per tool: the built executable's path, the name its output must begin with, terms its
// help must contain, and an argument list it must reject.
struct ToolCase {
  const char* path;
  const char* name;
  QStringList helpMentions;  // options and terms the help must explain
  QStringList badUsage;
};

struct ToolRun {
  int exitCode = -1;  // -1: did not finish or crashed
  QString out;
  QString err;
};

// The wait is capped at 60 s. On a timeout or an abnormal exit, the run keeps exitCode -1 and
// empty text, so every exit-code expectation fails.
ToolRun RunTool(const char* path, const QStringList& args) {
  QProcess tool;
  tool.start(QString::fromUtf8(path), args);
  ToolRun run;
  if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit) return run;
  run.exitCode = tool.exitCode();
  run.out = QString::fromUtf8(tool.readAllStandardOutput());
  run.err = QString::fromUtf8(tool.readAllStandardError());
  return run;
}

// Each badUsage list is passed to its tool as the whole argument list.
const ToolCase Tools[] = {
    {AEC_DUMP_PATH,
     "aec-dump",
     {"--port", "--values", "--hold", "--trace", "--timing", "value CHANNEL PARAMETER TEXT",
      "mic-b", "EQn.gain"},
     {"--hold", "soon"}},
    {AEC_PRESET_PATH,
     "aec-preset",
     {"show FILE", "save FILE", "load FILE", "--port"},
     {"copy", "x"}},
    {AEC_EQ_PATH,
     "aec-eq",
     {"fit FILE", "export", "import FILE", "--channel", "--port", "mic-b", "surround", "reverb",
      "Filter 1: ON PK", "max-deviation"},
     {"fit", "room.txt"}},
    {AEC_EQCURVE_PATH,
     "aec-eqcurve",
     {"TYPE", "peaking", "low shelf", "high shelf", "100 + k", "200 + k", "Bessel", "Butterworth",
      "Linkwitz-Riley"},
     {"0", "1000", "6"}},
    {AEC_DEVICE_SIM_PATH,
     "aec-device-sim",
     {"--drop-acks", "--random-state", "--system-password", "--no-line"},
     {"--frobnicate"}},
    {AEC_SCREENS_PATH, "aec-screens", {"DIR", "--controls", "--device", "--scale"}, {"--scale"}},
};

TEST(ToolUsage, HelpVersionAndBadUsageAreTheSameForEveryTool) {
  for (const ToolCase& tool : Tools) {
    SCOPED_TRACE(tool.name);
    const QString name = QString::fromLatin1(tool.name);
    const QString usage = QStringLiteral("usage: ") + name;

    const ToolRun help = RunTool(tool.path, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(usage)) << help.out.toStdString();
    // Besides each tool's own terms, every help text must mention --help, --version and Example.
    for (const QString& term : tool.helpMentions + QStringList{"--help", "--version", "Example"}) {
      EXPECT_TRUE(help.out.contains(term)) << term.toStdString();
    }
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    const ToolRun version = RunTool(tool.path, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version output must be exactly one line: the tool name, a space, AecVersion and a
    // newline.
    EXPECT_EQ(version.out, name + QLatin1Char(' ') + QLatin1String(AecVersion) + QLatin1Char('\n'));
    EXPECT_TRUE(version.err.isEmpty()) << version.err.toStdString();

    // Bad usage must print nothing on stdout and exit with 2.
    const ToolRun bad = RunTool(tool.path, tool.badUsage);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.out.isEmpty()) << bad.out.toStdString();
    // The error must start with "name: " and also contain the usage line, for example "aec-eq:
    // ..." followed by "usage: aec-eq".
    EXPECT_TRUE(bad.err.startsWith(name + QStringLiteral(": "))) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains(usage)) << bad.err.toStdString();
  }
}

}  // namespace
}  // namespace aec::e2e
