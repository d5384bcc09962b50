#include "formats/load_picture.h"
#include "overview/overview_layout.h"
#include "overview/tile_cache.h"
#include "overview/tile_decoder.h"
#include "overview/type_ahead.h"
#include "picture_encoder.h"
#include "png/picture_png.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace kadromir {
namespace {

// 1280 x 1024 at 1/2: cells of 144 x 164 with gaps of 8 give 8 columns and 5 whole rows.
TEST(OverviewLayout, CellsColumnsAndScrolling) {
    const OverviewLayout layout(TileScale::Half, 1280, 1024);
    EXPECT_EQ(layout.Columns(), 8);
    EXPECT_EQ(layout.RowsInView(), 5);
    EXPECT_EQ(layout.Cell(0, 0), (CellBounds{8, 8, 144, 164}));
    EXPECT_EQ(layout.Cell(9, 0), (CellBounds{160, 180, 144, 164}));
    EXPECT_EQ(layout.Picture(9, 100), (CellBounds{168, 88, 128, 128}));
    EXPECT_EQ(layout.ContentHeight(17), 8 + 3 * 172);
    EXPECT_EQ(layout.MaxScroll(17), 0);
    EXPECT_EQ(layout.MaxScroll(10000), 8 + 1250 * 172 - 1024);

    EXPECT_EQ(layout.TileAt(8, 8, 0, 17), 0);
    EXPECT_EQ(layout.TileAt(160 + 143, 180 + 163, 0, 17), 9);
    EXPECT_EQ(layout.TileAt(155, 20, 0, 17), std::nullopt) << "a gap";
    EXPECT_EQ(layout.TileAt(20, 8 + 2 * 172 + 10, 0, 17), 16);
    EXPECT_EQ(layout.TileAt(180, 8 + 2 * 172 + 10, 0, 17), std::nullopt) << "past the last";
    EXPECT_EQ(layout.TileAt(20, 10, 172, 17), 8) << "scrolled by a row";

    EXPECT_EQ(layout.FirstVisible(0), 0);
    EXPECT_EQ(layout.EndVisible(0, 10000), 48);
    EXPECT_EQ(layout.FirstVisible(172 * 10 + 50), 80);
    // Showing a tile scrolls as little as it can, never past either end.
    EXPECT_EQ(layout.ScrollToShow(0, 500, 10000), 0);
    EXPECT_EQ(layout.ScrollToShow(8 * 10, 0, 10000), 8 + 11 * 172 - 1024);
    EXPECT_EQ(layout.ScrollToShow(8 * 3, 0, 10000), 0) << "already in view";
    EXPECT_EQ(layout.ScrollToShow(9999, 0, 10000), layout.MaxScroll(10000));
    // A view narrower than a cell still has a column; scales step and stop at the ends.
    EXPECT_EQ(OverviewLayout(TileScale::Full, 100, 100).Columns(), 1);
    EXPECT_EQ(LargerScale(TileScale::Full), TileScale::Full);
    EXPECT_EQ(SmallerScale(TileScale::Half), TileScale::Quarter);
    // The stored number names the scale; anything else is the middle one.
    const std::pair<int, TileScale> stored[] = {
        {64, TileScale::Quarter}, {128, TileScale::Half}, {256, TileScale::Full},
        {0, TileScale::Half},     {-5, TileScale::Half},  {512, TileScale::Half},
        {255, TileScale::Half},
    };
    for (const auto& [side, scale] : stored) {
        EXPECT_EQ(TileScaleOf(side), scale) << side;
    }
}

TEST(OverviewLayout, SelectionMoves) {
    const OverviewLayout layout(TileScale::Half, 1280, 1024); // 8 columns, 5 rows: 40 a page
    struct Case {
        int From, Count;
        SelectionMove Move;
        int To;
    };
    const Case cases[] = {
        {0, 20, SelectionMove::Left, 0},        {0, 20, SelectionMove::Right, 1},
        {19, 20, SelectionMove::Right, 19},     {8, 20, SelectionMove::Left, 7},
        {3, 20, SelectionMove::Up, 3},          {11, 20, SelectionMove::Up, 3},
        {8, 20, SelectionMove::Up, 0},          {15, 20, SelectionMove::Up, 7},
        {3, 20, SelectionMove::Down, 11},       {14, 20, SelectionMove::Down, 19},
        {17, 20, SelectionMove::Down, 17},      {5, 20, SelectionMove::Home, 0},
        {5, 20, SelectionMove::End, 19},        {5, 100, SelectionMove::PageDown, 45},
        {60, 100, SelectionMove::PageDown, 99}, {60, 100, SelectionMove::PageUp, 20},
        {13, 100, SelectionMove::PageUp, 5},    {0, 0, SelectionMove::Down, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MovedSelection(c.From, c.Count, layout, c.Move), c.To)
            << c.From << " of " << c.Count << ", move " << static_cast<int>(c.Move);
    }
}

// A view of two columns of 64-pixel cells (80 x 100, 8 apart), rows 108 pixels apart.
TEST(OverviewLayout, TilesInViewAreAskedForFirst) {
    const OverviewLayout layout(TileScale::Quarter, 184, 200);
    ASSERT_EQ(layout.Columns(), 2);
    struct Case {
        const char* What;
        int Scroll, Count, Room;
        std::vector<int> Order;
    };
    const Case cases[] = {
        {"at the top: the view, then the rows after", 0, 30, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"scrolled: the view, then after and before in turn",
         3 * 108,
         30,
         11,
         {4, 5, 6, 7, 8, 9, 10, 3, 11, 2, 12}},
        {"at the end (15 rows less the view): before only",
         8 + 15 * 108 - 200,
         30,
         10,
         {26, 27, 28, 29, 25, 24, 23, 22, 21, 20}},
        {"the view whatever the room", 3 * 108, 30, 2, {4, 5, 6, 7, 8, 9}},
        {"no more than there are", 0, 7, 100, {0, 1, 2, 3, 4, 5, 6}},
        {"none", 0, 0, 10, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileRequestOrder(layout, c.Scroll, c.Count, c.Room), c.Order) << c.What;
    }
}

TEST(TypeAhead, FirstLettersFindTheName) {
    const std::vector<std::string> names{"ant.rmb", "Bear.spr", "bird.spr",
                                         "Ёж.scr",  "ель.spr",  "Кот.spr"};
    const auto nameOf = [&names](int i) { return names[static_cast<std::size_t>(i)]; };
    const int count = static_cast<int>(names.size());
    TypeAhead typing;
    EXPECT_EQ(typing.Type("b", 0, 0, count, nameOf), 1);
    EXPECT_EQ(typing.Type("i", 300, 1, count, nameOf), 2) << "\"bi\"";
    EXPECT_EQ(typing.Type("x", 600, 2, count, nameOf), std::nullopt) << "\"bix\"";
    // After a pause a new name begins; one letter again and again goes round its names.
    EXPECT_EQ(typing.Type("B", 2000, 2, count, nameOf), 1);
    EXPECT_EQ(typing.Type("b", 2100, 1, count, nameOf), 2);
    EXPECT_EQ(typing.Type("b", 2200, 2, count, nameOf), 1);
    // Cyrillic, letter case aside.
    typing.Reset();
    EXPECT_EQ(typing.Type("к", 0, 0, count, nameOf), 5);
    typing.Reset();
    EXPECT_EQ(typing.Type("Е", 0, 0, count, nameOf), 4);
    EXPECT_EQ(typing.Type("л", 100, 4, count, nameOf), 4) << "\"ел\" keeps the name it is on";
    typing.Reset();
    EXPECT_EQ(typing.Type("ё", 0, 5, count, nameOf), 3);
    EXPECT_EQ(typing.Type("a", 0, 0, 0, nameOf), std::nullopt);
}

// The pause is counted from the last letter, not the first: a long name typed steadily
// goes on to its end. A space is a letter of a name like any other.
TEST(TypeAhead, ALongNameAndSpaces) {
    const std::vector<std::string> names{"my pic.spr", "myp.spr", "mystery.rmb", "mystic.spr"};
    const auto nameOf = [&names](int i) { return names[static_cast<std::size_t>(i)]; };
    const int count = static_cast<int>(names.size());
    TypeAhead typing;
    int at = 0;
    std::int64_t now = 0;
    for (const char* letter : {"m", "y", "s", "t", "i"}) {
        now += TypeAhead::PauseMs * 3 / 4;
        const auto found = typing.Type(letter, now, at, count, nameOf);
        ASSERT_TRUE(found) << typing.Typed();
        at = *found;
    }
    EXPECT_EQ(typing.Typed(), "mysti");
    EXPECT_EQ(at, 3);
    EXPECT_TRUE(typing.Typing(now + TypeAhead::PauseMs));
    EXPECT_FALSE(typing.Typing(now + TypeAhead::PauseMs + 1));

    typing.Reset();
    at = 3;
    for (const char* letter : {"m", "y", " ", "p"}) {
        at = typing.Type(letter, 0, at, count, nameOf).value_or(-1);
    }
    EXPECT_EQ(typing.Typed(), "my p");
    EXPECT_EQ(at, 0) << "\"my p\", not \"myp\"";
}

class Pictures {
  public:
    Pictures() {
        // Entry 0, the border, is code 0x29; entry 9 (the code's low four bits) is
        // another colour, so a border taken from the wrong entry shows.
        std::array<ColourCode, 16> palette{};
        for (int i = 0; i < 16; ++i) {
            palette[static_cast<std::size_t>(i)] = static_cast<ColourCode>(i * 17 + 0x29);
        }
        PlaneBuffer planes{};
        for (std::size_t i = 0; i < planes.size(); ++i) {
            planes[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
        }
        Good = Dir.Write("good.spr", encoder::EncodeSpr(palette, planes));
        Short = Dir.Write("short.rmb", {1, 2, 3});
    }
    test_support::TempDir Dir;
    std::string Good, Short;
};

TEST(Tile, PixelsAsTheConverterSamplesThemAndRefusals) {
    const Pictures pictures;
    PictureState state;
    ASSERT_EQ(LoadPicture(pictures.Good, state), LoadOutcome::Loaded);
    for (const int side : {64, 128, 256}) {
        const Tile tile = DecodeTile(pictures.Good, side);
        EXPECT_FALSE(tile.Refused);
        EXPECT_EQ(tile.Side, side);
        EXPECT_EQ(tile.Indices, PictureIndices(state.Bitmap, side)) << side;
        // Code 0x29: red level 1, green level 5, no blue.
        EXPECT_EQ(tile.Border, 0x32BF00u);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(tile.Palette[static_cast<std::size_t>(i)], state.Bitmap.PaletteEntry(i));
        }
    }
    const Tile refused = DecodeTile(pictures.Short, 128);
    EXPECT_TRUE(refused.Refused);
    EXPECT_TRUE(refused.Indices.empty());
    EXPECT_EQ(refused.Refusal, "Несоответствие в заголовке!");
    const Tile missing = DecodeTile(pictures.Dir.Path() + "gone.spr", 128);
    EXPECT_TRUE(missing.Refused);
    EXPECT_EQ(missing.Refusal, "Неподходящий файл!");
}

// What a folder may hold in place of a picture gives a refusal at once: no read waits
// on a pipe with no writer or a device, and a huge sparse file is not read through.
TEST(Tile, HostileEntriesAreRefusedWithoutWaiting) {
    const Pictures pictures;
    const std::string fifo = pictures.Dir.Path() + "pipe.spr";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = pictures.Dir.Path() + "zero.rmb";
    ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
    const std::string sparse = pictures.Dir.Path() + "huge.scr";
    {
        const int file = open(sparse.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(file, 0);
        ASSERT_EQ(ftruncate(file, off_t{100} << 30), 0); // 100 GiB, nothing on disk
        close(file);
    }
    // A read that waited would never end here: the test's time limit fails it.
    for (const std::string& path : {fifo, device, sparse}) {
        const Tile tile = DecodeTile(path, 128);
        EXPECT_TRUE(tile.Refused) << path;
        EXPECT_TRUE(tile.Indices.empty()) << path;
    }
}

TEST(TileDecoder, DeliversEveryTileAndANewRequestReplacesTheWaitingOnes) {
    const Pictures pictures;
    std::mutex lock;
    std::condition_variable changed;
    std::map<std::pair<std::uint64_t, int>, std::shared_ptr<const Tile>> got;
    bool replaced = false;
    {
        // The first tiles wait in their delivery until the second request is in: the
        // workers hold one job each meanwhile, and the rest of the first request waits.
        TileDecoder decoder(
            2, [&](std::uint64_t generation, int index, std::shared_ptr<const Tile> tile, bool) {
                std::unique_lock<std::mutex> guard(lock);
                changed.wait(guard, [&] { return replaced || generation != 1; });
                got[{generation, index}] = std::move(tile);
                changed.notify_all();
            });
        EXPECT_EQ(decoder.Threads(), 2u);
        std::vector<TileDecoder::Job> jobs;
        for (int i = 0; i < 200; ++i) {
            jobs.push_back({i, i % 2 == 0 ? pictures.Good : pictures.Short, nullptr, nullptr});
        }
        decoder.Request(1, jobs, 64);
        decoder.Request(
            2, {{7, pictures.Good, nullptr, nullptr}, {8, pictures.Short, nullptr, nullptr}}, 128);
        std::unique_lock<std::mutex> guard(lock);
        replaced = true;
        changed.notify_all();
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(20), [&] {
            return got.count({2, 7}) != 0 && got.count({2, 8}) != 0;
        }));
        EXPECT_EQ(got.at({2, 7})->Side, 128);
        EXPECT_FALSE(got.at({2, 7})->Refused);
        EXPECT_TRUE(got.at({2, 8})->Refused);
        // Of the first request only the tiles the two workers had started came.
        std::size_t first = 0;
        for (const auto& [key, tile] : got) {
            first += key.first == 1 ? 1 : 0;
        }
        EXPECT_LE(first, 2u);
    } // the decoder goes with nothing left to wait for
}

// A worker takes the jobs in the order they were asked for: the tiles in view, asked for
// first, come first, and the delivery of the last of them says so (it wakes the window).
// Withdrawn jobs are named and never come.
TEST(TileDecoder, TakesTheJobsInTheirOrderAndTellsTheLastUrgentOne) {
    const Pictures pictures;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> order, lastUrgent;
    bool hold = false;
    std::vector<TileDecoder::Job> jobs;
    for (int i = 0; i < 40; ++i) {
        jobs.push_back({i, i % 3 == 0 ? pictures.Short : pictures.Good, nullptr, nullptr});
    }
    TileDecoder decoder(1, [&](std::uint64_t, int index, std::shared_ptr<const Tile>, bool last) {
        std::unique_lock<std::mutex> guard(lock);
        order.push_back(index);
        if (last) {
            lastUrgent.push_back(index);
        }
        changed.notify_all();
        changed.wait(guard, [&] { return !hold; });
    });
    decoder.Request(1, jobs, 64, 10);
    std::unique_lock<std::mutex> guard(lock);
    ASSERT_TRUE(
        changed.wait_for(guard, std::chrono::seconds(20), [&] { return order.size() == 40; }));
    std::vector<int> asked(40);
    std::iota(asked.begin(), asked.end(), 0);
    EXPECT_EQ(order, asked);
    EXPECT_EQ(lastUrgent, std::vector<int>{9});

    // The worker held in the first delivery of the next request: the rest wait.
    order.clear();
    hold = true;
    guard.unlock();
    decoder.Request(1, jobs, 64, 40);
    guard.lock();
    ASSERT_TRUE(
        changed.wait_for(guard, std::chrono::seconds(20), [&] { return order.size() == 1; }));
    guard.unlock();
    const std::vector<int> withdrawn = decoder.Withdraw(1);
    EXPECT_EQ(decoder.Withdraw(1), std::vector<int>{});
    guard.lock();
    hold = false;
    changed.notify_all();
    guard.unlock();
    // What waited is named once; a request of another generation names none.
    std::vector<int> rest(asked.begin() + 1, asked.end());
    EXPECT_EQ(withdrawn, rest);
    decoder.Request(2, {{5, pictures.Good, nullptr, nullptr}}, 64);
    guard.lock();
    ASSERT_TRUE(
        changed.wait_for(guard, std::chrono::seconds(20), [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{0, 5}));
    // The urgent ones were withdrawn before they were done: none was the last.
    EXPECT_EQ(lastUrgent, std::vector<int>{9});
}

TEST(TileCache, KeepsWithinItsBudgetTheTilesUsedLast) {
    const auto tile = [](int side) {
        auto made = std::make_shared<Tile>();
        made->Side = side;
        made->Indices.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 1);
        return std::shared_ptr<const Tile>(std::move(made));
    };
    // What a kept tile takes: its indices as allocated and what keeping it costs.
    const std::size_t one = tile(64)->Bytes() + TileCache<Tile>::EntryBytes("a");
    EXPECT_GT(tile(64)->Bytes(), 64u * 64u);
    TileCache<Tile> cache(3 * one);
    cache.Put("a", tile(64));
    cache.Put("b", tile(64));
    cache.Put("c", tile(64));
    EXPECT_TRUE(cache.Find("a")); // a is now the one used last
    cache.Put("d", tile(64));
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_FALSE(cache.Find("b")) << "the one used longest ago went";
    EXPECT_TRUE(cache.Find("a") && cache.Find("c") && cache.Find("d"));
    cache.Put("c", tile(64)); // replaced, not added
    EXPECT_EQ(cache.Bytes(), 3 * one);
    cache.SetBudget(2 * one); // a smaller budget: the oldest goes at once
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_FALSE(cache.Find("a"));
    cache.SetBudget(3 * one);
    cache.Put("big", tile(256)); // over the budget alone: kept, the rest go
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_TRUE(cache.Find("big"));
    cache.Clear();
    EXPECT_EQ(cache.Bytes(), 0u);
}

} // namespace
} // namespace kadromir
