/*
 * Serves a SimProcessor on a pseudo-terminal whose slave path the host opens. Start opens the
 * pair, makes both ends raw and runs Serve on a thread. Serve polls the master end and a wake pipe
 * and feeds host bytes through FeedHost, or first gathers them for the merge window. FeedHost
 * turns the processor's chunks into timed outbox_ entries, paced like a serial line when emulation
 * is on, and WriteDue sends them when due. mutex_ guards processor_ and slavePath_ against control
 * calls from other threads; Stop wakes the thread through the pipe, joins it and closes every
 * descriptor.
 */
#include "SimPty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace aec {

namespace {

using std::chrono::milliseconds;

// How long the runner rests when the line reports no peer (EIO, end of file)
// or the host is not reading what the device writes.
constexpr milliseconds IdleRest{20};
// Poll timeout while an overdue entry cannot be written, so a host that is not reading is retried
// without spinning.
constexpr milliseconds BlockedRetry{5};
constexpr milliseconds LongestWait{200};

bool MakeRaw(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  // Raw mode keeps the terminal from echoing or translating bytes, so frames pass through
  // unchanged.
  cfmakeraw(&tio);
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}

bool AddFlags(int fd, int statusFlags) {
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status | statusFlags) != 0) return false;
  // Also sets close-on-exec. Only the master end gets O_NONBLOCK, so reads and WriteDue never
  // stall the loop.
  return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  // Resetting to -1 makes a second call do nothing.
  fd = -1;
}

int MillisUntil(std::chrono::steady_clock::time_point when,
                std::chrono::steady_clock::time_point now) {
  if (when <= now) return 0;
  // Rounds up so poll never wakes before the deadline: 1.2 ms left gives 2.
  return static_cast<int>(std::chrono::ceil<milliseconds>(when - now).count());
}

}  // namespace

SimPty::SimPty(SimOptions options) : processor_(options) {}

SimPty::~SimPty() {
  Stop();
}

bool SimPty::Start(std::string* error) {
  // Records the failing step with errno's text and closes whatever was already opened.
  const auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    CloseFds();
    return false;
  };
  if (Running()) {
    if (error) *error = "the simulated processor already runs";
    return false;
  }
  if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return fail("openpty");
  if (!MakeRaw(master_) || !MakeRaw(slave_)) return fail("raw mode");
  if (!AddFlags(master_, O_NONBLOCK) || !AddFlags(slave_, 0)) return fail("fcntl");
  std::array<char, 256> name{};
  if (ttyname_r(slave_, name.data(), name.size()) != 0) return fail("ttyname");
  std::array<int, 2> wake{};
  // Stop writes one byte here to wake the serving thread out of poll.
  if (pipe2(wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) return fail("pipe");
  wakeRead_ = wake[0];
  wakeWrite_ = wake[1];
  {
    // Taken under the lock because SlavePath reads the path from other threads.
    std::lock_guard lock(mutex_);
    slavePath_ = name.data();
  }
  outbox_.clear();
  inbox_.clear();
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void SimPty::Stop() {
  if (thread_.joinable()) {
    const char stop = 1;
    while (write(wakeWrite_, &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  CloseFds();
}

void SimPty::CloseFds() {
  CloseFd(master_);
  CloseFd(slave_);
  CloseFd(wakeRead_);
  CloseFd(wakeWrite_);
  std::lock_guard lock(mutex_);
  slavePath_.clear();
}

std::string SimPty::SlavePath() const {
  std::lock_guard lock(mutex_);
  return slavePath_;
}

SimDeviceState SimPty::Snapshot() const {
  std::lock_guard lock(mutex_);
  return processor_.State();
}

SimLog SimPty::LogSnapshot() const {
  std::lock_guard lock(mutex_);
  return processor_.Log();
}

SimFaults SimPty::Faults() const {
  std::lock_guard lock(mutex_);
  return processor_.Faults();
}

void SimPty::SetFaults(const SimFaults& faults) {
  std::lock_guard lock(mutex_);
  processor_.SetFaults(faults);
}

void SimPty::SetOptions(const SimOptions& options) {
  std::lock_guard lock(mutex_);
  processor_.SetOptions(options);
}

bool SimPty::WaitFor(const std::function<bool(const SimLog&)>& done, milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // fed_ is notified after each FeedHost, and the predicate runs under mutex_. Returns false if
  // done still fails when the timeout ends.
  return fed_.wait_for(lock, timeout, [&] { return done(processor_.Log()); });
}

void SimPty::FeedHost(const Bytes& input) {
  std::vector<SimChunk> chunks;
  SimLine line;
  std::size_t frames = 0;
  {
    std::lock_guard lock(mutex_);
    // Counts the good frames this burst brought, for the processing time below.
    const std::size_t before = processor_.Log().framesReceived;
    chunks = processor_.Feed(input);
    frames = processor_.Log().framesReceived - before;
    line = processor_.Options().line;
  }
  fed_.notify_all();
  // Each chunk waits its delay after the one before it, so order is kept.
  Clock::time_point at = Clock::now();
  // Starting no earlier than the last queued entry keeps answers in order across bursts.
  if (!outbox_.empty()) at = std::max(at, outbox_.back().due);
  if (line.Emulated()) {
    // The burst has just crossed the line (it was read at once off the pty),
    // then each frame in it is handled; answers leave one after another.
    using std::chrono::microseconds;
    // At 57600 baud, a 7-byte frame takes 70000000 / 57600 = 1215 µs to arrive, plus 2000 µs
    // processing. A 2-byte acknowledgement then takes 347 µs, so it is due about 3562 µs after the
    // read.
    at += microseconds(line.TransferUs(input.size()) +
                       static_cast<long long>(frames) * line.processingUs);
    for (SimChunk& chunk : chunks) {
      // A chunk cannot start before the previous one has left the line; it is due when its last
      // byte arrives.
      const Clock::time_point start = std::max(at + milliseconds(chunk.delayMs), lineFreeAt_);
      at = start + microseconds(line.TransferUs(chunk.bytes.size()));
      lineFreeAt_ = at;
      outbox_.push_back(Pending{at, std::move(chunk.bytes)});
    }
    return;
  }
  for (SimChunk& chunk : chunks) {
    // Without emulation the delays add up: chunks with delays of 10 and 0 ms are both due 10 ms
    // from now.
    at += milliseconds(chunk.delayMs);
    outbox_.push_back(Pending{at, std::move(chunk.bytes)});
  }
}

void SimPty::WriteDue() {
  // Entries go out strictly in order, and a blocked entry holds back the ones behind it.
  while (!outbox_.empty() && outbox_.front().due <= Clock::now()) {
    Bytes& bytes = outbox_.front().bytes;
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;  // the host is not reading yet
      outbox_.pop_front();  // the line is gone: the answer is lost, as on a real cable
      continue;
    }
    // A partial write keeps the rest for the next pass of the loop.
    bytes.erase(bytes.begin(), bytes.begin() + written);
    if (!bytes.empty()) return;
    outbox_.pop_front();
  }
}

void SimPty::Serve() {
  std::array<std::uint8_t, 4096> buffer{};
  Clock::time_point restUntil{};
  for (;;) {
    WriteDue();
    Clock::time_point now = Clock::now();
    if (!inbox_.empty() && now >= inboxDue_) {
      FeedHost(inbox_);
      inbox_.clear();
      WriteDue();
      now = Clock::now();
    }

    int timeout = static_cast<int>(LongestWait.count());
    if (!outbox_.empty()) {
      const int wait = MillisUntil(outbox_.front().due, now);
      // An overdue front entry means its write was blocked; retry after BlockedRetry.
      timeout = std::min(timeout, wait > 0 ? wait : static_cast<int>(BlockedRetry.count()));
    }
    if (!inbox_.empty()) timeout = std::min(timeout, MillisUntil(inboxDue_, now));
    const bool resting = now < restUntil;
    if (resting) timeout = std::min(timeout, MillisUntil(restUntil, now));

    std::array<pollfd, 2> fds{pollfd{wakeRead_, POLLIN, 0}, pollfd{master_, POLLIN, 0}};
    // While resting, only the wake pipe is watched, so a master end that keeps reporting EIO does
    // not spin the loop.
    const int ready = poll(fds.data(), resting ? 1 : 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents != 0) return;  // Stop()
    if (resting || fds[1].revents == 0) continue;

    const ssize_t got = read(master_, buffer.data(), buffer.size());
    if (got > 0) {
      const Bytes input(buffer.begin(), buffer.begin() + got);
      bool merge = false;
      int window = 0;
      {
        std::lock_guard lock(mutex_);
        // Read under the lock because SetFaults may change them from another thread.
        merge = processor_.Faults().mergeReplies;
        window = processor_.Faults().mergeWindowMs;
      }
      if (merge && window > 0) {
        // The window starts at the first gathered byte; later bytes join without extending it.
        if (inbox_.empty()) inboxDue_ = Clock::now() + milliseconds(window);
        inbox_.insert(inbox_.end(), input.begin(), input.end());
      } else {
        FeedHost(input);
      }
    } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      continue;
    } else {
      // EIO or end of file: nobody on the other side right now. Keep serving.
      restUntil = Clock::now() + IdleRest;
    }
  }
}

}  // namespace aec
