// A link object on a fake port and a recording window, its test peer, and
// helpers to put it in a state and to build the bytes a device sends.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "DeviceLink.h"
#include "DeviceLinkTestPeer.h"
#include "FakeSerialPort.h"
#include "Frames.h"
#include "RecordingLinkWindow.h"

namespace aec::test {

inline Bytes Hex(const std::string& text) {
  std::istringstream in(text);
  Bytes bytes;
  unsigned b = 0;
  while (in >> std::hex >> b) bytes.push_back(static_cast<std::uint8_t>(b));
  return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

inline const Bytes kAck = {0xFE, 0xBB};

// A device frame carrying 16-bit values from `address` on.
inline Bytes ValuesFrame(ParamAddress address, std::initializer_list<int> values,
                         std::uint8_t command = CmdWrite) {
  Bytes payload;
  for (int v : values) AppendValue16(payload, static_cast<std::uint16_t>(v));
  return *BuildBlockFrame(command, address, payload);
}

inline Bytes PayloadFrame(ParamAddress address, const Bytes& payload,
                          std::uint8_t command = CmdWrite) {
  return *BuildBlockFrame(command, address, payload);
}

class LinkFixture : public ::testing::Test {
 protected:
  LinkFixture() : link(port, window, [this] { return portNames; }) {}

  // Connected and idle on an open port, the device's last acknowledgement unused.
  void Connect(bool deviceReady = true) {
    port.Open(QStringLiteral("ttyS0"));
    peer.LinkState() = LinkConnected;
    peer.DeviceReady() = deviceReady;
    peer.paceTimer().start();
  }
  void Ticks(int n) {
    for (int k = 0; k < n; ++k) link.OnPaceTick();
  }
  void Ack() { port.Deliver(kAck); }
  // Frames written since the last call.
  std::vector<Bytes> TakeFrames() {
    auto frames = port.Frames();
    port.ClearWrites();
    return frames;
  }

  QStringList portNames;
  FakeSerialPort port;
  RecordingLinkWindow window;
  DeviceLink link;
  DeviceLinkTestPeer peer{link};
};

}  // namespace aec::test
