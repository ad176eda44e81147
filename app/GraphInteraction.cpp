// The EQ graph's handles: pressing, dragging and releasing the markers,
// right-button Q steps, and the 15 ms pump that hands a drag's values to the
// controls and redraws the graph after a change made anywhere.
#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>

#include "DeviceLink.h"
#include "MainWindow.h"
#include "Stamp.h"
#include "WindowParamLink.h"

namespace aec {

namespace {

constexpr int LastBandMarker = HighPassMarker - 1;
constexpr int QStepOverImagePixels = 3;

// The echo low-pass pane counts from 500 Hz and shows "off" at 194.
constexpr int EchoLowPassOff = 194;
constexpr int EchoLowPassFirstIndex = 168;
constexpr int FreqIndexTop = 361;

bool IsBandMarker(int marker) {
  return marker >= 0 && marker <= LastBandMarker;
}

// The readout slot a pressed filter marker shows on each channel; -1: none.
int FilterReadoutSlot(int marker, int channel) {
  switch (channel) {
    case ChannelMicA:
      return 15;
    case ChannelEcho:
    case ChannelSub:
      return marker - 12;
    case ChannelMain:
    case ChannelCenter:
    case ChannelSurround:
      return 5;
    default:
      return -1;
  }
}

}  // namespace

EditBox* MainWindow::MarkerBandEdit(int marker, int field) const {
  const int page = binding_->ShownPage();
  if (!IsBandMarker(marker) || page >= EqGroupCount) return nullptr;
  const QLabel* label =
      binding_->EqPointLabels[static_cast<std::size_t>(page)][static_cast<std::size_t>(marker)];
  if (!label) return nullptr;
  const int band = label->text().toInt();
  const BandLabelOrigin origin = BandLabelOriginOf(label);
  const int address =
      origin.channel * 256 + (band - 1) * EqFieldCount + origin.firstFrequencySlot + field;
  if (address < 0 || address > 0xFFFF) return nullptr;
  auto* edit = qobject_cast<EditBox*>(binding_->Main(static_cast<ParamAddress>(address)));
  return edit && edit->isEnabled() ? edit : nullptr;
}

MarkerDrag MainWindow::MarkerPlace(const QWidget* marker) const {
  const int page = binding_->ShownPage();
  const GraphPoint place = graph_->MarkerPlace(Tag(marker));
  return {page, EqEditable(), drag_.marker, place.x, place.y, marker->height()};
}

QPoint MainWindow::PointerInMarkerPlace(const QWidget* marker, QPoint at) const {
  // At an edge the widget is shown inside the image, away from its place:
  // the pointer is taken where it is over the graph, so each pixel it moves
  // is a pixel of the value's axis.
  const GraphPoint place = graph_->MarkerPlace(Tag(marker));
  return at + marker->pos() - QPoint(place.x, place.y);
}

void MainWindow::SelectMarkerBandEdit(int marker, int field) {
  if (EditBox* edit = MarkerBandEdit(marker, field)) binding_->EditBoxClick(edit);
}

void MainWindow::StepMarkerQ(int step) {
  binding_->CommitNumericEdit(step);
  // The curve follows the Q at once, not only after the release.
  FlushEqDrag();
}

void MainWindow::MarkerMousePress(QWidget* marker, Qt::MouseButton button, QPoint at) {
  // Only the left and right buttons hold a marker: a release of any other
  // is not looked at, so its press must not stop the pump either.
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  const int tag = Tag(marker);
  if (!marker || graph_->Marker(tag) != marker) return;
  marker->setCursor(Qt::CrossCursor);
  const QPoint grab = PointerInMarkerPlace(marker, at);
  drag_.grabX = grab.x();
  drag_.grabY = grab.y();
  drag_.grabInImage = false;
  drag_.dragging = true;
  drag_.marker = tag;
  if (!WindowReady) return;
  // Text typed into a box is settled before the marker takes over.
  binding_->LeaveActiveEdit();
  drag_.qAdjust = false;
  const bool editable = EqEditable();
  const int channel = binding_->ShownChannel();

  // What the marker stands for now: moves that reach the same indexes send
  // nothing, moves that leave them send, whatever another drag sent before.
  if (IsBandMarker(drag_.marker)) {
    const CurveSlot& slot = graph_->Slots().Slot(drag_.marker);
    const ParamAddress freq = slot.frequencyControl.address;
    drag_.sentFreqIndex =
        static_cast<float>(Params().ParamImage.Get(ChannelOf(freq), IndexOf(freq)));
    drag_.sentGainIndex =
        static_cast<float>(Params().ParamImage.Get(ChannelOf(freq), IndexOf(freq) + 1));
  } else {
    const MarkerDragResult still = PositionDrag(MarkerPlace(marker), 0, 0, graph_->Axis());
    drag_.sentFreqIndex = still.freqIndex;
    drag_.sentGainIndex = still.gainIndex;
  }
  drag_.freqIndex = drag_.sentFreqIndex;
  drag_.gainIndex = drag_.sentGainIndex;

  if (button == Qt::LeftButton) {
    if (IsBandMarker(drag_.marker)) {
      if (editable) SelectMarkerBandEdit(drag_.marker, EqFieldGain - EqFieldFreq);
    } else if (const int slot = FilterReadoutSlot(drag_.marker, channel); slot >= 0) {
      RedrawEqGraph(slot, channel);
    }
  } else if (button == Qt::RightButton && IsBandMarker(drag_.marker) && editable) {
    SelectMarkerBandEdit(drag_.marker, EqFieldQ - EqFieldFreq);
    drag_.qAdjust = true;
  }
}

void MainWindow::MarkerMouseMove(QWidget* marker, QPoint pointer) {
  if (!drag_.dragging || !WindowReady || drag_.marker < 0) return;
  const QPoint at = PointerInMarkerPlace(marker, pointer);
  if (drag_.qAdjust) {
    if (!IsBandMarker(drag_.marker)) return;
    if (at.x() > drag_.grabX) {
      StepMarkerQ(StepUp);
    } else if (at.x() < drag_.grabX) {
      StepMarkerQ(StepDown);
    } else {
      StepMarkerQ(NoStep);
    }
    drag_.grabX = at.x();
    drag_.grabY = at.y();
    drag_.lastMarker = drag_.marker;
    return;
  }

  const MarkerDragResult moved =
      PositionDrag(MarkerPlace(marker), at.x() - drag_.grabX, at.y() - drag_.grabY, graph_->Axis());
  if (moved.ignored) return;
  graph_->PlaceMarker(Tag(marker), {moved.left, moved.top});
  drag_.dragFreq = moved.dragFreq;
  drag_.dragGain = moved.dragGain;
  drag_.lastMarker = drag_.marker;
  drag_.freqIndex = moved.freqIndex;
  drag_.gainIndex = moved.gainIndex;
  if (drag_.freqIndex != drag_.sentFreqIndex || drag_.gainIndex != drag_.sentGainIndex) {
    FlushEqDrag();
  }
}

void MainWindow::MarkerMouseRelease(Qt::MouseButton button) {
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  drag_.qAdjust = false;
  if (!drag_.dragging) return;
  drag_.dragging = false;
  if (drag_.marker >= 0 && drag_.marker < MarkerCount) {
    if (QWidget* marker = graph_->Marker(drag_.marker)) marker->unsetCursor();
  }
  if (IsBandMarker(drag_.marker) && EqEditable()) {
    SelectMarkerBandEdit(drag_.marker, EqFieldGain - EqFieldFreq);
  }
  // The marker followed the pointer pixel by pixel; it rests where the value
  // it sent is drawn (a high-pass pane draws its value one scale step lower).
  const int channel = binding_->ShownChannel();
  const int slot =
      IsBandMarker(drag_.marker) ? drag_.marker : FilterReadoutSlot(drag_.marker, channel);
  if (slot >= 0) RedrawEqGraph(slot, channel);
}

void MainWindow::GraphImageMouseMove(QPoint at, Qt::MouseButtons buttons) {
  if (!(buttons & Qt::RightButton) || !drag_.qAdjust || !IsBandMarker(drag_.marker)) return;
  if (at.x() - drag_.grabX >= QStepOverImagePixels) {
    StepMarkerQ(StepUp);
  } else if (drag_.grabX - at.x() >= QStepOverImagePixels) {
    StepMarkerQ(StepDown);
  } else {
    return;
  }
  drag_.dragging = false;
  drag_.grabX = at.x();
  drag_.grabY = at.y();
  drag_.lastMarker = drag_.marker;
}

void MainWindow::GraphImageMouseRelease(Qt::MouseButton button) {
  if (button != Qt::RightButton || !drag_.qAdjust || !EqEditable()) return;
  drag_.dragging = false;
  drag_.qAdjust = false;
  if (IsBandMarker(drag_.marker)) SelectMarkerBandEdit(drag_.marker, EqFieldGain - EqFieldFreq);
}

void MainWindow::ReadoutMouseRelease() {
  drag_.dragging = false;
  drag_.qAdjust = false;
}

void MainWindow::ApplySlotValue(const SlotControlRef& ref, double value, bool send) {
  QWidget* control = nullptr;
  if (ref.member == SlotControlMember::Main) control = binding_->Main(ref.address);
  if (ref.member == SlotControlMember::Display) control = binding_->Display(ref.address);
  if (control) binding_->ApplyControlChange(control, NoStep, !send, value);
}

void MainWindow::FlushEqDrag() {
  const int s = std::clamp(drag_.lastMarker, 0, CurveSlotCount - 1);
  const CurveSlot& slot = graph_->Slots().Slot(s);
  // Copies: applying a value may reload the slots.
  const SlotControlRef freqControl = slot.frequencyControl;
  const SlotControlRef gainControl = slot.gainControl;
  double freqValue = drag_.freqIndex;
  if (freqControl.member == SlotControlMember::Display) {
    const QWidget* pane = binding_->Display(freqControl.address);
    if (pane && pane->objectName() == QLatin1String("EchoLPFrePane")) {
      freqValue = drag_.freqIndex >= FreqIndexTop ? EchoLowPassOff
                                                  : drag_.freqIndex - EchoLowPassFirstIndex;
    }
  }

  const bool freqChanged = drag_.freqIndex != drag_.sentFreqIndex;
  const bool gainChanged = drag_.gainIndex != drag_.sentGainIndex;
  if (freqChanged && gainChanged) {
    drag_.sentFreqIndex = drag_.freqIndex;
    drag_.sentGainIndex = drag_.gainIndex;
    if (gainControl.member != SlotControlMember::None) {
      // One band frame carries both: the frequency is stored, the gain sent.
      ApplySlotValue(freqControl, freqValue, false);
      ApplySlotValue(gainControl, drag_.gainIndex, true);
    } else {
      // A filter has no gain to carry its frequency to the device.
      ApplySlotValue(freqControl, freqValue, true);
    }
  } else if (freqChanged) {
    ApplySlotValue(freqControl, freqValue, true);
    drag_.sentFreqIndex = drag_.freqIndex;
  } else if (gainChanged) {
    drag_.sentGainIndex = drag_.gainIndex;
    ApplySlotValue(gainControl, drag_.gainIndex, true);
  }

  // Every curve changed since the last turn is drawn, not only the last
  // change: only those of the channel the graph shows, where the shown
  // microphone group's own row counts as the microphone channel.
  Binding& binding = *binding_;
  const int shown = binding.ShownChannel();
  const auto marks = binding.TakeChangedCurves();
  std::uint32_t changed = 0;
  if (shown >= 0 && shown < EqChannelCount) changed = marks[static_cast<std::size_t>(shown)];
  if (shown == ChannelMicA && Params().MicBSelected != 0) changed |= marks[ChannelMicB];
  LastDrawnAddress = binding.LastChangedAddress;
  LastDrawnValue = binding.LastChangedValue;
  for (int slot = 0; changed != 0; ++slot, changed >>= 1) {
    if ((changed & 1u) != 0) RedrawEqGraph(slot, shown);
  }
}

void MainWindow::OnGraphPumpTick() {
  if (!drag_.dragging) FlushEqDrag();
}

void MainWindow::ConnectGraphEvents() {
  for (int m = 0; m < MarkerCount; ++m) {
    if (QWidget* marker = graph_->Marker(m)) marker->installEventFilter(this);
  }
  graph_->installEventFilter(this);
  graph_->Readout()->installEventFilter(this);
  connect(graphPumpTimer, &QTimer::timeout, this, [this] { OnGraphPumpTick(); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget && type == QEvent::ContextMenu) {
    // The right button on a marker steps its Q: no menu there, and the event
    // must not reach the graph beneath.
    if (graph_->Marker(Tag(widget)) == widget) return true;
    if (widget == graph_) {
      ShowEqExchangeMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
  }
  if (!widget || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
                  type != QEvent::MouseButtonRelease)) {
    return QWidget::eventFilter(watched, event);
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();

  if (widget == graph_) {
    if (type == QEvent::MouseMove) GraphImageMouseMove(at, mouse->buttons());
    if (type == QEvent::MouseButtonRelease) GraphImageMouseRelease(mouse->button());
    return false;
  }
  if (widget == graph_->Readout()) {
    if (type == QEvent::MouseButtonRelease) ReadoutMouseRelease();
    return false;
  }
  // Only the graph's own markers are handles; any other widget watched here
  // keeps its events.
  if (graph_->Marker(Tag(widget)) != widget) return QWidget::eventFilter(watched, event);

  // A marker. While the right button steps the Q, a pointer that has left
  // the marker is over the graph image, which steps every 3 pixels.
  const bool outside = !widget->rect().contains(at);
  const QPoint inImage = widget->mapToParent(at);
  switch (type) {
    case QEvent::MouseButtonPress:
      MarkerMousePress(widget, mouse->button(), at);
      break;
    case QEvent::MouseMove:
      if (drag_.qAdjust && (outside || drag_.grabInImage)) {
        if (!drag_.grabInImage) {
          const GraphPoint place = graph_->MarkerPlace(Tag(widget));
          drag_.grabX += place.x;
          drag_.grabY += place.y;
          drag_.grabInImage = true;
        }
        GraphImageMouseMove(inImage, mouse->buttons());
      } else {
        MarkerMouseMove(widget, at);
      }
      break;
    default:
      if (drag_.qAdjust && drag_.grabInImage && mouse->button() == Qt::RightButton) {
        GraphImageMouseRelease(mouse->button());
      } else {
        MarkerMouseRelease(mouse->button());
      }
      break;
  }
  return true;
}

}  // namespace aec
