#include "ShownValues.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "Binding.h"
#include "ConsoleLink.h"
#include "DumpReport.h"
#include "EqExchange.h"
#include "EqStrip.h"
#include "MainWindow.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec {

namespace {

// The unit the window prints beside a value of a role: the unit label after
// a value pane, the row caption of the EQ strip ("增益(dB)", "频率(Hz)").
// Frequency panes carry "Hz" in their own text.
struct RoleUnit {
  ControlRole role;
  const char* unit;
};
constexpr RoleUnit RoleUnits[] = {
    {ControlRole::Gain, "dB"},          {ControlRole::Frequency, "Hz"},
    {ControlRole::Percent, "%"},        {ControlRole::MixLevel, "%"},
    {ControlRole::EchoRightTime, "%"},  {ControlRole::Time, "ms"},
    {ControlRole::ReverbTime, "ms"},    {ControlRole::LimiterLevel, "dBu"},
    {ControlRole::LimiterAttack, "ms"}, {ControlRole::OutputDelay, "ms"},
};

constexpr std::array<const char*, EqFieldCount> EqFieldNames{"type", "freq", "gain", "q", "q"};

// The window's controls are named page prefix, parameter, kind and band
// number ("MainMusLevelBar", "MicFBERadioBtn1"); the parameter is what is left.
QString ParameterOfControlName(const QString& name) {
  static const QRegularExpression kindAndNumber(QStringLiteral("(Bar|Btn|Box|Edit|Pane)?\\d*$"));
  QString parameter = name;
  parameter.remove(kindAndNumber);
  QStringList prefixes{QStringLiteral("Rvb"), QStringLiteral("Sys")};
  for (const EqStripSpec& strip : EqStrips) prefixes << QString::fromLatin1(strip.prefix);
  for (const QString& prefix : prefixes) {
    if (parameter.startsWith(prefix) && parameter.size() > prefix.size()) {
      return parameter.mid(prefix.size());
    }
  }
  return parameter;
}

// "EQn.field" for a field of band n of an EQ strip; nothing for other slots.
std::optional<QString> EqFieldParameter(ParamAddress address) {
  const int channel = ChannelOf(address);
  if (channel >= EqChannelCount) return std::nullopt;
  const int first = EqFirstBand[static_cast<std::size_t>(channel)];
  const int offset = IndexOf(address) - first;
  if (offset < 0 || offset / EqFieldCount >= EqBandCount[static_cast<std::size_t>(channel)]) {
    return std::nullopt;
  }
  return QStringLiteral("EQ%1.%2")
      .arg(offset / EqFieldCount + 1)
      .arg(QLatin1String(EqFieldNames[static_cast<std::size_t>(offset % EqFieldCount)]));
}

QString WithUnit(const QString& text, ControlRole role) {
  for (const RoleUnit& unit : RoleUnits) {
    if (unit.role == role) return text + QLatin1Char(' ') + QLatin1String(unit.unit);
  }
  return text;
}

// A radio button's caption is the label just to its right on the same row.
QString RadioCaption(const PictureButton& button) {
  constexpr int MostGap = 20;
  constexpr int MostRowOffset = 4;
  const QRect place = button.geometry();
  for (const QObject* child : button.parentWidget()->children()) {
    const auto* label = qobject_cast<const QLabel*>(child);
    if (!label || label->metaObject() != &QLabel::staticMetaObject) continue;  // not a pane
    const QRect at = label->geometry();
    if (at.left() > place.right() && at.left() <= place.right() + MostGap &&
        std::abs(at.center().y() - place.center().y()) <= MostRowOffset) {
      return label->text();
    }
  }
  return {};
}

QString OnOffText(const QObject* button) {
  return ButtonOn(button) ? QStringLiteral("on") : QStringLiteral("off");
}

// A pair button shows itself selected with its pressed picture as its face.
bool ShownSelected(const PictureButton* button) {
  return button && button->Picture(PictureButton::LookUp).cacheKey() ==
                       button->Picture(PictureButton::LookDown).cacheKey();
}

std::optional<QString> ButtonText(const Binding& binding, const ParamStore& store,
                                  ParamAddress address, PictureButton& button) {
  switch (button.Kind()) {
    case ButtonKind::Sign:
      return button.text();
    case ButtonKind::TwoState:
      return OnOffText(&button);
    case ButtonKind::Radio: {
      const Choice* choice = binding.ChoiceOf(&button);
      const int value = store.ParamImage.Get(ChannelOf(address), IndexOf(address));
      if (!choice || value < 0 || value >= static_cast<int>(choice->buttons.size()) ||
          !choice->buttons[static_cast<std::size_t>(value)]) {
        return QStringLiteral("none");  // the window marks no button
      }
      const QString caption = RadioCaption(*choice->buttons[static_cast<std::size_t>(value)]);
      return caption.isEmpty() ? QString::number(value) : caption;
    }
    case ButtonKind::Pair:
      for (SlotMember member : {SlotMember::Main, SlotMember::Display}) {
        const auto* shown = qobject_cast<const PictureButton*>(binding.Member(address, member));
        if (ShownSelected(shown)) return shown->text();
      }
      return QStringLiteral("none");
    case ButtonKind::Plain:
    case ButtonKind::PageTab:
      break;
  }
  return std::nullopt;
}

// What the control of `address` shows, with its unit; nothing for a slot
// without a control.
std::optional<QString> ShownText(const Binding& binding, const ParamStore& store,
                                 ParamAddress address) {
  QWidget* main = binding.Main(address);
  if (auto* edit = qobject_cast<QLineEdit*>(main)) return WithUnit(edit->text(), Role(edit));
  if (auto* bar = qobject_cast<TrackBar*>(main)) {
    if (auto* pane = qobject_cast<QLabel*>(binding.Display(address))) {
      return WithUnit(pane->text(), Role(pane));
    }
    return QString::number(bar->value());
  }
  if (auto* list = qobject_cast<QComboBox*>(main)) return WithoutPadding(list->currentText());
  if (auto* button = qobject_cast<PictureButton*>(main)) {
    return ButtonText(binding, store, address, *button);
  }
  return std::nullopt;
}

// The lines of `channel`, read from the controls of `shownChannel` (the
// microphone page shows group B in the controls of group A).
void AppendChannelLines(MainWindow& window, int channel, int shownChannel, QStringList& lines) {
  Binding& binding = window.Bindings();
  const ParamStore& store = window.Params();
  const auto line = [&](const QString& parameter, const QString& text) {
    lines << QStringLiteral("value %1 %2 %3").arg(ChannelName(channel), parameter, text);
  };
  const bool hasBands =
      shownChannel < EqChannelCount && EqBandCount[static_cast<std::size_t>(shownChannel)] > 0;
  const int eqPassSlot = hasBands ? EqFirstBand[static_cast<std::size_t>(shownChannel)] - 1 : -1;
  const int slotCount =
      std::min(ChannelParamCount[static_cast<std::size_t>(shownChannel)], ControlTableSlots);
  for (int slot = 0; slot < slotCount; ++slot) {
    const ParamAddress address = MakeAddress(shownChannel, slot);
    if (slot == eqPassSlot) {
      // One "EQ pass" button serves every page: it shows the channel of the page on show.
      window.ShowPage(PageOfAddress(address));
      if (auto* pass = qobject_cast<PictureButton*>(binding.Main(AddrMusicEqPass))) {
        line(ParameterOfControlName(pass->objectName()), OnOffText(pass));
      }
      continue;
    }
    // A band's Q box shows the Q slot its type uses.
    if (binding.EffectiveAddress(address) != address) continue;
    const std::optional<QString> text = ShownText(binding, store, address);
    if (!text) continue;
    const std::optional<QString> band = EqFieldParameter(address);
    line(band ? *band : ParameterOfControlName(binding.Main(address)->objectName()), *text);
  }
}

}  // namespace

QString ChannelName(int channel) {
  // The EQ channels go by the names the EQ text exchange gives them.
  if (channel >= 0 && channel < EqChannelCount) {
    return QString::fromStdString(EqChannelName(channel));
  }
  if (channel == ChannelSystem) return QStringLiteral("system");
  return QString::number(channel);
}

QStringList ShownValueLines(const ParamStore& store) {
  MainWindow window;
  // No one is there to press OK: a message of the window goes to stderr.
  window.SetMessageAnswerer([](const QString&, const QString& text) { PrintLine(stderr, text); });
  window.BindControls();
  std::array<QStringList, ChannelCount> byChannel;
  // Group A with every other channel, then group B in group A's controls.
  for (const bool groupB : {false, true}) {
    ParamStore shown = store;
    shown.MicBSelected = groupB ? 1 : 0;
    window.Params() = shown;
    window.RefreshAllControls(AllChannels);
    for (int channel = 0; channel < ChannelCount; ++channel) {
      if ((channel == ChannelMicB) != groupB) continue;
      AppendChannelLines(window, channel, groupB ? ChannelMicA : channel,
                         byChannel[static_cast<std::size_t>(channel)]);
    }
  }
  QStringList lines;
  for (const QStringList& channelLines : byChannel) lines << channelLines;
  return lines;
}

}  // namespace aec
