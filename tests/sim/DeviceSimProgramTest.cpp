// The aec-device-sim program: prints the pty path first, serves, ends cleanly
// on SIGTERM, rejects unknown options with exit code 2.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "Frames.h"

// posix_spawn receives this, so the child runs with the test process's environment.
extern char** environ;

namespace aec {
namespace {

using Clock = std::chrono::steady_clock;
// Bounds every read and wait below, so a hung child fails the test instead of blocking it.
constexpr auto Patience = std::chrono::seconds(20);

// A spawned simulator, with the read ends of pipes joined to its stdout and stderr; pid stays -1
// when spawning fails.
struct Child {
  pid_t pid = -1;
  int out = -1;  // the child's stdout
  int err = -1;  // the child's stderr
};

// The child gets the pipes' write ends as fds 1 and 2 and closes the read ends; the parent closes
// its copies of the write ends so its reads see end of stream once the child exits.
Child Spawn(const std::vector<std::string>& args) {
  int out[2];
  int err[2];
  Child child;
  if (pipe(out) != 0 || pipe(err) != 0) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  // The program path comes from AEC_DEVICE_SIM_PATH and becomes argv[0]; argv points into `all`,
  // which has to outlive the spawn call.
  std::vector<std::string> all{AEC_DEVICE_SIM_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  child.out = out[0];
  child.err = err[0];
  return child;
}

// Reads until the stream ends, a newline arrives (when `line`), or time is up.
std::string ReadText(int fd, bool line) {
  std::string text;
  const auto end = Clock::now() + Patience;
  while (Clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    // Bytes are read one at a time so nothing after the newline is taken from the pipe; a read of
    // zero or an error ends the text.
    if (read(fd, &c, 1) != 1) break;
    if (line && c == '\n') break;
    text.push_back(c);
  }
  return text;
}

// Returns the exit code, -1 when the child ended by a signal, or -2 after a timeout, in which case
// the child is killed and reaped.
int WaitExit(pid_t pid) {
  int status = 0;
  const auto end = Clock::now() + Patience;
  while (Clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -2;
}

// Opens the served terminal raw, the way a serial port is used; -1 on failure.
int OpenRaw(const std::string& path) {
  // O_NOCTTY keeps the pty from becoming this process's controlling terminal, and raw mode turns
  // off echo and line processing so frame bytes pass unchanged.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return fd;
  termios tio{};
  tcgetattr(fd, &tio);
  cfmakeraw(&tio);
  tcsetattr(fd, TCSANOW, &tio);
  return fd;
}

// Sends one frame and reads `count` bytes of answer (fewer when time is up).
Bytes Exchange(int fd, const Bytes& frame, std::size_t count) {
  if (write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) return {};
  Bytes got;
  const auto end = Clock::now() + Patience;
  while (got.size() < count && Clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    std::uint8_t b[64];
    // Reading no more than is still wanted leaves any later bytes in the terminal for the next
    // exchange.
    const ssize_t n = read(fd, b, std::min(sizeof b, count - got.size()));
    if (n > 0) got.insert(got.end(), b, b + n);
  }
  return got;
}

// A clean shutdown on SIGTERM means exit code 0.
void Stop(Child& child) {
  kill(child.pid, SIGTERM);
  EXPECT_EQ(WaitExit(child.pid), 0);
  close(child.out);
  close(child.err);
}

TEST(DeviceSimProgramTest, ServesOnThePrintedPathAndEndsOnSigterm) {
  Child child = Spawn({"--seed", "3"});
  ASSERT_GT(child.pid, 0);
  // The first stdout line is the path of the served terminal.
  const std::string path = ReadText(child.out, true);
  ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;

  const int fd = OpenRaw(path);
  ASSERT_GE(fd, 0);
  // A link greeting written to the link command address is answered with the two bytes FE BB.
  EXPECT_EQ(Exchange(fd, BuildValueFrame(CmdWrite, AddrLinkCommand, LinkGreeting), 2),
            (Bytes{0xFE, 0xBB}));
  close(fd);
  Stop(child);
}

TEST(DeviceSimProgramTest, StateOptionsReachTheServedDevice) {
  struct Case {
    std::vector<std::string> args;
    Bytes systemPassword;
    std::string firstModeName;
  } cases[] = {
      {{}, {1, 2, 3, 4, 5, 6}, "KTV"},
      {{"--random-state", "3", "--system-password", "907050"}, {9, 0, 7, 0, 5, 0}, "Mode 1"},
  };
  // Without options the factory password and first mode name come back; with a random state and a
  // given password, the password arrives as digit bytes and the name is a generated one.
  for (const Case& c : cases) {
    Child child = Spawn(c.args);
    ASSERT_GT(child.pid, 0);
    const std::string path = ReadText(child.out, true);
    const int fd = OpenRaw(path);
    ASSERT_GE(fd, 0) << path;
    // Replies: 7 bytes of frame around the six digits, and around the 20 name bytes.
    const Bytes password = Exchange(fd, *BuildBlockFrame(CmdRead, AddrSystemPassword, {}), 13);
    const Bytes name = Exchange(fd, *BuildBlockFrame(CmdRead, AddrModeName, Bytes{0, 0}), 27);
    close(fd);
    Stop(child);
    ASSERT_EQ(password.size(), 13u);
    // The data starts at byte 6 and the final byte is left out, so 13 = 6 + 6 + 1 and 27 = 6 + 20
    // + 1.
    EXPECT_EQ(Bytes(password.begin() + 6, password.end() - 1), c.systemPassword);
    ASSERT_EQ(name.size(), 27u);
    std::string text = DecodeNameText(std::span(name).subspan(6, ModeNameChars));
    // Names are padded with blanks, and trimming from the right leaves the bare name; an all-blank
    // name becomes empty.
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, c.firstModeName);
  }
}

TEST(DeviceSimProgramTest, UnknownOptionPrintsUsageAndExits2) {
  Child child = Spawn({"--frobnicate"});
  ASSERT_GT(child.pid, 0);
  // Stderr is read to end of stream, which comes when the child exits and its pipe closes.
  const std::string err = ReadText(child.err, false);
  EXPECT_EQ(WaitExit(child.pid), 2);
  EXPECT_NE(err.find("aec-device-sim: unknown option '--frobnicate'"), std::string::npos) << err;
  EXPECT_NE(err.find("usage:"), std::string::npos) << err;
  // A bad option prints nothing to stdout, not even a path.
  EXPECT_TRUE(ReadText(child.out, false).empty());
  close(child.out);
  close(child.err);
}

}  // namespace
}  // namespace aec
