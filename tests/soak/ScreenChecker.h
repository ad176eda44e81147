// The screen is the device: every bound control of the main window, on every
// page, read the way an operator reads it (a bar's position, a box's text, a
// button's caption or look, a list's entry, the graph's curves and handles)
// and compared with what the simulated processor holds for the control's
// address. Meant to run once the link has settled: connected, nothing waiting,
// the last frame answered.
//
//   ScreenChecker checker(window);
//   for (const ScreenMismatch& m : checker.Check(device.Snapshot())) ...
//
// What is left out, and why: the spin-button pairs, page tabs and link
// buttons show no parameter; the mode list's chosen entry, the mode name and
// preset name boxes and the password fields hold what the operator is about
// to send, not what the device holds (the current mode shows in
// "CurrentModeLabel", the mode names in the list's entries); the three hidden
// input-gain radios are never shown (the input gain list shows that value);
// the band-number highlight and the microphone strip's scroll bar say which
// band is selected and which columns show, which the common panel's heading
// and the controls themselves cover.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

#include "ParamTables.h"
#include "SimState.h"

namespace aec {
class MainWindow;
}

namespace aec::soak {

// A control that does not show what the device holds.
struct ScreenMismatch {
  QString control;   // the control's object name (or names, for a group)
  QString shown;     // what it shows
  QString expected;  // what it would show for the device's value
  QString Describe() const;
};

// The device's values laid out like ParamImage: each address read from the
// device's memory at the column the host maps it to, with the device's own
// Sing/Dance selector and the microphone group the host edits.
ParamImageTable DeviceImage(const SimDeviceState& device, bool micGroupB);

class ScreenChecker {
 public:
  explicit ScreenChecker(MainWindow& window) : window_(window) {}

  // Every control checked against `device`; empty when the screen shows the
  // device. CheckedCount() tells how many controls the last call read.
  std::vector<ScreenMismatch> Check(const SimDeviceState& device);
  int CheckedCount() const { return checked_; }

 private:
  void CheckControlTable(const ParamImageTable& image);
  void CheckSlot(const ParamImageTable& image, ParamAddress address);
  void CheckBandBox(const ParamImageTable& image, ParamAddress address, QWidget* box);
  void CheckBandExtras(const ParamImageTable& image, ParamAddress address);
  void CheckChoices(const ParamImageTable& image);
  void CheckSelectors(const ParamImageTable& image);
  void CheckSystemPage(const SimDeviceState& device, const ParamImageTable& image);
  void CheckEqPass(const ParamImageTable& image, int page);
  void CheckCommonPanel(const ParamImageTable& image, int page);
  void CheckGraph(const ParamImageTable& image, int page);

  // Records one comparison; a difference becomes a mismatch.
  void Expect(const QString& control, const QString& shown, const QString& expected);
  void ExpectValue(const QWidget* control, int shown, int expected);
  void ExpectText(const QWidget* control, const QString& shown, const QString& expected);

  MainWindow& window_;
  std::vector<ScreenMismatch> found_;
  int checked_ = 0;
};

}  // namespace aec::soak
