#pragma once

// The arithmetic of a window's frame on Windows, apart from the system calls so that
// tests check it against known metrics on any system.

#include "ui/geometry.h"

#include <cstdint>
#include <optional>

namespace kadromir::ui {

// From the left, top, right and bottom edges the system's RECT gives.
constexpr Rect RectFromEdges(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
}

// The face counts in logical pixels, 96 to the inch whatever the display, as the first
// form's 100 % did; a window's device pixels are its monitor's DPI to the inch.
inline constexpr int LogicalDpi = 96;

// A logical length or place in device pixels at `dpi`, rounded to the nearest, halves
// away from zero (as MulDiv rounds).
constexpr int ToDevice(int logical, int dpi) {
    const std::int64_t scaled = std::int64_t{logical} * dpi * 2;
    const std::int64_t half = scaled >= 0 ? LogicalDpi : -LogicalDpi;
    return static_cast<int>((scaled + half) / (2 * LogicalDpi));
}
// A device length or place in logical pixels, rounded the same way.
constexpr int ToLogical(int device, int dpi) {
    const std::int64_t scaled = std::int64_t{device} * LogicalDpi * 2;
    const std::int64_t half = scaled >= 0 ? dpi : -dpi;
    return static_cast<int>((scaled + half) / (2 * std::int64_t{dpi}));
}
// Rectangles by their edges, so that rectangles side by side stay side by side and a
// rectangle set is read back as it was set.
constexpr Rect ToDevice(const Rect& logical, int dpi) {
    return RectFromEdges(ToDevice(logical.Left, dpi), ToDevice(logical.Top, dpi),
                         ToDevice(logical.Left + logical.Width, dpi),
                         ToDevice(logical.Top + logical.Height, dpi));
}
constexpr Rect ToLogical(const Rect& device, int dpi) {
    return RectFromEdges(ToLogical(device.Left, dpi), ToLogical(device.Top, dpi),
                         ToLogical(device.Left + device.Width, dpi),
                         ToLogical(device.Top + device.Height, dpi));
}
// Within a child window whose top-left corner lies at the logical `origin` of its
// parent: a logical offset from that corner in device pixels from the child's own
// corner, and back. The child's right and bottom edges then fall where its bounds put
// them, whatever the rounding.
constexpr int ToDeviceWithin(int origin, int offset, int dpi) {
    return ToDevice(origin + offset, dpi) - ToDevice(origin, dpi);
}
constexpr int ToLogicalWithin(int origin, int deviceOffset, int dpi) {
    return ToLogical(ToDevice(origin, dpi) + deviceOffset, dpi) - origin;
}
constexpr Rect ToDeviceWithin(const Point& origin, const Rect& logical, int dpi) {
    return RectFromEdges(ToDeviceWithin(origin.X, logical.Left, dpi),
                         ToDeviceWithin(origin.Y, logical.Top, dpi),
                         ToDeviceWithin(origin.X, logical.Left + logical.Width, dpi),
                         ToDeviceWithin(origin.Y, logical.Top + logical.Height, dpi));
}
// A device length in logical pixels, rounded up: what a text of that many device
// pixels needs so that, placed again, it is not cut.
constexpr int ToLogicalAtLeast(int device, int dpi) {
    return static_cast<int>((std::int64_t{device} * LogicalDpi + dpi - 1) / dpi);
}

// How far a rectangle reaches beyond another on each side.
struct Margins {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const Margins&) const = default;
};

// The frame's share around the client area, from AdjustWindowRectEx's answer for an
// empty client rectangle at the origin (its edges negative on the left and top).
constexpr Margins FrameOfAdjustedEmptyRect(const Rect& adjusted) {
    return {-adjusted.Left, -adjusted.Top, adjusted.Left + adjusted.Width,
            adjusted.Top + adjusted.Height};
}

// The invisible resize border: the window rectangle beyond the frame the desktop
// window manager draws (its extended frame bounds); none where it draws no such
// frame (Windows before Vista, a classic theme, wine).
constexpr Margins InvisibleBorder(const Rect& windowRect, const std::optional<Rect>& drawnFrame) {
    if (!drawnFrame || drawnFrame->Width <= 0 || drawnFrame->Height <= 0) {
        return {};
    }
    return {drawnFrame->Left - windowRect.Left, drawnFrame->Top - windowRect.Top,
            windowRect.Left + windowRect.Width - drawnFrame->Left - drawnFrame->Width,
            windowRect.Top + windowRect.Height - drawnFrame->Top - drawnFrame->Height};
}

// The frame the user sees, from the window rectangle and its invisible border.
constexpr Rect VisibleBounds(const Rect& windowRect, const Margins& invisible) {
    return {windowRect.Left + invisible.Left, windowRect.Top + invisible.Top,
            windowRect.Width - invisible.Left - invisible.Right,
            windowRect.Height - invisible.Top - invisible.Bottom};
}

// The window rectangle to ask for so that the visible frame lands on `visible`.
constexpr Rect WindowRectFor(const Rect& visible, const Margins& invisible) {
    return {visible.Left - invisible.Left, visible.Top - invisible.Top,
            visible.Width + invisible.Left + invisible.Right,
            visible.Height + invisible.Top + invisible.Bottom};
}

// The window rectangle's size for a client area of the given size: the frame around
// it, and below the client area the status line when there is one.
constexpr Rect WindowSizeForClient(int clientWidth, int clientHeight, const Margins& frame,
                                   int statusHeight) {
    return {0, 0, clientWidth + frame.Left + frame.Right,
            clientHeight + statusHeight + frame.Top + frame.Bottom};
}

} // namespace kadromir::ui
