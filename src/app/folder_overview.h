#pragma once

// The folder overview in the drawing area: every picture of the list as a tile, the
// selection and its keys, the tiles decoded on worker threads (those in view first)
// and kept within a budget. Only the window thread calls it.

#include "navigation/file_list.h"
#include "overview/overview_layout.h"
#include "overview/tile.h"
#include "overview/tile_cache.h"
#include "overview/tile_marks.h"
#include "overview/type_ahead.h"
#include "ui/geometry.h"
#include "ui/keys.h"
#include "ui/window_thread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace kadromir {

namespace ui {
class Canvas;
class Form;
class PaintBox;
class Timer;
} // namespace ui

class TileDecoder;

// The tile's pixels as the window draws them, seen where the tile keeps them (empty for
// a refusal).
ui::IndexedImageView TileImage(const Tile& tile);

// The overview's colours (0xFFRRGGBB): its ground, a tile not decoded yet (a frame),
// a refused file's tile, the selection's frame, the names.
namespace OverviewColour {
inline constexpr std::uint32_t Ground = 0xFF202020;
inline constexpr std::uint32_t Pending = 0xFF56566E;
inline constexpr std::uint32_t Refused = 0xFF3C3C3C;
inline constexpr std::uint32_t RefusalText = 0xFFE6E6E6;
inline constexpr std::uint32_t Selection = 0xFF3D8EF0;
inline constexpr std::uint32_t Name = 0xFFD0D0D0;
inline constexpr std::uint32_t SelectedName = 0xFFFFFFFF;
// A marked tile: a frame of its own colour between two dark lines, readable on any
// border colour, and its name on that colour.
inline constexpr std::uint32_t Mark = 0xFFFFB000;
inline constexpr std::uint32_t MarkEdge = 0xFF000000;
} // namespace OverviewColour

class FolderOverview {
  public:
    // What the overview asks of the window around it.
    struct Host {
        std::function<void(const std::string& title)> SetTitle;
        // Opens the picture file at the path in the picture view.
        std::function<void(const std::string& path)> Open;
        // The user chose another scale (to be remembered).
        std::function<void(TileScale scale)> ScaleChosen;
        // The user marked tiles or took marks off: how many are marked now.
        std::function<void(int marked)> MarksChanged;
    };
    // The tiles kept take at most this much, or three screens of them where a screen
    // holds more.
    static constexpr std::size_t DefaultBudgetBytes = std::size_t{8} << 20;

    // A new screen waits this long at most for the tiles in view, to show whole at once;
    // after it, the tiles come in as they are decoded, once a frame of this length.
    static constexpr int WholeScreenWaitMs = 12;

    // The overview in `area` of `form`. `threads` decode (the machine's cores for 0),
    // started on the first Show.
    FolderOverview(ui::Form& form, ui::PaintBox& area, Host host,
                   std::size_t budgetBytes = DefaultBudgetBytes, unsigned threads = 0);
    ~FolderOverview();
    FolderOverview(const FolderOverview&) = delete;
    FolderOverview& operator=(const FolderOverview&) = delete;

    bool Shown() const { return IsShown; }
    // Shows the entries of `directory` (its delimiter included) with `current` selected
    // and in view (the first without one).
    void Show(const DirectoryEntries& list, const std::string& directory,
              std::optional<std::size_t> current);
    // Nothing more is decoded; what is kept stays for the next Show.
    void Hide();
    // A new list of the directory: the selection stays on its file, or goes to the one
    // that now stands where it stood.
    void ListChanged(const DirectoryEntries& list, const std::string& directory);

    void Paint(ui::Canvas& canvas);
    // The area's size changed.
    void Resized();
    // A key pressed while shown; whether the overview took it.
    bool KeyDown(const ui::KeyEvent& key, std::int64_t nowMs);
    // Text typed while shown (`nowMs` on a steady clock): a name's first letters, or +
    // and - for the scale.
    void Typed(const std::string& text, std::int64_t nowMs);
    void Click(const ui::Point& at);
    void DoubleClick(const ui::Point& at);
    void Wheel(int notches);
    // Opens the selected picture through the host.
    void OpenSelected();
    // Moves the selection by `step` places, held at the ends.
    void MoveBy(int step);

    // The path of entry `index`.
    std::string PathOf(std::size_t index) const { return Directory + NameOf(index); }
    // The pictures a command acts on: the marked tiles, else the selected one.
    std::vector<std::size_t> Chosen() const;
    const TileMarks& Marks() const { return Marked; }
    void ClearMarks();
    // Selects the tile of that name, where the list has one.
    void SelectName(std::string_view name);

    TileScale Scale() const { return CurrentScale; }
    void SetScale(TileScale scale);
    std::optional<std::size_t> Selected() const;
    int ScrollPosition() const { return Scroll; }
    const OverviewLayout& Layout() const { return Grid; }
    // What the title says for the selection: "Кадромир : 3/12  CAT.SPR".
    std::string TitleLine() const;
    // The kept tile of entry `index`, if decoded.
    std::shared_ptr<const Tile> KeptTile(std::size_t index);
    // How many tiles have been decoded in all.
    std::uint64_t TilesDecoded() const;
    // What the tiles kept take, and the most they may.
    std::size_t KeptBytes() const { return Kept.Bytes(); }
    std::size_t BudgetBytes() const { return Kept.Budget(); }

  private:
    void Select(int index);
    // A move of the selection by the keys or a click: with Shift it marks the range
    // from where it began; without, a new range begins there.
    void SelectMarking(int index, bool extend);
    // The marks shown anew, and the host told.
    void MarksChanged();
    // The selection in view, the title, the decoding asked for, a paint.
    void Changed();
    void ScrollTo(int position);
    // Paints the screen now if every tile in view is kept, else once they are, or the
    // wait is over.
    void ShowScreen();
    void PaintHeldScreen();
    bool PaintChangedPart(int arrivedFirst, int arrivedEnd);
    ui::Rect FramedCell(int index) const;
    void FrameTick();
    // Asks the decoder for the tiles in view, then those around them, that are not kept;
    // with `renewInView`, those in view again too (a file may have changed under its
    // name), the kept ones shown until the new ones come.
    void RequestTiles(bool renewInView = false);
    // Takes every tile the workers have decoded since it last did into the kept ones.
    void TakeDecoded();
    // Takes them and shows those in view: the whole screen once none is missing, else
    // the rows they came to.
    void ShowDecoded();
    void Delivered(std::uint64_t generation, int index, std::shared_ptr<const Tile> tile);
    // Tiles already asked for or under way are of an older list or scale.
    void NewGeneration();
    // The grid for the area's size and the scale; the tiles' side and the budget with it.
    void Relayout();
    std::string NameOf(std::size_t index) const;
    // The tiles' side in the display's device pixels: decoded at that size, each of the
    // picture's samples is one pixel of the screen at any scale.
    int DevicePixelSide() const;
    // Tiles of another device side are dropped (the scale or the display changed).
    void KeepDeviceSide();
    int Count() const { return static_cast<int>(Entries.size()); }

    ui::PaintBox& Area;
    Host Owner;
    unsigned ThreadCount;
    bool IsShown = false;
    DirectoryEntries Entries;
    // The folder's .pal names, shared with the decoding workers.
    std::shared_ptr<const PaletteNames> Palettes;
    std::string Directory;
    TileScale CurrentScale = TileScale::Half;
    OverviewLayout Grid{TileScale::Half, 0, 0};
    int Selection = 0;
    int Scroll = 0;
    TypeAhead Typing;
    TileMarks Marked;
    TileCache<Tile> Kept;
    std::size_t LeastBudget;
    int DecodedSide = 0;
    // Tiles of an older list or scale are dropped when they come.
    std::uint64_t Generation = 1;
    // The tiles of this generation a worker is decoding or has delivered to the mailbox:
    // not asked for again.
    std::unordered_set<int> Underway;
    // The tiles come since the last paint, to be painted together: [first, end).
    int ArrivedFirst = 0, ArrivedEnd = 0;
    // A new screen held back for its tiles; how many in view are still to come. The
    // timer ends the wait, then shows the tiles as they come, a frame at a time.
    bool Holding = false;
    int MissingInView = 0;
    // What the screen shows, so that a step can move its pixels and paint only what
    // changed: while valid, every pixel shows the tiles at ShownScroll with the
    // selection's frame around ShownSelection.
    bool ShownValid = false;
    int ShownScroll = 0;
    int ShownSelection = -1;
    std::unique_ptr<ui::Timer> FrameTimer;
    // Declared before the decoder: the workers are joined before these go.
    ui::WindowThreadMailbox Mailbox;
    // The tiles decoded and not yet taken: the window thread is woken once for as many
    // as come in the meantime.
    struct Decoded {
        std::uint64_t Generation = 0;
        int Index = 0;
        std::shared_ptr<const Tile> Result;
    };
    std::mutex DecodedLock;
    std::vector<Decoded> DecodedWaiting;
    bool WakePosted = false;
    std::unique_ptr<TileDecoder> Decoder;
};

} // namespace kadromir
