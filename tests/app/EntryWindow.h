// The linked window driven as an operator drives it: clicks, typing, the
// wheel and marker presses sent as events, and the link's queues let out with
// the device acknowledging every frame.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <optional>

#include "Frames.h"
#include "LinkedWindow.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec::test {

class EntryWindowTest : public LinkedWindowTest {
 protected:
  void SetUp() override {
    window.ResetEq(AllChannels);
    window.WindowReady = true;
    Connected();
  }

  // Replaces the text of a box by typing, as an operator does.
  static void Retype(QLineEdit* box, const QString& typed) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, typed);
  }

  static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

  // The up arrow of a pair of spin buttons.
  static void ClickSpinUp(QWidget* spin) {
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 2));
  }

  static void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button,
                        Qt::MouseButtons held, QPoint at) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
  static QPoint Centre(QWidget* widget) { return {widget->width() / 2, widget->height() / 2}; }
  static void Press(QWidget* target, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(target, QEvent::MouseButtonPress, button, button, Centre(target));
  }
  static void Release(QWidget* target, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(target, QEvent::MouseButtonRelease, button, Qt::NoButton, Centre(target));
  }

  // True when some handler took the wheel event.
  static bool Wheel(QWidget* target, int delta) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    wheel.ignore();
    QApplication::sendEvent(target, &wheel);
    return wheel.isAccepted();
  }

  // Lets the link send what it queued, the device acknowledging each frame.
  void Drain() {
    const std::uint8_t ack[2] = {0xFE, 0xBB};
    for (int i = 0; i < 20; ++i) {
      link.OnPaceTick();
      port.Deliver(ack);
    }
  }

  // The band frames sent to a channel's EQ block, in order.
  std::vector<Bytes> BandFramesTo(int channel) {
    std::vector<Bytes> frames;
    for (const Bytes& frame : port.Frames()) {
      if (frame.size() > 6 && frame[3] == CmdWrite && frame[2] > 6 && frame[4] == channel) {
        frames.push_back(frame);
      }
    }
    return frames;
  }

  // The frame that carries band `band` of `channel` as the tables hold it.
  Bytes BandFrame(int channel, int band) {
    std::array<std::int32_t, EqFieldCount> fields{};
    for (int f = 0; f < EqFieldCount; ++f) fields[f] = link.Params().BandField(channel, band, f);
    return BuildBlockFrame(CmdWrite, EqBlockAddress[channel], EqBandPayload(band, fields))
        .value_or(Bytes{});
  }

  std::int32_t Image(int address) {
    return link.Params().ParamImage.Get(address >> 8, address & 0xFF);
  }

  // The slot of field `field` of band `band` (0-based) of a channel.
  static int BandSlot(int channel, int band, int field) {
    return MakeAddress(channel, EqFieldIndex(channel, band, field));
  }
};

}  // namespace aec::test
