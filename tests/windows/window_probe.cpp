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
//   images SIDE                    the toolbar's images' side in pixels
//   accessible NAME                the drawing area's name through the system's
//                                  accessibility call (AccessibleObjectFromWindow)
//   popup LEFT TOP                 a pop-up menu on screen, where it is
//   active ACTIVE                  1 when the window is in front and takes input (no
//                                  modal dialog holds it)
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
        std::printf("images %d\n", static_cast<int>(reinterpret_cast<INT_PTR>(
                                       GetPropW(toolbar, L"KadromirImageSide"))));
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
    return 0;
}
