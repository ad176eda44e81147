/*
 * Keeps the operator's undo history on a QUndoStack. Record wraps each real change in a Step
 * tagged with the current action and generation counters. The stack offers each new Step to the
 * one on top through mergeWith, which folds it in when both share an action, or when both are
 * timed steps of the same control less than StepWindowMs apart. Undo, Redo and Clear bump both
 * counters, so nothing merges across them. A step's undo and redo call Play, which sets replaying_
 * so that the writes the replay callback causes are not recorded again.
 */
#include "EditHistory.h"

#include <algorithm>

namespace aec {

bool KeptOutOfHistory(ParamAddress address) {
  switch (address) {
    case AddrSingDance:
    case AddrModeName:
    case AddrModeSave:
    case AddrCurrentMode:
    case AddrSystemPassword:
    case AddrKeyLockPassword:
    case AddrAccessLevel:
    case AddrKeyLock:
    case AddrChannelUpload:
    case AddrChannelRequest:
    case AddrLinkCommand:
    case AddrDeviceId:
      return true;
    default:
      return false;
  }
}

// One step on the stack. Every step has the same id, so the stack offers
// each new one to the step on top, and mergeWith decides by the grouping.
class EditHistory::Step : public QUndoCommand {
 public:
  Step(EditHistory& owner, const CellChange& change, ChangeSource source, std::int64_t nowMs,
       std::uint64_t action, std::uint64_t generation)
      : owner_(owner),
        cells_{change},
        source_(source),
        lastMs_(nowMs),
        action_(action),
        generation_(generation) {}

  // QUndoStack calls mergeWith only for commands with equal ids other than -1, so one shared id
  // makes every Step a merge candidate.
  int id() const override { return 1; }

  bool mergeWith(const QUndoCommand* command) override {
    // Record is the only place that pushes, and it pushes only Steps, so the cast holds.
    const auto* next = static_cast<const Step*>(command);
    if (next->generation_ != generation_) return false;
    const bool sameAction = next->action_ == action_;
    const bool sameSteps = source_.origin == ChangeOrigin::Steps && next->source_ == source_ &&
                           next->lastMs_ >= lastMs_ && next->lastMs_ - lastMs_ < StepWindowMs;
    if (!sameAction && !sameSteps) return false;
    for (const CellChange& change : next->cells_) Fold(change);
    // Taking the newer time and action slides the window and lets the following change chain from
    // the latest one.
    lastMs_ = next->lastMs_;
    action_ = next->action_;
    // A drag that comes back to where it began leaves nothing to undo.
    setObsolete(cells_.empty());
    return true;
  }

  void undo() override { owner_.Play(cells_, true); }
  void redo() override {
    // The first redo is the push: the change has been made already.
    if (!pushed_) {
      pushed_ = true;
      return;
    }
    owner_.Play(cells_, false);
  }

  const std::vector<CellChange>& Cells() const { return cells_; }

 private:
  void Fold(const CellChange& change) {
    // Each address is kept once, with its first `before` and latest `after`. For example, 3→5 then
    // 5→3 removes the cell.
    auto held = std::find_if(cells_.begin(), cells_.end(), [&](const CellChange& cell) {
      return cell.address == change.address;
    });
    if (held == cells_.end()) {
      cells_.push_back(change);
      return;
    }
    held->after = change.after;
    if (held->after == held->before) cells_.erase(held);
  }

  EditHistory& owner_;
  std::vector<CellChange> cells_;
  ChangeSource source_;
  std::int64_t lastMs_;
  std::uint64_t action_;
  std::uint64_t generation_;
  bool pushed_ = false;
};

EditHistory::EditHistory(Replay replay) : replay_(std::move(replay)) {
  // Qt applies an undo limit only while the stack is empty, which is why it is set here.
  stack_.setUndoLimit(StepLimit);
}

EditHistory::~EditHistory() {
  // The steps refer to this object; they go first.
  stack_.clear();
}

void EditHistory::BeginAction() {
  ++action_;
}

void EditHistory::Record(const CellChange& change, ChangeSource source, std::int64_t nowMs) {
  if (replaying_ || change.before == change.after || KeptOutOfHistory(change.address)) return;
  // A committed box neither joins what came before nor takes in what follows.
  if (source.origin == ChangeOrigin::Commit) ++action_;
  stack_.push(new Step(*this, change, source, nowMs, action_, generation_));
  if (source.origin == ChangeOrigin::Commit) ++action_;
}

bool EditHistory::Undo() {
  if (replaying_ || !stack_.canUndo()) return false;
  ++generation_;
  ++action_;
  stack_.undo();
  return true;
}

bool EditHistory::Redo() {
  if (replaying_ || !stack_.canRedo()) return false;
  ++generation_;
  ++action_;
  stack_.redo();
  return true;
}

void EditHistory::Clear() {
  ++generation_;
  ++action_;
  stack_.clear();
}

bool EditHistory::CanUndo() const {
  return stack_.canUndo();
}

bool EditHistory::CanRedo() const {
  return stack_.canRedo();
}

int EditHistory::UndoSteps() const {
  return stack_.index();
}

int EditHistory::RedoSteps() const {
  return stack_.count() - stack_.index();
}

std::vector<CellChange> EditHistory::NextUndoCells() const {
  if (!stack_.canUndo()) return {};
  return static_cast<const Step*>(stack_.command(stack_.index() - 1))->Cells();
}

std::vector<CellChange> EditHistory::NextRedoCells() const {
  if (!stack_.canRedo()) return {};
  return static_cast<const Step*>(stack_.command(stack_.index()))->Cells();
}

void EditHistory::Play(const std::vector<CellChange>& cells, bool undo) {
  replaying_ = true;
  // The guard resets `replaying_` however replay_ leaves, including by exception.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{replaying_};
  if (!undo) {
    replay_(cells, false);
    return;
  }
  // Undoing replays the cells in reverse, so that when several changes touched related cells, the
  // earliest state comes back last.
  replay_(std::vector<CellChange>(cells.rbegin(), cells.rend()), true);
}

}  // namespace aec
