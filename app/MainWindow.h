// MainWindow, the main window: the title strip, the page strip with the master
// volumes, the eight pages, the graph panel with the current-band panel and
// the bottom bar. It owns the controls, the control binding and its display
// flags, and implements what the link object needs from a window.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "Binding.h"
#include "ControlFactory.h"
#include "EqDrag.h"
#include "EqExchange.h"
#include "EqGraphView.h"
#include "LinkWindow.h"
#include "Pictures.h"
#include "PresetFiles.h"
#include "StatusDialog.h"

class QAction;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;

namespace aec {

class StatusDialog;
class DeviceLink;
class EditHistory;
struct CellChange;
class UserAccess;
class WindowParamLink;

// Shows a message box: title, text. Production opens a modal box with one OK
// button; tests record the call.
using MessageAnswerer = std::function<void(const QString& title, const QString& text)>;

// Asks a question: title, text and the pair of buttons. True for Yes or OK.
// Production opens a modal box; tests answer from a script.
enum class QuestionButtons { YesNo, OkCancel };
using QuestionAnswerer =
    std::function<bool(const QString& title, const QString& text, QuestionButtons buttons)>;

// Picks a file: to open or to save, with the dialog's title, the file or folder
// it starts at and its name filter. Empty: cancelled. Production opens a file
// dialog; tests answer from a script.
enum class FileDialogKind { Open, Save };
using FileChooser = std::function<QString(FileDialogKind kind, const QString& title,
                                          const QString& start, const QString& filter)>;

// A mode name the device stores as typed: at most 20 characters, each one of
// 0x20 to 0x7F (the name frame carries each as its code minus 0x20).
bool IsStorableModeName(const QString& name);

class MainWindow : public QWidget, public LinkWindow {
  Q_OBJECT

 public:
  static constexpr int ClientWidth = 1131;
  static constexpr int ClientHeight = 659;

  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The link object; until one is attached, writes land in a store of the
  // window's own and nothing is sent.
  void AttachLink(DeviceLink* link);
  // The status dialog becomes the window's own: it goes when the window
  // closes and never keeps the program running by itself.
  void SetStatusDialog(StatusDialog* dialog);
  // The port the simulated processor of --demo answers on; empty: none.
  // While the link is connected to it, "演示" shows in the title strip.
  void SetDemoPort(const QString& port);
  void SetMessageAnswerer(MessageAnswerer answerer) { answerer_ = std::move(answerer); }
  void SetQuestionAnswerer(QuestionAnswerer answerer) { questioner_ = std::move(answerer); }
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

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

  // --- Whole-page refresh (RefreshAll.cpp) -------------------------------------
  // Shows the stored values in every control of one channel (0 to 9; 2 counts
  // as 1) or of all of them (20), and the pieces that depend on several
  // values. Sends nothing; SuppressSend is 0 afterwards.
  void RefreshAllControls(int target);
  // Shows the band `address` belongs to in the common band panel.
  int ShowCommonEqBand(int address);
  // Default EQ values into every band of one channel (0 to 8, sent) or of
  // all of them (20, stored only), then the refresh.
  void ResetEq(int target);
  // The controls automatic mode locks: the music EQ, the output channels'
  // sing/dance parameters and the sing/dance buttons.
  void SetSceneControlsEnabled(bool enabled);

  // --- Device-wide switches (Switches.cpp) ------------------------------------
  void AutoModeBtnClick(PictureButton* button);
  void SingModeBtnClick(PictureButton* button);
  void MicABtnClick(PictureButton* button);
  void SysMusInputLevelClick(PictureButton* button);
  void SubMusHPTypeChange(QComboBox* list);
  void SysModeBoxChange();
  void SysMusNormalVolBarChange(TrackBar* bar);
  void EqResetBtnClick();
  void EqPassBtnClick();
  // The state the "EQ pass" button last showed for each channel.
  std::array<int, ChannelCount> EqPassState{};

  // --- Device modes (DeviceModes.cpp) -----------------------------------------
  // "调用设备模式" and "保存设备模式", by the button pressed.
  void RzBmpButton121Click(PictureButton* button);

  // --- Preset files (PresetPage.cpp) -------------------------------------------
  // Where the program file lies; tests give a temporary directory. Call before
  // start-up.
  void SetProgramDirectory(const QString& directory) { programDirectory_ = directory; }
  // The directory whose "Mode/K2500Mode" holds the presets: the program's own
  // when it can be written, else the per-user data directory. Made at start-up.
  QString PresetBaseDirectory() const { return presetBase_; }
  void PreparePresetDirectory();
  // Reads the list afresh; the name box shows the current row.
  void RefreshPresetList();
  // The list after another program added, removed or renamed files in the
  // presets folder: the selected file stays selected while it exists, and
  // the name box keeps what it holds unless it named a file that has gone.
  void FollowPresetFolder();
  // Reports every change of the presets folder (PreparePresetDirectory
  // chooses the folder); null before.
  const QFileSystemWatcher* PresetFolderWatcher() const { return presetWatcher_; }
  void ValueListEditor1Click(int row);
  void RzBmpButton120Click();  // "保存数据到电脑"
  void RzBmpButton119Click();  // "上传数据到设备"
  QStringList FileNameTable;
  // Set once the window shows a device's values (a download, reload or
  // upload refreshed every page) or a loaded file's; until then there is
  // nothing worth saving to the PC.
  bool HoldsDeviceValues = false;
  // Where an installed program lives; a program there keeps its presets in
  // the per-user data directory. Tests name a temporary directory.
  QStringList SystemPrefixes = SystemInstallPrefixes();
  // One message in a plain dialog (the preset messages).
  void ShowPlainMessage(const QString& text);

  // --- EQ graph interaction (GraphInteraction.cpp) ----------------------------
  // Hands the drag's new indexes to the controls and redraws the graph after
  // a change made anywhere.
  void FlushEqDrag();
  // The 15 ms pump: FlushEqDrag while no marker is held.
  void OnGraphPumpTick();
  // Mouse events of the graph: a marker (EP1..EP15, HPF, LPF), the graph
  // image and the readout. Positions are in the receiving widget.
  void MarkerMousePress(QWidget* marker, Qt::MouseButton button, QPoint at);
  void MarkerMouseMove(QWidget* marker, QPoint at);
  void MarkerMouseRelease(Qt::MouseButton button);
  void GraphImageMouseMove(QPoint at, Qt::MouseButtons buttons);
  void GraphImageMouseRelease(Qt::MouseButton button);
  void ReadoutMouseRelease();
  const EqDragState& Drag() const { return drag_; }
  // The graph follows the music EQ only in manual mode.
  bool EqEditable() const;
  // Set as the last step of start-up; the graph ignores presses before.
  bool WindowReady = false;
  int LastDrawnAddress = 0;
  int LastDrawnValue = 0;

  // --- EQ exchange (EqExchangeMenu.cpp) ----------------------------------------
  // The graph's context menu: "导入EQ...", "导出EQ...", "复制EQ", "粘贴EQ" for
  // the bands on show (the microphone group and the Sing/Dance set on show).
  // It opens at `globalAt` without waiting; its entries are disabled on a
  // page whose graph has no bands.
  void ShowEqExchangeMenu(QPoint globalAt);
  QMenu* EqExchangeMenu() const { return eqMenu_; }
  void ImportEqFile();  // "导入EQ..."
  void ExportEqFile();  // "导出EQ..."
  void CopyEq();        // "复制EQ"
  void PasteEq();       // "粘贴EQ"

  // --- Undo and redo (EditHistoryWiring.cpp) ------------------------------------
  // Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z, anywhere in the window (the graph's
  // menu has them too): the last step of the operator's edits written back,
  // sent and shown like any edit. Nothing happens while a box holds typed
  // text not yet committed (the keys act on the text) or a marker is held;
  // a step whose control is locked now (automatic mode, the access level)
  // is refused with a message. True when a step was undone or redone.
  bool UndoEdit();
  bool RedoEdit();
  EditHistory& History() { return *history_; }
  QAction* UndoAction() const { return undoAction_; }
  QAction* RedoAction() const { return redoAction_; }
  // Milliseconds of a steady clock; tests drive the history's time window.
  void SetHistoryClock(std::function<std::int64_t()> clock) { historyClock_ = std::move(clock); }

  // Brings page p (0 to 7) to the front and shows the page strip's selection.
  void ShowPage(int page);
  int CurrentPage() const;

  // The EQ graph of a channel: FullRedrawBand reloads and redraws every curve
  // slot, band 0 to 16 one slot and its readout. Nothing while the display
  // is being refreshed.
  void RedrawEqGraph(int band, int channel);
  EqGraphView& Graph() { return *graph_; }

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
  QTimer* graphPumpTimer = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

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
  // The graph panel follows all four window edges; the graph is redrawn for
  // its new size.
  void PlaceGraphPanel();
  void SetGraphColours(int page);
  void BuildCurrentBandPanel(QWidget* root);
  void BuildHiddenControls(QWidget* root);
  void ConnectSwitches();
  void ConnectModesAndPresets();
  bool Ask(const QString& title, const QString& text, QuestionButtons buttons);
  // Says "设备未连接!" unless the link is connected and idle; true when it said so.
  bool RefusedWhileNotConnected();
  void ConnectGraphEvents();
  void BuildEqExchangeMenu();
  void SetUpEditHistory();
  bool StepHistory(bool undo);
  bool HistoryKeysGoToText() const;
  bool LockedCell(const std::vector<CellChange>& cells) const;
  // A barrier: the device's state changed under the history's steps.
  void ClearEditHistory();
  // The history's replay: the cells' values written, then shown: the page of
  // the first cell, the channels touched (as their controls show them) and
  // the first band written, which becomes the page's selected band.
  struct ReplayedBand {
    int channel;
    int band;
    EqBandFields fields;
  };
  void ReplayCells(const std::vector<CellChange>& cells, bool undo);
  void ShowReplayed(ParamAddress first, const std::vector<int>& channels, const ReplayedBand* band);
  // The EQ channel the graph shows (group B for the microphone page with
  // group B selected); -1 on a page without bands.
  int EqExchangeChannel();
  // Asks the chooser for a file and remembers its folder; empty: cancelled.
  QString ChooseEqFile(FileDialogKind kind, const QString& title, const QString& start);
  // A read text, fitted to the bands on show and applied when the operator
  // agrees with the report; a refusal is shown with its reason.
  void ImportEqText(const std::variant<ParsedEqText, EqTextError>& read);
  // True, having said why, when the bands on show may not be changed now.
  bool RefusedEqImport();
  // The fitted bands into the tables, a paced band write for each band that
  // differs, then the channel's controls and graph shown afresh.
  void ApplyFittedBands(int channel, const std::vector<EqBandFields>& bands);
  // The band edit box of marker m's band on the page on show (field 0
  // frequency, 1 gain, 2 Q), when it is an enabled edit box.
  EditBox* MarkerBandEdit(int marker, int field) const;
  void SelectMarkerBandEdit(int marker, int field);
  // The held marker where it stands now, with the page's rules.
  MarkerDrag MarkerPlace(const QWidget* marker) const;
  // A pointer position `at` in a marker widget, as a position in the
  // marker's place (EqGraphView::MarkerPlace).
  QPoint PointerInMarkerPlace(const QWidget* marker, QPoint at) const;
  void StepMarkerQ(int step);
  void ApplySlotValue(const SlotControlRef& ref, double value, bool send);
  void RebindEqPass(int channel);
  void WatchPresetFolder();
  // "演示" while the link holds the --demo port.
  void ShowDemoLabel();
  // FileNameTable and the grid's rows from the presets folder; the current
  // row is left to the caller.
  void FillPresetList();
  // The page's selected band with its readout; nothing on the system page.
  void RedrawSelectedBand();
  // Saving modes and the music input gain follow the access level.
  void ShowAccessLevel();
  // The Q slot in use of the band selected on the page on show; 0 on a page
  // without bands.
  int SelectedBandAddress() const;
  template <class T>
  T* Child(const char* name) const {
    return findChild<T*>(QString::fromLatin1(name));
  }

  PictureKit kit_;
  ControlFactory make_{kit_};
  std::unique_ptr<WindowParamLink> link_;
  std::unique_ptr<Binding> binding_;
  QPointer<StatusDialog> statusDialog_;
  MessageAnswerer answerer_;
  QuestionAnswerer questioner_;
  FileChooser chooser_;
  // The folder the EQ file dialogs start in: the folder of the file last
  // chosen, else the home folder.
  QString eqFolder_;
  QMenu* eqMenu_ = nullptr;  // the graph's context menu; a child of the window
  std::unique_ptr<EditHistory> history_;
  std::function<std::int64_t()> historyClock_;
  QAction* undoAction_ = nullptr;  // children of the window
  QAction* redoAction_ = nullptr;
  QObject* actionBoundaries_ = nullptr;  // the program-wide event filter that begins actions
  QString programDirectory_;
  QString presetBase_;
  QStackedWidget* pages_ = nullptr;
  EqGraphView* graph_ = nullptr;  // Image1, a child of the graph panel
  EqDragState drag_;
  bool bound_ = false;
  // Where a left press on the title strip was taken; the move starts when the
  // pointer leaves it.
  std::optional<QPoint> titleGrab_;
  UserAccess* access_ = nullptr;  // the system page's passwords; a child of the window
  QFileSystemWatcher* presetWatcher_ = nullptr;  // the presets folder; a child of the window
  QString demoPort_;
  // The Connect button shows selected: the link searches, downloads or is
  // connected, and has not ended since.
  bool linkHeld_ = false;
};

}  // namespace aec
