// StatusDialog, the device status dialog: a small always-on-top box without
// title-bar buttons that shows what the link is doing and how far a transfer
// has come. The link object drives it through the main window.
#pragma once

#include <QDialog>

class QCloseEvent;
class QLabel;
class QProgressBar;

namespace aec {

class StatusDialog : public QDialog {
  Q_OBJECT

 public:
  explicit StatusDialog(QWidget* parent = nullptr);

  // The copy of the link status text and the progress percentage (0 to 100).
  void SetStatus(const QString& text, int progressPercent);
  // Puts the dialog in the middle of the screen it is on.
  void CentreOnScreen();

  // Escape would reject (close) a dialog; this one stays until the link hides it.
  void reject() override;

  QLabel* LinkLabel = nullptr;
  QProgressBar* RzProgressStatus1 = nullptr;
  QLabel* Label1 = nullptr;

 protected:
  // The dialog only comes and goes with the link; the operator cannot close it.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

}  // namespace aec
