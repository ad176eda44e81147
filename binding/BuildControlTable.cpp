// Building the control table once the window stands: the references beside
// the table, the checks of what was registered, and the stamp pass.
#include <QLabel>
#include <QSet>
#include <QStackedWidget>

#include "Binding.h"
#include "ScopedValue.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec {

namespace {

template <class T>
T* Child(QWidget* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return qobject_cast<T*>(root);
  return root->findChild<T*>(name);
}

template <class T>
T* Child(QWidget* root, const char* name) {
  return Child<T>(root, QString::fromLatin1(name));
}

}  // namespace

void Binding::FindReferences(QWidget* root) {
  for (int page = 0; page < PageCount; ++page) {
    PageButtons[static_cast<std::size_t>(page)] =
        Child<PictureButton>(root, QStringLiteral("FormTabBtn%1").arg(page + 1));
  }
  exampleBtn_ = Child<PictureButton>(root, "ExampleBtn");
  const char* onNames[3] = {"PEQ_ONImage", "LSQ_ONImage", "HSQ_ONImage"};
  const char* offNames[3] = {"PEQ_OFFImage", "LSQ_OFFImage", "HSQ_OFFImage"};
  for (std::size_t k = 0; k < 3; ++k) {
    typeOnImages_[k] = Child<PictureBox>(root, onNames[k]);
    typeOffImages_[k] = Child<PictureBox>(root, offNames[k]);
  }
  pages_ = Child<QStackedWidget>(root, "FormPageItem");
  pairs_[3] = {Child<PictureButton>(root, "LinkBtn"), Child<PictureButton>(root, "UnLinkBtn")};
  commonBars_ = {Child<TrackBar>(root, "ComEQFreBar"), Child<TrackBar>(root, "ComEQGainBar"),
                 Child<TrackBar>(root, "ComEQQvalueBar")};
  commonSpins_ = {Child<SpinButtons>(root, "ComEQFreUpDownBtn"),
                  Child<SpinButtons>(root, "ComEQGainUpDownBtn"),
                  Child<SpinButtons>(root, "ComEQQvalueUpDownBtn")};
  commonEdits_ = {Child<EditBox>(root, "ComEQFreEdit"), Child<EditBox>(root, "ComEQGainEdit"),
                  Child<EditBox>(root, "ComEQQvalueEdit")};
  commonLabel_ = Child<QLabel>(root, "COMEQlabel");
  panelAddress_ = -1;

  // The rest comes from the table: the automatic / manual pair is the music
  // selector's Main and Display, the sing / dance pair its Display and Main.
  const auto button = [this](ParamAddress address, SlotMember member) {
    return qobject_cast<PictureButton*>(Member(address, member));
  };
  pairs_[0] = {button(AddrAutoManual, SlotMember::Main),
               button(AddrAutoManual, SlotMember::Display)};
  pairs_[1] = {button(AddrSingDance, SlotMember::Display), button(AddrSingDance, SlotMember::Main)};
  sysInputBtn_ = button(AddrInputPort, SlotMember::Main);
  RadioGroupButtons = {};
  for (const Choice& choice : choices_) {
    if (choice.address == AddrInputGain) RadioGroupButtons = choice.buttons;
  }
  ActiveEdit = qobject_cast<EditBox*>(
      Main(MakeAddress(ChannelMusic, EqFieldIndex(ChannelMusic, 0, EqFieldFreq))));
  HighlightedEdit = nullptr;
  framedEdit_ = nullptr;
}

void Binding::CheckControls(QWidget* root) {
  QStringList problems = registrationProblems_;
  // Registered controls the window lacks.
  QSet<const QWidget*> reported;
  for (int channel = 0; channel < ChannelCount; ++channel) {
    for (int s = 0; s < ControlTableSlots; ++s) {
      const SlotControls& slot =
          table_[static_cast<std::size_t>(channel)][static_cast<std::size_t>(s)];
      for (int m = 0; m <= static_cast<int>(SlotMember::Extra2); ++m) {
        const auto member = static_cast<SlotMember>(m);
        const QWidget* control = slot[member];
        if (!control || control == root || (root && root->isAncestorOf(control))) continue;
        if (reported.contains(control)) continue;
        reported.insert(control);
        problems << control->objectName() + QStringLiteral(" (") +
                        DescribeSlot(MakeAddress(channel, s), member) +
                        QStringLiteral(") is not in the window");
      }
    }
  }
  // Band controls the table lacks: every field of every band of a strip has
  // its control, every band its number label.
  for (int group = 0; group < EqGroupCount; ++group) {
    const int channel = GroupChannel(group);
    for (int band = 0; band < GroupBandCount(group); ++band) {
      for (int field = EqFieldType; field < EqFieldCount; ++field) {
        const ParamAddress a = MakeAddress(channel, EqFieldIndex(channel, band, field));
        if (!Main(a)) problems << DescribeSlot(a, SlotMember::Main) + QStringLiteral(" is empty");
      }
      if (!EqPointLabels[static_cast<std::size_t>(group)][static_cast<std::size_t>(band)]) {
        problems << QStringLiteral("EQ group %1 band %2 has no number label").arg(group).arg(band);
      }
    }
  }
  missingControls_ = problems;
}

void Binding::StampPass() {
  // A band-number label knows its strip's channel and where band 1's
  // frequency lies; the graph finds a marker's band from them.
  for (int group = 0; group < EqGroupCount; ++group) {
    const int channel = GroupChannel(group);
    for (QLabel* label : EqPointLabels[static_cast<std::size_t>(group)]) {
      if (label) SetBandLabelOrigin(label, {channel, EqFieldIndex(channel, 0, EqFieldFreq)});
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
        for (int k = 0; k < SlotExtraCount; ++k) {
          QWidget* picture = slot.Extra[static_cast<std::size_t>(k)];
          if (!picture) continue;
          SetTag(picture, a);
          SetPictureType(picture, k);
        }
      } else if (qobject_cast<TrackBar*>(slot.Extra[0])) {
        SetTag(slot.Extra[0], a);
      }
    }
  }
}

void Binding::BuildControlTable(QWidget* root) {
  FindReferences(root);
  CheckControls(root);
  ScopedValue<bool> refreshing(DisplayRefreshing, true);
  StampPass();
  // The music auto/manual selector starts as manual.
  link_.Params().ChannelBlock.Set(ChannelMusic, 0, 1);
}

}  // namespace aec
