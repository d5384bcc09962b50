#pragma once

// The commands done in this run, for Ctrl+Z and its redo: as many levels as were done.

#include <utility>
#include <vector>

namespace kadromir {

template <typename Command> class UndoHistory {
  public:
    // A new command: the ones undone before it can no longer be redone.
    void Done(Command command) {
        Undoable.push_back(std::move(command));
        Redoable.clear();
    }
    bool CanUndo() const { return !Undoable.empty(); }
    bool CanRedo() const { return !Redoable.empty(); }
    // The command the next undo takes back (the last done), and the one the next redo
    // does again (the last undone); null when there is none.
    Command* NextUndo() { return Undoable.empty() ? nullptr : &Undoable.back(); }
    Command* NextRedo() { return Redoable.empty() ? nullptr : &Redoable.back(); }
    const Command* NextUndo() const { return Undoable.empty() ? nullptr : &Undoable.back(); }
    const Command* NextRedo() const { return Redoable.empty() ? nullptr : &Redoable.back(); }
    // The next undo has been carried out: its command waits for a redo.
    void Undone() {
        if (!Undoable.empty()) {
            Redoable.push_back(std::move(Undoable.back()));
            Undoable.pop_back();
        }
    }
    // The next redo has been carried out: its command can be undone again.
    void Redone() {
        if (!Redoable.empty()) {
            Undoable.push_back(std::move(Redoable.back()));
            Redoable.pop_back();
        }
    }

  private:
    std::vector<Command> Undoable;
    std::vector<Command> Redoable;
};

} // namespace kadromir
