#include "tile_marks.h"

#include <algorithm>

namespace kadromir {

void TileMarks::Reset(int count, int anchor) {
    Marks.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
    BeforeRange.clear();
    InRange = false;
    RangeStart = anchor;
    Marked = 0;
}

bool TileMarks::IsMarked(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < Marks.size() &&
           Marks[static_cast<std::size_t>(index)] != 0;
}

std::vector<int> TileMarks::Indices() const {
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(Marked));
    for (std::size_t i = 0; i < Marks.size(); ++i) {
        if (Marks[i] != 0) {
            indices.push_back(static_cast<int>(i));
        }
    }
    return indices;
}

void TileMarks::Set(int index, bool marked) {
    if (index < 0 || static_cast<std::size_t>(index) >= Marks.size()) {
        return;
    }
    char& mark = Marks[static_cast<std::size_t>(index)];
    Marked += (marked ? 1 : 0) - (mark != 0 ? 1 : 0);
    mark = marked ? 1 : 0;
}

void TileMarks::Anchor(int index) {
    InRange = false;
    RangeStart = index;
}

void TileMarks::ExtendTo(int index) {
    if (Marks.empty()) {
        return;
    }
    if (!InRange) {
        BeforeRange = Marks;
        InRange = true;
    }
    const int last = static_cast<int>(Marks.size()) - 1;
    const int from = std::clamp(std::min(RangeStart, index), 0, last);
    const int to = std::clamp(std::max(RangeStart, index), 0, last);
    for (int i = 0; i <= last; ++i) {
        Set(i, (i >= from && i <= to) || BeforeRange[static_cast<std::size_t>(i)] != 0);
    }
}

void TileMarks::Toggle(int index) {
    Set(index, !IsMarked(index));
    Anchor(index);
}

void TileMarks::ToggleAll() {
    const bool mark = Marked < static_cast<int>(Marks.size());
    for (int i = 0; i < static_cast<int>(Marks.size()); ++i) {
        Set(i, mark);
    }
    InRange = false;
}

void TileMarks::Follow(const std::vector<int>& newIndexOf, int newCount) {
    std::vector<char> followed(static_cast<std::size_t>(std::max(newCount, 0)), 0);
    int marked = 0;
    for (std::size_t i = 0; i < Marks.size() && i < newIndexOf.size(); ++i) {
        const int to = newIndexOf[i];
        if (Marks[i] != 0 && to >= 0 && to < newCount &&
            followed[static_cast<std::size_t>(to)] == 0) {
            followed[static_cast<std::size_t>(to)] = 1;
            ++marked;
        }
    }
    const bool anchored = RangeStart >= 0 &&
                          static_cast<std::size_t>(RangeStart) < newIndexOf.size() &&
                          newIndexOf[static_cast<std::size_t>(RangeStart)] >= 0;
    RangeStart = anchored ? newIndexOf[static_cast<std::size_t>(RangeStart)]
                          : std::clamp(RangeStart, 0, std::max(newCount - 1, 0));
    Marks = std::move(followed);
    Marked = marked;
    InRange = false;
    BeforeRange.clear();
}

} // namespace kadromir
