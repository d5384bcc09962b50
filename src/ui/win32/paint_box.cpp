// The paint box on Win32: a child window painted by its handler into an off-screen
// bitmap, which then goes to the screen at once (no flicker between the parts).
#include "ui/paint_box.h"

#include "base/win32/wide.h"
#include "context_menu.h"
#include "dpi.h"
#include "form_window.h"
#include "ui/menu.h"
#include "window_class.h"

#include <algorithm>
#include <vector>
#include <windowsx.h>

namespace kadromir::ui {
namespace {

constexpr wchar_t ClassName[] = L"KadromirPaintBox";

// The header of a bitmap in the program's memory, its rows from the top.
BITMAPINFOHEADER TopDownHeader(int width, int height, WORD bitsPerPixel) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = bitsPerPixel;
    header.biCompression = BI_RGB;
    return header;
}

// Draws in logical pixels onto a box whose corner lies at `origin` in its parent.
class GdiCanvas final : public Canvas {
  public:
    GdiCanvas(HDC target, const Point& origin, int dpi, HFONT font, const Size& pixels,
              const Rect& part)
        : Target(target), Origin(origin), Dpi(dpi), Font(font), Pixels(pixels), Part(part) {}
    void StretchDraw(const Image& image, const Rect& logical) override {
        StretchDrawPixels(image, ToDeviceWithin(Origin, logical, Dpi));
    }

    void StretchDrawIndexed(const IndexedImageView& image, const Rect& logical) override {
        const Rect target = ToDeviceWithin(Origin, logical, Dpi);
        if (image.Empty() || target.Width <= 0 || target.Height <= 0) {
            return;
        }
        // Eight bits a pixel with the palette: the system reads the indices as they are
        // kept, where each row starts on a four-byte boundary.
        struct {
            BITMAPINFOHEADER Header;
            RGBQUAD Colours[256];
        } info{};
        info.Header = TopDownHeader(image.Width, image.Height, 8);
        info.Header.biClrUsed = 256;
        for (std::size_t i = 0; i < image.Palette.size() && i < 256; ++i) {
            const std::uint32_t colour = image.Palette[i];
            info.Colours[i] = {static_cast<BYTE>(colour & 0xFF),
                               static_cast<BYTE>((colour >> 8) & 0xFF),
                               static_cast<BYTE>((colour >> 16) & 0xFF), 0};
        }
        const std::uint8_t* rows = image.Indices.data();
        std::vector<std::uint8_t> padded;
        if (const int stride = (image.Width + 3) & ~3; stride != image.Width) {
            padded.resize(static_cast<std::size_t>(stride) *
                          static_cast<std::size_t>(image.Height));
            for (int y = 0; y < image.Height; ++y) {
                std::copy_n(rows +
                                static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width),
                            image.Width, padded.data() + static_cast<std::size_t>(y) * stride);
            }
            rows = padded.data();
        }
        SetStretchBltMode(Target, COLORONCOLOR);
        StretchDIBits(Target, target.Left, target.Top, target.Width, target.Height, 0, 0,
                      image.Width, image.Height, rows, reinterpret_cast<const BITMAPINFO*>(&info),
                      DIB_RGB_COLORS, SRCCOPY);
    }

    Rect PaintedPart() const override { return Part; }

    Size PixelSize() const override { return Pixels; }

    void StretchDrawPixels(const Image& image, const Rect& target) override {
        if (image.Empty() || target.Width <= 0 || target.Height <= 0) {
            return;
        }
        BITMAPINFO info{};
        info.bmiHeader = TopDownHeader(image.Width, image.Height, 32);
        // Whole pixels repeated or dropped: no blending of neighbours.
        SetStretchBltMode(Target, COLORONCOLOR);
        StretchDIBits(Target, target.Left, target.Top, target.Width, target.Height, 0, 0,
                      image.Width, image.Height, image.Pixels.data(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
    }

    void FillRect(const Rect& logical, std::uint32_t colour) override {
        FillPixels(ToDeviceWithin(Origin, logical, Dpi), colour);
    }

    void FillPixels(const Rect& target, std::uint32_t colour) override {
        if (target.Width <= 0 || target.Height <= 0) {
            return;
        }
        // The device context's own brush, its colour set: no brush made for each fill.
        SetDCBrushColor(Target, RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
        const RECT area{target.Left, target.Top, target.Left + target.Width,
                        target.Top + target.Height};
        ::FillRect(Target, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    void DrawCaption(const Rect& logical, const std::string& text, std::uint32_t colour) override {
        const Rect box = ToDeviceWithin(Origin, logical, Dpi);
        std::wstring wide = Wide(text);
        RECT area{box.Left, box.Top, box.Left + box.Width, box.Top + box.Height};
        const HGDIOBJ previous = SelectObject(Target, Font);
        SetTextColor(Target, RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
        SetBkMode(Target, TRANSPARENT);
        ::DrawTextW(Target, wide.data(), static_cast<int>(wide.size()), &area,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        SelectObject(Target, previous);
    }

    void DrawNote(const Rect& logical, const std::string& text, std::uint32_t colour) override {
        const Rect box = ToDeviceWithin(Origin, logical, Dpi);
        std::wstring wide = Wide(text);
        constexpr UINT Format = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
        const HGDIOBJ previous = SelectObject(Target, Font);
        // The lines' height first, so that they stand in the middle of the box.
        RECT measured{0, 0, box.Width, 0};
        ::DrawTextW(Target, wide.data(), static_cast<int>(wide.size()), &measured,
                    Format | DT_CALCRECT);
        const int top = box.Top + (box.Height - (measured.bottom - measured.top)) / 2;
        RECT area{box.Left, top, box.Left + box.Width, box.Top + box.Height};
        SetTextColor(Target, RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
        SetBkMode(Target, TRANSPARENT);
        ::DrawTextW(Target, wide.data(), static_cast<int>(wide.size()), &area, Format);
        SelectObject(Target, previous);
    }

  private:
    HDC Target;
    Point Origin;
    int Dpi;
    HFONT Font;
    Size Pixels;
    Rect Part;
};

} // namespace

struct PaintBox::Native {
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    FormWindow* Owner = nullptr;
    std::weak_ptr<const bool> OwnerAlive;
    HWND Window = nullptr;
    PaintBox* Box = nullptr;
    Menu* ContextMenu = nullptr;
    int WheelDelta = 0;
    // The pointer hides once still for a second, while asked to.
    static constexpr UINT_PTR StillTimer = 1;
    static constexpr UINT StillMs = 1000;
    bool HidesPointer = false;
    bool PointerHidden = false;
    POINT LastPointer{-1, -1};
    void PointerMoved(POINT at) {
        if (!HidesPointer || (at.x == LastPointer.x && at.y == LastPointer.y)) {
            return; // the system repeats a move when a cursor changes: not the user's
        }
        LastPointer = at;
        ShowPointer();
        SetTimer(Window, StillTimer, StillMs, nullptr);
    }
    void ShowPointer() {
        if (PointerHidden) {
            PointerHidden = false;
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        }
    }
    void HidePointer() {
        KillTimer(Window, StillTimer);
        POINT at;
        if (HidesPointer && GetCursorPos(&at) && WindowFromPoint(at) == Window) {
            PointerHidden = true;
            SetCursor(nullptr);
        }
    }
    // The captions' font, made for the scale it was last drawn at.
    HFONT Font = nullptr;
    int FontDpi = 0;
    // The box drawn off screen, then put at once (no flicker between the parts): a
    // bitmap of 32-bit pixels in the program's own memory, kept from paint to paint
    // while the box keeps its size (a new one's pages would all be touched afresh).
    HDC Memory = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ FirstBitmap = nullptr;
    Size BitmapSize;
    HDC OffScreen(HDC screen, int width, int height) {
        const Size wanted{std::max(width, 1), std::max(height, 1)};
        if (Memory == nullptr) {
            Memory = CreateCompatibleDC(screen);
        }
        if (Bitmap == nullptr || BitmapSize != wanted) {
            BITMAPINFO layout{};
            layout.bmiHeader = TopDownHeader(wanted.Width, wanted.Height, 32);
            void* bits = nullptr;
            HBITMAP made = CreateDIBSection(Memory, &layout, DIB_RGB_COLORS, &bits, nullptr, 0);
            if (made == nullptr) {
                made = CreateCompatibleBitmap(screen, wanted.Width, wanted.Height);
            }
            const HGDIOBJ was = SelectObject(Memory, made);
            if (Bitmap == nullptr) {
                FirstBitmap = was;
            } else {
                DeleteObject(Bitmap);
            }
            Bitmap = made;
            BitmapSize = wanted;
        }
        return Memory;
    }
    ~Native() {
        if (Font != nullptr) {
            DeleteObject(Font);
        }
        if (Memory != nullptr) {
            SelectObject(Memory, FirstBitmap);
            DeleteObject(Bitmap);
            DeleteDC(Memory);
        }
    }
    int Dpi() const { return Owner->DeviceDpi(); }
    // The box's corner in its parent, in logical pixels.
    Point Origin() const {
        const Rect bounds = BoundsInParent(Window);
        return {ToLogical(bounds.Left, Dpi()), ToLogical(bounds.Top, Dpi())};
    }
    HFONT CaptionFont() {
        if (Font == nullptr || FontDpi != Dpi()) {
            if (Font != nullptr) {
                DeleteObject(Font);
            }
            FontDpi = Dpi();
            Font = CreateMessageFont(FontDpi);
        }
        return Font;
    }
    Point LogicalPoint(LPARAM at) const {
        const Point origin = Origin();
        return {ToLogicalWithin(origin.X, GET_X_LPARAM(at), Dpi()),
                ToLogicalWithin(origin.Y, GET_Y_LPARAM(at), Dpi())};
    }
};

LRESULT CALLBACK PaintBox::Native::Procedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    auto* self = WindowObject<Native>(window, message, lParam);
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // every paint covers the whole box
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC screen = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        const RECT& part = paint.rcPaint;
        const int width = part.right - part.left, height = part.bottom - part.top;
        const HDC memory = self->OffScreen(screen, client.right, client.bottom);
        // Only the part is drawn, and only it goes to the screen.
        SaveDC(memory);
        IntersectClipRect(memory, part.left, part.top, part.right, part.bottom);
        if (self->Box->OnPaint) {
            // The part in logical pixels, a pixel wider each way than rounding could make it.
            const Rect logical =
                ToLogical(RectFromEdges(part.left, part.top, part.right, part.bottom), self->Dpi());
            GdiCanvas canvas(
                memory, self->Origin(), self->Dpi(), self->CaptionFont(),
                {client.right, client.bottom},
                {logical.Left - 1, logical.Top - 1, logical.Width + 2, logical.Height + 2});
            self->Box->OnPaint(canvas);
        }
        RestoreDC(memory, -1);
        BitBlt(screen, part.left, part.top, width, height, memory, part.left, part.top, SRCCOPY);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const Point at = self->LogicalPoint(lParam);
        const auto& handler =
            message == WM_LBUTTONDOWN ? self->Box->OnClick : self->Box->OnDoubleClick;
        if (handler) {
            const auto run = handler;
            run(at);
        }
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // Notches of WHEEL_DELTA; a finer wheel's parts add up.
        self->WheelDelta += GET_WHEEL_DELTA_WPARAM(wParam);
        const int notches = self->WheelDelta / WHEEL_DELTA;
        self->WheelDelta -= notches * WHEEL_DELTA;
        if (notches != 0 && self->Box->OnWheel) {
            const auto wheel = self->Box->OnWheel;
            wheel(notches);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        self->PointerMoved({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_TIMER:
        if (wParam == StillTimer) {
            self->HidePointer();
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (self->PointerHidden && LOWORD(lParam) == HTCLIENT) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_SIZE:
        if (self->Box->OnResize) {
            self->Box->OnResize();
        }
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

PaintBox::PaintBox(Form& form) : Impl(std::make_unique<Native>()) {
    // A new size repaints the whole box: the picture is stretched over all of it.
    RegisterWindowClass(ClassName, &Native::Procedure, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    Impl->Owner = &form.Window();
    Impl->OwnerAlive = form.Window().AliveToken();
    Impl->Box = this;
    Impl->Window =
        CreateWindowExW(0, ClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                        form.Window().Handle(), nullptr, instance, Impl.get());
}

PaintBox::~PaintBox() {
    // The window goes with the box: no paint may reach a box that has gone.
    if (!Impl->OwnerAlive.expired()) {
        DetachContextMenu(*Impl->Owner, Impl->Window);
    }
    DestroyWindow(Impl->Window);
}

Rect PaintBox::Bounds() const {
    return ToLogical(BoundsInParent(Impl->Window), Impl->Dpi());
}

void PaintBox::SetBounds(const Rect& bounds) {
    SetBoundsInParent(Impl->Window, ToDevice(bounds, Impl->Dpi()));
}

double PaintBox::PixelRatio() const {
    return static_cast<double>(Impl->Dpi()) / LogicalDpi;
}

void PaintBox::Repaint() {
    RedrawWindow(Impl->Window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void PaintBox::RepaintPixels(const Rect& part) {
    const RECT area{part.Left, part.Top, part.Left + part.Width, part.Top + part.Height};
    RedrawWindow(Impl->Window, &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void PaintBox::RepaintPart(const Rect& part) {
    const Rect device = ToDeviceWithin(Impl->Origin(), part, Impl->Dpi());
    RepaintPixels(device);
}

bool PaintBox::ScrollPixels(int dy) {
    const int dpi = Impl->Dpi();
    if (!IsWindowVisible(Impl->Window) || dpi % USER_DEFAULT_SCREEN_DPI != 0) {
        return false;
    }
    // The uncovered strip is left invalid: the next paint draws it with the part asked for.
    ScrollWindowEx(Impl->Window, 0, dy * (dpi / USER_DEFAULT_SCREEN_DPI), nullptr, nullptr, nullptr,
                   nullptr, SW_INVALIDATE);
    return true;
}

void PaintBox::SetContextMenu(Menu& menu) {
    Impl->ContextMenu = &menu;
    AttachContextMenu(*Impl->Owner, Impl->Window, menu);
}

void PaintBox::ShowContextMenu(const Point& at) {
    if (Impl->ContextMenu == nullptr) {
        return;
    }
    const int dpi = Impl->Dpi();
    POINT corner{ToDevice(at.X, dpi), ToDevice(at.Y, dpi)};
    ClientToScreen(Impl->Window, &corner);
    Impl->ContextMenu->ShowPopup({ToLogical(corner.x, dpi), ToLogical(corner.y, dpi)}, true);
}

void PaintBox::SetAccessibleName(const std::string& name) {
    // The box draws no text of its own: its window text is what the system's
    // accessibility proxy names it by.
    if (AccessibleName() != name) {
        SetWindowTextW(Impl->Window, Wide(name).c_str());
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Impl->Window, OBJID_CLIENT, CHILDID_SELF);
    }
}

std::string PaintBox::AccessibleName() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Impl->Window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(Impl->Window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void PaintBox::SetPointerHidesWhenStill(bool hides) {
    Native& box = *Impl;
    if (box.HidesPointer == hides) {
        return;
    }
    box.HidesPointer = hides;
    if (hides) {
        // Still from now on: the first second counts from here.
        GetCursorPos(&box.LastPointer);
        ScreenToClient(box.Window, &box.LastPointer);
        SetTimer(box.Window, Native::StillTimer, Native::StillMs, nullptr);
    } else {
        KillTimer(box.Window, Native::StillTimer);
        box.ShowPointer();
    }
}

bool PaintBox::PointerHidesWhenStill() const {
    return Impl->HidesPointer;
}

} // namespace kadromir::ui
