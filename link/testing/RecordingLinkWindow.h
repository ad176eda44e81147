// A LinkWindow that records everything the link object asks of the main
// window, for tests.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

#include "LinkWindow.h"

namespace aec {

// Each override only stores, appends or counts what it receives, so a test can check both the
// values and how often the link asked.
class RecordingLinkWindow final : public LinkWindow {
 public:
  // Defaulted equality lets a test compare a whole expected list of updates at once.
  struct DialogUpdate {
    QString text;
    int percent = 0;
    bool operator==(const DialogUpdate&) const = default;
  };

  void SetLinkStatusText(const QString& text) override { StatusTexts << text; }
  void UpdateStatusDialog(const QString& text, int progressPercent) override {
    DialogUpdates.push_back({text, progressPercent});
  }
  // Only the latest visibility is kept, not its history.
  void SetStatusDialogVisible(bool visible) override { DialogVisible = visible; }
  void ShowMessage(const QString& text) override { Messages << text; }
  // The count rises before OnRefresh runs, so the hook already sees its own call counted.
  void RefreshAllPages() override {
    ++RefreshCount;
    if (OnRefresh) OnRefresh();
  }
  // ConnectSelected keeps the last choice, while LinkButtonUpdates counts every call, even one
  // that repeats the choice.
  void ShowLinkButtons(bool connectSelected) override {
    ConnectSelected = connectSelected;
    ++LinkButtonUpdates;
  }
  void RebuildModeList() override { ++ModeListRebuilds; }
  void SetDeviceId(const QString& hexDigits) override { DeviceId = hexDigits; }
  void AppendLog(const QString& line) override { Log << line; }

  QStringList StatusTexts;
  std::vector<DialogUpdate> DialogUpdates;
  bool DialogVisible = false;
  QStringList Messages;
  int RefreshCount = 0;
  std::function<void()> OnRefresh;  // e.g. rebuild ParamImage like the real window
  bool ConnectSelected = false;
  int LinkButtonUpdates = 0;
  int ModeListRebuilds = 0;
  QString DeviceId;
  QStringList Log;
};

}  // namespace aec
