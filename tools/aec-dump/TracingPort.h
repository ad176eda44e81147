// A serial port that passes everything to another one and reports each frame
// going out ("> FC B1 ...") and each frame or acknowledgement coming in
// ("< FE BB") as lines, and/or hands each frame going out to an observer.
#pragma once

#include <functional>

#include "Frames.h"
#include "SerialPort.h"

namespace aec {

// Cuts a received byte stream into acknowledgements and frames as the device
// sends them; bytes that start neither are reported one by one.
class TraceSplitter {
 public:
  using Sink = std::function<void(const Bytes&)>;
  explicit TraceSplitter(Sink sink) : sink_(std::move(sink)) {}
  void Feed(std::span<const std::uint8_t> bytes);

 private:
  Sink sink_;
  Bytes pending_;
};

class TracingPort final : public SerialPort {
 public:
  using LineSink = std::function<void(const QString&)>;
  using FrameSink = std::function<void(std::span<const std::uint8_t>)>;
  // Either sink may be empty.
  TracingPort(SerialPort& inner, LineSink sink, FrameSink sent = {});

  bool Open(const QString& name) override { return inner_.Open(name); }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }
  bool Write(std::span<const std::uint8_t> bytes) override;
  QString ErrorText() const override { return inner_.ErrorText(); }
  std::size_t BytesWaiting() const override { return inner_.BytesWaiting(); }
  std::size_t Read(std::span<std::uint8_t> out) override;

 private:
  SerialPort& inner_;
  LineSink sink_;
  FrameSink sent_;
  TraceSplitter received_;
};

}  // namespace aec
