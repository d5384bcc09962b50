// The floor for the Windows form's start-up and steps: a bare Win32 program that does
// only what the viewer does on screen, with the same parts: a window with a menu bar,
// a toolbar of three buttons with the system's images and a status line, that paints a
// 256 x 256 picture (a BMP the system reads) stretched over its client area, and shows
// the next picture on Right.
// With --full-screen, the floor for a step in full screen: a frameless window over the
// monitor, nothing else in it, that shows each precomputed screen-sized image (the
// picture at its multiple on its border) with one StretchDIBits.
// Usage: bare_viewer [--full-screen] FIRST.bmp SECOND.bmp
#include <windows.h>

#include <commctrl.h>

namespace {

HBITMAP Pictures[2] = {};
int Shown = 0;
HWND Toolbar = nullptr, Status = nullptr;
bool FullScreen = false;

// The whole screen-sized image, as it is.
void PaintScreen(HDC target) {
    DIBSECTION shown{};
    GetObjectW(Pictures[Shown], sizeof shown, &shown);
    BITMAPINFO info{};
    info.bmiHeader = shown.dsBmih;
    const int width = shown.dsBm.bmWidth, height = shown.dsBm.bmHeight;
    StretchDIBits(target, 0, 0, width, height, 0, 0, width, height, shown.dsBm.bmBits, &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (!FullScreen) {
            SendMessageW(Toolbar, TB_AUTOSIZE, 0, 0);
            SendMessageW(Status, WM_SIZE, 0, 0);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RIGHT || FullScreen) {
            Shown = 1 - Shown;
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
        }
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC target = BeginPaint(window, &paint);
        if (FullScreen) {
            PaintScreen(target);
            EndPaint(window, &paint);
            return 0;
        }
        RECT client, bar, line;
        GetClientRect(window, &client);
        GetWindowRect(Toolbar, &bar);
        GetWindowRect(Status, &line);
        const int top = bar.bottom - bar.top;
        const int height = client.bottom - top - (line.bottom - line.top);
        FillRect(target, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const HDC source = CreateCompatibleDC(target);
        const HGDIOBJ previous = SelectObject(source, Pictures[Shown]);
        SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, 15, top + 15, client.right - 30, height - 30, source, 0, 0, 256, 256,
                   SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

int RunMessages() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    FullScreen = count > 1 && lstrcmpW(arguments[1], L"--full-screen") == 0;
    const int first = FullScreen ? 2 : 1;
    if (count < first + 2) {
        return 2;
    }
    for (int i = 0; i < 2; ++i) {
        Pictures[i] = static_cast<HBITMAP>(LoadImageW(nullptr, arguments[first + i], IMAGE_BITMAP,
                                                      0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW type{};
    type.lpfnWndProc = &Procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = L"BareViewer";
    RegisterClassW(&type);
    if (FullScreen) {
        const HWND window = CreateWindowExW(
            0, L"BareViewer", L"Кадромир", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
            GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
        ShowWindow(window, show);
        UpdateWindow(window);
        return RunMessages();
    }
    const HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 1, L"Вид");
    AppendMenuW(menu, MF_STRING, 2, L"Настройки");
    AppendMenuW(menu, MF_STRING, 3, L"О программе");
    // In the middle of the screen, as the viewer starts (and where the pointer is).
    const HWND window = CreateWindowExW(0, L"BareViewer", L"Кадромир", WS_OVERLAPPEDWINDOW,
                                        (GetSystemMetrics(SM_CXSCREEN) - 304) / 2,
                                        (GetSystemMetrics(SM_CYSCREEN) - 423) / 2, 304, 423,
                                        nullptr, menu, instance, nullptr);
    Toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                              WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST, 0, 0, 0, 0,
                              window, nullptr, instance, nullptr);
    SendMessageW(Toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(Toolbar, TB_LOADIMAGES, IDB_STD_SMALL_COLOR,
                 reinterpret_cast<LPARAM>(HINST_COMMCTRL));
    const int history = static_cast<int>(SendMessageW(Toolbar, TB_LOADIMAGES, IDB_HIST_SMALL_COLOR,
                                                      reinterpret_cast<LPARAM>(HINST_COMMCTRL)));
    const wchar_t* texts[] = {L"Открыть", L"Предыдущее", L"Следующее"};
    const int images[] = {STD_FILEOPEN, history + HIST_BACK, history + HIST_FORWARD};
    for (int i = 0; i < 3; ++i) {
        TBBUTTON button{};
        button.iBitmap = images[i];
        button.idCommand = 100 + i;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        button.iString = reinterpret_cast<INT_PTR>(texts[i]);
        SendMessageW(Toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    Status = CreateWindowExW(0, STATUSCLASSNAMEW, L"Экран: Ширина=256, Высота=279",
                             WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window, nullptr, instance, nullptr);
    ShowWindow(window, show);
    UpdateWindow(window);
    return RunMessages();
}
