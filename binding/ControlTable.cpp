// The control table: filling it from the controls' names, the stamp pass and
// the address lookups.
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QStackedWidget>

#include "Binding.h"
#include "ScopedValue.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec {

namespace {

using NameIndex = QHash<QString, QWidget*>;

NameIndex IndexByName(QWidget* root) {
  NameIndex index;
  if (!root) return index;
  const auto children = root->findChildren<QWidget*>();
  index.reserve(children.size() + 1);
  for (QWidget* child : children) {
    const QString name = child->objectName();
    if (!name.isEmpty() && !index.contains(name)) index.insert(name, child);
  }
  if (!root->objectName().isEmpty()) index.insert(root->objectName(), root);
  return index;
}

QWidget* Named(const NameIndex& index, const char* name) {
  return name ? index.value(QString::fromLatin1(name), nullptr) : nullptr;
}

QWidget* Named(const NameIndex& index, const QString& name) {
  return index.value(name, nullptr);
}

// Page each channel shows on; channel 9 and above count as page 0.
constexpr std::array<int, 9> ChannelPage{0, 1, 1, 2, 2, 3, 5, 4, 6};

}  // namespace

int PageOfAddress(ParamAddress address) {
  const int channel = ChannelOf(address);
  return channel < static_cast<int>(ChannelPage.size()) ? ChannelPage[channel] : 0;
}

ParamAddress EffectiveAddress(const ParamImageTable& image, ParamAddress address) {
  if (ChannelOf(address) >= EqChannelCount) return address;
  const int field = EqSlotOfAddress(address) & 0xFF;
  if (field != EqFieldQ && field != EqFieldQAlt) return address;
  const auto base = static_cast<ParamAddress>(address - field);
  const bool peaking = image.Get(ChannelOf(base), IndexOf(base)) == 0;
  return static_cast<ParamAddress>(base + (peaking ? EqFieldQ : EqFieldQAlt));
}

Binding::Binding(ParamLink& link) : link_(link) {}

SlotControls* Binding::SlotAt(ParamAddress address) {
  const int channel = ChannelOf(address);
  const int slot = IndexOf(address);
  if (channel >= ChannelCount || slot >= ControlTableSlots) return nullptr;
  return &table_[channel][slot];
}

const SlotControls* Binding::SlotAt(ParamAddress address) const {
  return const_cast<Binding*>(this)->SlotAt(address);
}

QWidget* Binding::Main(ParamAddress address) const {
  const SlotControls* slot = SlotAt(address);
  return slot ? slot->Main : nullptr;
}

QWidget* Binding::Display(ParamAddress address) const {
  const SlotControls* slot = SlotAt(address);
  return slot ? slot->Display : nullptr;
}

QWidget* Binding::Spin(ParamAddress address) const {
  const SlotControls* slot = SlotAt(address);
  return slot ? slot->Spin : nullptr;
}

QWidget* Binding::Extra(ParamAddress address, int k) const {
  const SlotControls* slot = SlotAt(address);
  if (!slot || k < 0 || k >= static_cast<int>(slot->Extra.size())) return nullptr;
  return slot->Extra[static_cast<std::size_t>(k)];
}

ParamAddress Binding::EffectiveAddress(ParamAddress address) const {
  return aec::EffectiveAddress(link_.Params().ParamImage, address);
}

void Binding::FillTable(QWidget* root) {
  table_ = {};
  missingControls_.clear();
  const NameIndex index = IndexByName(root);
  // A bound name the window lacks is recorded, never silently left empty.
  const auto bound = [&](const auto& name) -> QWidget* {
    QWidget* control = Named(index, name);
    if (!control && !QString(name).isEmpty()) missingControls_ << QString(name);
    return control;
  };

  for (int channel = 0; channel < ChannelCount; ++channel) {
    for (const SlotNames& names : ChannelSlotNames(channel)) {
      SlotControls* slot = SlotAt(MakeAddress(channel, names.slot));
      if (!slot) continue;
      slot->Main = bound(names.main);
      slot->Display = bound(names.display);
      slot->Spin = bound(names.spin);
    }
  }

  for (int group = 0; group < EqGroupCount; ++group) {
    const EqStripNames& strip = EqStrips[static_cast<std::size_t>(group)];
    for (int band = 0; band < strip.bands; ++band) {
      const EqBandNames names = BandNames(strip, band + 1);
      auto slotOf = [&](int field) {
        return SlotAt(MakeAddress(strip.channel, EqFieldIndex(strip.channel, band, field)));
      };
      SlotControls* type = slotOf(EqFieldType);
      type->Main = bound(names.modeBox);
      type->Extra = {bound(names.peqBtn), bound(names.lsqBtn), bound(names.hsqBtn)};
      SlotControls* freq = slotOf(EqFieldFreq);
      freq->Main = bound(names.freEdit);
      freq->Spin = bound(names.freSpin);
      SlotControls* gain = slotOf(EqFieldGain);
      gain->Main = bound(names.gainEdit);
      gain->Spin = bound(names.gainSpin);
      gain->Extra[0] = bound(names.gainBar);
      for (int field : {EqFieldQ, EqFieldQAlt}) {
        SlotControls* q = slotOf(field);
        q->Main = bound(names.qEdit);
        q->Spin = bound(names.qSpin);
      }
      EqPointLabels[static_cast<std::size_t>(group)][static_cast<std::size_t>(band)] =
          qobject_cast<QLabel*>(bound(names.pointLabel));
    }
  }

  for (int page = 0; page < PageCount; ++page) {
    PageButtons[static_cast<std::size_t>(page)] =
        qobject_cast<PictureButton*>(Named(index, QStringLiteral("FormTabBtn%1").arg(page + 1)));
  }
  RadioGroupButtons = {qobject_cast<PictureButton*>(Named(index, "SysMusInputLevel")),
                       qobject_cast<PictureButton*>(Named(index, "SysMusInputLevel2")),
                       qobject_cast<PictureButton*>(Named(index, "SysMusInputLevel3")), nullptr};
  ActiveEdit = qobject_cast<EditBox*>(Named(index, "MusFreEdit1"));
  HighlightedEdit = nullptr;

  // The looks and places the refresh and the handlers work with.
  exampleBtn_ = qobject_cast<PictureButton*>(Named(index, "ExampleBtn"));
  sysInputBtn_ = qobject_cast<PictureButton*>(Named(index, "SysInput"));
  const char* onNames[3] = {"PEQ_ONImage", "LSQ_ONImage", "HSQ_ONImage"};
  const char* offNames[3] = {"PEQ_OFFImage", "LSQ_OFFImage", "HSQ_OFFImage"};
  for (std::size_t k = 0; k < 3; ++k) {
    typeOnImages_[k] = qobject_cast<PictureBox*>(Named(index, onNames[k]));
    typeOffImages_[k] = qobject_cast<PictureBox*>(Named(index, offNames[k]));
  }
  micPanScrollBar_ = qobject_cast<TrackBar*>(Named(index, "MicPanScrollBar"));
  pages_ = qobject_cast<QStackedWidget*>(Named(index, "FormPageItem"));
  const char* pairNames[4][2] = {{"AutoModeBtn", "ManulModeBtn"},
                                 {"SingModeBtn", "DiscoModeBtn"},
                                 {"MicABtn", "MicBBtn"},
                                 {"LinkBtn", "UnLinkBtn"}};
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t j = 0; j < 2; ++j) {
      pairs_[i][j] = qobject_cast<PictureButton*>(Named(index, pairNames[i][j]));
    }
  }
  commonBars_ = {qobject_cast<TrackBar*>(Named(index, "ComEQFreBar")),
                 qobject_cast<TrackBar*>(Named(index, "ComEQGainBar")),
                 qobject_cast<TrackBar*>(Named(index, "ComEQQvalueBar"))};
}

void Binding::StampPass() {
  // A band-number label knows its strip's channel and where band 1's
  // frequency lies; the graph finds a marker's band from them.
  for (int group = 0; group < EqGroupCount; ++group) {
    const EqStripNames& strip = EqStrips[static_cast<std::size_t>(group)];
    for (QLabel* label : EqPointLabels[static_cast<std::size_t>(group)]) {
      if (!label) continue;
      SetTag(label, strip.channel);
      SetHint(label, QString::number(EqFieldIndex(strip.channel, 0, EqFieldFreq)));
    }
  }
  const auto* micHighPass = qobject_cast<TrackBar*>(Main(0x0100));
  for (int channel = 0; channel < ChannelCount; ++channel) {
    const int count =
        std::min(ChannelParamCount[static_cast<std::size_t>(channel)], ControlTableSlots);
    for (int s = 0; s < count; ++s) {
      const ParamAddress a = MakeAddress(channel, s);
      SlotControls& slot = table_[static_cast<std::size_t>(channel)][static_cast<std::size_t>(s)];
      for (QWidget* control : {slot.Main, slot.Display, slot.Spin}) {
        if (control) SetTag(control, a);
      }
      // Every parameter bar outside the system page looks like the microphone
      // high-pass bar.
      if (auto* bar = qobject_cast<TrackBar*>(slot.Main);
          bar && channel != ChannelSystem && micHighPass && bar != micHighPass) {
        bar->SetThumbs(micHighPass->Thumb(), micHighPass->DisabledThumb());
      }
      if (qobject_cast<PictureBox*>(slot.Extra[0])) {
        for (int k = 0; k < 3; ++k) {
          QWidget* picture = slot.Extra[static_cast<std::size_t>(k)];
          if (!picture) continue;
          SetTag(picture, a);
          SetHint(picture, QString::number(k));
        }
      } else if (qobject_cast<TrackBar*>(slot.Extra[0])) {
        SetTag(slot.Extra[0], a);
      }
    }
  }
}

void Binding::BuildControlTable(QWidget* root) {
  FillTable(root);
  ScopedValue<bool> refreshing(DisplayRefreshing, true);
  StampPass();
  // The music auto/manual selector starts as manual.
  link_.Params().ChannelBlock.Set(ChannelMusic, 0, 1);
}

}  // namespace aec
