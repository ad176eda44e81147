/*
 * Compares what the main window's widgets show against the values a simulated device holds, and
 * collects every difference. Check first flattens the device's memory into a parameter image, then
 * runs the table, choice, selector and system-page checks in a fixed order. The band-pass,
 * common-panel and graph checks run only when the current page is an EQ group. Every comparison
 * passes through Expect or bumps checked_ directly, and found_ and checked_ are reset at the start
 * of each Check, so one call reports one pass. Both sides are rendered as text, so a mismatch can
 * be printed as it stands.
 */
#include "ScreenChecker.h"

#include <QComboBox>
#include <QLabel>

#include <array>

#include "Binding.h"
#include "EqDrag.h"
#include "EqGraphView.h"
#include "MainWindow.h"
#include "RoleDisplay.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec::soak {

namespace {

// Two pictures look the same: one is a copy of the other, or their pixels match.
bool SamePicture(const QPixmap& a, const QPixmap& b) {
  // Equal cache keys mean the two pixmaps share data, so a copy is accepted without converting
  // both to images.
  if (a.cacheKey() == b.cacheKey()) return true;
  // A null picture or a size difference never matches, even when both are null but have different
  // keys.
  if (a.isNull() || b.isNull() || a.size() != b.size()) return false;
  return a.toImage() == b.toImage();
}

// Pairs, radios and two-state buttons show "selected" or "on" by showing
// their own pressed picture as their normal one.
bool ShowsSelected(const PictureButton* button) {
  return SamePicture(button->Picture(PictureButton::LookUp),
                     button->Picture(PictureButton::LookDown));
}

QString SelectedText(bool selected) {
  return selected ? QStringLiteral("selected") : QStringLiteral("not selected");
}
QString OnText(bool on) {
  return on ? QStringLiteral("on") : QStringLiteral("off");
}
QString ShownText(bool shown) {
  return shown ? QStringLiteral("shown") : QStringLiteral("hidden");
}
// Newlines become '|' so a multi-line caption prints on one line, and the quotes make an empty
// text visible.
QString Quoted(const QString& text) {
  QString flat = text;
  flat.replace(QLatin1Char('\n'), QLatin1Char('|'));
  return QLatin1Char('"') + flat + QLatin1Char('"');
}
QString RoleString(ControlRole role, int index, int bandType = 0) {
  const auto text = RoleText(role, index, bandType);
  // A role with no display text yields an empty string, which still compares against the widget's
  // text.
  return text ? QString::fromStdString(*text) : QString();
}
QString EntryText(const QComboBox* list, int index) {
  // An out-of-range index still renders as text, so a current index of -1 against a value of 5
  // reports "no entry (-1)" against "no entry (5)" rather than reading past the list.
  if (index < 0 || index >= list->count()) return QStringLiteral("no entry (%1)").arg(index);
  return Quoted(list->itemText(index));
}
QString WithoutTrailingBlanks(QString text) {
  while (!text.isEmpty() && text.back() == QLatin1Char(' ')) text.chop(1);
  return text;
}

int ImageAt(const ParamImageTable& image, ParamAddress address) {
  // The address is split into channel and index, the same layout DeviceImage fills.
  return image.Get(ChannelOf(address), IndexOf(address));
}

// The selector pairs: the value each button stands for when shown selected.
struct PairButton {
  const char* name;
  ParamAddress address;
  int value;
};
constexpr std::array<PairButton, 4> SelectorPairs{{
    {"AutoModeBtn", AddrAutoManual, 0},
    {"ManulModeBtn", AddrAutoManual, 1},
    {"SingModeBtn", AddrSingDance, 0},
    {"DiscoModeBtn", AddrSingDance, 1},
}};

// The common band panel: each control and the band field it shows.
enum class PanelField { Frequency, Gain, Q };
// isBar decides whether the control is compared as a track bar's integer or as an edit box's text.
struct PanelControl {
  const char* name;
  PanelField field;
  bool isBar;
};
constexpr std::array<PanelControl, 6> PanelControls{{
    {"ComEQFreBar", PanelField::Frequency, true},
    {"ComEQGainBar", PanelField::Gain, true},
    {"ComEQQvalueBar", PanelField::Q, true},
    {"ComEQFreEdit", PanelField::Frequency, false},
    {"ComEQGainEdit", PanelField::Gain, false},
    {"ComEQQvalueEdit", PanelField::Q, false},
}};

// The on and off picture names are parallel arrays: position k holds the reference looks for band
// extra k, and k is also the value that extra stands for.
const std::array<const char*, 3> TypeOnImages{"PEQ_ONImage", "LSQ_ONImage", "HSQ_ONImage"};
const std::array<const char*, 3> TypeOffImages{"PEQ_OFFImage", "LSQ_OFFImage", "HSQ_OFFImage"};

QString SlotText(const CurveSlot& slot) {
  // Nine significant digits make small float differences visible in the report.
  return QStringLiteral("type %1, %2 Hz, %3 dB, Q %4")
      .arg(slot.type)
      .arg(static_cast<double>(slot.frequency), 0, 'g', 9)
      .arg(static_cast<double>(slot.gain), 0, 'g', 9)
      .arg(static_cast<double>(slot.q), 0, 'g', 9);
}

bool SameSlot(const CurveSlot& a, const CurveSlot& b) {
  // Floats are compared exactly, since the expected slots come from the same loading code the
  // graph uses.
  return a.type == b.type && a.frequency == b.frequency && a.gain == b.gain && a.q == b.q;
}

}  // namespace

QString ScreenMismatch::Describe() const {
  return control + QStringLiteral(" shows ") + shown + QStringLiteral(", the device's value: ") +
         expected;
}

// Builds one value per channel and parameter index, read at the block index that depends on the
// device's dance selection. When micGroupB is set, the mic A channel is filled from mic B's
// memory, because the screen's mic controls then show group B.
ParamImageTable DeviceImage(const SimDeviceState& device, bool micGroupB) {
  ParamImageTable image;
  const auto dance = static_cast<std::uint8_t>(device.DanceSelected());
  for (int c = 0; c < ChannelCount; ++c) {
    // The && binds before ?:, so only the mic A channel is redirected, and only when group B is
    // selected.
    const int source = c == ChannelMicA && micGroupB ? ChannelMicB : c;
    for (int i = 0; i < ChannelParamCount[static_cast<std::size_t>(c)]; ++i) {
      image.Set(c, i, device.memory.Get(source, BlockIndexOf(c, i, dance)));
    }
  }
  return image;
}

// The image uses the host's mic group choice, so every later check compares against the group the
// screen is editing.
std::vector<ScreenMismatch> ScreenChecker::Check(const SimDeviceState& device) {
  found_.clear();
  checked_ = 0;
  const ParamImageTable image = DeviceImage(device, window_.Params().MicBSelected != 0);
  CheckControlTable(image);
  CheckChoices(image);
  CheckSelectors(image);
  CheckSystemPage(device, image);
  const int page = window_.CurrentPage();
  // Pages outside the EQ groups have no band panel or graph to read, so those checks are skipped.
  if (page >= 0 && page < EqGroupCount) {
    CheckEqPass(image, page);
    CheckCommonPanel(image, page);
    CheckGraph(image, page);
  }
  return found_;
}

void ScreenChecker::Expect(const QString& control, const QString& shown, const QString& expected) {
  // Every comparison is counted, matching or not, so checked_ reports how many comparisons a pass
  // made.
  ++checked_;
  if (shown != expected) found_.push_back({control, shown, expected});
}

void ScreenChecker::ExpectValue(const QWidget* control, int shown, int expected) {
  Expect(control->objectName(), QString::number(shown), QString::number(expected));
}

void ScreenChecker::ExpectText(const QWidget* control, const QString& shown,
                               const QString& expected) {
  Expect(control->objectName(), shown, expected);
}

void ScreenChecker::CheckControlTable(const ParamImageTable& image) {
  for (int c = 0; c < ChannelCount; ++c) {
    // Only the first ControlTableSlots parameters of each channel are checked, even if the channel
    // has more.
    const int count = std::min(ChannelParamCount[static_cast<std::size_t>(c)], ControlTableSlots);
    for (int s = 0; s < count; ++s) CheckSlot(image, MakeAddress(c, s));
  }
}

void ScreenChecker::CheckSlot(const ParamImageTable& image, ParamAddress address) {
  Binding& binding = window_.Bindings();
  const int value = ImageAt(image, address);
  // The main widget's type decides how the value is read; a slot whose main widget is none of
  // these types gets no main comparison but still has its display pane and extras checked.
  QWidget* main = binding.Main(address);
  if (auto* bar = qobject_cast<TrackBar*>(main)) {
    ExpectValue(bar, bar->value(), value);
  } else if (qobject_cast<EditBox*>(main)) {
    CheckBandBox(image, address, main);
  } else if (auto* list = qobject_cast<QComboBox*>(main)) {
    // The mode list's chosen entry is the mode the operator is about to
    // recall or save; its entries are checked with the system page.
    if (address != AddrCurrentMode) {
      ExpectText(list, EntryText(list, list->currentIndex()), EntryText(list, value));
    }
  } else if (auto* button = qobject_cast<PictureButton*>(main)) {
    if (button->Kind() == ButtonKind::Sign) {
      // A sign button shows "+" for any nonzero value and "-" for zero.
      ExpectText(button, Quoted(button->text()), Quoted(value != 0 ? "+" : "-"));
    } else if (button->Kind() == ButtonKind::TwoState && address != AddrMusicEqPass) {
      ExpectText(button, OnText(ShowsSelected(button)), OnText(value != 0));
    }
    // Pairs and radios are read as whole groups below.
  }
  // A display pane is checked separately from the main control, so one slot can yield two
  // comparisons.
  if (auto* pane = qobject_cast<ValuePane*>(binding.Display(address))) {
    // The system volume panes carry no display rule: they show the number.
    const ControlRole role = Role(pane);
    ExpectText(pane, Quoted(pane->text()),
               Quoted(role >= FirstPaneRole ? RoleString(role, value) : QString::number(value)));
  }
  // Extras are looked up for every slot; slots without them add nothing.
  CheckBandExtras(image, address);
}

void ScreenChecker::CheckBandBox(const ParamImageTable& image, ParamAddress address, QWidget* box) {
  auto* edit = qobject_cast<EditBox*>(box);
  // Only frequency, gain and Q boxes are band boxes; other roles are not compared here.
  const ControlRole role = Role(edit);
  if (role < ControlRole::Frequency || role > ControlRole::Q) return;
  // The low byte of the EQ slot is the field's offset within the band, so subtracting it gives the
  // band's type slot; for example a gain address is the type slot plus EqFieldGain.
  const int field = EqSlotOfAddress(address) & 0xFF;
  const auto typeSlot = static_cast<ParamAddress>(address - field);
  const int type = ImageAt(image, typeSlot);
  int value = ImageAt(image, address);
  if (role == ControlRole::Q) {
    // One box for both Q slots: it shows the one the band's type uses.
    if (field != EqFieldQ) return;
    value =
        ImageAt(image, static_cast<ParamAddress>(typeSlot + (type == 0 ? EqFieldQ : EqFieldQAlt)));
  }
  ExpectText(edit, Quoted(edit->text()), Quoted(RoleString(role, value, type)));
}

void ScreenChecker::CheckBandExtras(const ParamImageTable& image, ParamAddress address) {
  Binding& binding = window_.Bindings();
  const int value = ImageAt(image, address);
  // Each extra k is a picture expected to show the on look when the value equals k and the off
  // look otherwise.
  for (int k = 0; k < SlotExtraCount; ++k) {
    auto* picture = qobject_cast<PictureBox*>(binding.Extra(address, k));
    if (!picture) continue;
    const auto* on = window_.findChild<PictureBox*>(QLatin1String(TypeOnImages[k]));
    const auto* off = window_.findChild<PictureBox*>(QLatin1String(TypeOffImages[k]));
    // Without both reference pictures the look cannot be judged, so the extra is skipped.
    if (!on || !off) continue;
    QString shown = QStringLiteral("an unknown look");
    if (SamePicture(picture->Picture(), on->Picture())) shown = SelectedText(true);
    // This test runs after the on test, so a picture equal to both references is reported as not
    // selected.
    if (SamePicture(picture->Picture(), off->Picture())) shown = SelectedText(false);
    ExpectText(picture, shown, SelectedText(value == k));
  }
  // Extra 0 may be a track bar instead of a picture; it is then compared as a number with the
  // slot's value.
  if (auto* gainBar = qobject_cast<TrackBar*>(binding.Extra(address, 0))) {
    ExpectValue(gainBar, gainBar->value(), value);
  }
}

void ScreenChecker::CheckChoices(const ParamImageTable& image) {
  for (const Choice& choice : window_.Bindings().Choices()) {
    // The input gain's three radios are never shown: its list shows the value.
    if (choice.address == AddrInputGain) continue;
    const int value = ImageAt(image, choice.address);
    // Button i is expected selected exactly when i equals the value, so a value beyond the button
    // count expects none selected.
    for (std::size_t i = 0; i < choice.buttons.size(); ++i) {
      const PictureButton* button = choice.buttons[i];
      if (!button) continue;
      ExpectText(button, SelectedText(ShowsSelected(button)),
                 SelectedText(static_cast<int>(i) == value));
    }
  }
}

void ScreenChecker::CheckSelectors(const ParamImageTable& image) {
  for (const PairButton& pair : SelectorPairs) {
    const auto* button = window_.findChild<PictureButton*>(QLatin1String(pair.name));
    if (!button) continue;
    // The value is reduced to 0 or 1 first: a singing/dance value of 3 becomes 1, so DiscoModeBtn
    // is expected selected and SingModeBtn not.
    const bool selected = (ImageAt(image, pair.address) != 0 ? 1 : 0) == pair.value;
    ExpectText(button, SelectedText(ShowsSelected(button)), SelectedText(selected));
  }
  // The microphone group is the host's choice, not a device value, but it
  // decides which group every microphone control shows: the pair must not
  // show the other group. Neither button shows selected until the first
  // choice, while group A is edited.
  const bool groupB = window_.Params().MicBSelected != 0;
  const auto* a = window_.findChild<PictureButton*>(QStringLiteral("MicABtn"));
  const auto* b = window_.findChild<PictureButton*>(QStringLiteral("MicBBtn"));
  if (a && b) {
    // Group B is tested first, so a pair showing both selected is reported as "group B".
    const QString shown = ShowsSelected(b)   ? QStringLiteral("group B")
                          : ShowsSelected(a) ? QStringLiteral("group A")
                                             : QStringLiteral("no group");
    const bool fine =
        groupB ? shown == QLatin1String("group B") : shown != QLatin1String("group B");
    Expect(QStringLiteral("MicABtn/MicBBtn"), shown,
           fine ? shown : (groupB ? QStringLiteral("group B") : QStringLiteral("group A")));
  }
}

void ScreenChecker::CheckSystemPage(const SimDeviceState& device, const ParamImageTable& image) {
  if (const auto* label = window_.findChild<QLabel*>(QStringLiteral("CurrentModeLabel"))) {
    const int mode = ImageAt(image, AddrCurrentMode);
    // The stored mode is zero-based, so the label is expected to show it plus one.
    ExpectText(label, Quoted(label->text()),
               Quoted(QStringLiteral("（当前模式：%1 ）").arg(mode + 1)));
  }
  if (const auto* modes = qobject_cast<QComboBox*>(window_.Bindings().Main(AddrCurrentMode))) {
    Expect(modes->objectName() + QStringLiteral(" entries"), QString::number(modes->count()),
           QString::number(ModeCount));
    // Bounded by both counts, so a list with too few entries is reported once by the count check
    // above and never indexed past its end.
    for (int m = 0; m < ModeCount && m < modes->count(); ++m) {
      // Blanks after a name show as nothing.
      Expect(modes->objectName() + QStringLiteral(" entry %1").arg(m + 1),
             Quoted(WithoutTrailingBlanks(modes->itemText(m))),
             Quoted(QStringLiteral("%1-").arg(m + 1) + QString::fromStdString(device.ModeName(m))));
    }
  }
  if (const auto* id = window_.findChild<QLabel*>(QStringLiteral("DeviceIDLabel"))) {
    QString hex;
    for (const std::uint8_t byte : device.identifier) {
      // Each identifier byte becomes two uppercase, zero-padded hex digits; a byte of 10 gives
      // "0A".
      hex += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    ExpectText(id, Quoted(id->text()), Quoted(hex));
  }
  // The manager's controls follow the level the device holds.
  const bool manager = ImageAt(image, AddrAccessLevel) != 0;
  for (const char* name : {"RzBmpButton138", "SignRzGroup"}) {
    if (const auto* control = window_.findChild<QWidget*>(QLatin1String(name))) {
      ExpectText(control,
                 control->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                 manager ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    }
  }
}

void ScreenChecker::CheckEqPass(const ParamImageTable& image, int page) {
  const int channel = GroupChannel(page);
  // The pass flag is stored just before the channel's first band, so it is read from the index one
  // below EqFirstBand.
  const int value = image.Get(channel, EqFirstBand[static_cast<std::size_t>(channel)] - 1);
  if (const auto* button = qobject_cast<PictureButton*>(window_.Bindings().Main(AddrMusicEqPass))) {
    ExpectText(button, OnText(ShowsSelected(button)), OnText(value != 0));
  }
  EqGraphView& graph = window_.Graph();
  if (const auto* label = graph.findChild<QLabel*>(QStringLiteral("EQPassLabel"))) {
    // Visibility is judged relative to the graph, so the result does not depend on whether the
    // window itself is shown.
    ExpectText(label, ShownText(label->isVisibleTo(&graph)), ShownText(value != 0));
  }
}

void ScreenChecker::CheckCommonPanel(const ParamImageTable& image, int page) {
  const int channel = GroupChannel(page);
  const int band = window_.Bindings().SelectedBand[static_cast<std::size_t>(page)];
  if (const auto* heading = window_.findChild<QLabel*>(QStringLiteral("COMEQlabel"))) {
    // The heading is checked against the selected band plus one before the band is range-checked,
    // so an out-of-range band is still reported here.
    ExpectText(heading, Quoted(heading->text()),
               Quoted(QStringLiteral("调节当前EQ段：%1").arg(band + 1)));
  }
  // Without a valid band there are no fields to compare, so the panel's bars and boxes are
  // skipped.
  if (band < 0 || band >= GroupBandCount(page)) return;
  const auto field = [&](int f) { return image.Get(channel, EqFieldIndex(channel, band, f)); };
  const int type = field(EqFieldType);
  const int frequency = field(EqFieldFreq);
  const int gain = field(EqFieldGain);
  // The Q field shown depends on the band type: type 0 uses EqFieldQ, any other type uses
  // EqFieldQAlt.
  const int q = field(type == 0 ? EqFieldQ : EqFieldQAlt);
  for (const PanelControl& control : PanelControls) {
    QWidget* widget = window_.findChild<QWidget*>(QLatin1String(control.name));
    if (!widget) continue;
    const int value = control.field == PanelField::Frequency ? frequency
                      : control.field == PanelField::Gain    ? gain
                                                             : q;
    if (control.isBar) {
      if (const auto* bar = qobject_cast<TrackBar*>(widget)) ExpectValue(bar, bar->value(), value);
      continue;
    }
    const auto* edit = qobject_cast<EditBox*>(widget);
    if (!edit) continue;
    // The panel's gain box names its unit.
    QString expected = control.field == PanelField::Frequency
                           ? RoleString(ControlRole::Frequency, value)
                       : control.field == PanelField::Gain
                           ? RoleString(ControlRole::Gain, value) + QStringLiteral("dB")
                           : RoleString(ControlRole::Q, value, type);
    ExpectText(edit, Quoted(edit->text()), Quoted(expected));
  }
}

void ScreenChecker::CheckGraph(const ParamImageTable& image, int page) {
  EqGraphView& graph = window_.Graph();
  const int channel = GroupChannel(page);
  // The slots as a redraw from the device's values would leave them; what a
  // slot does not load (a filter's unused Q) stays as the graph has it.
  EqCurveSlots expected = graph.Slots();
  // Loading into a copy leaves the graph untouched while giving the slots and the last loaded slot
  // a full redraw would produce.
  const LoadedCurveSlots loaded = expected.LoadEqCurveSlots(image, FullRedrawBand, channel);
  const std::array<bool, MarkerCount> visible = MarkerVisibility(loaded);

  for (int i = 0; i <= loaded.lastSlot; ++i) {
    const CurveSlot& want = expected.Slot(i);
    const CurveSlot& held = graph.Slots().Slot(i);
    const int m = MarkerOfSlot(i, want.type);
    QWidget* marker = graph.Marker(m);
    const QString name = QStringLiteral("Image1 curve %1 (%2)")
                             .arg(i)
                             .arg(marker ? marker->objectName() : QString());
    // The slot comparison bypasses Expect so it can report the whole slot as text, so it counts
    // itself.
    ++checked_;
    if (!SameSlot(held, want)) {
      found_.push_back({name, SlotText(held), SlotText(want)});
      // A slot whose values differ has no meaningful marker position to check, so its marker is
      // skipped.
      continue;
    }
    if (!marker || !visible[static_cast<std::size_t>(m)]) continue;

    // A marker sits where a redraw puts it, or where a drag left it when
    // the drag's reading of that place is the value the curve shows.
    // The widget is shown inside the image, where its place puts it.
    const auto inside = [&](GraphPoint p) {
      const GraphPoint shown = MarkerInsideImage(p, marker->height(), graph.Axis());
      return QPoint(shown.x, shown.y);
    };
    const GraphPoint at = MarkerTopLeft(want, marker->height(), graph.Axis());
    // Markers below HighPassMarker are band markers whose drag reading must also match the gain
    // index; the others are checked by frequency alone.
    const bool band = m < HighPassMarker;
    const GraphPoint place = graph.MarkerPlace(m);
    const MarkerDrag here{page, true, m, place.x, place.y, marker->height()};
    // A zero-offset drag at the marker's stored place reads back the frequency and gain indices
    // that place stands for.
    const MarkerDragResult read = PositionDrag(here, 0, 0, graph.Axis());
    const bool placed = marker->pos() == inside(place) &&
                        (place == at || (!read.ignored && read.freqIndex == SlotFreqIndex(want) &&
                                         (!band || read.gainIndex == SlotGainIndex(want))));
    const auto where = [band](QPoint p, float freqIndex, float gainIndex) {
      QString text = QStringLiteral("at (%1, %2), frequency index %3")
                         .arg(p.x())
                         .arg(p.y())
                         .arg(static_cast<double>(freqIndex));
      if (band) text += QStringLiteral(", gain index %1").arg(static_cast<double>(gainIndex));
      return text;
    };
    const QString shown = where(marker->pos(), read.freqIndex, read.gainIndex);
    // When placed, expected is set equal to shown so no mismatch is recorded; otherwise the
    // expected text describes the redraw position and the slot's own indices.
    Expect(marker->objectName(), shown,
           placed ? shown : where(inside(at), SlotFreqIndex(want), SlotGainIndex(want)));
  }
  for (int m = 0; m < MarkerCount; ++m) {
    const QWidget* marker = graph.Marker(m);
    if (!marker) continue;
    // Each existing marker's visibility is compared with what the loaded slots call for, including
    // markers no slot used above.
    ExpectText(marker, ShownText(marker->isVisibleTo(&graph)),
               ShownText(visible[static_cast<std::size_t>(m)]));
  }
  // The readout shows one of the page's curves.
  const QLabel* readout = graph.Readout();
  if (readout && readout->isVisibleTo(&graph) && loaded.lastSlot >= 0) {
    const QString text = readout->text();
    QString match = QStringLiteral("the readout of one of the page's curves");
    for (int i = 0; i <= loaded.lastSlot; ++i) {
      // Any matching curve is accepted; if none matches, the expected text stays an unquoted
      // description, so a mismatch is recorded.
      if (text == QString::fromStdString(ReadoutText(expected.Slot(i)))) match = Quoted(text);
    }
    ExpectText(readout, Quoted(text), match);
  }
}

}  // namespace aec::soak
