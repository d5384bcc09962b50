// What the tests read of a window of the viewer from the Windows side (wine maps its
// screen one to one onto the X screen).
// window_probe TITLE: the viewer's window, in device pixels
//   client WIDTH HEIGHT            the client area, the status line included
//   drawing LEFT TOP WIDTH HEIGHT  the drawing area on the screen
//   area LEFT TOP WIDTH HEIGHT     the drawing area in the client area
//   outer LEFT TOP WIDTH HEIGHT    the window's rectangle
//   dpi DPI                        the scale the window is drawn at
//   status HEIGHT WIDTH TEXT_WIDTH TEXT  the status line, its text's width in the
//                                  status font, the text
//   menubar HEIGHT ONE_LINE        the menu bar's height, and one line's at that scale
//   toolbar WIDTH RIGHT...         the toolbar's width and each button's right edge
//   chrome MENU CAPTION STATUS TOOLBAR  1 for each part the window shows, else 0
//   label WIDTH HEIGHT DPI:WxH...  the first button's caption: the size of its ink on
//                                  the screen, and of its text's in the message font at
//                                  96, 120, 144 and 192 DPI
//   images SIDE                    the side in pixels of the toolbar's first image as the
//                                  screen shows it: of the sizes the viewer's "open" image
//                                  is drawn in (its icon 101), the one whose opaque pixels
//                                  the first button shows exactly; 0 for none
//   accessible NAME                the drawing area's name through the system's
//                                  accessibility call (AccessibleObjectFromWindow)
//   popup LEFT TOP                 a pop-up menu on screen, where it is
//   active ACTIVE                  1 when the window is in front and takes input (no
//                                  modal dialog holds it)
//   focus FOCUS                    1 when the keyboard's input goes to the window or one of
//                                  its own (a dialog gone has let the focus go)
// window_probe --dpi DPI TITLE: tells the window it is now on a monitor of that scale,
// as Windows does when it moves there (WM_DPICHANGED, the window's rectangle scaled).
// window_probe --controls TITLE: a dialog's controls, one a line, in their order
//   CLASS LEFT TOP WIDTH HEIGHT TEXT     (the text without its mnemonic's "&")
// and for a check box or button a line after it with the width its caption needs and
// the letter Alt reaches it by (none when it has none)
//   caption WIDTH LETTER
// and for an edit field one with where its text begins, its width in the
// dialogs' font, the field's inner width and its left and right margins
//   text FIRST TEXT_WIDTH WIDTH LEFT_MARGIN RIGHT_MARGIN
// window_probe --message TITLE: a message box's controls, as --controls gives them.
// window_probe --wheel DELTA TITLE: one wheel message of DELTA (120 a notch; a touch pad
// or a fine wheel sends less) to the window of that title, the pointer over the middle of
// its drawing area, as the system sends it (to the window with the keyboard).
// window_probe --keyboard TITLE: how the keyboard walks a dialog, a control a line as
// ID TEXT:
//   tab ...       from the first tab stop, the system's next tab item each time, until
//                 it is back at the first (which ends the list once more)
//   reading ...   the enabled tab stops in reading order by their rectangles: top to
//                 bottom, a line (vertical extents overlapping) left to right
//   default ...   the button the dialog names for Enter (DM_GETDEFID)
//   focus ...     the control with the keyboard focus
// window_probe --alt LETTER TITLE: Alt and the letter, as the system hands them to the
// window of that title with the keyboard focus (a WM_SYSCHAR), whatever the keyboard's
// layout: a test's X server cannot type a Cyrillic letter into wine reliably.
// window_probe --lock FILE: holds the file open for no other program to share, as a
// program that writes it would, until standard input ends.
// window_probe --clipboard PNG_FILE DIB_FILE: writes the clipboard's "PNG" and CF_DIB
// data to the files; exit code 1 when either is not there.
// Texts are UTF-8. Exit code 1 when no such window is there.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    return utf8;
}

// Another program's memory, for the messages that hand over a pointer.
class RemoteBuffer {
  public:
    RemoteBuffer(HWND window, SIZE_T size) : Size(size) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        Process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
        if (Process != nullptr) {
            Address = VirtualAllocEx(Process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
        }
    }
    ~RemoteBuffer() {
        if (Address != nullptr) {
            VirtualFreeEx(Process, Address, 0, MEM_RELEASE);
        }
        if (Process != nullptr) {
            CloseHandle(Process);
        }
    }
    LPARAM Pointer() const { return reinterpret_cast<LPARAM>(Address); }
    bool Write(const void* data) {
        return Address != nullptr && WriteProcessMemory(Process, Address, data, Size, nullptr);
    }
    bool Read(void* data) const {
        return Address != nullptr && ReadProcessMemory(Process, Address, data, Size, nullptr);
    }

  private:
    HANDLE Process = nullptr;
    void* Address = nullptr;
    SIZE_T Size;
};

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using SystemParametersInfoForDpiCall = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
using GetSystemMetricsForDpiCall = int(WINAPI*)(int, UINT);
template <typename Function> Function User32(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// 32-bit pixels, rows from the top.
struct Pixels {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Bgra;
    std::uint32_t At(int x, int y) const {
        return Bgra[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                    static_cast<std::size_t>(x)];
    }
};

// A bitmap's pixels through a DIB of 32 bits a pixel.
Pixels PixelsOf(HDC dc, HBITMAP bitmap, int width, int height) {
    Pixels pixels{width, height,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.Bgra.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

// The screen's pixels in a rectangle.
Pixels ScreenPixels(const RECT& box) {
    const int width = box.right - box.left, height = box.bottom - box.top;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
    SelectObject(memory, previous);
    Pixels pixels = PixelsOf(memory, bitmap, width, height);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// An icon's colours and which of its pixels are opaque.
struct IconPixels {
    Pixels Colours;
    std::vector<bool> Opaque;
};
IconPixels IconAt(HMODULE program, int resource, int side) {
    IconPixels icon;
    const auto handle = static_cast<HICON>(
        LoadImageW(program, MAKEINTRESOURCEW(resource), IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
    ICONINFO info{};
    if (handle == nullptr || !GetIconInfo(handle, &info)) {
        return icon;
    }
    const HDC dc = CreateCompatibleDC(nullptr);
    icon.Colours = PixelsOf(dc, info.hbmColor, side, side);
    const Pixels mask = PixelsOf(dc, info.hbmMask, side, side);
    DeleteDC(dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(handle);
    const bool alpha = std::any_of(icon.Colours.Bgra.begin(), icon.Colours.Bgra.end(),
                                   [](std::uint32_t pixel) { return (pixel >> 24) != 0; });
    for (std::size_t i = 0; i < icon.Colours.Bgra.size(); ++i) {
        icon.Opaque.push_back(alpha ? (icon.Colours.Bgra[i] >> 24) == 0xFF
                                    : (mask.Bgra[i] & 0xFFFFFF) == 0);
    }
    return icon;
}

// Whether the icon's opaque pixels are on the screen's pixels with its corner at (x, y).
bool ShownAt(const IconPixels& icon, const Pixels& screen, int x, int y) {
    const int side = icon.Colours.Width;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const std::size_t i = static_cast<std::size_t>(row * side + column);
            if (icon.Opaque[i] &&
                ((icon.Colours.Bgra[i] ^ screen.At(x + column, y + row)) & 0xFFFFFF) != 0) {
                return false;
            }
        }
    }
    return true;
}

// Where the viewer's "open" image shows in its first toolbar button (in the button), and
// its side, looked for from the largest drawn size down; side 0 when none is there.
struct ShownImage {
    int Side = 0, Left = 0, Top = 0;
};
ShownImage FindShownImage(HWND form, const Pixels& screen) {
    DWORD id = 0;
    GetWindowThreadProcessId(form, &id);
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    wchar_t path[MAX_PATH * 4] = {};
    DWORD length = sizeof path / sizeof path[0];
    const bool named = process != nullptr && QueryFullProcessImageNameW(process, 0, path, &length);
    if (process != nullptr) {
        CloseHandle(process);
    }
    const HMODULE program =
        named ? LoadLibraryExW(path, nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)
              : nullptr;
    ShownImage found;
    if (program == nullptr) {
        return found;
    }
    for (const int side : {48, 40, 32, 24, 20, 16}) {
        const IconPixels icon = IconAt(program, 101, side);
        if (icon.Colours.Width != side || side > screen.Width || side > screen.Height) {
            continue;
        }
        for (int y = 0; y + side <= screen.Height && found.Side == 0; ++y) {
            for (int x = 0; x + side <= screen.Width && found.Side == 0; ++x) {
                if (ShownAt(icon, screen, x, y)) {
                    found = {side, x, y};
                }
            }
        }
        if (found.Side != 0) {
            break;
        }
    }
    FreeLibrary(program);
    return found;
}

// The width and height of the dark pixels (text on a light ground) in columns `from` on.
SIZE InkSize(const Pixels& pixels, int from) {
    int left = pixels.Width, right = -1, top = pixels.Height, bottom = -1;
    for (int y = 0; y < pixels.Height; ++y) {
        for (int x = std::max(from, 0); x < pixels.Width; ++x) {
            const std::uint32_t pixel = pixels.At(x, y);
            const int light =
                static_cast<int>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF));
            if (light < 3 * 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? SIZE{0, 0} : SIZE{right - left + 1, bottom - top + 1};
}

// The ink of a text drawn black on white in the message font at a scale.
SIZE TextInk(const wchar_t* text, UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    User32<SystemParametersInfoForDpiCall>("SystemParametersInfoForDpi")(
        SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC screen = GetDC(nullptr);
    const HDC context = CreateCompatibleDC(screen);
    const int width = 40 * static_cast<int>(dpi) / 96 * 8, height = 40 * static_cast<int>(dpi) / 96;
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previousBitmap = SelectObject(context, bitmap);
    const HGDIOBJ previousFont = SelectObject(context, font);
    RECT all{0, 0, width, height};
    FillRect(context, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(context, RGB(0, 0, 0));
    SetBkMode(context, TRANSPARENT);
    TextOutW(context, 4, 4, text, lstrlenW(text));
    SelectObject(context, previousFont);
    SelectObject(context, previousBitmap);
    const Pixels pixels = PixelsOf(context, bitmap, width, height);
    DeleteObject(bitmap);
    DeleteDC(context);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return InkSize(pixels, 0);
}

UINT DpiOf(HWND window) {
    const auto call = User32<GetDpiForWindowCall>("GetDpiForWindow");
    return call != nullptr ? call(window) : 96;
}

// The width of the text in the system's status or message font at `dpi`.
int TextWidth(const wchar_t* text, UINT dpi, bool status) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    User32<SystemParametersInfoForDpiCall>("SystemParametersInfoForDpi")(
        SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    const HFONT font = CreateFontIndirectW(status ? &metrics.lfStatusFont : &metrics.lfMessageFont);
    const HDC context = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(context, font);
    SIZE size{0, 0};
    GetTextExtentPoint32W(context, text, lstrlenW(text), &size);
    SelectObject(context, previous);
    DeleteDC(context);
    DeleteObject(font);
    return size.cx;
}

void PrintParts(HWND form) {
    const UINT dpi = DpiOf(form);
    RECT outer;
    GetWindowRect(form, &outer);
    std::printf("outer %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top);
    std::printf("dpi %u\n", dpi);
    // The menu bar lies between the frame above the client area and the client area.
    using AdjustCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    RECT frame{0, 0, 0, 0};
    User32<AdjustCall>("AdjustWindowRectExForDpi")(
        &frame, static_cast<DWORD>(GetWindowLongPtrW(form, GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLongPtrW(form, GWL_EXSTYLE)), dpi);
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    std::printf("menubar %ld %d\n", origin.y - outer.top + frame.top,
                User32<GetSystemMetricsForDpiCall>("GetSystemMetricsForDpi")(SM_CYMENU, dpi));
    const HWND status = FindWindowExW(form, nullptr, STATUSCLASSNAMEW, nullptr);
    const HWND toolbar = FindWindowExW(form, nullptr, TOOLBARCLASSNAMEW, nullptr);
    std::printf("chrome %d %d %d %d\n", GetMenu(form) != nullptr,
                (GetWindowLongPtrW(form, GWL_STYLE) & WS_CAPTION) == WS_CAPTION,
                status != nullptr && IsWindowVisible(status),
                toolbar != nullptr && IsWindowVisible(toolbar));
    if (status != nullptr) {
        // The simple line's text, which is not part 0's.
        wchar_t text[256] = {};
        RemoteBuffer remote(status, sizeof text);
        remote.Write(text);
        if (SendMessageW(status, SB_GETTEXTW, SB_SIMPLEID, remote.Pointer()) == 0) {
            // Wine keeps the simple line's text as part 0's.
            SendMessageW(status, SB_GETTEXTW, 0, remote.Pointer());
        }
        remote.Read(text);
        text[255] = L'\0';
        RECT bounds;
        GetClientRect(status, &bounds);
        std::printf("status %ld %ld %d %s\n", bounds.bottom, bounds.right,
                    TextWidth(text, dpi, true), Utf8(text).c_str());
    }
    if (toolbar != nullptr) {
        RECT bounds;
        GetClientRect(toolbar, &bounds);
        std::printf("toolbar %ld", bounds.right);
        const auto count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
        RemoteBuffer item(toolbar, sizeof(RECT));
        for (int i = 0; i < count; ++i) {
            RECT button{};
            if (SendMessageW(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), item.Pointer()) &&
                item.Read(&button)) {
                std::printf(" %ld", button.right);
            }
        }
        std::printf("\n");
        RECT first{};
        if (count > 0 && SendMessageW(toolbar, TB_GETITEMRECT, 0, item.Pointer()) &&
            item.Read(&first)) {
            MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&first), 2);
            const Pixels screen = ScreenPixels(first);
            const ShownImage image = FindShownImage(form, screen);
            std::printf("images %d\n", image.Side);
            // The first button's caption: its ink on screen, right of the image, and the
            // ink of its text in the message font at the window's scale.
            wchar_t text[128] = {};
            RemoteBuffer remote(toolbar, sizeof text);
            remote.Write(text);
            TBBUTTON button{};
            RemoteBuffer remoteButton(toolbar, sizeof button);
            if (SendMessageW(toolbar, TB_GETBUTTON, 0, remoteButton.Pointer()) &&
                remoteButton.Read(&button) &&
                SendMessageW(toolbar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(button.idCommand),
                             remote.Pointer()) > 0 &&
                remote.Read(text)) {
                text[127] = L'\0';
                const SIZE shown = InkSize(screen, image.Left + image.Side);
                std::printf("label %ld %ld", shown.cx, shown.cy);
                for (const UINT scale : {96u, 120u, 144u, 192u}) {
                    const SIZE wanted = TextInk(text, scale);
                    std::printf(" %u:%ldx%ld", scale, wanted.cx, wanted.cy);
                }
                std::printf("\n");
            }
        }
    }
}

// The drawing area's name as a screen reader asks for it.
void PrintAccessibleName(HWND drawing) {
    CoInitialize(nullptr);
    IAccessible* accessible = nullptr;
    // Spelled out: the import library's IID_IAccessible names a stub, not the identifier.
    constexpr IID Accessible{
        0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    if (SUCCEEDED(AccessibleObjectFromWindow(drawing, static_cast<DWORD>(OBJID_CLIENT), Accessible,
                                             reinterpret_cast<void**>(&accessible)))) {
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        if (accessible->get_accName(self, &name) == S_OK && name != nullptr) {
            std::printf("accessible %s\n", Utf8(name).c_str());
            SysFreeString(name);
        }
        accessible->Release();
    }
    CoUninitialize();
}

BOOL CALLBACK PrintPopupMenu(HWND window, LPARAM) {
    wchar_t type[16] = {};
    GetClassNameW(window, type, 16);
    if (lstrcmpW(type, L"#32768") == 0 && IsWindowVisible(window)) {
        RECT bounds;
        GetWindowRect(window, &bounds);
        std::printf("popup %ld %ld\n", bounds.left, bounds.top);
    }
    return TRUE;
}

// Tells the window its monitor's scale is now `dpi`, with the rectangle Windows suggests
// then: the window's own, scaled about its top-left corner.
bool ChangeDpi(HWND form, UINT dpi) {
    const UINT was = DpiOf(form);
    RECT window;
    GetWindowRect(form, &window);
    const RECT suggested{window.left, window.top,
                         window.left + MulDiv(window.right - window.left, static_cast<int>(dpi),
                                              static_cast<int>(was)),
                         window.top + MulDiv(window.bottom - window.top, static_cast<int>(dpi),
                                             static_cast<int>(was))};
    RemoteBuffer rect(form, sizeof suggested);
    if (!rect.Write(&suggested)) {
        return false;
    }
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), rect.Pointer());
    return true;
}

// A control's text without its mnemonic's marker, and the letter after it.
std::wstring PlainText(const wchar_t* text, wchar_t* letter = nullptr) {
    std::wstring plain;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        if (*c == L'&' && c[1] != L'\0') {
            ++c;
            if (*c != L'&' && letter != nullptr) {
                *letter = *c;
            }
        }
        plain += *c;
    }
    return plain;
}

std::wstring ControlText(HWND control) {
    // Asked of the control itself: GetWindowText gives no edit field's text across
    // processes.
    wchar_t text[256] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, &length);
    return text;
}

void PrintKeyed(const char* what, HWND control) {
    std::printf("%s %d %s\n", what, GetDlgCtrlID(control),
                Utf8(PlainText(ControlText(control).c_str()).c_str()).c_str());
}

void PrintKeyboard(HWND dialog) {
    const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    HWND at = first;
    for (int i = 0; at != nullptr && i < 64; ++i) {
        PrintKeyed("tab", at);
        at = GetNextDlgTabItem(dialog, at, FALSE);
        if (at == first) {
            PrintKeyed("tab", at);
            break;
        }
    }
    std::vector<std::pair<HWND, RECT>> stops;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(child) &&
            IsWindowEnabled(child)) {
            RECT bounds;
            GetWindowRect(child, &bounds);
            stops.emplace_back(child, bounds);
        }
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.second.top < b.second.top; });
    for (std::size_t line = 0; line < stops.size();) {
        std::size_t end = line + 1;
        while (end < stops.size() && stops[end].second.top < stops[line].second.bottom) {
            ++end;
        }
        std::stable_sort(
            stops.begin() + static_cast<std::ptrdiff_t>(line),
            stops.begin() + static_cast<std::ptrdiff_t>(end),
            [](const auto& a, const auto& b) { return a.second.left < b.second.left; });
        line = end;
    }
    for (const auto& [control, bounds] : stops) {
        PrintKeyed("reading", control);
    }
    const auto found = static_cast<DWORD>(SendMessageW(dialog, DM_GETDEFID, 0, 0));
    if (HIWORD(found) == DC_HASDEFID) {
        PrintKeyed("default", GetDlgItem(dialog, LOWORD(found)));
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread) &&
        thread.hwndFocus != nullptr) {
        PrintKeyed("focus", thread.hwndFocus);
    }
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    wchar_t type[64] = {};
    GetClassNameW(control, type, 64);
    wchar_t letter = 0;
    const std::wstring plain = PlainText(ControlText(control).c_str(), &letter);
    const wchar_t* text = plain.c_str();
    RECT bounds;
    GetWindowRect(control, &bounds);
    std::printf("%s %ld %ld %ld %ld %s\n", Utf8(type).c_str(), bounds.left, bounds.top,
                bounds.right - bounds.left, bounds.bottom - bounds.top, Utf8(text).c_str());
    const int characters = lstrlenW(text);
    if (lstrcmpiW(type, L"Button") == 0 && characters > 0) {
        // What the caption needs: its text in the dialogs' font at the control's scale,
        // beside the box of a check box.
        const UINT dpi = DpiOf(control);
        const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
        const int box =
            style == BS_AUTOCHECKBOX || style == BS_CHECKBOX
                ? User32<GetSystemMetricsForDpiCall>("GetSystemMetricsForDpi")(SM_CXMENUCHECK, dpi)
                : 0;
        const wchar_t mnemonic[2] = {letter, L'\0'};
        std::printf("caption %d %s\n", TextWidth(text, dpi, false) + box, Utf8(mnemonic).c_str());
    }
    if (lstrcmpiW(type, L"Edit") == 0 && characters > 0) {
        // Where the first character lies, the text's width in the dialogs' font at the
        // field's scale, the field's inner width and its margins.
        const auto first = static_cast<short>(LOWORD(SendMessageW(control, EM_POSFROMCHAR, 0, 0)));
        const auto margins = static_cast<DWORD>(SendMessageW(control, EM_GETMARGINS, 0, 0));
        RECT inner;
        GetClientRect(control, &inner);
        std::printf("text %d %d %ld %u %u\n", first, TextWidth(text, DpiOf(control), false),
                    inner.right, LOWORD(margins), HIWORD(margins));
    }
    return TRUE;
}

} // namespace

// Writes the clipboard data of `format` to the file; false when there is none.
bool SaveClipboardData(UINT format, const wchar_t* file) {
    const HANDLE data = GetClipboardData(format);
    const void* bytes = data != nullptr ? GlobalLock(data) : nullptr;
    if (bytes == nullptr) {
        return false;
    }
    const SIZE_T size = GlobalSize(data);
    const HANDLE out = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    const bool ok = out != INVALID_HANDLE_VALUE &&
                    WriteFile(out, bytes, static_cast<DWORD>(size), &written, nullptr) &&
                    written == size;
    if (out != INVALID_HANDLE_VALUE) {
        CloseHandle(out);
    }
    GlobalUnlock(data);
    return ok;
}

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wstring(argv[1]) == L"--clipboard") {
        if (!OpenClipboard(nullptr)) {
            return 1;
        }
        const bool png = SaveClipboardData(RegisterClipboardFormatW(L"PNG"), argv[2]);
        const bool dib = SaveClipboardData(CF_DIB, argv[3]);
        CloseClipboard();
        return png && dib ? 0 : 1;
    }
    if (argc == 3 && std::wstring(argv[1]) == L"--lock") {
        const HANDLE file = CreateFileW(argv[2], GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return 1;
        }
        std::puts("locked");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        CloseHandle(file);
        return 0;
    }
    // Reads the viewer's places in its own device pixels, as Windows gives them to a
    // program that scales itself.
    using SetContextCall = BOOL(WINAPI*)(HANDLE);
    if (const auto aware = User32<SetContextCall>("SetProcessDpiAwarenessContext")) {
        aware(reinterpret_cast<HANDLE>(-4)); // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    }
    if (argc == 4 && std::wstring(argv[1]) == L"--dpi") {
        const HWND form = FindWindowW(L"KadromirForm", argv[3]);
        return form != nullptr && ChangeDpi(form, static_cast<UINT>(_wtoi(argv[2]))) ? 0 : 1;
    }
    if (argc == 4 && std::wstring(argv[1]) == L"--wheel") {
        const HWND form = FindWindowW(L"KadromirForm", argv[3]);
        const HWND drawing =
            form != nullptr ? FindWindowExW(form, nullptr, L"KadromirPaintBox", nullptr) : nullptr;
        if (drawing == nullptr) {
            return 1;
        }
        RECT area;
        GetWindowRect(drawing, &area);
        const int x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
        const auto delta = static_cast<short>(_wtoi(argv[2]));
        return PostMessageW(form, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                            MAKELPARAM(x, y))
                   ? 0
                   : 1;
    }
    if (argc == 4 && std::wstring(argv[1]) == L"--alt") {
        const HWND target = FindWindowW(nullptr, argv[3]);
        if (target == nullptr) {
            return 1;
        }
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        GetGUIThreadInfo(GetWindowThreadProcessId(target, nullptr), &thread);
        const HWND focus = thread.hwndFocus != nullptr ? thread.hwndFocus : target;
        constexpr LPARAM AltHeld = LPARAM{1} << 29; // the context code
        return PostMessageW(focus, WM_SYSCHAR, argv[2][0], AltHeld | 1) ? 0 : 1;
    }
    const bool controls = argc == 3 && std::wstring(argv[1]) == L"--controls";
    const bool keyboard = argc == 3 && std::wstring(argv[1]) == L"--keyboard";
    if (argc == 3 && std::wstring(argv[1]) == L"--message") {
        // The system's dialog class: a message box has its owner's title.
        const HWND box = FindWindowW(L"#32770", argv[2]);
        if (box == nullptr) {
            return 1;
        }
        EnumChildWindows(box, &PrintControl, 0);
        return 0;
    }
    if (argc != 2 && !controls && !keyboard) {
        std::fputs(
            "usage: window_probe [--controls | --keyboard | --message] TITLE | --dpi DPI TITLE | "
            "--wheel DELTA TITLE | "
            "--alt LETTER TITLE | --lock FILE | --clipboard PNG DIB\n",
            stderr);
        return 2;
    }
    if (controls || keyboard) {
        const HWND dialog = FindWindowW(nullptr, argv[2]);
        if (dialog == nullptr) {
            return 1;
        }
        if (keyboard) {
            PrintKeyboard(dialog);
        } else {
            EnumChildWindows(dialog, &PrintControl, 0);
        }
        return 0;
    }
    const HWND form = FindWindowW(L"KadromirForm", argv[1]);
    if (form == nullptr) {
        return 1;
    }
    RECT client;
    GetClientRect(form, &client);
    std::printf("client %ld %ld\n", client.right, client.bottom);
    const HWND drawing = FindWindowExW(form, nullptr, L"KadromirPaintBox", nullptr);
    if (drawing != nullptr) {
        RECT area;
        GetWindowRect(drawing, &area);
        std::printf("drawing %ld %ld %ld %ld\n", area.left, area.top, area.right - area.left,
                    area.bottom - area.top);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&area), 2);
        std::printf("area %ld %ld %ld %ld\n", area.left, area.top, area.right - area.left,
                    area.bottom - area.top);
    }
    PrintParts(form);
    if (drawing != nullptr) {
        PrintAccessibleName(drawing);
    }
    EnumWindows(&PrintPopupMenu, 0);
    std::printf("active %d\n", GetForegroundWindow() == form && IsWindowEnabled(form) ? 1 : 0);
    // Where the keyboard's input goes: the window itself or one of its own.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread);
    std::printf("focus %d\n", thread.hwndFocus != nullptr &&
                                      (thread.hwndFocus == form || IsChild(form, thread.hwndFocus))
                                  ? 1
                                  : 0);
    return 0;
}
