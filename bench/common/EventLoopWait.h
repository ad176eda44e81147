// Waiting on the event loop without skewing what is timed: QTest::qWaitFor
// sleeps 10 ms between rounds, so a benchmark waiting with it would be late
// by up to 10 ms. RunUntil keeps the loop free to take every receive event
// the moment it comes and checks its condition every millisecond.
// SecondsBetween turns two moments of the steady clock into a figure.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace aec::bench {

// Runs the event loop until `done` holds or `timeoutMs` has passed; true
// when `done` holds.
inline bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  if (done()) return true;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  poll.start(1);
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

using Clock = std::chrono::steady_clock;

inline double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace aec::bench
