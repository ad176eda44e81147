// The common band panel beside the graph ("调节当前EQ段：N"): it names the
// selected band of the page on show, its bars, spin buttons and boxes edit
// that band, and it shows the band's values after every change.
#include <QLabel>

#include "Binding.h"
#include "ScopedValue.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec {

bool Binding::IsCommonEdit(const QWidget* control) const {
  if (!control) return false;
  for (const QPointer<EditBox>& edit : commonEdits_) {
    if (edit == control) return true;
  }
  return false;
}

int Binding::SelectedBandAddress() const {
  const int page = ShownPage();
  if (page < 0 || page >= EqGroupCount) return 0;
  const int channel = GroupChannel(page);
  const int band = SelectedBand[static_cast<std::size_t>(page)];
  if (band < 0 || band >= GroupBandCount(page)) return 0;
  // The band's Q slot in use, so the panel shows the Q its box shows.
  return EffectiveAddress(MakeAddress(channel, EqFieldIndex(channel, band, EqFieldQ)));
}

void Binding::ShowSelectedBandInPanel() {
  // The system page has no bands and hides the panel.
  if (const int address = SelectedBandAddress(); address != 0) ShowCommonEqBand(address);
}

int Binding::ShowCommonEqBand(int address) {
  const int code = EqSlotOfAddress(static_cast<ParamAddress>(address));
  const int band = code >> 8;
  const int field = code & 0xFF;
  if (field <= EqFieldType || field > EqFieldQAlt) return address;
  const int base = address - field;
  // The Q slot follows the field given: the caller names the one in use.
  const std::array<ParamAddress, 3> fields{
      static_cast<ParamAddress>(base + EqFieldFreq), static_cast<ParamAddress>(base + EqFieldGain),
      static_cast<ParamAddress>(base + (field == EqFieldQAlt ? EqFieldQAlt : EqFieldQ))};
  constexpr std::array<ControlRole, 3> roles{ControlRole::Frequency, ControlRole::Gain,
                                             ControlRole::Q};
  panelAddress_ = address;

  // The panel is locked with its band (the music EQ in automatic mode).
  // Only what differs is touched: the panel follows every step of a drag.
  const QWidget* bandBox = Main(fields[1]);
  const bool editable = bandBox && bandBox->isEnabled();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (QWidget* control :
         {static_cast<QWidget*>(commonBars_[i]), static_cast<QWidget*>(commonSpins_[i]),
          static_cast<QWidget*>(commonEdits_[i])}) {
      if (control && control->isEnabled() != editable) control->setEnabled(editable);
    }
  }

  const auto retag = [](QWidget* control, ParamAddress a) {
    if (control && Tag(control) != a) SetTag(control, a);
  };
  ScopedValue<bool> settingBars(SettingBarPosition, true);
  const ParamImageTable& image = link_.Params().ParamImage;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const ParamAddress a = fields[i];
    const std::int32_t value = image.Get(ChannelOf(a), IndexOf(a));
    retag(commonBars_[i], a);
    retag(commonSpins_[i], a);
    if (EditBox* edit = commonEdits_[i]) {
      retag(edit, a);
      const QString unit = roles[i] == ControlRole::Gain ? QStringLiteral("dB") : QString();
      const QString text = BandFieldText(roles[i], value) + unit;
      if (edit->text() != text) edit->setText(text);
    }
    if (commonBars_[i]) commonBars_[i]->setValue(value);
  }
  if (commonLabel_) {
    const QString heading = QStringLiteral("调节当前EQ段：%1").arg(band + 1);
    if (commonLabel_->text() != heading) commonLabel_->setText(heading);
  }
  return address;
}

}  // namespace aec
