// The borderless window's own caption: the title-strip buttons, dragging and
// double-clicking the title strip, the close request, the Connect/Disconnect
// buttons and the start-up sequence.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include "MainWindow.h"
#include "WindowParamLink.h"

namespace aec {

namespace {

// The title strip: the band across the top of the window that holds the
// strip picture and the title. Its three buttons take their own presses.
bool InTitleStrip(const QWidget& window, QPoint at) {
  const auto* strip =
      window.findChild<QWidget*>(QStringLiteral("Image2"), Qt::FindDirectChildrenOnly);
  return strip != nullptr && window.rect().contains(at) && at.y() >= strip->y() &&
         at.y() < strip->y() + strip->height();
}

void ToggleMaximised(QWidget& window) {
  // Qt keeps a maximised window inside the screen's available area, so a
  // taskbar on any edge stays visible.
  if (window.isMaximized()) {
    window.showNormal();
  } else {
    window.showMaximized();
  }
}

}  // namespace

void MainWindow::ConnectFrameButtons() {
  auto onClick = [this](const char* name, auto handler) {
    if (auto* button = Child<PictureButton>(name)) {
      connect(button, &QAbstractButton::clicked, this, handler);
    }
  };
  onClick("RzBmpButton2", [this] { showMinimized(); });
  onClick("RzBmpButton1", [this] { ToggleMaximised(*this); });
  onClick("RzBmpButton3", [this] { close(); });
  onClick("LinkBtn", [this] {
    if (DeviceLink* link = link_->Attached()) link->LinkBtnClick(true);
  });
  onClick("UnLinkBtn", [this] {
    if (DeviceLink* link = link_->Attached()) link->LinkBtnClick(false);
  });
}

void MainWindow::PlaceAtScreenCentre() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect place = frameGeometry();
  place.moveCenter(screen->availableGeometry().center());
  move(place.topLeft());
}

void MainWindow::StartUp() {
  BindControls();
  // Default EQ values everywhere, shown without sending.
  ResetEq(AllChannels);
  // A machine without serial ports still comes up; the search then reports
  // its failure and the operator can press "联机" later.
  try {
    if (DeviceLink* link = link_->Attached()) {
      link->LinkBtnClick(true);
      if (auto* ports = Child<QComboBox>("ComComboBox1")) {
        ports->clear();
        ports->addItems(link->PortList());
      }
    }
  } catch (...) {
  }
  graphPumpTimer->start();
  ShowPage(0);
  PreparePresetDirectory();
  RefreshPresetList();
  if (auto* first = Child<PictureButton>("FormTabBtn1")) first->setFocus();
  WindowReady = true;
}

void MainWindow::SetStatusDialog(StatusDialog* dialog) {
  statusDialog_ = dialog;
  // A dialog of this window is a secondary window: Qt ends the program when
  // the last primary window closes, whether the dialog shows or not.
  if (dialog && dialog->parentWidget() != this) dialog->setParent(this, dialog->windowFlags());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Never refuses. The link stops, says goodbye when connected and lets the
  // port go; the status dialog goes with the window, and with no window left
  // the program ends.
  if (DeviceLink* link = link_->Attached()) link->FormCloseQuery();
  graphPumpTimer->stop();
  if (statusDialog_) statusDialog_->hide();
  event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceGraphPanel();
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
  // Only the title strip moves the window. A press elsewhere that no control
  // took (a label, a frame, a picture) is left alone: a system move there
  // would also swallow the release a picture's click needs.
  if (event->button() == Qt::LeftButton && InTitleStrip(*this, event->position().toPoint())) {
    // The move starts once the pointer travels: a system move begun on the
    // press itself hands the pointer to the window manager, and the strip
    // would never see the second click of a double-click.
    titleGrab_ = event->position().toPoint();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
  if (titleGrab_ && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - *titleGrab_).manhattanLength() >=
          QApplication::startDragDistance()) {
    titleGrab_.reset();
    if (windowHandle() != nullptr) windowHandle()->startSystemMove();
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
  titleGrab_.reset();
  QWidget::mouseReleaseEvent(event);
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  // As on a system caption: a double-click on the title strip maximises or restores.
  if (event->button() == Qt::LeftButton && InTitleStrip(*this, event->position().toPoint())) {
    ToggleMaximised(*this);
    event->accept();
    return;
  }
  QWidget::mouseDoubleClickEvent(event);
}

}  // namespace aec
