// The form's window on Win32.
#include "form_window.h"
#include "window_class.h"

#include "base/screen_geometry.h"
#include "base/win32/wide.h"
#include "dpi.h"
#include "keys_win32.h"
#include "system_function.h"

#include <commctrl.h>
#include <dwmapi.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

namespace kadromir::ui {
namespace {

constexpr wchar_t ClassName[] = L"KadromirForm";
constexpr wchar_t FormProperty[] = L"KadromirFormWindow";
constexpr DWORD Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD ExtendedStyle = WS_EX_ACCEPTFILES;

COLORREF ColourRef(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Rect RectOf(const RECT& r) {
    return RectFromEdges(r.left, r.top, r.right, r.bottom);
}

} // namespace

FormWindow::FormWindow(const std::string& caption) : FaceForm(new Form(*this)) {
    RegisterWindowClass(ClassName, &FormWindow::Procedure);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    BackgroundBrush = CreateSolidBrush(ColourRef(Background));
    Window = CreateWindowExW(ExtendedStyle, ClassName, Wide(caption).c_str(), Style, CW_USEDEFAULT,
                             CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance, this);
    Dpi = WindowDpi(Window);
}

FormWindow::~FormWindow() {
    if (BackgroundBrush != nullptr) {
        DeleteObject(BackgroundBrush);
    }
    if (StatusFont != nullptr) {
        DeleteObject(StatusFont);
    }
}

FormWindow* FormWindow::Of(HWND window) {
    return window != nullptr ? static_cast<FormWindow*>(GetPropW(window, FormProperty)) : nullptr;
}

std::vector<FormWindow*> FormWindow::AllOfThisThread() {
    std::vector<FormWindow*> forms;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL {
            if (FormWindow* form = Of(window)) {
                reinterpret_cast<std::vector<FormWindow*>*>(list)->push_back(form);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&forms));
    return forms;
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->Window = window;
        SetPropW(window, FormProperty, self);
    }
    FormWindow* self = Of(window);
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        RemovePropW(window, FormProperty);
        delete self; // the form goes with its window
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_NOTIFY || message == WM_CONTEXTMENU) {
        // A copy: a handler may add or remove handlers.
        const auto handlers = MessageHandlers;
        for (const auto& [key, handler] : handlers) {
            LRESULT result = 0;
            if (handler(message, wParam, lParam, result)) {
                return result;
            }
        }
    }
    switch (message) {
    case WM_CLOSE:
        if (FaceForm->OnCloseRequest) {
            FaceForm->OnCloseRequest();
        }
        DestroyWindow(Window);
        return 0;
    case WM_DESTROY:
        // What was made for the window goes first, while every control is still there.
        FaceForm->ReleaseOwned();
        Alive.reset();
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(Window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, BackgroundBrush);
        return 1;
    }
    case WM_DPICHANGED:
        DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_SIZE:
        if (StatusLine != nullptr) {
            SendMessageW(StatusLine, WM_SIZE, 0, 0);
        }
        for (HWND child = GetWindow(Window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            if (lstrcmpiW(name, TOOLBARCLASSNAMEW) == 0) {
                SendMessageW(child, TB_AUTOSIZE, 0, 0);
            }
        }
        if (wParam != SIZE_MINIMIZED && FaceForm->OnClientResize) {
            FaceForm->OnClientResize();
        }
        return 0;
    case WM_SYSCOMMAND:
        if (FaceForm->OnSystemCommand) {
            switch (wParam & 0xFFF0) {
            case SC_MINIMIZE:
                FaceForm->OnSystemCommand(SystemCommand::Minimize);
                break;
            case SC_MAXIMIZE:
                FaceForm->OnSystemCommand(SystemCommand::Maximize);
                break;
            case SC_RESTORE:
                FaceForm->OnSystemCommand(SystemCommand::Restore);
                break;
            default:
                break;
            }
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (FaceForm->OnKeyDown) {
            FaceForm->OnKeyDown(KeyEventOf(wParam, lParam));
        }
        // Shift+F10 is the context-menu key's twin, which the form's key handler has
        // taken: the system would open the menu bar on its release as well.
        if (message == WM_KEYDOWN || (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0)) {
            return 0;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // The context-menu key went to the form's key handler on its press; the system
        // would ask for a context menu once more on its release.
        if (wParam == VK_APPS) {
            return 0;
        }
        break;
    case WM_CHAR:
        // A character beyond the first plane comes in two halves.
        if (IS_HIGH_SURROGATE(wParam)) {
            PendingHalf = static_cast<wchar_t>(wParam);
            return 0;
        }
        if (FaceForm->OnCharacter && wParam >= 0x20 && wParam != 0x7F) {
            std::wstring typed;
            if (IS_LOW_SURROGATE(wParam) && PendingHalf != 0) {
                typed += PendingHalf;
            }
            typed += static_cast<wchar_t>(wParam);
            FaceForm->OnCharacter(Narrow(typed));
        }
        PendingHalf = 0;
        return 0;
    case WM_MOUSEWHEEL: {
        // The wheel reaches the window with the keyboard: it goes on to the child under
        // the pointer.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(Window, &at);
        const HWND child = ChildWindowFromPointEx(Window, at, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
        if (child != nullptr && child != Window) {
            return SendMessageW(child, message, wParam, lParam);
        }
        break;
    }
    case WM_DROPFILES: {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        std::string joined;
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
            if (!name.empty()) {
                joined += (joined.empty() ? "" : "\r") + Narrow(name);
            }
        }
        DragFinish(drop);
        if (!joined.empty() && FaceForm->OnFilesDropped) {
            FaceForm->OnFilesDropped(joined);
        }
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(Window, message, wParam, lParam);
}

void FormWindow::AddMessageHandler(const void* key, MessageHandler handler) {
    MessageHandlers.emplace_back(key, std::move(handler));
}

void FormWindow::RemoveMessageHandler(const void* key) {
    std::erase_if(MessageHandlers, [key](const auto& entry) { return entry.first == key; });
}

void FormWindow::SetAccelerator(const void* key, const Shortcut& shortcut,
                                std::function<void()> run) {
    std::erase_if(Accelerators, [key](const Accelerator& entry) { return entry.Key == key; });
    if (!shortcut.Empty()) {
        Accelerators.push_back({key, shortcut, std::move(run)});
    }
}

bool FormWindow::RunAccelerator(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
        return false;
    }
    const KeyEvent key = KeyEventOf(message.wParam, message.lParam);
    for (const Accelerator& entry : Accelerators) {
        if (ShortcutMatches(entry.Keys, key)) {
            const auto run = entry.Run; // the accelerator may be replaced while it runs
            run();
            return true;
        }
    }
    return false;
}

void FormWindow::SetMenuBar(HMENU menu) {
    // The client area keeps its size; the window grows by the bar.
    const int width = DeviceClientWidth(), height = DeviceClientHeight();
    SetMenu(Window, menu);
    SetDeviceClientSize(width, height);
}

void FormWindow::AddScaleHandler(const void* key, std::function<void()> handler) {
    ScaleHandlers.emplace_back(key, std::move(handler));
}

void FormWindow::RemoveScaleHandler(const void* key) {
    std::erase_if(ScaleHandlers, [key](const auto& entry) { return entry.first == key; });
}

void FormWindow::DpiChanged(int dpi, const RECT& suggested) {
    // The system's suggestion keeps the window's logical size at the new scale; the
    // layout then gives in logical pixels what it gave before.
    Dpi = dpi;
    SetStatusFont();
    const auto handlers = ScaleHandlers;
    for (const auto& [key, handler] : handlers) {
        handler();
    }
    SetWindowPos(Window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetStatusFont() {
    if (StatusLine == nullptr) {
        return;
    }
    const HFONT previous = StatusFont;
    StatusFont = CreateStatusFont(Dpi);
    SendMessageW(StatusLine, WM_SETFONT, reinterpret_cast<WPARAM>(StatusFont), TRUE);
    if (previous != nullptr) {
        DeleteObject(previous);
    }
}

void FormWindow::AddIdleHandler(const void* key, std::function<void()> handler) {
    IdleHandlers.emplace_back(key, std::move(handler));
}

void FormWindow::RemoveIdleHandler(const void* key) {
    std::erase_if(IdleHandlers, [key](const auto& entry) { return entry.first == key; });
}

void FormWindow::RunIdleHandlers() {
    const auto handlers = IdleHandlers;
    for (const auto& [key, handler] : handlers) {
        handler();
    }
}

void FormWindow::SetCaption(const std::string& caption) {
    SetWindowTextW(Window, Wide(caption).c_str());
}

std::string FormWindow::Caption() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(Window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

Margins FormWindow::Invisible() const {
    RECT window, drawn;
    GetWindowRect(Window, &window);
    std::optional<Rect> frame;
    using DwmGetWindowAttributeCall = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
    static const auto frameBounds =
        SystemFunction<DwmGetWindowAttributeCall>(L"dwmapi.dll", "DwmGetWindowAttribute");
    if (IsWindowVisible(Window) && frameBounds != nullptr &&
        SUCCEEDED(frameBounds(Window, DWMWA_EXTENDED_FRAME_BOUNDS, &drawn, sizeof drawn))) {
        frame = RectOf(drawn);
    }
    return InvisibleBorder(RectOf(window), frame);
}

Margins FormWindow::Frame() const {
    RECT empty{0, 0, 0, 0};
    AdjustWindowRectAt(empty, static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_STYLE)),
                       GetMenu(Window) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_EXSTYLE)), Dpi);
    return FrameOfAdjustedEmptyRect(RectOf(empty));
}

Rect FormWindow::OuterBounds() const {
    if (FullScreenOn) {
        return Normal.Outer;
    }
    RECT window;
    GetWindowRect(Window, &window);
    return ToLogical(VisibleBounds(RectOf(window), Invisible()), Dpi);
}

void FormWindow::SetOuterBounds(const Rect& bounds) {
    if (FullScreenOn) {
        Normal.Outer = bounds;
        Normal.SetWhileFull = true;
        return;
    }
    const Rect window = WindowRectFor(ToDevice(bounds, Dpi), Invisible());
    SetWindowPos(Window, nullptr, window.Left, window.Top, window.Width, window.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

int FormWindow::StatusHeight() const {
    if (StatusLine == nullptr || FullScreenOn) {
        return 0;
    }
    RECT status;
    GetWindowRect(StatusLine, &status);
    return status.bottom - status.top;
}

void FormWindow::SetFullScreen(bool on) {
    if (on == FullScreenOn) {
        return;
    }
    // Drawn once, when it is all done: the frame never shows half changed.
    SendMessageW(Window, WM_SETREDRAW, FALSE, 0);
    if (on) {
        Normal.Style = GetWindowLongPtrW(Window, GWL_STYLE);
        Normal.MenuBar = GetMenu(Window);
        Normal.Placement.length = sizeof Normal.Placement;
        GetWindowPlacement(Window, &Normal.Placement);
        Normal.Outer = OuterBounds();
        Normal.SetWhileFull = false;
        FullScreenOn = true;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& screen = monitor.rcMonitor;
        SetWindowLongPtrW(Window, GWL_STYLE,
                          (Normal.Style & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)) | WS_POPUP);
        SetMenu(Window, nullptr);
        ShowChrome(false);
        SetWindowPos(Window, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                     screen.bottom - screen.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    } else {
        FullScreenOn = false;
        SetWindowLongPtrW(Window, GWL_STYLE, Normal.Style);
        SetMenu(Window, Normal.MenuBar);
        ShowChrome(true);
        SetWindowPlacement(Window, &Normal.Placement);
        SetWindowPos(Window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        if (Normal.SetWhileFull && !IsZoomed(Window)) {
            SetOuterBounds(Normal.Outer);
        }
    }
    SendMessageW(Window, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(Window, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The client's size may stay the same while what covers it changes.
    if (FaceForm->OnClientResize) {
        FaceForm->OnClientResize();
    }
}

void FormWindow::ShowChrome(bool shown) {
    if (StatusLine != nullptr) {
        ShowWindow(StatusLine, shown ? SW_SHOWNA : SW_HIDE);
    }
    for (HWND child = GetWindow(Window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (lstrcmpiW(name, TOOLBARCLASSNAMEW) == 0) {
            ShowWindow(child, shown ? SW_SHOWNA : SW_HIDE);
        }
    }
}

int FormWindow::DeviceClientWidth() const {
    RECT client;
    GetClientRect(Window, &client);
    return client.right;
}

int FormWindow::DeviceClientHeight() const {
    RECT client;
    GetClientRect(Window, &client);
    return std::max(0, static_cast<int>(client.bottom) - StatusHeight());
}

int FormWindow::ClientWidth() const {
    return ToLogical(DeviceClientWidth(), Dpi);
}

int FormWindow::ClientHeight() const {
    return ToLogical(DeviceClientHeight(), Dpi);
}

void FormWindow::SetClientSize(int width, int height) {
    SetDeviceClientSize(ToDevice(width, Dpi), ToDevice(height, Dpi));
}

void FormWindow::SetDeviceClientSize(int width, int height) {
    // Twice at most: a menu bar that wraps onto a second line takes more than the
    // frame arithmetic foretells, and the second request counts it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        RECT window;
        GetWindowRect(Window, &window);
        const Rect size = WindowSizeForClient(width, height, Frame(), StatusHeight());
        const int extraWidth = attempt == 0 ? 0 : width - DeviceClientWidth();
        const int extraHeight = attempt == 0 ? 0 : height - DeviceClientHeight();
        if (attempt == 1 && extraWidth == 0 && extraHeight == 0) {
            return;
        }
        const int outerWidth =
            attempt == 0 ? size.Width : (window.right - window.left) + extraWidth;
        const int outerHeight =
            attempt == 0 ? size.Height : (window.bottom - window.top) + extraHeight;
        SetWindowPos(Window, nullptr, 0, 0, outerWidth, outerHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void FormWindow::MoveClient(int left, int top) {
    RECT window;
    GetWindowRect(Window, &window);
    POINT origin{0, 0};
    ClientToScreen(Window, &origin);
    SetWindowPos(Window, nullptr, ToDevice(left, Dpi) - (origin.x - window.left),
                 ToDevice(top, Dpi) - (origin.y - window.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::CentreOnPointerDisplay() {
    // In device pixels: the display's own.
    const Rect screen = PointerDisplay();
    RECT window;
    GetWindowRect(Window, &window);
    const Margins invisible = Invisible();
    const Rect outer = VisibleBounds(RectOf(window), invisible);
    const Position at = CentredPosition({screen.Left, screen.Top, screen.Width, screen.Height},
                                        outer.Width, outer.Height);
    const Rect placed = WindowRectFor({at.Left, at.Top, outer.Width, outer.Height}, invisible);
    SetWindowPos(Window, nullptr, placed.Left, placed.Top, placed.Width, placed.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetBackgroundColour(std::uint32_t colour) {
    Background = colour;
    if (BackgroundBrush != nullptr) {
        DeleteObject(BackgroundBrush);
    }
    BackgroundBrush = CreateSolidBrush(ColourRef(colour));
    InvalidateRect(Window, nullptr, TRUE);
}

void FormWindow::SetStatusText(const std::string& text) {
    if (StatusLine == nullptr) {
        const int width = DeviceClientWidth(), height = DeviceClientHeight();
        StatusLine = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0,
                                     0, Window, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(StatusLine, SB_SIMPLE, TRUE, 0);
        SetStatusFont();
        SetDeviceClientSize(width, height);
    }
    SendMessageW(StatusLine, SB_SETTEXTW, SB_SIMPLEID,
                 reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

std::string FormWindow::StatusText() const {
    if (StatusLine == nullptr) {
        return {};
    }
    const auto length = LOWORD(SendMessageW(StatusLine, SB_GETTEXTLENGTHW, SB_SIMPLEID, 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(StatusLine, SB_GETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return Narrow(text);
}

} // namespace kadromir::ui
