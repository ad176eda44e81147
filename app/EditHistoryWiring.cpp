// The window's undo and redo: every change the operator makes reaches the
// edit history through the window's link (WindowParamLink), an undo or redo
// writes the step's cells back through it like any edit (stored, sent,
// shown), and the device's own changes of state (a download, a reload, a
// preset load, a Sing/Dance or microphone group switch, a disconnect) clear
// it.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <utility>

#include "DeviceLink.h"
#include "EditHistory.h"
#include "MainWindow.h"
#include "Stamp.h"
#include "WindowParamLink.h"

namespace aec {

namespace {

// Begins a new operator action on each press, key and wheel turn anywhere in
// the program (a list's popup and a message box are windows of their own).
// While a mouse button is held the action goes on: a drag stays one step.
class ActionBoundaries : public QObject {
 public:
  ActionBoundaries(EditHistory& history, QObject* owner) : QObject(owner), history_(history) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->buttons() == mouse->button()) history_.BeginAction();
        break;
      }
      case QEvent::KeyPress:
      case QEvent::Wheel:
        if (QGuiApplication::mouseButtons() == Qt::NoButton) history_.BeginAction();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  EditHistory& history_;
};

// The channel whose controls show `channel`: group B shows in group A's.
int ControlChannel(int channel) {
  return channel == ChannelMicB ? ChannelMicA : channel;
}

}  // namespace

void MainWindow::SetUpEditHistory() {
  history_ = std::make_unique<EditHistory>(
      [this](const std::vector<CellChange>& cells, bool undo) { ReplayCells(cells, undo); });
  historyClock_ = [] {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  };
  link_->ObserveWrites([this](ParamAddress address, std::int32_t before, std::int32_t after) {
    history_->Record({address, before, after}, binding_->Source, historyClock_());
  });
  actionBoundaries_ = new ActionBoundaries(*history_, this);
  qApp->installEventFilter(actionBoundaries_);

  undoAction_ = new QAction(QStringLiteral("撤销"), this);
  undoAction_->setObjectName(QStringLiteral("UndoAction"));
  undoAction_->setShortcuts(UndoKeys());
  redoAction_ = new QAction(QStringLiteral("重做"), this);
  redoAction_->setObjectName(QStringLiteral("RedoAction"));
  redoAction_->setShortcuts(RedoKeys());
  for (QAction* action : {undoAction_, redoAction_}) {
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    action->setEnabled(false);
    addAction(action);
  }
  connect(undoAction_, &QAction::triggered, this, [this] { UndoEdit(); });
  connect(redoAction_, &QAction::triggered, this, [this] { RedoEdit(); });
  connect(&history_->Stack(), &QUndoStack::canUndoChanged, undoAction_, &QAction::setEnabled);
  connect(&history_->Stack(), &QUndoStack::canRedoChanged, redoAction_, &QAction::setEnabled);
  if (eqMenu_) {
    eqMenu_->addSeparator();
    eqMenu_->addAction(undoAction_);
    eqMenu_->addAction(redoAction_);
  }
}

bool MainWindow::HistoryKeysGoToText() const {
  const EditBox* box = binding_->ActiveEdit;
  return box && box->isModified();
}

bool MainWindow::UndoEdit() {
  return StepHistory(true);
}

bool MainWindow::RedoEdit() {
  return StepHistory(false);
}

bool MainWindow::StepHistory(bool undo) {
  // Typed text is the operator's to undo letter by letter; a gesture still
  // held is not over yet.
  if (HistoryKeysGoToText() || drag_.dragging || drag_.qAdjust) return false;
  const std::vector<CellChange> cells =
      undo ? history_->NextUndoCells() : history_->NextRedoCells();
  if (cells.empty()) return false;
  if (LockedCell(cells)) {
    ShowMessage(undo ? QStringLiteral("该设置当前已锁定，不能撤销!")
                     : QStringLiteral("该设置当前已锁定，不能重做!"));
    return false;
  }
  return undo ? history_->Undo() : history_->Redo();
}

bool MainWindow::LockedCell(const std::vector<CellChange>& cells) const {
  return std::any_of(cells.begin(), cells.end(), [this](const CellChange& cell) {
    const QWidget* control = binding_->Main(cell.address);
    if (!control) control = binding_->Extra(cell.address, 0);
    return control && !control->isEnabled();
  });
}

void MainWindow::ClearEditHistory() {
  if (history_) history_->Clear();
}

void MainWindow::ReplayCells(const std::vector<CellChange>& cells, bool undo) {
  // Plain values go one by one; the fields of a band go together, as one band.
  std::vector<ReplayedBand> bands;
  std::vector<int> channels;
  const ParamStore& store = Params();
  for (const CellChange& cell : cells) {
    const std::int32_t value = undo ? cell.before : cell.after;
    const int channel = ChannelOf(cell.address);
    if (std::find(channels.begin(), channels.end(), ControlChannel(channel)) == channels.end()) {
      channels.push_back(ControlChannel(channel));
    }
    if (!IsBandField(cell.address)) {
      link_->WriteParam(cell.address, value);
      continue;
    }
    const std::uint16_t slot = EqSlotOfAddress(cell.address);
    const int band = slot >> 8;
    auto held = std::find_if(bands.begin(), bands.end(), [&](const ReplayedBand& b) {
      return b.channel == channel && b.band == band;
    });
    if (held == bands.end())
      held = bands.insert(bands.end(), {channel, band, store.Band(channel, band)});
    held->fields[slot & 0xFF] = value;
  }
  for (const ReplayedBand& b : bands) link_->WriteBand(b.channel, b.band, b.fields);
  ShowReplayed(cells.front().address, channels, bands.empty() ? nullptr : &bands.front());
}

void MainWindow::ShowReplayed(ParamAddress first, const std::vector<int>& channels,
                              const ReplayedBand* band) {
  // The page of the first cell comes to the front, unless it is the system
  // page's (those values are shown on it and in the volume strip).
  if (ChannelOf(first) < ChannelSystem) {
    const int page = PageOfAddress(first);
    if (page != binding_->ShownPage()) ShowPage(page);
  }
  for (int shown : channels) RefreshAllControls(shown);
  // The first band that changed becomes the page's selected band, as if just edited.
  if (band) {
    const int shown = ControlChannel(band->channel);
    const auto frequency = MakeAddress(shown, EqFieldIndex(shown, band->band, EqFieldFreq));
    if (QWidget* box = binding_->Main(frequency); box && binding_->ShownChannel() == shown) {
      binding_->HighlightBand(box, binding_->ShownPage());
      binding_->ShowSelectedBandInPanel();
    }
  }
  RedrawSelectedBand();
}

}  // namespace aec
