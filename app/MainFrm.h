// TForm1, the main window: the title strip, the page strip with the master
// volumes, the eight pages, the graph panel with the current-band panel and
// the bottom bar. It owns the controls, the control binding and its display
// flags, and implements what the link object needs from a window.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "Binding.h"
#include "ControlFactory.h"
#include "EqGraphRenderer.h"
#include "LinkWindow.h"
#include "Pictures.h"
#include "Unit2.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;

namespace aec {

class TForm2;
class TForm3;
class WindowParamLink;

// Shows a message box: title, text. Production opens a modal box with one OK
// button; tests record the call.
using MessageAnswerer = std::function<void(const QString& title, const QString& text)>;

class TForm1 : public QWidget, public LinkWindow {
  Q_OBJECT

 public:
  static constexpr int ClientWidth = 1131;
  static constexpr int ClientHeight = 659;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The link object; until one is attached, writes land in a store of the
  // window's own and nothing is sent.
  void AttachLink(TForm3* link);
  void SetStatusDialog(TForm2* dialog) { statusDialog_ = dialog; }
  void SetMessageAnswerer(MessageAnswerer answerer) { answerer_ = std::move(answerer); }

  Binding& Bindings() { return *binding_; }
  ParamStore& Params();

  // Builds the control table and connects the change handlers (start-up).
  void BindControls();
  // Start-up once the window is shown: bind, show the stored values, start
  // the device search, page 0.
  void StartUp();
  // Before the first show: the window opens in the middle of the screen.
  void PlaceAtScreenCentre();
  // Phase buttons (all of them) and mute buttons (all of them): toggle and send.
  void EchoEffPhaseBtnClick(PictureButton* button);
  void MainLmuteBtnClick(PictureButton* button);

  // Brings page p (0 to 7) to the front and shows the page strip's selection.
  void ShowPage(int page);
  int CurrentPage() const;

  // The EQ graph of a channel: band 20 reloads and redraws every curve slot,
  // band 0 to 16 one slot and its readout. Nothing while the display is
  // being refreshed.
  void RedrawEqGraph(int band, int channel);
  EqGraphPanel& Graph() { return *graph_; }

  // LinkWindow
  void SetLinkStatusText(const QString& text) override;
  void UpdateStatusDialog(const QString& text, int progressPercent) override;
  void SetStatusDialogVisible(bool visible) override;
  void ShowMessage(const QString& text) override;
  void RefreshAllPages() override;
  void ShowLinkButtons(bool connectSelected) override;
  void RebuildModeList() override;
  void SetDeviceId(const QString& hexDigits) override;
  void AppendLog(const QString& line) override;

  // The graph pump (15 ms, off until start-up turns it on).
  QTimer* Timer1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ConnectFrameButtons();
  void BuildTitleStrip(QWidget* root);
  void BuildPageStrip(QWidget* root);
  void BuildPageArea(QWidget* root);
  void BuildMusicPage(QWidget* page);
  void BuildMicPage(QWidget* page);
  void BuildEffectsPage(QWidget* page);
  void BuildOutputPage(QWidget* page, int outputIndex);
  void BuildSystemPage(QWidget* page);
  void BuildGraphPanel(QWidget* root);
  // The graph panel follows all four window edges; the graph is rebuilt for
  // its new size and redrawn.
  void PlaceGraphPanel();
  void SetGraphColours(int page);
  void BuildCurrentBandPanel(QWidget* root);
  void BuildHiddenControls(QWidget* root);
  template <class T>
  T* Child(const char* name) const {
    return findChild<T*>(QString::fromLatin1(name));
  }

  PictureKit kit_;
  ControlFactory make_{kit_};
  std::unique_ptr<WindowParamLink> link_;
  std::unique_ptr<Binding> binding_;
  QPointer<TForm2> statusDialog_;
  MessageAnswerer answerer_;
  QStackedWidget* pages_ = nullptr;
  std::unique_ptr<EqGraphPanel> graph_;
};

}  // namespace aec
