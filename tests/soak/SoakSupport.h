// What the soak tests share: the operator's hand (mouse, keys and wheel sent
// to the real widgets), a watchdog that notices a user-interface thread that
// stops turning, and the comparison of the host's copy with the simulated
// processor's memory.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Frames.h"
#include "ParamTables.h"
#include "SimState.h"

namespace aec::soak {

// Ticks every millisecond and keeps the longest time between two ticks: the
// longest stretch the event loop did not turn while it ran.
class Watchdog : public QObject {
 public:
  Watchdog() {
    timer_.setInterval(1);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  }
  void Start() {
    clock_.start();
    last_ = clock_.nsecsElapsed();
    timer_.start();
  }
  void Stop() { timer_.stop(); }
  double LongestGapMs() const { return static_cast<double>(longest_) / 1e6; }

 private:
  void Tick() {
    const qint64 now = clock_.nsecsElapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

inline void SendKey(QWidget* target, int key, const QString& text = {},
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QCoreApplication::sendEvent(target, &release);
}

// Types one character as a keyboard would: letters and digits with their key
// codes, anything else with the text alone.
inline void TypeChar(QWidget* target, QChar ch) {
  int key = 0;
  const char16_t c = ch.unicode();
  if (c < 0x80) {
    key = ch.toUpper().unicode();
  }
  SendKey(target, key, QString(ch));
}

inline void SendWheel(QWidget* target, QPoint at, int delta) {
  QWheelEvent event(QPointF(at), target->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &event);
}

inline int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end && *end == '\0' && value >= 0 && value <= 100000000 ? static_cast<int>(value)
                                                                 : fallback;
}

// Cells of channels 0 to 8 where the device's memory and the host's
// ChannelBlock differ, among the columns a write can reach; at most `most`
// of them described, and the total.
struct BlockDiff {
  int count = 0;
  QStringList first;
};
inline BlockDiff CompareBlocks(const ChannelBlockTable& device, const ChannelBlockTable& host,
                               int most = 20) {
  BlockDiff diff;
  for (int c = 0; c < EqChannelCount; ++c) {
    const int columns = static_cast<int>(ChannelUploadValueCount(c));
    for (int j = 0; j < columns; ++j) {
      const std::int32_t held = device.Get(c, j);
      const std::int32_t hosted = host.Get(c, j);
      if (held == hosted) continue;
      ++diff.count;
      if (diff.first.size() < most) {
        diff.first << QStringLiteral("channel %1 column %2: device %3, host %4")
                          .arg(c)
                          .arg(j)
                          .arg(held)
                          .arg(hosted);
      }
    }
  }
  return diff;
}

}  // namespace aec::soak
