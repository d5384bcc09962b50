/*
 * Computes window geometry from fixed constants. This covers the drawing area's bounds in a client
 * area, the outer size of each "Экран хN" command, and the centred full-screen square of the
 * picture.
 */
#include "layout_rule.h"

#include "formats/frame_bitmap.h"

#include <algorithm>

namespace kadromir {
namespace {
// Vertical: reserved height, divisor of the margin, top offset.
constexpr int ReservedHeight = 32;
constexpr int MarginDivisor = 16;
constexpr int TopOffset = 33;
// Horizontal: divisor of the left margin, reserved width, divisor of the width cut,
// width step of the left shift.
constexpr int LeftDivisor = 16;
constexpr int ReservedWidth = 32;
constexpr int CutDivisor = 19;
constexpr int ShiftStep = 256;

// Worked example with h = 349: (349 − 32) / 16 truncates to 19. The height is then 349 − 32 − 38 =
// 279 and the top is 19 + 33 = 52.
int VerticalMargin(int h) {
    return (h - ReservedHeight) / MarginDivisor;
}
} // namespace

int DrawingAreaHeight(int h) {
    return h - ReservedHeight - 2 * VerticalMargin(h);
}
int DrawingAreaTop(int h) {
    return VerticalMargin(h) + TopOffset;
}
int DrawingAreaWidth(int w) {
    // Worked example with w = 286: 286 − 17 − 254 / 19 (truncated to 13) = 256.
    return w - w / LeftDivisor - (w - ReservedWidth) / CutDivisor;
}
int DrawingAreaLeft(int w, int actualWidth) {
    // The area moves 2 pixels left for each whole 256 of its actual width. A width of 256 with w =
    // 286 gives 17 − 2 = 15.
    return w / LeftDivisor - 2 * (actualWidth / ShiftStep);
}

OuterSize ScreenSize(int multiple) {
    // Worked example with multiple 3: 304 + 2 · 290 = 884 wide and 423 + 2 · 292 = 1007 high.
    const int steps = multiple - 1;
    return {ScreenX1Size.Width + steps * (ScreenX2Size.Width - ScreenX1Size.Width),
            ScreenX1Size.Height + steps * (ScreenX2Size.Height - ScreenX1Size.Height)};
}

int FittingMultiple(int wanted, int workWidth, int workHeight) {
    int multiple = std::max(1, wanted);
    while (multiple > 1 &&
           (ScreenSize(multiple).Width > workWidth || ScreenSize(multiple).Height > workHeight)) {
        --multiple;
    }
    return multiple;
}

PixelRect FullScreenPicture(int screenWidth, int screenHeight) {
    constexpr int Side = FrameBitmap::Width;
    const int room = std::max(0, std::min(screenWidth, screenHeight));
    // Example with a 256-pixel picture on a 1920 × 1080 screen: the room is 1080, and 1080 / 256 ·
    // 256 gives a side of 1024.
    const int side = room >= Side ? room / Side * Side : room;
    return {(screenWidth - side) / 2, (screenHeight - side) / 2, side, side};
}

std::string StatusLineText(int width, int height) {
    return "Экран: Ширина=" + std::to_string(width) + ", Высота=" + std::to_string(height);
}

} // namespace kadromir
