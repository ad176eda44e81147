// A link object on a real serial port (a pty) with the simulated processor
// at the other end, and helpers that wait on the event loop.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "DeviceLink.h"
#include "DeviceLinkTestPeer.h"
#include "QtSerialPort.h"
#include "RecordingLinkWindow.h"
#include "SimPty.h"

namespace aec::e2e {

using namespace std::chrono_literals;

// Generous limits: a slow machine makes a test slower, never red.
inline constexpr int ConnectTimeoutMs = 30000;

// Runs the event loop until pred holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
  return QTest::qWaitFor(pred, timeoutMs);
}

inline QString FrameText(const Bytes& frame) {
  return QString::fromStdString(HexBytes(frame));
}

class LinkOnPty : public ::testing::Test {
 protected:
  // Distinct values in every cell and every stored mode, so a value that lands
  // in the wrong place, or a reload of the wrong mode, shows.
  explicit LinkOnPty(SimOptions options = {.faults = {}, .randomState = true}) : device(options) {}

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(device.Start(&error)) << error;
    ports = QStringList{QString::fromStdString(device.SlavePath())};
    link = std::make_unique<DeviceLink>(serial, window, [this] { return ports; });
    window.OnRefresh = [this] {
      ParamStore& store = link->Params();
      store.ImageFromBlock(store.DanceMode != 0);
    };
  }
  void TearDown() override {
    link.reset();
    device.Stop();
  }

  // Connect: the search greets the port at once; the answer starts the download.
  bool ConnectNow() {
    link->LinkBtnClick(true);
    return WaitUntil([this] { return link->IsConnected(); }, ConnectTimeoutMs);
  }

  // The queues have drained and the device has answered the last frame.
  bool WaitIdle(int timeoutMs = ConnectTimeoutMs) {
    return WaitUntil([this] { return link->QueuesEmpty() && link->IsDeviceReady(); }, timeoutMs);
  }

  // The link object's private state, for what a test sets up or inspects.
  DeviceLinkTestPeer Peer() { return DeviceLinkTestPeer(*link); }

  SimPty device;
  QtSerialPort serial;
  RecordingLinkWindow window;
  QStringList ports;
  std::unique_ptr<DeviceLink> link;
};

}  // namespace aec::e2e
