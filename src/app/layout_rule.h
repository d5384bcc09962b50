#pragma once

#include "base/screen_geometry.h"

#include <string>

namespace kadromir {

// Where the drawing area goes in a client area of W x H (the area between the menu
// bar and the status line, the toolbar strip included). Divisions truncate toward
// zero; a client shorter than 32 gives a negative height.
int DrawingAreaHeight(int clientHeight);
int DrawingAreaTop(int clientHeight);
int DrawingAreaWidth(int clientWidth);
// The left edge follows from the width the area really has (a window system may
// refuse a negative one).
int DrawingAreaLeft(int clientWidth, int actualWidth);

// "Экран: Ширина=<width>, Высота=<height>"
std::string StatusLineText(int width, int height);

// The fixed outer sizes of "Экран х1" and "Экран х2".
struct OuterSize {
    int Width, Height;
    bool operator==(const OuterSize&) const = default;
};
inline constexpr OuterSize ScreenX1Size{304, 423};
inline constexpr OuterSize ScreenX2Size{594, 715};

// The outer size of "Экран хN" (N from 1): each multiple adds what the second adds to
// the first, so 1 and 2 are the fixed sizes above.
OuterSize ScreenSize(int multiple);
// The largest multiple up to `wanted` whose outer size fits a work area of that size;
// 1 where none does.
int FittingMultiple(int wanted, int workWidth, int workHeight);

// A rectangle in a screen's device pixels.
struct PixelRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const PixelRect&) const = default;
};
// Where the picture goes on a full screen of that many device pixels: the largest
// whole multiple of its 256 pixels that fits both ways, so every picture pixel is the
// same square; on a screen under 256 on a side, the largest square that fits. Centred
// (an odd pixel left over goes right and below).
PixelRect FullScreenPicture(int screenWidth, int screenHeight);

} // namespace kadromir
