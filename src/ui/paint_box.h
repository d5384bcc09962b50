#pragma once

#include "geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kadromir::ui {

class Form;
class Menu;

// Where a paint handler draws.
class Canvas {
  public:
    // Draws `image` stretched or shrunk over `target`, each direction on its own, by
    // pixel replication and dropping (nearest neighbour), with no smoothing. An empty
    // image or target draws nothing.
    virtual void StretchDraw(const Image& image, const Rect& target) = 0;
    // The same for pixels kept as palette indices.
    virtual void StretchDrawIndexed(const IndexedImageView& image, const Rect& target) = 0;
    // Fills the rectangle with an opaque 0xFFRRGGBB colour.
    virtual void FillRect(const Rect& target, std::uint32_t colour) = 0;
    // One line of UTF-8 text (a name, a caption) centred in the box in the platform's own font and
    // an opaque 0xFFRRGGBB colour, on what is there; cut short with an ellipsis where it is wider
    // than the box.
    virtual void DrawCaption(const Rect& box, const std::string& text, std::uint32_t colour) = 0;
    // The same text broken at its spaces into as many lines as it needs to fit the box's
    // width, the lines centred in the box.
    virtual void DrawNote(const Rect& box, const std::string& text, std::uint32_t colour) = 0;

    // The part of the box this paint shows, in logical pixels: what is drawn outside it
    // does not show, and a handler may leave it out.
    virtual Rect PaintedPart() const = 0;

    // The paint box's size in the display's device pixels.
    virtual Size PixelSize() const = 0;
    // Draws `image` over `target`, given in device pixels from the box's corner, as
    // StretchDraw does: a target a whole multiple of the image's size gives every image
    // pixel the same square of device pixels, at any scale of the display.
    virtual void StretchDrawPixels(const Image& image, const Rect& target) = 0;
    // Fills a rectangle given in device pixels from the box's corner; an empty one fills
    // nothing.
    virtual void FillPixels(const Rect& target, std::uint32_t colour) = 0;

  protected:
    ~Canvas() = default;
};

// A child window of a form's client area without text, whose content only its paint
// handler draws.
class PaintBox {
  public:
    explicit PaintBox(Form& form);
    ~PaintBox();
    PaintBox(const PaintBox&) = delete;
    PaintBox& operator=(const PaintBox&) = delete;

    // Bounds within the client area, in logical pixels (96 to the inch at 100 %).
    Rect Bounds() const;
    void SetBounds(const Rect& bounds);
    // The display's device pixels to a logical pixel where the box is: 1 at 100 %, 1.5
    // at 150 %.
    double PixelRatio() const;
    // Paints at once, before returning.
    void Repaint();
    // Paints the part given in device pixels at once; the rest keeps what it shows.
    void RepaintPixels(const Rect& part);
    // Paints the part given in logical pixels at once; the rest keeps what it shows.
    void RepaintPart(const Rect& part);
    // Moves what the box shows `dy` logical pixels down (up when negative) by copying
    // its pixels, as a list scrolls; the strip no pixels came to is painted with the
    // next RepaintPart, in the same paint (or soon after, without one). False, with
    // nothing moved, where the move could not be exact to the pixel (a display scale
    // that is not a whole number, a box not shown): the caller then repaints it all.
    bool ScrollPixels(int dy);
    // The pop-up menu shown where the user asks for a context menu on the box.
    void SetContextMenu(Menu& menu);
    // Shows that menu as the keyboard opens it: its top-left corner at a point of the
    // box (logical pixels), its first item selected.
    void ShowContextMenu(const Point& at);
    // What a screen reader names the box and says of it.
    void SetAccessibleName(const std::string& name);
    std::string AccessibleName() const;
    // Whether the mouse pointer hides over the box once it has been still for about a
    // second (it shows again as soon as it moves); off, it always shows.
    void SetPointerHidesWhenStill(bool hides);
    bool PointerHidesWhenStill() const;

    std::function<void(Canvas&)> OnPaint;
    std::function<void()> OnResize;
    // The left button pressed at a point of the box, and the second press of a double
    // click (after the first's OnClick).
    std::function<void(const Point&)> OnClick;
    std::function<void(const Point&)> OnDoubleClick;
    // The wheel turned over the box: notches away from the user positive.
    std::function<void(int notches)> OnWheel;

    // The platform's window; each implementation of the layer defines it.
    struct Native;
    Native& Parts() const { return *Impl; }

  private:
    std::unique_ptr<Native> Impl;
};

} // namespace kadromir::ui
