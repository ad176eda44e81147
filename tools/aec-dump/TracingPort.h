// A serial port that passes everything to another one and reports each frame
// going out ("> FC B1 ...") and each frame or acknowledgement coming in
// ("< FE BB") as lines, and/or hands each frame going out to an observer.
#pragma once

#include <functional>
#include <memory>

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
  PortOpenFailure LastOpenFailure() const override { return inner_.LastOpenFailure(); }
  std::size_t BytesWaiting() const override { return inner_.BytesWaiting(); }
  std::size_t Read(std::span<std::uint8_t> out) override;
  // A sibling traces into the same sinks: the greetings of every port the
  // search tries show in the trace.
  std::unique_ptr<SerialPort> NewSibling() override;
  bool Adopt(SerialPort& sibling) override;

 private:
  // A sibling owns the port it passes everything to.
  TracingPort(std::unique_ptr<SerialPort> inner, LineSink sink, FrameSink sent);

  std::unique_ptr<SerialPort> owned_;
  SerialPort& inner_;
  LineSink sink_;
  FrameSink sent_;
  TraceSplitter received_;
};

}  // namespace aec
