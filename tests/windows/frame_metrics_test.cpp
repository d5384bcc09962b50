// The frame arithmetic of the Windows form against metrics Windows is known to give.
#include "ui/win32/frame_metrics.h"

#include <gtest/gtest.h>

namespace kadromir::ui {
namespace {

// Windows 10 at 100 %: AdjustWindowRectEx(WS_OVERLAPPEDWINDOW, menu) of an empty rect
// gives (-8, -51, 8, 8): the sizing frame 4 + padded border 4, caption 23, menu 20.
// The desktop window manager draws 1 pixel of it; the other 7 on the left, right and
// bottom are the invisible resize border (its extended frame bounds).
TEST(FrameMetrics, Windows10FrameAtOneHundredPercent) {
    const Margins frame = FrameOfAdjustedEmptyRect(RectFromEdges(-8, -51, 8, 8));
    EXPECT_EQ(frame, (Margins{8, 51, 8, 8}));
    // The picture's 256 x 279 client area with a status line of 22.
    const Rect window = WindowSizeForClient(256, 279, frame, 22);
    EXPECT_EQ(window.Width, 272);
    EXPECT_EQ(window.Height, 360);

    const Rect placed{100, 50, 272, 360};
    const Rect drawn = RectFromEdges(107, 50, 365, 403);
    const Margins invisible = InvisibleBorder(placed, drawn);
    EXPECT_EQ(invisible, (Margins{7, 0, 7, 7}));
    EXPECT_EQ(VisibleBounds(placed, invisible), (Rect{107, 50, 258, 353}));
    // Asking for the visible frame gives back the window rectangle that shows it.
    EXPECT_EQ(WindowRectFor(VisibleBounds(placed, invisible), invisible), placed);
}

// At 150 % the metrics scale: a frame of 11, caption 33 and menu 29 (-11, -73, 11, 11),
// an invisible border of 10 (the frame less the visible pixel).
TEST(FrameMetrics, ScaledDisplayAndClassicFrames) {
    struct Case {
        const char* What;
        Rect Window;
        std::optional<Rect> Drawn;
        Margins Invisible;
    };
    const Case cases[] = {
        {"150 %", {0, 0, 406, 443}, RectFromEdges(10, 0, 396, 433), {10, 0, 10, 10}},
        {"no desktop window manager (wine, a classic theme)", {5, 6, 300, 200}, std::nullopt, {}},
        {"a minimized window's empty bounds", {5, 6, 300, 200}, Rect{0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        const Margins invisible = InvisibleBorder(c.Window, c.Drawn);
        EXPECT_EQ(invisible, c.Invisible) << c.What;
        EXPECT_EQ(WindowRectFor(VisibleBounds(c.Window, invisible), invisible), c.Window) << c.What;
    }
    EXPECT_EQ(FrameOfAdjustedEmptyRect(RectFromEdges(-11, -73, 11, 11)), (Margins{11, 73, 11, 11}));
    EXPECT_EQ(WindowSizeForClient(384, 418, {11, 73, 11, 11}, 0).Height, 502);
}

// The face's logical pixels on displays of 100, 125, 150 and 200 %: what 1 sets and the
// built client area, and back.
TEST(FrameMetrics, LogicalPixelsAtEachScale) {
    struct Case {
        int Dpi;
        Rect Outer;   // "Экран х1": 304 x 423 logical, at 100, 80 on the desktop
        Rect Area;    // the drawing area of a 286 x 349 client area: 15, 52, 256, 279
        int OnePixel; // a logical pixel in device pixels
    };
    const Case cases[] = {
        {96, {100, 80, 304, 423}, {15, 52, 256, 279}, 1},
        {120, {125, 100, 380, 529}, {19, 65, 320, 349}, 1},
        {144, {150, 120, 456, 635}, {23, 78, 384, 419}, 2},
        {192, {200, 160, 608, 846}, {30, 104, 512, 558}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToDevice(Rect{100, 80, 304, 423}, c.Dpi), c.Outer) << c.Dpi;
        EXPECT_EQ(ToLogical(c.Outer, c.Dpi), (Rect{100, 80, 304, 423})) << c.Dpi;
        EXPECT_EQ(ToDevice(Rect{15, 52, 256, 279}, c.Dpi), c.Area) << c.Dpi;
        EXPECT_EQ(ToDevice(1, c.Dpi), c.OnePixel) << c.Dpi;
        // Every logical place comes back from its device place.
        for (int logical = -300; logical <= 3000; ++logical) {
            ASSERT_EQ(ToLogical(ToDevice(logical, c.Dpi), c.Dpi), logical) << c.Dpi;
        }
    }
    // Halves round away from zero, as MulDiv does: -1.5 is -2.
    EXPECT_EQ(ToDevice(-1, 144), -2);
    EXPECT_EQ(ToLogical(3, 144), 2);
    // A text of 31 device pixels at 150 % (20.7 logical) is given 21: never too few.
    EXPECT_EQ(ToLogicalAtLeast(31, 144), 21);
    EXPECT_EQ(ToLogicalAtLeast(30, 144), 20);
}

// Within a child placed at an odd logical place: its right edge falls where its bounds put
// it, and a point read back is the point drawn.
TEST(FrameMetrics, PlacesWithinAChild) {
    const Point origin{15, 53}; // 22.5 and 79.5 device pixels at 150 %: 23 and 80
    const Rect whole = ToDeviceWithin(origin, {0, 0, 266, 289}, 144);
    const Rect child = ToDevice(Rect{15, 53, 266, 289}, 144);
    EXPECT_EQ(whole, (Rect{0, 0, child.Width, child.Height}));
    for (int x = 0; x < 266; ++x) {
        ASSERT_EQ(ToLogicalWithin(origin.X, ToDeviceWithin(origin.X, x, 144), 144), x);
    }
    // A 128-pixel tile is 192 device pixels wherever it lies.
    for (int left = 0; left < 8; ++left) {
        EXPECT_EQ(ToDeviceWithin(origin, {left, 0, 128, 128}, 144).Width, 192) << left;
    }
}

} // namespace
} // namespace kadromir::ui
