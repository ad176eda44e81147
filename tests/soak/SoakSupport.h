// What the soak tests share: the operator's hand (mouse, keys and wheel sent
// to the real widgets), a watchdog that notices a user-interface thread that
// stops turning, the comparison of the host's copy with the simulated
// processor's memory, and preset files made and read beside the program.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
#include <map>
#include <span>
#include <string>
#include <vector>

#include "DeviceLink.h"
#include "Frames.h"
#include "MainWindow.h"
#include "ParamTables.h"
#include "PresetFormat.h"
#include "SerialPort.h"
#include "SimState.h"
#include "StatusDialog.h"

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

// The program's port, counting the frames the link hands to it (the link
// writes one frame at a time). When the device has seen as many frames as
// were written, nothing is on its way to it any more.
class CountingPort : public SerialPort {
 public:
  explicit CountingPort(SerialPort& port) : port_(port) {
    port_.SetBytesArrivedHandler([this] { NotifyBytesArrived(); });
    port_.SetPortLostHandler([this] { NotifyPortLost(); });
  }
  bool Open(const QString& name) override { return port_.Open(name); }
  void Close() override { port_.Close(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  bool Write(std::span<const std::uint8_t> bytes) override {
    const bool written = port_.Write(bytes);
    if (written) ++framesWritten_;
    return written;
  }
  QString ErrorText() const override { return port_.ErrorText(); }
  PortOpenFailure LastOpenFailure() const override { return port_.LastOpenFailure(); }
  std::size_t BytesWaiting() const override { return port_.BytesWaiting(); }
  std::size_t Read(std::span<std::uint8_t> out) override { return port_.Read(out); }
  // The search's other ports are the wrapped kind, uncounted: only frames
  // written here go to the device the soak watches.
  std::unique_ptr<SerialPort> NewSibling() override { return port_.NewSibling(); }
  bool Adopt(SerialPort& sibling) override { return port_.Adopt(sibling); }
  std::size_t FramesWritten() const { return framesWritten_; }

 private:
  SerialPort& port_;
  std::size_t framesWritten_ = 0;
};

// Turns the event loop until `done` holds, at most `ms` milliseconds; each
// turn waits for the next event (a timer, a byte on the port) instead of
// sleeping, so a condition is seen as soon as it holds.
template <class Condition>
bool WaitUntil(Condition done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() >= ms) return false;
    QTimer wake;  // the wait ends by the bound even when nothing else happens
    wake.setSingleShot(true);
    wake.start(std::max<qint64>(1, ms - clock.elapsed()));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// The window started as the program starts it: the link, the status dialog
// and a program directory of the test's own, shown, bound and searching.
inline void StartWindow(MainWindow& window, DeviceLink& link, StatusDialog& dialog,
                        const QString& programDirectory) {
  window.AttachLink(&link);
  window.SetStatusDialog(&dialog);
  window.SetProgramDirectory(programDirectory);
  window.show();
  window.StartUp();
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

// The lines of a preset file holding `block`, as the program writes it, with
// `extra` cells after the written ones (cells the program never writes, such
// as the system channel's): each line scrambled, the count and the checksum
// covering them all.
inline std::vector<std::string> PresetLinesWithExtraCells(const ChannelBlockTable& block,
                                                          std::span<const PresetValue> extra) {
  std::vector<std::string> plain = PresetPlainLines(block);
  plain.resize(plain.size() - 2);  // the count and checksum lines follow the extra cells
  std::int32_t sum = 0;
  for (int c = 0; c < PresetChannelCount; ++c) {
    for (int j = 0; j <= PresetLastColumn(c); ++j) sum = WrappingAdd(sum, block.Get(c, j));
  }
  for (const PresetValue& cell : extra) {
    const auto k = static_cast<std::int32_t>(plain.size());
    plain.push_back(std::to_string((cell.channel * 256 + cell.column) ^ k) + " " +
                    std::to_string(cell.value ^ k));
    sum = WrappingAdd(sum, cell.value);
  }
  plain.push_back("Intoal: " + std::to_string(plain.size()));
  plain.push_back("CCCCK: " + std::to_string(PresetChecksum(sum)));
  for (std::string& line : plain) line = ScrambleLine(line);
  return plain;
}

// Every file of a directory with its bytes.
inline std::map<QString, QByteArray> FileContents(const QString& directory) {
  std::map<QString, QByteArray> contents;
  const QDir dir(directory);
  for (const QString& name : dir.entryList(QDir::Files)) {
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::ReadOnly)) contents[name] = file.readAll();
  }
  return contents;
}

}  // namespace aec::soak
