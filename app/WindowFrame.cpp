// The borderless window's own caption: the title-strip buttons, dragging by
// the background, the close request, the Connect/Disconnect buttons and the
// start-up sequence.
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include "MainFrm.h"
#include "WindowParamLink.h"

namespace aec {

void TForm1::ConnectFrameButtons() {
  auto onClick = [this](const char* name, auto handler) {
    if (auto* button = Child<PictureButton>(name)) {
      connect(button, &QAbstractButton::clicked, this, handler);
    }
  };
  onClick("RzBmpButton2", [this] { showMinimized(); });
  onClick("RzBmpButton1", [this] {
    // Qt keeps a maximised window inside the screen's available area, so a
    // taskbar on any edge stays visible.
    if (isMaximized()) {
      showNormal();
    } else {
      showMaximized();
    }
  });
  onClick("RzBmpButton3", [this] { close(); });
  onClick("LinkBtn", [this] {
    if (TForm3* link = link_->Attached()) link->LinkBtnClick(true);
  });
  onClick("UnLinkBtn", [this] {
    if (TForm3* link = link_->Attached()) link->LinkBtnClick(false);
  });
}

void TForm1::PlaceAtScreenCentre() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect place = frameGeometry();
  place.moveCenter(screen->availableGeometry().center());
  move(place.topLeft());
}

void TForm1::StartUp() {
  BindControls();
  // Default EQ values everywhere, shown without sending.
  ResetEq(AllChannels);
  // A machine without serial ports still comes up; the search then reports
  // its failure and the operator can press "联机" later.
  try {
    if (TForm3* link = link_->Attached()) {
      link->LinkBtnClick(true);
      if (auto* ports = Child<QComboBox>("ComComboBox1")) {
        ports->clear();
        ports->addItems(link->PortList());
      }
    }
  } catch (...) {
  }
  Timer1->start();
  ShowPage(0);
  PreparePresetDirectory();
  RefreshPresetList();
  if (auto* first = Child<PictureButton>("FormTabBtn1")) first->setFocus();
  WindowReady = true;
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Says goodbye when connected; never refuses.
  if (TForm3* link = link_->Attached()) link->FormCloseQuery();
  event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceGraphPanel();
}

void TForm1::mousePressEvent(QMouseEvent* event) {
  // Presses that reach the window itself (the title strip) move it.
  if (event->button() == Qt::LeftButton && windowHandle() != nullptr) {
    windowHandle()->startSystemMove();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

}  // namespace aec
