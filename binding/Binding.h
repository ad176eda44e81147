// The control binding: which control shows which parameter (the control
// table the page builders register into, and the stamps), how a picture
// control shows a state (RefreshControl) and how a control change becomes a
// parameter write (ApplyControlChange and the change handlers). One Binding
// belongs to one main window; it holds the display flags the handlers share.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "ChangeSource.h"
#include "ParamLink.h"
#include "ParamTables.h"
#include "RoleDisplay.h"

class QKeyEvent;
class QLabel;
class QStackedWidget;
class QWidget;

namespace aec {

class EditBox;
class PictureBox;
class PictureButton;
class SpinButtons;
class TrackBar;

// Slots 0 to 80 of every channel.
inline constexpr int ControlTableSlots = 81;

// Which of a slot's controls a control is: the control that edits the value,
// the pane that shows it, the spin buttons that step it, or one of three
// extras (a band's type pictures, a band's gain bar).
enum class SlotMember : std::uint8_t { Main, Display, Spin, Extra0, Extra1, Extra2 };
inline constexpr int SlotExtraCount = 3;
constexpr SlotMember ExtraMember(int k) {
  return static_cast<SlotMember>(static_cast<int>(SlotMember::Extra0) + k);
}

// "0x0105 Main": a slot member in messages.
QString DescribeSlot(ParamAddress address, SlotMember member);

struct SlotControls {
  QWidget* Main = nullptr;
  QWidget* Display = nullptr;
  QWidget* Spin = nullptr;
  std::array<QWidget*, SlotExtraCount> Extra{};

  QWidget*& operator[](SlotMember member);
  QWidget* operator[](SlotMember member) const;
};
using ControlTable = std::array<std::array<SlotControls, ControlTableSlots>, ChannelCount>;

// The channel each page shows (the microphone page records group A).
inline constexpr std::array<int, 8> PageChannel{0, 1, 3, 5, 7, 6, 8, 9};
inline constexpr int PageCount = 8;
inline constexpr int SystemPage = 7;
inline constexpr int MicPage = 1;

// The page selector keeps the page on show in its low byte and the page's
// channel above it.
constexpr int PageSelectorOf(int page) {
  return PageChannel[static_cast<std::size_t>(page)] * 256 + page;
}
constexpr int SelectorPage(int selector) {
  return selector & 0xFF;
}
constexpr int SelectorChannel(int selector) {
  return selector >> 8;
}

// The EQ groups are the pages with a band strip (0 to 6), in page order.
inline constexpr int EqGroupCount = 7;
inline constexpr int EqPointLabelRoom = 22;
constexpr int GroupChannel(int group) {
  return PageChannel[static_cast<std::size_t>(group)];
}
constexpr int GroupBandCount(int group) {
  return EqBandCount[static_cast<std::size_t>(GroupChannel(group))];
}

// The whole-window refresh and the EQ reset take a channel or this.
inline constexpr int AllChannels = 20;

// Step codes of a one-step nudge.
inline constexpr int StepUp = 1;
inline constexpr int StepDown = 11;
inline constexpr int NoStep = 0;

// What RefreshControl shows in a picture control, and what it gives back. The
// pairs (AutoManual, SingDance, MicGroup, Link) show the pressed button
// selected and give its index in the pair.
enum class RefreshKind : int {
  PageTab = 10,   // selects a page tab; gives the page selector
  TwoState = 11,  // toggles a mute or "EQ pass" button; gives the new state
  Sign = 14,      // toggles a phase button; gives 1 for "+"
  AutoManual = 16,
  SingDance = 17,
  Radio = 18,  // selects RadioGroupButtons' button at the pressed one's radio index; gives it
  MicGroup = 19,
  Link = 20,
  TypePicture = 21,  // shows a band's type pictures
};

// Colours of the band highlight.
inline constexpr std::uint32_t BandLabelHighlightRgb = 0x52ABE1;  // (82, 171, 225)
inline constexpr std::uint32_t EditHighlightRgb = 0x4486FF;       // (68, 134, 255)

// Addresses the binding treats apart from the rest.
inline constexpr ParamAddress AddrAutoManual = 0x0000;
inline constexpr ParamAddress AddrMusicEqPass = 0x0003;
inline constexpr ParamAddress AddrMicFeedback = 0x0101;
inline constexpr ParamAddress AddrInputPort = 0x090E;

// The page (and EQ group) that shows the channel of an address; system
// addresses and anything above show on page 0.
int PageOfAddress(ParamAddress address);

// The slot a control stamped with `address` edits: a band's Q controls carry
// the alternative-Q slot and edit the peaking Q while the band's type is 0.
ParamAddress EffectiveAddress(const ParamImageTable& image, ParamAddress address);

// The radio buttons that show one parameter, in value order.
struct Choice {
  ParamAddress address = 0;
  std::array<PictureButton*, 4> buttons{};
};

class Binding;

// Marks the changes made in one scope as coming from `source`. The outermost
// scope decides: a bar that moves its neighbours keeps their changes in its
// own step.
class [[nodiscard]] ChangeSourceScope {
 public:
  ChangeSourceScope(Binding& binding, ChangeSource source);
  ~ChangeSourceScope();
  ChangeSourceScope(const ChangeSourceScope&) = delete;
  ChangeSourceScope& operator=(const ChangeSourceScope&) = delete;

 private:
  Binding& binding_;
  bool outermost_;
};

// Steps of `bar`: its keyboard, wheel and page steps; Action while it is dragged.
ChangeSource BarSource(const TrackBar* bar);

class Binding {
 public:
  explicit Binding(ParamLink& link);

  // --- Registration (ControlTable.cpp) ----------------------------------------
  // The page builders register every bound control as they make it: `control`
  // becomes `member` of the slot at `address`. An address outside the table
  // or a member another control already holds is a builder mistake: asserted
  // in debug builds, reported by MissingControls() otherwise. A null control
  // (a declared binding whose control was never made) is reported too.
  void Register(QWidget* control, ParamAddress address, SlotMember member);
  template <class Control>
  Control* Bind(Control* control, ParamAddress address, SlotMember member = SlotMember::Main) {
    Register(control, address, member);
    return control;
  }
  // The band-number label of band `band` (0-based) of EQ group `group`.
  void RegisterPointLabel(int group, int band, QLabel* label);
  // The radio buttons of the parameter at `address`, in value order.
  void RegisterChoice(ParamAddress address, std::initializer_list<PictureButton*> buttons);
  // The microphone group pair (group A first) and the scroll bar of the
  // microphone strip.
  void RegisterMicPair(PictureButton* groupA, PictureButton* groupB);
  void RegisterBandScroller(TrackBar* bar);
  // Takes over what was registered with `other`: a second binding over the
  // same window's controls (one with a link of its own).
  void AdoptControls(const Binding& other);

  // Checks the registered controls against the window under `root`, finds
  // the references beside the table (the looks, the page tabs and area, the
  // link pair, the common band bars; by name), stamps every bound control
  // with its address and marks the music auto/manual selector in
  // ChannelBlock.
  void BuildControlTable(QWidget* root);

  // Lookups; null for empty members and addresses outside the table.
  QWidget* Main(ParamAddress address) const;
  QWidget* Display(ParamAddress address) const;
  QWidget* Spin(ParamAddress address) const;
  QWidget* Extra(ParamAddress address, int k) const;
  QWidget* Member(ParamAddress address, SlotMember member) const;
  ParamAddress EffectiveAddress(ParamAddress address) const;
  // The choice `button` belongs to; null for any other control.
  const Choice* ChoiceOf(const QWidget* button) const;
  const std::vector<Choice>& Choices() const { return choices_; }

  // Shows a state in a picture control; see RefreshKind.
  int RefreshControl(QWidget* control, RefreshKind kind);
  // Highlights the band of an EQ edit box of EQ group `group` (0 to 6) and
  // makes it the group's selected band; gives the band.
  int HighlightBand(QWidget* control, int group);

  // Clamps, shows, stores and (unless displayOnly) writes a value for an EQ
  // edit box, a value pane or an EQ type combo box.
  void ApplyControlChange(QWidget* control, int step, bool displayOnly, double value);

  // Change handlers.
  void ParamBarChange(QWidget* bar);        // the non-EQ parameter bars
  void EqGainBarChange(QWidget* bar);       // the band gain bars
  void CommonBandBarChange(QWidget* bar);   // ComEQFreBar, ComEQGainBar, ComEQQvalueBar
  void EqTypeChange(QWidget* box);          // the band type lists
  void TypePictureClick(QWidget* picture);  // the band type pictures
  // Keeps the normal and start volume of one group at or below its maximum.
  void LinkVolumeBars(TrackBar* normal, TrackBar* start, TrackBar* maximum, int which,
                      QWidget* pane);

  // Connects the handlers above to the signals of the bound controls (the
  // bars' value changes, the lists' operator choices, the pictures' clicks).
  void ConnectHandlers();

  // --- Numeric entry (NumericEntry.cpp) ---------------------------------------
  // Applies the text of ActiveEdit, nudged by `step` (StepUp, StepDown or
  // NoStep); text that is no number (TypedValue.h) gets the box's value back.
  // A common panel box applies to the band the panel names.
  void CommitNumericEdit(int step);
  // The one way out of the active box: text typed into it since it last
  // showed a value is committed now (or reverted when it is no number).
  // Everything that takes the selection or the focus elsewhere calls it first.
  void LeaveActiveEdit();
  // Makes `box` (or none) the active box, leaving the one before.
  void SelectEdit(EditBox* box);
  // Typed text of the active box that was never committed gets the box's
  // value back (a whole-page refresh is about to show every value anew).
  void RevertActiveEdit();
  // Event handlers of the entry boxes (the bound EQ boxes and the common
  // panel's three boxes), the spin-button pairs and the window's wheel.
  void EditBoxClick(QWidget* box);
  // A typed character makes its box the active one (all of them reach it).
  void EditKeyPress(QWidget* box, QKeyEvent* event);
  void EditKeyDown(QKeyEvent* event);
  void EditBoxExit();
  void SpinClick(QWidget* spin, int step);
  // True when the wheel event was handled: once a box has been clicked, and
  // only while the active box is on show and not locked.
  bool FormMouseWheel(int delta);
  // Installs the handlers above on the entry boxes and spin pairs under
  // `root`, and the wheel filter on `root` and every widget inside it.
  void ConnectNumericEntry(QWidget* root);
  QString SavedEditText;
  bool EditClicked = false;
  // Shows the "error" message of a box without a role; none when unset.
  std::function<void(const QString&)> ShowMessage;

  // --- The common band panel (CommonBandPanel.cpp) ----------------------------
  // Shows the band `address` belongs to in the panel and makes its bars,
  // spin buttons and boxes edit it; the Q slot shown is the one of the field
  // given. Any other address changes nothing. Gives `address`.
  int ShowCommonEqBand(int address);
  // The panel names the selected band of the page on show, with the Q slot
  // its type uses; called after every change of a band's value.
  void ShowSelectedBandInPanel();
  // That band's Q slot in use; 0 on a page without bands.
  int SelectedBandAddress() const;
  bool IsCommonEdit(const QWidget* control) const;

  const ControlTable& Table() const { return table_; }
  // What is wrong with the registered controls: a bound control the table
  // lacks, a registered control the window given to BuildControlTable lacks,
  // a registration the table refused. Empty for a complete window.
  const QStringList& MissingControls() const { return missingControls_; }
  ParamLink& Link() { return link_; }

  // The page on show and its channel, from PageSelector.
  int ShownPage() const { return SelectorPage(PageSelector); }
  int ShownChannel() const { return SelectorChannel(PageSelector); }

  // References beside the table.
  std::array<PictureButton*, PageCount> PageButtons{};
  std::array<std::array<QLabel*, EqPointLabelRoom>, EqGroupCount> EqPointLabels{};
  std::array<PictureButton*, 4> RadioGroupButtons{};
  std::array<int, EqGroupCount> SelectedBand{};
  EditBox* ActiveEdit = nullptr;
  EditBox* HighlightedEdit = nullptr;

  // Display flags of the user-interface thread.
  bool DisplayRefreshing = false;
  bool SettingBarPosition = false;
  std::int32_t LastChangedAddress = 0;
  std::int32_t LastChangedValue = 0;
  int PageSelector = 0;

  // Where the change being made comes from, for the edit history: set by the
  // handlers of bars and boxes for their scope (ChangeSourceScope); Action
  // otherwise.
  ChangeSource Source;
  bool SourceHeld = false;

  // An operator change the graph follows: it becomes the last change, and its
  // curve waits for the pump with every other curve changed since the pump's
  // last turn (two changes can come between two turns: a box committed by a
  // click on another box).
  void NoteGraphChange(ParamAddress address, std::int32_t value);
  // The curve slots changed since the last call, one bit a slot (band 0 to
  // 16) per channel; the marks are cleared.
  std::array<std::uint32_t, EqChannelCount> TakeChangedCurves();

 private:
  SlotControls* SlotAt(ParamAddress address);
  const SlotControls* SlotAt(ParamAddress address) const;
  void RefuseRegistration(const QString& problem);
  void FindReferences(QWidget* root);
  void CheckControls(QWidget* root);
  void StampPass();
  void SetBarPositionQuietly(TrackBar* bar, double value);
  // The text an EQ box of `role` shows for `value`.
  static QString BandFieldText(ControlRole role, double value);
  // The bound box whose band a box edits: the box itself, or for a common
  // panel box the band's box; null when there is none.
  EditBox* EditedBandBox(EditBox* box) const;
  // Shows the box's value again in place of its text.
  void RevertEdit(EditBox* box);
  void MoveVolumeBar(TrackBar* bar, int position);

  ParamLink& link_;
  ControlTable table_{};
  std::vector<Choice> choices_;
  QStringList registrationProblems_;
  QStringList missingControls_;
  // Curve slots changed since the pump's last turn, one bit a slot per channel.
  std::array<std::uint32_t, EqChannelCount> changedCurves_{};
  // Context of the handler connections: they end with the binding.
  QObject connectionGuard_;

  // Controls the looks are taken from, and the page area.
  QPointer<PictureButton> exampleBtn_;
  QPointer<PictureButton> sysInputBtn_;
  std::array<QPointer<PictureBox>, 3> typeOnImages_{};
  std::array<QPointer<PictureBox>, 3> typeOffImages_{};
  QPointer<TrackBar> micPanScrollBar_;
  QPointer<QStackedWidget> pages_;
  // The common band panel, frequency, gain and Q in that order.
  std::array<QPointer<TrackBar>, 3> commonBars_{};  // ComEQFreBar, ComEQGainBar, ComEQQvalueBar
  std::array<QPointer<SpinButtons>, 3> commonSpins_{};
  std::array<QPointer<EditBox>, 3> commonEdits_{};
  QPointer<QLabel> commonLabel_;
  int panelAddress_ = -1;         // what the panel shows; -1 before it first shows a band
  QPointer<EditBox> framedEdit_;  // the box the band highlight framed last
  bool leavingEdit_ = false;
  // The pairs, in the order of their kinds: auto/manual, sing/dance,
  // microphone group, link.
  std::array<std::array<QPointer<PictureButton>, 2>, 4> pairs_{};
};

}  // namespace aec
