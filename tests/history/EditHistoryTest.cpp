/*
 * Drives EditHistory with scripted events and a fake device to fix how recorded cell changes group
 * into undo steps and how steps are replayed. History wires the replay callback to a Device map
 * and log. Run applies each change to the device before recording it. Grouping depends on
 * BeginAction boundaries, each change's source and its time in ms. Undo and Redo then hand whole
 * steps back to the callback.
 */
#include "EditHistory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace aec {
namespace {

constexpr ParamAddress Freq = 0x0106;  // a microphone band's frequency
constexpr ParamAddress Gain = 0x0107;
constexpr ParamAddress Q = 0x0108;
constexpr ParamAddress Mute = 0x0520;
constexpr ParamAddress Bar = 0x0510;

// A default ChangeSource is an ordinary operator action, and Commit marks a value committed from a
// box. StepsOf tags keyboard steps with their control, so bursts are matched per control.
constexpr ChangeSource Action{};
constexpr ChangeSource Commit{ChangeOrigin::Commit, 0};
constexpr ChangeSource StepsOf(ParamAddress control) {
  return {ChangeOrigin::Steps, control};
}

// One scripted event: a new operator action, or a change at a time.
struct Event {
  // When begin is set the event is a BeginAction call; otherwise change is recorded with source at
  // time ms.
  bool begin = false;
  CellChange change{};
  ChangeSource source{};
  std::int64_t ms = 0;
};
Event Begin() {
  return {true, {}, {}, 0};
}
Event Change(ParamAddress address, int before, int after, ChangeSource source = Action,
             std::int64_t ms = 0) {
  return {false, {address, before, after}, source, ms};
}

// Cells as the device would hold them: undo and redo write into it.
struct Device {
  std::map<ParamAddress, std::int32_t> cells;
  // Every batch handed to the replay callback, in order, so a test can check the cells of one undo
  // or redo and their order.
  std::vector<std::vector<CellChange>> replays;
};

struct History {
  Device device;
  // Undo writes each cell's before value and redo its after value. device is declared first, so it
  // exists before the callback that reaches it through this can run.
  EditHistory history{[this](const std::vector<CellChange>& cells, bool undo) {
    device.replays.push_back(cells);
    for (const CellChange& cell : cells)
      device.cells[cell.address] = undo ? cell.before : cell.after;
  }};
  void Run(const std::vector<Event>& events) {
    for (const Event& e : events) {
      if (e.begin) {
        history.BeginAction();
      } else {
        // The device is updated before Record, like an edit that reaches the cells before it is
        // recorded.
        device.cells[e.change.address] = e.change.after;
        history.Record(e.change, e.source, e.ms);
      }
    }
  }
};

// name labels the case in the trace, and steps is the expected undo step count.
struct GroupingCase {
  std::string name;
  std::vector<Event> events;
  int steps;
  std::vector<CellChange> lastStep;  // the cells the next undo restores
};

std::vector<GroupingCase> GroupingCases() {
  // Changes between two BeginAction calls merge into one step. The step keeps each cell once, with
  // its first before value and last after value, in first-touch order. Keyboard steps on one
  // control join across actions while each gap is under 1000 ms, so 0, 600 and 1500 make one step.
  // Each committed change is a step of its own. A cell back at its before value leaves the step,
  // and an empty step is dropped.
  return {
      {"marker drag from press to release",
       {Begin(), Change(Freq, 50, 51), Change(Gain, 120, 125), Change(Freq, 51, 60),
        Change(Gain, 125, 110)},
       1,
       {{Freq, 50, 60}, {Gain, 120, 110}}},
      {"right-button Q adjust",
       {Begin(), Change(Q, 16, 17), Change(Q, 17, 18), Change(Q, 18, 19)},
       1,
       {{Q, 16, 19}}},
      {"slider drag, then a second drag",
       {Begin(), Change(Bar, 3, 4), Change(Bar, 4, 9), Begin(), Change(Bar, 9, 2)},
       2,
       {{Bar, 9, 2}}},
      {"keyboard burst on one control, steps under a second apart",
       {Begin(), Change(Bar, 3, 4, StepsOf(Bar), 0), Begin(), Change(Bar, 4, 5, StepsOf(Bar), 600),
        Begin(), Change(Bar, 5, 6, StepsOf(Bar), 1500)},
       1,
       {{Bar, 3, 6}}},
      {"a second's pause ends a burst",
       {Begin(), Change(Bar, 3, 4, StepsOf(Bar), 0), Begin(),
        Change(Bar, 4, 5, StepsOf(Bar), 1000)},
       2,
       {{Bar, 4, 5}}},
      {"a burst on another control is another step",
       {Begin(), Change(Freq, 3, 4, StepsOf(Freq), 0), Begin(),
        Change(Gain, 120, 121, StepsOf(Gain), 100), Begin(),
        Change(Freq, 4, 5, StepsOf(Freq), 200)},
       3,
       {{Freq, 4, 5}}},
      {"two committed boxes in one action",
       {Begin(), Change(Freq, 3, 40, Commit), Change(Freq, 40, 41, Commit)},
       2,
       {{Freq, 40, 41}}},
      {"a committed box, then the drag its click began",
       {Begin(), Change(Freq, 3, 40, Commit), Change(Gain, 120, 100)},
       2,
       {{Gain, 120, 100}}},
      {"two button clicks",
       {Begin(), Change(Mute, 0, 1), Begin(), Change(Mute, 1, 0)},
       2,
       {{Mute, 1, 0}}},
      {"EQ reset: every field of every band in one action",
       {Begin(), Change(Freq, 60, 5), Change(Gain, 110, 120), Change(Q, 19, 16),
        Change(0x010B, 80, 29)},
       1,
       {{Freq, 60, 5}, {Gain, 110, 120}, {Q, 19, 16}, {0x010B, 80, 29}}},
      {"a drag back to where it began leaves no step",
       {Begin(), Change(Mute, 0, 1), Begin(), Change(Freq, 50, 55), Change(Freq, 55, 50)},
       1,
       {{Mute, 0, 1}}},
      {"a cell that comes back is dropped from the step, the rest stays",
       {Begin(), Change(Freq, 50, 55), Change(Gain, 120, 130), Change(Freq, 55, 50)},
       1,
       {{Gain, 120, 130}}},
      {"a change that changes nothing is no step", {Begin(), Change(Mute, 1, 1)}, 0, {}},
      {"mode recall, passwords, access, keypad lock and sing/dance are kept out",
       {Begin(), Change(AddrCurrentMode, 0, 3), Begin(), Change(AddrAccessLevel, 0, 1), Begin(),
        Change(0x090D, 0, 1), Begin(), Change(0x0001, 0, 1), Begin(), Change(AddrModeSave, 0, 2)},
       0,
       {}},
  };
}

TEST(EditHistory, GroupsChangesIntoOneStepPerGesture) {
  // Each case gets a fresh History, then the step count and the next undo's cells are compared.
  for (const GroupingCase& c : GroupingCases()) {
    SCOPED_TRACE(c.name);
    History h;
    h.Run(c.events);
    EXPECT_EQ(h.history.UndoSteps(), c.steps);
    EXPECT_EQ(h.history.NextUndoCells(), c.lastStep);
  }
}

TEST(EditHistory, UndoWritesTheBeforeValuesLastCellFirstAndRedoTheAfterValuesInOrder) {
  History h;
  h.Run({Begin(), Change(Freq, 50, 60), Change(Gain, 120, 110), Change(Freq, 60, 61), Begin(),
         Change(Mute, 0, 1)});
  // A snapshot of the edited cells, compared after both redos to show that redo restores them
  // exactly.
  const std::map<ParamAddress, std::int32_t> edited = h.device.cells;

  ASSERT_TRUE(h.history.Undo());
  ASSERT_TRUE(h.history.Undo());
  EXPECT_FALSE(h.history.Undo());
  EXPECT_EQ(h.device.cells,
            (std::map<ParamAddress, std::int32_t>{{Freq, 50}, {Gain, 120}, {Mute, 0}}));
  // The first step merged Freq 50 → 60 → 61 into one cell. Undo replays cells last first, so Gain
  // comes before Freq.
  EXPECT_EQ(h.device.replays.back(), (std::vector<CellChange>{{Gain, 120, 110}, {Freq, 50, 61}}));
  EXPECT_EQ(h.history.RedoSteps(), 2);

  ASSERT_TRUE(h.history.Redo());
  EXPECT_EQ(h.device.replays.back(), (std::vector<CellChange>{{Freq, 50, 61}, {Gain, 120, 110}}));
  ASSERT_TRUE(h.history.Redo());
  EXPECT_FALSE(h.history.Redo());
  EXPECT_EQ(h.device.cells, edited);
}

TEST(EditHistory, ChangesMadeWhileAStepIsReplayedAreNotRecorded) {
  Device device;
  EditHistory* self = nullptr;
  // self is set after construction because the callback needs the history's address, which does
  // not exist while its constructor argument is built.
  EditHistory history([&](const std::vector<CellChange>& cells, bool undo) {
    // The window writes the cells through the same path the operator's edits take.
    for (const CellChange& cell : cells) {
      self->Record({cell.address, undo ? cell.after : cell.before, undo ? cell.before : cell.after},
                   Action, 0);
    }
  });
  self = &history;
  history.BeginAction();
  history.Record({Mute, 0, 1}, Action, 0);
  // The replay calls Record re-entrantly; those calls must neither add an undo step nor clear the
  // redo step.
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(history.UndoSteps(), 0);
  EXPECT_EQ(history.RedoSteps(), 1);
}

TEST(EditHistory, AnEditAfterAnUndoDropsTheRedoStepsAndDoesNotJoinTheStepBefore) {
  History h;
  // The changes at 0 and 2000 ms are two seconds apart and stay separate. The change at 2100 joins
  // the one at 2000, giving two steps.
  h.Run({Begin(), Change(Bar, 3, 4, StepsOf(Bar), 0), Begin(),
         Change(Bar, 4, 5, StepsOf(Bar), 2000), Begin(), Change(Bar, 5, 6, StepsOf(Bar), 2100)});
  ASSERT_EQ(h.history.UndoSteps(), 2);
  ASSERT_TRUE(h.history.Undo());  // back to 4
  // The same control stepped again at once: a new step, not a part of 3 → 4.
  h.Run({Begin(), Change(Bar, 4, 7, StepsOf(Bar), 2200)});
  // The edit at 2200 is only 100 ms after the last step on Bar, yet the undo in between makes it a
  // new step, and the redo step is dropped.
  EXPECT_EQ(h.history.RedoSteps(), 0);
  EXPECT_EQ(h.history.UndoSteps(), 2);
  EXPECT_EQ(h.history.NextUndoCells(), (std::vector<CellChange>{{Bar, 4, 7}}));
}

TEST(EditHistory, ABarrierClearsBothHistoriesAndNothingJoinsAcrossIt) {
  History h;
  h.Run({Begin(), Change(Mute, 0, 1), Begin(), Change(Bar, 3, 4, StepsOf(Bar), 0), Begin(),
         Change(Bar, 4, 5, StepsOf(Bar), 100)});
  ASSERT_TRUE(h.history.Undo());
  ASSERT_TRUE(h.history.CanRedo());
  // Clear acts as a barrier: undo and redo are emptied, and the next change starts a fresh step.
  h.history.Clear();
  EXPECT_FALSE(h.history.CanUndo());
  EXPECT_FALSE(h.history.CanRedo());
  // In the same action and within the second, but after the barrier.
  h.Run({Change(Bar, 5, 6, StepsOf(Bar), 150)});
  // This Clear also discards the 5 → 6 step, so only 6 → 7 remains.
  h.history.Clear();
  h.Run({Change(Bar, 6, 7, StepsOf(Bar), 200)});
  EXPECT_EQ(h.history.UndoSteps(), 1);
  EXPECT_EQ(h.history.NextUndoCells(), (std::vector<CellChange>{{Bar, 6, 7}}));
}

TEST(EditHistory, KeepsTheLatestFiveHundredSteps) {
  History h;
  // Each change comes in its own action, 600 steps in all, and only the newest StepLimit are kept.
  for (int k = 0; k < 600; ++k) h.Run({Begin(), Change(Bar, k, k + 1)});
  EXPECT_EQ(h.history.UndoSteps(), EditHistory::StepLimit);
  while (h.history.Undo()) {
  }
  // Steps 0 → 1 ... 99 → 100 went first; the oldest left began at 100.
  EXPECT_EQ(h.device.cells[Bar], 100);
  // After everything is undone, every kept step sits on the redo side.
  EXPECT_EQ(h.history.RedoSteps(), EditHistory::StepLimit);
}

}  // namespace
}  // namespace aec
