// What the link object needs from the main window. The link layer never sees
// a widget: the main window implements this interface, tests use a recording
// fake.
#pragma once

#include <QString>

namespace aec {

class LinkWindow {
 public:
  virtual ~LinkWindow() = default;

  // The link status text (the hidden LinkLabel; the status dialog shows a copy).
  virtual void SetLinkStatusText(const QString& text) = 0;
  // The status dialog: its copy of the status text and its progress percentage.
  virtual void UpdateStatusDialog(const QString& text, int progressPercent) = 0;
  virtual void SetStatusDialogVisible(bool visible) = 0;
  // A modal "提示" message box with one OK button.
  virtual void ShowMessage(const QString& text) = 0;
  // Whole-page refresh of every channel: rebuilds ParamImage from ChannelBlock
  // and redisplays every control without sending.
  virtual void RefreshAllPages() = 0;
  // Shows the Connect (true) or the Disconnect (false) button as selected.
  virtual void ShowLinkButtons(bool connectSelected) = 0;
  // Rebuilds the mode list from ModeNames, keeping the selected entry.
  virtual void RebuildModeList() = 0;
  // The device identifier field: eight upper-case hexadecimal digits.
  virtual void SetDeviceId(const QString& hexDigits) = 0;
  // One line of the hidden diagnostic log.
  virtual void AppendLog(const QString& line) = 0;
};

}  // namespace aec
