// The operator's undo and redo history. A step is what one operator gesture
// changed: the cells (parameter addresses as the controls write them) with
// their values before and after. Undo hands a step's cells back with their
// old values, redo with their new ones; the window writes them like any
// edit. The model knows no window: changes, action boundaries and the clock
// come from outside, so tests drive it directly.
//
// Grouping:
// - every change between two BeginAction calls joins one step (a press and
//   everything until the next press, key or wheel turn: a marker drag, a
//   slider drag, a click, a list choice, a command that writes many cells);
// - steps of one control (ChangeOrigin::Steps) less than StepWindowMs apart
//   join one step, whatever actions lie between, as long as nothing else was
//   recorded and nothing was undone or redone since;
// - a committed box is a step of its own;
// - a step whose cells end where they began disappears.
//
// Built on QUndoStack: its merge of a new command into the top one is the
// grouping, its limit drops the oldest steps, and an edit after an undo
// drops the steps that could be redone.
#pragma once

#include <QUndoStack>
#include <cstdint>
#include <functional>
#include <vector>

#include "ChangeSource.h"
#include "ParamTables.h"

namespace aec {

struct CellChange {
  ParamAddress address = 0;
  std::int32_t before = 0;
  std::int32_t after = 0;
  bool operator==(const CellChange&) const = default;
};

// Writes that are never part of a step: the device's commands (mode name,
// save and recall, transfers, the link), the passwords, the access level, the
// keypad lock and the Sing/Dance switch (which clears the history instead).
bool KeptOutOfHistory(ParamAddress address);

class EditHistory {
 public:
  static constexpr int StepLimit = 500;
  static constexpr std::int64_t StepWindowMs = 1000;

  // Writes a step's cells: on undo their `before` values, last cell first; on
  // redo their `after` values in the order they were made.
  using Replay = std::function<void(const std::vector<CellChange>& cells, bool undo)>;

  explicit EditHistory(Replay replay);
  ~EditHistory();
  EditHistory(const EditHistory&) = delete;
  EditHistory& operator=(const EditHistory&) = delete;

  // A new operator action begins: a mouse press, a key press, a wheel turn.
  void BeginAction();
  // One change the operator made at `nowMs` (any steady clock in
  // milliseconds). Ignored while a step is being replayed, for an address
  // kept out of the history, and when the value did not change.
  void Record(const CellChange& change, ChangeSource source, std::int64_t nowMs);
  // False when there is nothing to undo or redo (or a replay is running).
  bool Undo();
  bool Redo();
  // A barrier: the device's state changed under the steps; both go.
  void Clear();

  bool CanUndo() const;
  bool CanRedo() const;
  int UndoSteps() const;
  int RedoSteps() const;
  // The cells of the step Undo would restore next; empty when none.
  std::vector<CellChange> NextUndoCells() const;
  // The cells of the step Redo would make again; empty when none.
  std::vector<CellChange> NextRedoCells() const;

  // For the window's actions: canUndoChanged and canRedoChanged.
  QUndoStack& Stack() { return stack_; }

 private:
  class Step;
  void Play(const std::vector<CellChange>& cells, bool undo);

  Replay replay_;
  QUndoStack stack_;
  std::uint64_t action_ = 1;
  // Bumped by undo, redo and clear: steps of different generations never join.
  std::uint64_t generation_ = 1;
  bool replaying_ = false;
};

}  // namespace aec
