// StatusDialog: its layout, the status text and progress it shows, and its place
// in the middle of the screen; closing it by hand does nothing.
#include "StatusDialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace aec {

namespace {
// The box has a fixed client size in pixels; the progress bar is 41 pixels narrower, so the layout
// can centre it with room on both sides.
constexpr int ClientWidth = 306;
constexpr int ClientHeight = 85;
constexpr int ProgressWidth = 265;
}  // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar with no close, minimise or
// maximise buttons, and WindowStaysOnTopHint keeps the box above the main window.
StatusDialog::StatusDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("设备状态"));
  setFixedSize(ClientWidth, ClientHeight);
  // Without autoFillBackground the palette's Window colour would not be painted behind the labels.
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
  setPalette(colours);

  LinkLabel = new QLabel(QStringLiteral("设备未连接"), this);
  LinkLabel->setObjectName(QStringLiteral("LinkLabel"));
  LinkLabel->setAlignment(Qt::AlignCenter);

  RzProgressStatus1 = new QProgressBar(this);
  RzProgressStatus1->setObjectName(QStringLiteral("RzProgressStatus1"));
  // The 0 to 100 range matches the clamp in SetStatus, and "%p%" prints the value as a percentage.
  RzProgressStatus1->setRange(0, 100);
  RzProgressStatus1->setValue(0);
  RzProgressStatus1->setFormat(QStringLiteral("%p%"));
  RzProgressStatus1->setTextVisible(true);
  RzProgressStatus1->setFixedWidth(ProgressWidth);

  Label1 = new QLabel(QStringLiteral("请稍等,可能需要几秒钟才能完成操作！"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);

  // Giving the layout this dialog as its parent installs it; the widgets stack top to bottom as
  // status, bar and hint.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 4, 6, 4);
  column->setSpacing(4);
  column->addWidget(LinkLabel);
  column->addWidget(RzProgressStatus1, 0, Qt::AlignHCenter);
  column->addWidget(Label1);
}

// Out-of-range values are clamped: 130 shows 100% and -5 shows 0%.
void StatusDialog::SetStatus(const QString& text, int progressPercent) {
  LinkLabel->setText(text);
  RzProgressStatus1->setValue(std::clamp(progressPercent, 0, 100));
}

// Prefers the dialog's own screen and falls back to the primary one; with no screen at all the
// dialog stays put. frameGeometry includes the title bar, so the whole window is centred.
void StatusDialog::CentreOnScreen() {
  const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (where == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(where->geometry().center());
  move(frame.topLeft());
}

// Ignoring the event keeps the dialog open when the window system asks to close it; only code
// hiding it makes it go.
void StatusDialog::closeEvent(QCloseEvent* event) {
  event->ignore();
}

void StatusDialog::reject() {}

// Re-centres on every showing, even after the operator dragged it, before the base class handles
// the show.
void StatusDialog::showEvent(QShowEvent* event) {
  CentreOnScreen();
  QDialog::showEvent(event);
}

}  // namespace aec
