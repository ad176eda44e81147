// The program's command line: what the parser makes of it, the port list the
// device search gets from it, and the real binary's answer to a bad one.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "AecVersion.h"
#include "ProgramArgs.h"

namespace aec {
namespace {

// Joins names with single spaces, so a mismatch prints as one readable line, such as "/dev/ttyUSB1
// /dev/ttyS0".
std::string Joined(const QStringList& names) {
  return names.join(' ').toStdString();
}

// Each case gives the arguments and whether the parser accepts them. An accepted case also gives
// the ports and flags it should yield; a rejected one gives the exact error text.
TEST(ProgramArgs, ParsesTheCommandLine) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool accepted;
    QStringList ports;
    bool demo;
    bool help;
    std::string error;
  };
  const Case cases[] = {
      {"nothing", {}, true, {}, false, false, ""},
      {"ports in the order given",
       {"--port", "/dev/ttyUSB1", "--port", "/dev/ttyS0", "--port", "/dev/ttyUSB0"},
       true,
       {"/dev/ttyUSB1", "/dev/ttyS0", "/dev/ttyUSB0"},
       false,
       false,
       ""},
      {"--demo among ports",
       {"--port", "/dev/ttyUSB0", "--demo", "--port", "/dev/ttyS0"},
       true,
       {"/dev/ttyUSB0", "/dev/ttyS0"},
       true,
       false,
       ""},
      {"--help", {"--help"}, true, {}, false, true, ""},
      {"--version", {"--version"}, true, {}, false, false, ""},
      {"--port without a value",
       {"--demo", "--port"},
       false,
       {},
       false,
       false,
       "--port needs a path"},
      {"--port followed by an option",
       {"--port", "--demo"},
       false,
       {},
       false,
       false,
       "--port needs a path"},
      {"--port with an empty path", {"--port", ""}, false, {}, false, false, "--port needs a path"},
      {"unknown option",
       {"--port", "/dev/ttyS0", "--verbose"},
       false,
       {},
       false,
       false,
       "unknown argument '--verbose'"},
      {"a bare path", {"/dev/ttyS0"}, false, {}, false, false, "unknown argument '/dev/ttyS0'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto parsed = ParseProgramArgs(c.args, &error);
    // ASSERT here returns from the whole test, so a wrong verdict stops every later case and shows
    // the parser's error. A rejected case compares only the error text.
    ASSERT_EQ(parsed.has_value(), c.accepted) << error;
    if (!parsed) {
      EXPECT_EQ(error, c.error);
      continue;
    }
    // Joining checks order as well as content: the three ports must come back as given, not
    // sorted.
    EXPECT_EQ(Joined(parsed->ports), Joined(c.ports));
    // Sizes are compared too, because an empty list and a list holding one empty name both join to
    // "".
    EXPECT_EQ(parsed->ports.size(), c.ports.size());
    EXPECT_EQ(parsed->demo, c.demo);
    EXPECT_EQ(parsed->help, c.help);
    // Only the case whose entire argument list is "--version" expects the version flag set; every
    // other accepted case expects it clear.
    EXPECT_EQ(parsed->version, c.args == std::vector<std::string>{"--version"});
  }
}

// `listed` counts the calls to `available`, so the test can tell whether SearchPortList asked for
// the machine's own port list.
TEST(ProgramArgs, SearchTriesTheGivenPortsThenTheSimulatedProcessor) {
  int listed = 0;
  const auto available = [&] {
    ++listed;
    return QStringList{"/dev/ttyS0", "/dev/ttyS1"};
  };
  // The given ports come first, in their order, and the simulated device's path goes last. The
  // next call shows that an empty path adds nothing.
  EXPECT_EQ(Joined(SearchPortList({"/dev/ttyUSB1", "/dev/ttyUSB0"}, available, "/dev/pts/7")),
            "/dev/ttyUSB1 /dev/ttyUSB0 /dev/pts/7");
  EXPECT_EQ(Joined(SearchPortList({"/dev/ttyUSB1"}, available, {})), "/dev/ttyUSB1");
  EXPECT_EQ(listed, 0);  // given ports replace the machine's list
  // With no ports given, the machine's list is fetched once, and the simulated path is appended
  // after it.
  EXPECT_EQ(Joined(SearchPortList({}, available, "/dev/pts/7")),
            "/dev/ttyS0 /dev/ttyS1 /dev/pts/7");
  EXPECT_EQ(listed, 1);
}

// The real program, with no display and a platform plugin that cannot load:
// it has to answer before it builds its application object, or it aborts.
TEST(ProgramArgs, TheProgramAnswersItsCommandLineWithoutADisplay) {
  struct Case {
    QStringList args;
    int exitCode;
    // Either the rejection text expected on stderr, or null for a case that succeeds.
    const char* reason;  // null: `out` goes to stdout
    std::string out;
  };
  const Case cases[] = {
      {{"--bogus"}, 2, "unknown argument '--bogus'", ""},
      {{"--demo", "--port"}, 2, "--port needs a path", ""},
      {{"--help"}, 0, nullptr, ProgramUsage},
      {{"--version"}, 0, nullptr, "aec-controller " + std::string(AecVersion) + "\n"},
  };
  // No display variables and a platform plugin that does not exist make any attempt to build the
  // GUI application fail. A clean exit with the expected output therefore shows the arguments were
  // answered first.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  environment.insert("QT_QPA_PLATFORM", "aec-no-such-platform");
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(AEC_CONTROLLER_PATH), c.args);
    // A hang or a long wait fails the case after ten seconds.
    ASSERT_TRUE(program.waitForFinished(10000));
    const std::string out = program.readAllStandardOutput().toStdString();
    const std::string err = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(program.exitCode(), c.exitCode) << err;
    // On success, the answer is on stdout and stderr stays empty. On rejection, stderr holds
    // "aec-controller: ", the reason, a newline and the usage text, and stdout stays empty.
    if (c.reason == nullptr) {
      EXPECT_EQ(out, c.out);
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(err, "aec-controller: " + std::string(c.reason) + "\n" + ProgramUsage);
      EXPECT_EQ(out, "");
    }
  }
}

}  // namespace
}  // namespace aec
