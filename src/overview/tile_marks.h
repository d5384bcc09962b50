#pragma once

// The tiles marked in the folder overview, for a command on several pictures at once:
// Shift with a move or a click marks a range from where it began, Ctrl with Space or a
// click marks one, Ctrl+A all. Pure: indices into the overview's list.

#include <vector>

namespace kadromir {

class TileMarks {
  public:
    // A new list of `count` tiles, none marked; the range begins at `anchor`.
    void Reset(int count, int anchor = 0);
    int Count() const { return Marked; }
    bool IsMarked(int index) const;
    // The marked tiles' indices, in the list's order.
    std::vector<int> Indices() const;

    // A move or a click without Shift: a range begins anew there; the marks stay.
    void Anchor(int index);
    // Shift with a move or a click: the tiles from where the range began to `index` are
    // marked, over the marks from before the range (a range made smaller gives back
    // what it had marked).
    void ExtendTo(int index);
    // Ctrl+Space, Ctrl and a click: the tile's mark turns; a range begins there.
    void Toggle(int index);
    // Ctrl+A: every tile marked, or none where every one was.
    void ToggleAll();

    // A new list of the same folder: `newIndexOf[i]` is where old tile i now stands, or -1
    // where it has gone. The marks and the range's start follow their tiles.
    void Follow(const std::vector<int>& newIndexOf, int newCount);

  private:
    void Set(int index, bool marked);
    std::vector<char> Marks;
    // The marks from before the range now being made.
    std::vector<char> BeforeRange;
    bool InRange = false;
    int RangeStart = 0;
    int Marked = 0;
};

} // namespace kadromir
