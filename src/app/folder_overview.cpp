/*
 * Shows every entry of a directory list as a tile in a scrolling grid and keeps the selection, the
 * marks and the typed-name search over it. Tiles are asked of a TileDecoder whose workers queue
 * results under DecodedLock; the window thread drains that queue through TakeDecoded and Delivered
 * into a size-bounded cache keyed by file name, ignoring anything of an older Generation. A change
 * of screen is held back until every tile in view is kept or the frame timer ends the wait, then
 * painted whole or by moving the shown pixels and repainting one band. NewGeneration must follow
 * any change of list or tile side, since Underway, the arrival range and queued results all refer
 * to indices of the current one.
 */
#include "folder_overview.h"

#include "base/code_pages.h"
#include "overview/tile_decoder.h"
#include "ui/paint_box.h"
#include "ui/timer.h"

#include <algorithm>
#include <cmath>

namespace kadromir {
namespace {

// Set into a tile's border colour in Paint so the border draws fully opaque whatever the top byte
// of that colour holds.
constexpr std::uint32_t Opaque = 0xFF000000u;
// The selection's frame lies in the gap around its cell.
constexpr int SelectionWidth = 3;
// A mark's frame lies over the tile's border.
constexpr int MarkWidth = 3;

// The bytes a kept tile of `side` takes (its name of a usual length), to size the
// look-ahead and the budget.
std::size_t TileBytesAt(int side) {
    // A throwaway tile whose index buffer holds side × side bytes, so Bytes() counts it, e.g.
    // 10,000 for a side of 100; the sizes are widened before multiplying so a large side cannot
    // overflow int.
    Tile tile;
    tile.Indices.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    return tile.Bytes() + TileCache<Tile>::EntryBytes("p00000.spr");
}

ui::Rect RectOf(const CellBounds& bounds) {
    return {bounds.Left, bounds.Top, bounds.Width, bounds.Height};
}

// A frame `width` wide just inside `box`.
void DrawFrame(ui::Canvas& canvas, const ui::Rect& box, int width, std::uint32_t colour) {
    // Top and bottom strips span the whole width and the side strips the whole height, so the
    // corners are filled twice and `width` should not exceed half the box.
    canvas.FillRect({box.Left, box.Top, box.Width, width}, colour);
    canvas.FillRect({box.Left, box.Top + box.Height - width, box.Width, width}, colour);
    canvas.FillRect({box.Left, box.Top, width, box.Height}, colour);
    canvas.FillRect({box.Left + box.Width - width, box.Top, width, box.Height}, colour);
}

} // namespace

ui::IndexedImageView TileImage(const Tile& tile) {
    if (tile.Refused || tile.Side <= 0) {
        return {};
    }
    return {tile.Side, tile.Side, tile.Indices, tile.Palette};
}

// Kept starts at `budgetBytes`, and LeastBudget keeps that figure as the floor Relayout never goes
// below; the timer is made here but only started by ShowScreen.
FolderOverview::FolderOverview(ui::Form& form, ui::PaintBox& area, Host host,
                               std::size_t budgetBytes, unsigned threads)
    : Area(area), Owner(std::move(host)), ThreadCount(threads), Kept(budgetBytes),
      LeastBudget(budgetBytes),
      FrameTimer(std::make_unique<ui::Timer>(form, ui::Timer::Kind::Precise, WholeScreenWaitMs)) {
    // The timer is owned through FrameTimer, so it goes with this object and the captured pointer
    // never outlives it.
    FrameTimer->OnTick = [this] { FrameTick(); };
}

// Defined here, where TileDecoder is complete, as the unique_ptr needs; members go in reverse
// order, so Decoder goes before the queue, lock and mailbox its callback uses.
FolderOverview::~FolderOverview() = default;

// No bounds check: callers pass an index below Count().
std::string FolderOverview::NameOf(std::size_t index) const {
    return std::string(Entries[index].Name);
}

int FolderOverview::DevicePixelSide() const {
    // At least 1, so the decoder never gets a zero side; e.g. a grid side of 96 at a pixel ratio
    // of 1.25 gives 120.
    return std::max(1, static_cast<int>(std::lround(Grid.Side() * Area.PixelRatio())));
}

void FolderOverview::KeepDeviceSide() {
    const int side = DevicePixelSide();
    // DecodedSide starts at 0, so the first layout always takes this branch.
    if (side != DecodedSide) {
        // Tiles of another side are of no more use: their room goes to the new ones.
        Kept.Clear();
        // Bumping the generation makes tiles of the old side still being decoded fall away in
        // Delivered instead of refilling the cache.
        NewGeneration();
        DecodedSide = side;
    }
}

void FolderOverview::NewGeneration() {
    // The indices in Underway and the arrival range belong to the old list, and the pixels on
    // screen cannot be moved by a step, so all three are reset.
    ShownValid = false;
    ++Generation;
    Underway.clear();
    ArrivedFirst = ArrivedEnd = 0;
}

void FolderOverview::Relayout() {
    ShownValid = false;
    Grid = OverviewLayout(CurrentScale, Area.Bounds().Width, Area.Bounds().Height);
    KeepDeviceSide();
    // A screen and what lies around it stay kept whatever the display's size: tiles in
    // view never push each other out.
    const auto inView =
        static_cast<std::size_t>(Grid.Columns()) * static_cast<std::size_t>(Grid.RowsInView() + 1);
    // Three screens of tiles, or LeastBudget when larger: 48 tiles of about 10,100 bytes make
    // 1,454,400, well under an 8 MiB floor.
    Kept.SetBudget(std::max(LeastBudget, 3 * inView * TileBytesAt(DecodedSide)));
}

std::optional<std::size_t> FolderOverview::Selected() const {
    if (Entries.empty()) {
        return std::nullopt;
    }
    // Every path that sets Selection clamps it to [0, Count() − 1], so this index is valid.
    return static_cast<std::size_t>(Selection);
}

std::string FolderOverview::TitleLine() const {
    const auto selected = Selected();
    // One-based for the title, giving "0/0" with no name for an empty list.
    const std::string position = selected ? std::to_string(*selected + 1) : "0";
    return "Кадромир : " + position + "/" + std::to_string(Entries.size()) + "  " +
           (selected ? ReadableName(NameOf(*selected)) : std::string());
}

void FolderOverview::Show(const DirectoryEntries& list, const std::string& directory,
                          std::optional<std::size_t> current) {
    // Built once, on the first Show; the callback below runs on worker threads and touches only
    // the locked queue and the mailbox.
    if (!Decoder) {
        Decoder = std::make_unique<TileDecoder>(
            ThreadCount,
            [this, address = Mailbox.Here()](std::uint64_t generation, int index,
                                             std::shared_ptr<const Tile> tile, bool lastUrgent) {
                // The window is woken when the view's tiles are all in; the others are
                // taken at its next frame or change.
                bool wake = false;
                {
                    const std::lock_guard<std::mutex> guard(DecodedLock);
                    DecodedWaiting.push_back({generation, index, std::move(tile)});
                    // A post is made only for the last urgent tile, and only if none is pending;
                    // TakeDecoded clears WakePosted, so one wake serves every tile queued before
                    // it runs.
                    wake = lastUrgent && !WakePosted;
                    WakePosted = WakePosted || wake;
                }
                if (wake) {
                    address.Post([this] { ShowDecoded(); });
                }
            });
    }
    // The cache is keyed by bare name, so tiles of another directory would show the wrong
    // pictures; the same directory keeps both its tiles and its scroll position.
    if (directory != Directory) {
        Kept.Clear();
        Scroll = 0;
    }
    Entries = list;
    // A separate shared copy lets the workers read the palette names while Entries is replaced.
    Palettes = std::make_shared<const PaletteNames>(list.Palettes());
    Directory = directory;
    NewGeneration();
    IsShown = true;
    Typing.Reset();
    // Relayout may bump the generation again when the tile side changed; either way Changed's
    // request below is made in the newest one.
    Relayout();
    // A `current` past the end falls back to the first entry.
    Selection = current && *current < Entries.size() ? static_cast<int>(*current) : 0;
    Marked.Reset(Count(), Selection);
    Changed();
}

// Kept is left as it is; only the tiles not yet begun are withdrawn.
void FolderOverview::Hide() {
    IsShown = false;
    ShownValid = false;
    Holding = false;
    FrameTimer->Stop();
    if (Decoder) {
        // Withdrawn jobs leave Underway so that a later request may ask for them again; jobs
        // already begun still deliver into this generation.
        for (const int index : Decoder->Withdraw(Generation)) {
            Underway.erase(index);
        }
    }
}

void FolderOverview::ListChanged(const DirectoryEntries& list, const std::string& directory) {
    // A hidden overview takes the list at its next Show.
    if (!IsShown) {
        return;
    }
    // The selected file's names are read before Entries is replaced.
    std::string name, lowerName;
    if (const auto selected = Selected()) {
        name = std::string(Entries[*selected].Name);
        lowerName = std::string(Entries[*selected].LowerName);
    }
    if (directory != Directory) {
        Kept.Clear();
    }
    // The marks follow their files into the new list.
    if (Marked.Count() > 0 && directory == Directory) {
        // Both lists are walked once in SortsBefore order, which both must keep; old [a, c, d]
        // against new [a, b, d] gives [0, −1, 2], since c is not found where it would stand.
        std::vector<int> newIndexOf(Entries.size(), -1);
        std::size_t at = 0;
        for (std::size_t i = 0; i < Entries.size(); ++i) {
            while (at < list.size() && SortsBefore(list[at], Entries[i])) {
                ++at;
            }
            if (at < list.size() && list[at].Name == Entries[i].Name) {
                newIndexOf[i] = static_cast<int>(at);
            }
        }
        Marked.Follow(newIndexOf, static_cast<int>(list.size()));
    } else {
        // Marks of another directory, or with none set, start afresh.
        Marked.Reset(static_cast<int>(list.size()));
    }
    Entries = list;
    Palettes = std::make_shared<const PaletteNames>(list.Palettes());
    Directory = directory;
    NewGeneration();
    // Its own file, else the one now in its place in the list's order (the last when
    // it stood after every one).
    const DirectoryEntry was{name, lowerName};
    int found = 0;
    // The first new entry not sorting before the old selection: with the old file c and the new
    // list [a, b, d] this is index 2, d.
    while (found < Count() && SortsBefore(Entries[static_cast<std::size_t>(found)], was)) {
        ++found;
    }
    // A file that sorted after every entry gives found == Count(), clamped to the last; an empty
    // list gives 0.
    Selection = std::clamp(found, 0, std::max(Count() - 1, 0));
    // The list may have shrunk, leaving the old scroll past its end.
    Scroll = std::min(Scroll, Grid.MaxScroll(Count()));
    Changed();
    // Changed has already asked without renewal; this call withdraws that batch and asks again,
    // now including the kept tiles in view.
    RequestTiles(true);
}

void FolderOverview::Changed() {
    if (!IsShown) {
        return;
    }
    if (Count() > 0) {
        // Scrolls only as far as needed to bring the selection into view.
        Scroll = Grid.ScrollToShow(Selection, Scroll, Count());
    } else {
        Scroll = 0;
    }
    if (Owner.SetTitle) {
        Owner.SetTitle(TitleLine());
    }
    RequestTiles();
    ShowScreen();
}

void FolderOverview::ShowScreen() {
    // Drained first, so tiles already decoded count as kept in the tally below.
    TakeDecoded();
    MissingInView = 0;
    const int end = Grid.EndVisible(Scroll, Count());
    for (int i = Grid.FirstVisible(Scroll); i < end; ++i) {
        // The bool adds as 0 or 1.
        MissingInView += Kept.Find(NameOf(static_cast<std::size_t>(i))) == nullptr;
    }
    if (MissingInView == 0) {
        PaintHeldScreen();
    } else if (!Holding) {
        Holding = true;
        FrameTimer->Start();
    }
}

void FolderOverview::PaintHeldScreen() {
    Holding = false;
    // The range is taken and reset before painting, so tiles delivered afterwards start a new one.
    const int arrivedFirst = ArrivedFirst, arrivedEnd = ArrivedEnd;
    ArrivedFirst = ArrivedEnd = 0;
    // With tiles still missing the timer keeps running, and FrameTick, no longer holding, shows
    // them a frame at a time through ShowDecoded.
    if (MissingInView <= 0) {
        FrameTimer->Stop();
    }
    if (!PaintChangedPart(arrivedFirst, arrivedEnd)) {
        Area.Repaint();
    }
}

ui::Rect FolderOverview::FramedCell(int index) const {
    // The cell grown by SelectionWidth each way: a 100 × 120 cell at (10, 20) gives (7, 17, 106,
    // 126).
    const ui::Rect cell = RectOf(Grid.Cell(index, Scroll));
    return {cell.Left - SelectionWidth, cell.Top - SelectionWidth, cell.Width + 2 * SelectionWidth,
            cell.Height + 2 * SelectionWidth};
}

// A step moves the pixels already shown (a held key at 4K would otherwise paint and send
// the whole screen each time) and paints what changed: the selection's old and new
// cells, the tiles that came meanwhile, and with them the strip the move uncovered.
// False where the screen is to be painted whole.
bool FolderOverview::PaintChangedPart(int arrivedFirst, int arrivedEnd) {
    const ui::Rect area = Area.Bounds();
    // Positive when the view moved back: ShownScroll 300 and Scroll 180 give 120.
    const int shift = ShownScroll - Scroll;
    // Whole repaint when the shown pixels are not known, the list is empty, the move is at least a
    // screen so nothing on screen can be reused, or the area cannot move its pixels.
    if (!ShownValid || Count() == 0 || std::abs(shift) >= area.Height ||
        (shift != 0 && !Area.ScrollPixels(shift))) {
        return false;
    }
    // Starting inverted, so a band with nothing added stays empty.
    int top = area.Height, bottom = 0;
    const auto add = [&top, &bottom](const ui::Rect& box) {
        top = std::min(top, box.Top);
        bottom = std::max(bottom, box.Top + box.Height);
    };
    // After a shorter list the old selection may lie past the end.
    if (ShownSelection >= 0 && ShownSelection < Count()) {
        add(FramedCell(ShownSelection));
    }
    add(FramedCell(Selection));
    if (arrivedFirst < arrivedEnd) {
        // Only the first and last arrived cells are added; the band between them covers the rows
        // in between.
        add(FramedCell(arrivedFirst));
        add(FramedCell(arrivedEnd - 1));
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, area.Height);
    // Recorded before the repaint, so Paint finds a partial paint matching the shown scroll and
    // selection and keeps ShownValid.
    ShownScroll = Scroll;
    ShownSelection = Selection;
    if (top < bottom) {
        Area.RepaintPart({0, top, area.Width, bottom - top});
    }
    return true;
}

void FolderOverview::FrameTick() {
    // The timer ending a hold means the wait is over: the screen is painted with whatever is kept,
    // missing tiles as empty frames.
    if (Holding) {
        TakeDecoded();
        PaintHeldScreen();
    } else {
        ShowDecoded();
    }
}

void FolderOverview::Select(int index) {
    if (Count() == 0) {
        return;
    }
    // Clamped at both ends, so MoveBy past the first or last entry stays there.
    Selection = std::clamp(index, 0, Count() - 1);
    Changed();
}

void FolderOverview::MoveBy(int step) {
    SelectMarking(Selection + step, false);
}

void FolderOverview::SelectMarking(int index, bool extend) {
    if (Count() == 0) {
        return;
    }
    const int to = std::clamp(index, 0, Count() - 1);
    if (extend) {
        // With Shift the marked range runs from the anchor to `to`; without, `to` becomes the new
        // anchor and no marks change.
        Marked.ExtendTo(to);
        MarksChanged();
    } else {
        Marked.Anchor(to);
    }
    Select(to);
}

std::vector<std::size_t> FolderOverview::Chosen() const {
    std::vector<std::size_t> chosen;
    for (const int index : Marked.Indices()) {
        chosen.push_back(static_cast<std::size_t>(index));
    }
    // With nothing marked a command acts on the selection alone, and on nothing for an empty list.
    if (chosen.empty()) {
        if (const auto selected = Selected()) {
            chosen.push_back(*selected);
        }
    }
    return chosen;
}

void FolderOverview::MarksChanged() {
    Area.Repaint();
    if (Owner.MarksChanged) {
        Owner.MarksChanged(Marked.Count());
    }
}

void FolderOverview::ClearMarks() {
    // With nothing marked there is no repaint or host call; Reset puts the anchor back at the
    // selection.
    if (Marked.Count() > 0) {
        Marked.Reset(Count(), Selection);
        MarksChanged();
    }
}

void FolderOverview::SelectName(std::string_view name) {
    // A linear search for the first exact, case-sensitive match on Name; with none, nothing
    // changes.
    for (int i = 0; i < Count(); ++i) {
        if (Entries[static_cast<std::size_t>(i)].Name == name) {
            Marked.Anchor(i);
            Select(i);
            return;
        }
    }
}

void FolderOverview::SetScale(TileScale scale) {
    if (scale == CurrentScale) {
        return;
    }
    CurrentScale = scale;
    // Relayout may change the device side, which clears the cache and the generation.
    Relayout();
    Changed();
}

void FolderOverview::Resized() {
    if (!IsShown) {
        return;
    }
    Relayout();
    // A taller area shows more rows and may lower the largest scroll.
    Scroll = std::min(Scroll, Grid.MaxScroll(Count()));
    Changed();
}

void FolderOverview::ScrollTo(int position) {
    // Only scrolls: unlike Changed it neither moves the selection into view nor sets the title.
    const int placed = std::clamp(position, 0, Grid.MaxScroll(Count()));
    if (placed != Scroll) {
        Scroll = placed;
        RequestTiles();
        ShowScreen();
    }
}

bool FolderOverview::KeyDown(const ui::KeyEvent& key, std::int64_t nowMs) {
    // Only these three modifiers are compared, so other flags do not stop a shortcut.
    const unsigned held = key.Modifiers & (ui::ShiftHeld | ui::ControlHeld | ui::AltHeld);
    // Ctrl alone with Space toggles the selected tile's mark, with A every mark.
    if (held == ui::ControlHeld && (key.Key == ui::Key::Space || key.Key == ui::Key::Of('A'))) {
        Typing.Reset();
        if (key.Key == ui::Key::Space) {
            Marked.Toggle(Selection);
        } else {
            Marked.ToggleAll();
        }
        MarksChanged();
        return true;
    }
    // Any other combination with Ctrl or Alt is left to the window.
    if (key.Modifiers & (ui::ControlHeld | ui::AltHeld)) {
        return false;
    }
    static constexpr std::pair<int, SelectionMove> Moves[] = {
        {ui::Key::Left, SelectionMove::Left},     {ui::Key::Right, SelectionMove::Right},
        {ui::Key::Up, SelectionMove::Up},         {ui::Key::Down, SelectionMove::Down},
        {ui::Key::Home, SelectionMove::Home},     {ui::Key::End, SelectionMove::End},
        {ui::Key::PageUp, SelectionMove::PageUp}, {ui::Key::PageDown, SelectionMove::PageDown},
    };
    for (const auto& [code, move] : Moves) {
        if (key.Key == code) {
            Typing.Reset();
            // Shift alone extends the marks over the move.
            SelectMarking(MovedSelection(Selection, Count(), Grid, move),
                          (key.Modifiers & ui::ShiftHeld) != 0);
            return true;
        }
    }
    // Space and Backspace belong to a name being typed, and to nothing else here.
    if (key.Key == ui::Key::Space || key.Key == ui::Key::Backspace) {
        // Backspace always ends the typed name; Space ends it only when no name is under way, and
        // is taken either way.
        if (key.Key == ui::Key::Backspace || !Typing.Typing(nowMs)) {
            Typing.Reset();
        }
        return true;
    }
    return false;
}

void FolderOverview::Typed(const std::string& text, std::int64_t nowMs) {
    // Ctrl with a letter types a control character: no name holds one.
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        return;
    }
    // + and - scale, unless they continue a name being typed.
    if (!Typing.Typing(nowMs) && (text == "+" || text == "=" || text == "-")) {
        SetScale(text == "-" ? SmallerScale(CurrentScale) : LargerScale(CurrentScale));
        if (Owner.ScaleChosen) {
            Owner.ScaleChosen(CurrentScale);
        }
        return;
    }
    // A lone space outside a typed name searches for nothing.
    if (text == " " && !Typing.Typing(nowMs)) {
        return;
    }
    // The search starts from the selection and compares readable names; a match moves the
    // selection.
    const auto found = Typing.Type(text, nowMs, Selection, Count(), [this](int index) {
        return ReadableName(NameOf(static_cast<std::size_t>(index)));
    });
    if (found) {
        Select(*found);
    }
}

void FolderOverview::Click(const ui::Point& at) {
    if (const auto index = Grid.TileAt(at.X, at.Y, Scroll, Count())) {
        Typing.Reset();
        // The modifiers are read at handling time; Ctrl toggles one mark and selects without
        // moving the anchor, Shift extends the range.
        const unsigned held = ui::ModifiersHeld();
        if (held & ui::ControlHeld) {
            Marked.Toggle(*index);
            MarksChanged();
            Select(*index);
        } else {
            SelectMarking(*index, (held & ui::ShiftHeld) != 0);
        }
    }
}

void FolderOverview::DoubleClick(const ui::Point& at) {
    if (const auto index = Grid.TileAt(at.X, at.Y, Scroll, Count())) {
        // Set directly, with no Changed, because the file is opened at once.
        Selection = *index;
        OpenSelected();
    }
}

void FolderOverview::Wheel(int notches) {
    // One notch is one row pitch, the cell's height plus the gap; positive notches move the view
    // back.
    ScrollTo(Scroll - notches * (Grid.CellHeight() + OverviewLayout::Gap));
}

void FolderOverview::OpenSelected() {
    if (const auto selected = Selected(); selected && Owner.Open) {
        // Directory ends with its delimiter, so the name is joined directly.
        Owner.Open(Directory + NameOf(*selected));
    }
}

std::uint64_t FolderOverview::TilesDecoded() const {
    return Decoder ? Decoder->Decoded() : 0;
}

std::shared_ptr<const Tile> FolderOverview::KeptTile(std::size_t index) {
    // Drained first, so a tile already decoded is found; an index past the end gives null.
    TakeDecoded();
    return index < Entries.size() ? Kept.Find(NameOf(index)) : nullptr;
}

void FolderOverview::RequestTiles(bool renewInView) {
    if (!Decoder) {
        return;
    }
    // What still waits is asked for again in the new order; what a worker has begun
    // comes as it is, and what has come is kept first.
    for (const int index : Decoder->Withdraw(Generation)) {
        Underway.erase(index);
    }
    // Tiles already delivered are put in Kept before it is checked, so they are not asked for
    // twice.
    TakeDecoded();
    std::size_t urgent = 0;
    std::vector<TileDecoder::Job> jobs;
    if (IsShown && Count() > 0) {
        const int first = Grid.FirstVisible(Scroll);
        const int end = Grid.EndVisible(Scroll, Count());
        // Half the budget for those around the view: the other half keeps what was seen
        // last.
        const auto room = static_cast<int>(std::min<std::size_t>(
            Kept.Budget() / 2 / TileBytesAt(DecodedSide), static_cast<std::size_t>(Count())));
        for (const int index : TileRequestOrder(Grid, Scroll, Count(), room)) {
            const std::string name = NameOf(static_cast<std::size_t>(index));
            const bool renew = renewInView && index >= first && index < end;
            // Renewal bypasses the cache check but not Underway, so no index is ever queued twice.
            if ((renew || !Kept.Find(name)) && Underway.insert(index).second) {
                jobs.push_back({index, Directory + name, Palettes, Entries.Archive()});
                // Tiles in view are counted as urgent; the decoder flags the last of them, which
                // wakes the window.
                urgent += index >= first && index < end;
            }
        }
    }
    Decoder->Request(Generation, std::move(jobs), DecodedSide, urgent);
}

void FolderOverview::TakeDecoded() {
    std::vector<Decoded> taken;
    {
        const std::lock_guard<std::mutex> guard(DecodedLock);
        // Swapped under the lock and delivered outside it, so workers wait only for the swap.
        taken.swap(DecodedWaiting);
        WakePosted = false;
    }
    for (Decoded& decoded : taken) {
        Delivered(decoded.Generation, decoded.Index, std::move(decoded.Result));
    }
}

void FolderOverview::ShowDecoded() {
    TakeDecoded();
    // With every tile in view kept there is nothing left for frames to show.
    if (MissingInView <= 0) {
        FrameTimer->Stop();
    }
    if (Holding) {
        // While holding, the screen is painted only once every tile is in; otherwise the timer
        // ends the wait.
        if (MissingInView <= 0) {
            PaintHeldScreen();
        }
        return;
    }
    // One paint for the tiles that came together, of their rows alone.
    const int first = ArrivedFirst, end = ArrivedEnd;
    ArrivedFirst = ArrivedEnd = 0;
    // One repaint from the top of the first arrived row to the bottom of the last, the full width.
    if (IsShown && first < end) {
        const CellBounds top = Grid.Cell(first, Scroll);
        const CellBounds bottom = Grid.Cell(end - 1, Scroll);
        Area.RepaintPart({0, top.Top, Area.Bounds().Width, bottom.Top + bottom.Height - top.Top});
    }
}

void FolderOverview::Delivered(std::uint64_t generation, int index,
                               std::shared_ptr<const Tile> tile) {
    // Results of an older list or side, or past a shorter list's end, are dropped.
    if (generation != Generation || index < 0 || index >= Count()) {
        return;
    }
    Underway.erase(index);
    const std::string name = NameOf(static_cast<std::size_t>(index));
    // A renewed tile was never counted missing, so its arrival must not lower the count.
    const bool renewed = Kept.Find(name) != nullptr;
    Kept.Put(name, std::move(tile));
    // Tiles outside the view are kept but need no paint.
    if (!IsShown || index < Grid.FirstVisible(Scroll) ||
        index >= Grid.EndVisible(Scroll, Count())) {
        return;
    }
    if (!renewed) {
        --MissingInView;
    }
    // An empty range starts at this index; otherwise it grows to cover it.
    if (ArrivedFirst == ArrivedEnd) {
        ArrivedFirst = index;
        ArrivedEnd = index + 1;
    } else {
        ArrivedFirst = std::min(ArrivedFirst, index);
        ArrivedEnd = std::max(ArrivedEnd, index + 1);
    }
}

void FolderOverview::Paint(ui::Canvas& canvas) {
    const ui::Rect area = Area.Bounds();
    const ui::Rect part = canvas.PaintedPart();
    // A whole paint is what a later step's move starts from; a part painted for another
    // scroll or selection leaves the screen mixed.
    if (part.Left <= 0 && part.Top <= 0 && part.Left + part.Width >= area.Width &&
        part.Top + part.Height >= area.Height) {
        // A whole paint makes the screen a known base for moves, only while the overview is shown.
        ShownValid = IsShown;
        ShownScroll = Scroll;
        ShownSelection = Selection;
    } else if (Scroll != ShownScroll || Selection != ShownSelection) {
        ShownValid = false;
    }
    // The picture's side plus the border on both sides.
    const int tileHeight = Grid.Side() + 2 * OverviewLayout::Border;
    const int columns = Grid.Columns();
    const int end = Grid.EndVisible(Scroll, Count());
    // The ground where no tile's box lies, so that each pixel is written about once: the
    // bands between the rows of boxes (the names' lines and the gaps), and the gaps
    // between the boxes of a row.
    const auto ground = [&canvas](const ui::Rect& box) {
        if (box.Width > 0 && box.Height > 0) {
            canvas.FillRect(box, OverviewColour::Ground);
        }
    };
    int groundTop = 0;
    // Steps a whole row at a time from the first visible index.
    for (int row = Grid.FirstVisible(Scroll); row < end; row += columns) {
        const int top = Grid.Cell(row, Scroll).Top;
        // The band above this row of boxes: the names' line and gap of the row before.
        ground({0, groundTop, area.Width, top - groundTop});
        int left = 0;
        for (int i = row; i < std::min(row + columns, end); ++i) {
            const CellBounds cell = Grid.Cell(i, Scroll);
            // The gap left of each box.
            ground({left, top, cell.Left - left, tileHeight});
            left = cell.Left + cell.Width;
        }
        ground({left, top, area.Width - left, tileHeight});
        groundTop = top + tileHeight;
    }
    // Everything below the last row.
    ground({0, groundTop, area.Width, area.Height - groundTop});

    for (int i = Grid.FirstVisible(Scroll); i < end; ++i) {
        const ui::Rect cell = RectOf(Grid.Cell(i, Scroll));
        // The selection's frame lies around the cell.
        const ui::Rect framed = FramedCell(i);
        // Tiles whose framed cell misses the part being painted are skipped.
        if (!ui::Overlap(part, framed)) {
            continue;
        }
        const std::string name = NameOf(static_cast<std::size_t>(i));
        const ui::Rect picture = RectOf(Grid.Picture(i, Scroll));
        const ui::Rect tileBox{cell.Left, cell.Top, cell.Width, tileHeight};
        const ui::Rect nameBox{cell.Left, cell.Top + tileHeight, cell.Width,
                               OverviewLayout::CaptionHeight};
        const bool selected = i == Selection;
        const bool marked = Marked.IsMarked(i);
        if (selected) {
            DrawFrame(canvas, framed, SelectionWidth, OverviewColour::Selection);
            canvas.FillRect(nameBox, OverviewColour::Selection);
        }
        const auto kept = Kept.Find(name);
        if (!kept) {
            // Not decoded yet: an empty frame, filled in when the tile comes.
            canvas.FillRect(tileBox, OverviewColour::Ground);
            DrawFrame(canvas, picture, 1, OverviewColour::Pending);
        } else if (kept->Refused) {
            canvas.FillRect(tileBox, OverviewColour::Refused);
            canvas.DrawCaption(picture, kept->Refusal, OverviewColour::RefusalText);
        } else {
            // The border around the picture, the picture within.
            DrawFrame(canvas, tileBox, OverviewLayout::Border, Opaque | kept->Border);
            canvas.StretchDrawIndexed(TileImage(*kept), picture);
        }
        if (marked) {
            // Over the tile's border: a dark line, the mark's colour, a dark line.
            DrawFrame(canvas, tileBox, 1, OverviewColour::MarkEdge);
            // With a tile box 100 wide, the outer dark line is 100 wide, the mark frame 98 wide
            // and 3 thick, and the inner dark line starts 4 in at 92 wide.
            DrawFrame(canvas,
                      {tileBox.Left + 1, tileBox.Top + 1, tileBox.Width - 2, tileBox.Height - 2},
                      MarkWidth, OverviewColour::Mark);
            DrawFrame(canvas,
                      {tileBox.Left + 1 + MarkWidth, tileBox.Top + 1 + MarkWidth,
                       tileBox.Width - 2 - 2 * MarkWidth, tileBox.Height - 2 - 2 * MarkWidth},
                      1, OverviewColour::MarkEdge);
            // A selected name keeps the selection's colour behind it.
            if (!selected) {
                canvas.FillRect(nameBox, OverviewColour::Mark);
            }
        }
        canvas.DrawCaption(nameBox, ReadableName(name),
                           selected ? OverviewColour::SelectedName
                           : marked ? OverviewColour::MarkEdge
                                    : OverviewColour::Name);
    }
}

} // namespace kadromir
