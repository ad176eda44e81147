// The simulated processor on a pseudo-terminal. The runner opens a pty pair
// (both sides raw), serves the processor on a background thread, and offers
// the slave's path to whoever plays the host: a QSerialPort in the same
// process, or any program opening the path.
//
//   SimPty pty(options);
//   pty.Start();                 // false, with a reason, when no pty can be had
//   open(pty.SlavePath()) ...    // talk to the device
//   pty.Snapshot();              // its memory, safely copied
//   pty.Stop();                  // joins the thread (the destructor does too)
//
// The runner keeps the slave side open itself, so the host may open and close
// the path as often as it likes while the device keeps serving.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "SimProcessor.h"

namespace aec {

class SimPty {
 public:
  explicit SimPty(SimOptions options = {});
  ~SimPty();
  SimPty(const SimPty&) = delete;
  SimPty& operator=(const SimPty&) = delete;

  // Opens the pty and starts serving. Returns false (and says why in *error)
  // when the pty cannot be opened or the runner already runs.
  bool Start(std::string* error = nullptr);
  // Stops serving and joins the thread; answers not yet written are dropped.
  // Closes the pty. Safe to call twice.
  void Stop();
  bool Running() const { return thread_.joinable(); }

  // "/dev/pts/N" while running; empty before Start.
  std::string SlavePath() const;

  // Copies of the device's memory and log, taken under the lock.
  SimDeviceState Snapshot() const;
  SimLog LogSnapshot() const;

  // Faults and protocol variants may change at any time.
  SimFaults Faults() const;
  void SetFaults(const SimFaults& faults);
  void SetOptions(const SimOptions& options);

  // Runs fn(SimProcessor&) under the lock, e.g. to preset the memory or clear
  // the log. fn must not call back into this runner.
  template <class Fn>
  decltype(auto) WithProcessor(Fn&& fn) {
    std::lock_guard lock(mutex_);
    return std::forward<Fn>(fn)(processor_);
  }

  // Waits until done(log) holds, checked after every burst of host bytes.
  // Returns false when the time runs out first.
  bool WaitFor(const std::function<bool(const SimLog&)>& done, std::chrono::milliseconds timeout);

 private:
  using Clock = std::chrono::steady_clock;
  struct Pending {
    Clock::time_point due;
    Bytes bytes;
  };

  void Serve();
  void FeedHost(const Bytes& input);
  void WriteDue();
  void CloseFds();

  mutable std::mutex mutex_;
  std::condition_variable fed_;
  SimProcessor processor_;
  std::string slavePath_;
  int master_ = -1;
  int slave_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::thread thread_;

  // Owned by the serving thread.
  std::deque<Pending> outbox_;
  Bytes inbox_;
  Clock::time_point inboxDue_{};
  // When the device-to-host direction of an emulated line is free again.
  Clock::time_point lineFreeAt_{};
};

}  // namespace aec
