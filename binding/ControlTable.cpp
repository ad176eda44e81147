// The control table: what the page builders register into it, and the
// address lookups.
#include <QLabel>

#include "Binding.h"
#include "Widgets.h"

namespace aec {

namespace {

// Page each channel shows on; channel 9 and above count as page 0.
constexpr std::array<int, 9> ChannelPage{0, 1, 1, 2, 2, 3, 5, 4, 6};

// DescribeSlot indexes this by the integer value of SlotMember, so the six names must stay in the
// enum's order from Main to Extra2.
constexpr const char* MemberNames[] = {"Main", "Display", "Spin", "Extra 0", "Extra 1", "Extra 2"};

// Problem texts from Register use this, so a control without an object name still shows up
// readably.
QString ControlText(const QWidget* control) {
  return control->objectName().isEmpty() ? QStringLiteral("(unnamed)") : control->objectName();
}

}  // namespace

// The address is written as four hex digits padded with zeros, then the member name: 0x0100 with
// SlotMember::Spin gives "0x0100 Spin".
QString DescribeSlot(ParamAddress address, SlotMember member) {
  return QStringLiteral("0x%1 %2")
      .arg(address, 4, 16, QLatin1Char('0'))
      .arg(QLatin1String(MemberNames[static_cast<int>(member)]));
}

// Returns a reference so Register can store into the member it has checked. Members past Spin map
// onto Extra by their offset from Extra0, so Extra2 reaches Extra[2].
QWidget*& SlotControls::operator[](SlotMember member) {
  switch (member) {
    case SlotMember::Main:
      return Main;
    case SlotMember::Display:
      return Display;
    case SlotMember::Spin:
      return Spin;
    default:
      return Extra[static_cast<std::size_t>(static_cast<int>(member) -
                                            static_cast<int>(SlotMember::Extra0))];
  }
}

// Reads through the non-const overload, so one switch serves both.
QWidget* SlotControls::operator[](SlotMember member) const {
  return const_cast<SlotControls&>(*this)[member];
}

// The channel number indexes ChannelPage: channel 6 gives page 5, channel 7 gives page 4, and any
// channel past 8 falls back to page 0.
int PageOfAddress(ParamAddress address) {
  const int channel = ChannelOf(address);
  return channel < static_cast<int>(ChannelPage.size()) ? ChannelPage[channel] : 0;
}

// Sends an EQ band's Q address to the Q slot that matches the band's type, read from the band's
// base address (field offset 0), where 0 means peaking. Asking for EqFieldQ while the type value
// is 2 returns base + EqFieldQAlt. Addresses of non-EQ channels, and fields other than the two Q
// fields, come back unchanged.
ParamAddress EffectiveAddress(const ParamImageTable& image, ParamAddress address) {
  if (ChannelOf(address) >= EqChannelCount) return address;
  const int field = EqSlotOfAddress(address) & 0xFF;
  if (field != EqFieldQ && field != EqFieldQAlt) return address;
  const auto base = static_cast<ParamAddress>(address - field);
  const bool peaking = image.Get(ChannelOf(base), IndexOf(base)) == 0;
  return static_cast<ParamAddress>(base + (peaking ? EqFieldQ : EqFieldQAlt));
}

// Keeps a reference to link, which must outlive this object.
Binding::Binding(ParamLink& link) : link_(link) {}

// Gives null instead of an out-of-range element when the channel or slot exceeds the table.
// Register adds the tighter ChannelParamCount bound.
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
  return Member(address, SlotMember::Main);
}

QWidget* Binding::Display(ParamAddress address) const {
  return Member(address, SlotMember::Display);
}

QWidget* Binding::Spin(ParamAddress address) const {
  return Member(address, SlotMember::Spin);
}

// A k outside 0 to SlotExtraCount - 1 yields null.
QWidget* Binding::Extra(ParamAddress address, int k) const {
  if (k < 0 || k >= SlotExtraCount) return nullptr;
  return Member(address, ExtraMember(k));
}

QWidget* Binding::Member(ParamAddress address, SlotMember member) const {
  const SlotControls* slot = SlotAt(address);
  return slot ? (*slot)[member] : nullptr;
}

ParamAddress Binding::EffectiveAddress(ParamAddress address) const {
  return aec::EffectiveAddress(link_.Params().ParamImage, address);
}

// Returns the first registered choice whose buttons include this one. The null check keeps a null
// argument from matching the empty entries of a choice with fewer buttons.
const Choice* Binding::ChoiceOf(const QWidget* button) const {
  if (!button) return nullptr;
  for (const Choice& choice : choices_) {
    for (const PictureButton* member : choice.buttons) {
      if (member == button) return &choice;
    }
  }
  return nullptr;
}

// CheckControls starts its problem list with these.
void Binding::RefuseRegistration(const QString& problem) {
  registrationProblems_ << problem;
}

// The checks run in order: the address lies within the channel's parameter count, the control is
// non-null, and no other control already holds that member. Registering the same control again is
// accepted, and on a clash the first control stays. The outside-table and clash cases also assert;
// the null case is only recorded.
void Binding::Register(QWidget* control, ParamAddress address, SlotMember member) {
  const int channel = ChannelOf(address);
  SlotControls* slot = SlotAt(address);
  if (!slot || IndexOf(address) >= ChannelParamCount[static_cast<std::size_t>(channel)]) {
    const QString problem = DescribeSlot(address, member) + QStringLiteral(" is outside the table");
    RefuseRegistration(problem);
    Q_ASSERT_X(false, "Binding::Register", qPrintable(problem));
    return;
  }
  if (!control) {
    RefuseRegistration(DescribeSlot(address, member) + QStringLiteral(" has no control"));
    return;
  }
  QWidget*& held = (*slot)[member];
  if (held && held != control) {
    const QString problem = ControlText(control) + QStringLiteral(" and ") + ControlText(held) +
                            QStringLiteral(" both claim ") + DescribeSlot(address, member);
    RefuseRegistration(problem);
    Q_ASSERT_X(false, "Binding::Register", qPrintable(problem));
    return;
  }
  held = control;
}

// band is 0-based. Its bounds are a precondition that only Q_ASSERT checks.
void Binding::RegisterPointLabel(int group, int band, QLabel* label) {
  Q_ASSERT(group >= 0 && group < EqGroupCount && band >= 0 && band < EqPointLabelRoom);
  EqPointLabels[static_cast<std::size_t>(group)][static_cast<std::size_t>(band)] = label;
}

// Buttons beyond the capacity of Choice::buttons are dropped, and unused entries stay null.
void Binding::RegisterChoice(ParamAddress address, std::initializer_list<PictureButton*> buttons) {
  Choice choice{address, {}};
  Q_ASSERT(buttons.size() <= choice.buttons.size());
  std::copy_n(buttons.begin(), std::min(buttons.size(), choice.buttons.size()),
              choice.buttons.begin());
  choices_.push_back(choice);
}

// FindReferences sets the other pairs_ entries, so entry 2 comes only from here or from
// AdoptControls.
void Binding::RegisterMicPair(PictureButton* groupA, PictureButton* groupB) {
  pairs_[2] = {groupA, groupB};
}

void Binding::RegisterBandScroller(TrackBar* bar) {
  micPanScrollBar_ = bar;
}

// Copies what the Register methods fill, so one set of registrations can serve a second binding.
// References that FindReferences looks up are left to BuildControlTable.
void Binding::AdoptControls(const Binding& other) {
  table_ = other.table_;
  choices_ = other.choices_;
  registrationProblems_ = other.registrationProblems_;
  EqPointLabels = other.EqPointLabels;
  pairs_[2] = other.pairs_[2];
  micPanScrollBar_ = other.micPanScrollBar_;
}

}  // namespace aec
