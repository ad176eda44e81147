// The link object driven from a terminal: the same DeviceLink the window uses,
// with a LinkWindow that writes status texts and messages to stderr, run on
// the event loop until the tool's work is done or a message ends it.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

#include "DeviceLink.h"
#include "LinkWindow.h"
#include "SerialPort.h"

namespace aec {

// Writes one line and flushes, so a caller reading the pipe sees it at once.
void PrintLine(std::FILE* out, const QString& line);

// The window side of the link for a terminal: status texts (each change) and
// messages go to stderr; the whole-page refresh rebuilds ParamImage as the
// window would. A tool has no one to press OK, so the first message is kept
// as the reason its run ends.
class ConsoleLinkWindow final : public LinkWindow {
 public:
  DeviceLink* link = nullptr;
  QString deviceId;
  // The first message, even an empty one (a port that failed without a reason).
  std::optional<QString> failure;
  // Called after each whole-page refresh (the connected event brings one).
  std::function<void()> refreshed;

  void SetLinkStatusText(const QString& text) override;
  void UpdateStatusDialog(const QString&, int) override {}
  void SetStatusDialogVisible(bool) override {}
  void ShowMessage(const QString& text) override;
  void RefreshAllPages() override;
  void ShowLinkButtons(bool) override {}
  void RebuildModeList() override {}
  void SetDeviceId(const QString& hexDigits) override { deviceId = hexDigits; }
  void AppendLog(const QString&) override {}

 private:
  QString lastStatus_;
};

class ConsoleLink {
 public:
  // `ports`: the ports to search in order; empty: those present on the machine.
  ConsoleLink(SerialPort& port, const QStringList& ports);
  ConsoleLink(const ConsoleLink&) = delete;
  ConsoleLink& operator=(const ConsoleLink&) = delete;

  DeviceLink& Link() { return link_; }
  ConsoleLinkWindow& Window() { return window_; }

  // Presses Connect and runs the event loop. `step` is asked every few
  // milliseconds what to do next: it returns the exit code to stop with, or
  // nothing to go on. A message of the link (no device found, link lost, a
  // failed write) ends the run with 1 before `step` is asked again.
  using Step = std::function<std::optional<int>()>;
  int Run(const Step& step);

 private:
  ConsoleLinkWindow window_;
  DeviceLink link_;
};

}  // namespace aec
