// The control binding: which control shows which parameter (the control
// table and the stamps), how a picture control shows a state (RefreshControl)
// and how a control change becomes a parameter write (ApplyControlChange and
// the change handlers). One Binding belongs to one main window; it holds the
// display flags the handlers share.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "ControlNames.h"
#include "ParamLink.h"
#include "ParamTables.h"

class QKeyEvent;
class QLabel;
class QStackedWidget;
class QWidget;

namespace aec {

class EditBox;
class PictureBox;
class PictureButton;
class TrackBar;

// Slots 0 to 80 of every channel.
inline constexpr int ControlTableSlots = 81;

struct SlotControls {
  QWidget* Main = nullptr;
  QWidget* Display = nullptr;
  QWidget* Spin = nullptr;
  std::array<QWidget*, 3> Extra{};
};
using ControlTable = std::array<std::array<SlotControls, ControlTableSlots>, ChannelCount>;

// The channel each page shows (the microphone page records group A).
inline constexpr std::array<int, 8> PageChannel{0, 1, 3, 5, 7, 6, 8, 9};
inline constexpr int PageCount = 8;
inline constexpr int SystemPage = 7;
inline constexpr int MicPage = 1;

// Step codes of a one-step nudge.
inline constexpr int StepUp = 1;
inline constexpr int StepDown = 11;
inline constexpr int NoStep = 0;

// Kind codes of RefreshControl besides the EQ groups 0 to 6.
enum RefreshKind : int {
  RefreshPageTab = 10,
  RefreshTwoState = 11,
  RefreshSign = 14,
  RefreshAutoManual = 16,
  RefreshSingDance = 17,
  RefreshRadio = 18,
  RefreshMicGroup = 19,
  RefreshLink = 20,
  RefreshTypePicture = 21,
};

// Colours of the band highlight.
inline constexpr std::uint32_t BandLabelHighlightRgb = 0x52ABE1;  // (82, 171, 225)
inline constexpr std::uint32_t EditHighlightRgb = 0x4486FF;       // (68, 134, 255)

// The page (and EQ group) that shows the channel of an address; system
// addresses and anything above show on page 0.
int PageOfAddress(ParamAddress address);

// The slot a control stamped with `address` edits: a band's Q controls carry
// the alternative-Q slot and edit the peaking Q while the band's type is 0.
ParamAddress EffectiveAddress(const ParamImageTable& image, ParamAddress address);

class Binding {
 public:
  explicit Binding(ParamLink& link);

  // Fills the control table and the references beside it from the controls
  // under `root` (found by object name), stamps every bound control with its
  // address and marks the music auto/manual selector in ChannelBlock.
  void BuildControlTable(QWidget* root);

  // Lookups; null for empty members and addresses outside the table.
  QWidget* Main(ParamAddress address) const;
  QWidget* Display(ParamAddress address) const;
  QWidget* Spin(ParamAddress address) const;
  QWidget* Extra(ParamAddress address, int k) const;
  ParamAddress EffectiveAddress(ParamAddress address) const;

  // Shows a state in a picture control or highlights an EQ band; see the
  // kind codes above (0 to 6: the EQ group of an edit box).
  int RefreshControl(QWidget* control, int kind);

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
  // NoStep); an empty or non-numeric text gets SavedEditText back.
  void CommitNumericEdit(int step);
  // Event handlers of the entry boxes (the bound EQ boxes and the common
  // panel's three boxes), the spin-button pairs and the window's wheel.
  void EditBoxClick(QWidget* box);
  // True when the character is discarded before the box sees it.
  bool EditKeyPress(QWidget* box, QKeyEvent* event);
  void EditKeyDown(QKeyEvent* event);
  void EditBoxExit();
  void SpinClick(QWidget* spin, int step);
  // True when the wheel event was handled (once a box has been clicked).
  bool FormMouseWheel(int delta);
  // Installs the handlers above on the entry boxes and spin pairs under
  // `root`, and the wheel filter on `root` and every widget inside it.
  void ConnectNumericEntry(QWidget* root);
  QString SavedEditText;
  bool EditClicked = false;
  // Shows the "error" message of a box without a role; none when unset.
  std::function<void(const QString&)> ShowMessage;

  const ControlTable& Table() const { return table_; }
  // Names the control table binds that the window given to BuildControlTable
  // lacks; empty for a complete window.
  const QStringList& MissingControls() const { return missingControls_; }
  ParamLink& Link() { return link_; }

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

 private:
  SlotControls* SlotAt(ParamAddress address);
  const SlotControls* SlotAt(ParamAddress address) const;
  void FillTable(QWidget* root);
  void StampPass();
  int HighlightBand(QWidget* control, int group);
  void SetBarPositionQuietly(TrackBar* bar, double value);
  void MoveVolumeBar(TrackBar* bar, int position);

  ParamLink& link_;
  ControlTable table_{};
  QStringList missingControls_;
  // Context of the handler connections: they end with the binding.
  QObject connectionGuard_;

  // Controls the looks are taken from, and the page area; found by name.
  QPointer<PictureButton> exampleBtn_;
  QPointer<PictureButton> sysInputBtn_;
  std::array<QPointer<PictureBox>, 3> typeOnImages_{};
  std::array<QPointer<PictureBox>, 3> typeOffImages_{};
  QPointer<TrackBar> micPanScrollBar_;
  QPointer<QStackedWidget> pages_;
  std::array<QPointer<TrackBar>, 3> commonBars_{};  // ComEQFreBar, ComEQGainBar, ComEQQvalueBar
  std::array<std::array<QPointer<PictureButton>, 2>, 4> pairs_{};  // kinds 16, 17, 19, 20
};

}  // namespace aec
