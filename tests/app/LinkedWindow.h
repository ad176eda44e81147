// The main window with a link object on an in-memory port, bound as at
// start-up. Connected() puts the link in the idle connected state.
#pragma once

#include <gtest/gtest.h>
#include <QString>
#include <vector>

#include "DeviceLink.h"
#include "DeviceLinkTestPeer.h"
#include "FakeSerialPort.h"
#include "MainWindow.h"

namespace aec::test {

class LinkedWindowTest : public ::testing::Test {
 protected:
  LinkedWindowTest() {
    window.SetMessageAnswerer([this](const QString& title, const QString& text) {
      messages.push_back({title, text});
    });
    window.AttachLink(&link);
    window.BindControls();
  }

  void Connected() {
    ASSERT_TRUE(port.Open(QStringLiteral("COM3")));
    peer.LinkState() = LinkConnected;
    peer.DeviceReady() = true;
    port.ClearWrites();
  }

  template <class T = QWidget>
  T* Find(const char* name) {
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  struct Message {
    QString title;
    QString text;
  };

  MainWindow window;
  FakeSerialPort port;
  DeviceLink link{port, window, [] { return QStringList{QStringLiteral("COM3")}; }};
  DeviceLinkTestPeer peer{link};
  std::vector<Message> messages;
};

}  // namespace aec::test
