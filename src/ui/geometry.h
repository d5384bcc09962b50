#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kadromir::ui {

// A rectangle on the desktop or in a window: its top-left corner and its size.
struct Rect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const Rect&) const = default;
};

struct Size {
    int Width = 0, Height = 0;
    bool operator==(const Size&) const = default;
};

struct Point {
    int X = 0, Y = 0;
    bool operator==(const Point&) const = default;
};

// Pixels to draw: Width x Height opaque 0xFFRRGGBB values, row by row from the top.
struct Image {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

// Pixels of a few colours, seen where they are kept: Width x Height palette indices, row
// by row from the top, and the palette's 0x00RRGGBB colours (an index past its end
// draws black). A quarter of the room of the same pixels as 32-bit values.
struct IndexedImageView {
    int Width = 0, Height = 0;
    std::span<const std::uint8_t> Indices;
    std::span<const std::uint32_t> Palette;
    bool Empty() const {
        return Width <= 0 || Height <= 0 ||
               Indices.size() < static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
    }
};

// Whether two rectangles share a pixel.
constexpr bool Overlap(const Rect& a, const Rect& b) {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

} // namespace kadromir::ui
