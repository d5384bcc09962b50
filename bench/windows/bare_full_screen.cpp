// The floor for a step in full screen on the Windows form: a bare Win32 program whose
// frameless window covers the monitor and, on each key, shows the other of two
// precomputed screen-sized images with one StretchDIBits, and nothing else.
// Usage: bare_full_screen FIRST.bmp SECOND.bmp (each the screen's size)
#include <windows.h>

namespace {

struct Image {
    DIBSECTION section{};
    HBITMAP bitmap = nullptr;
};
Image Images[2];
int Shown = 0;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        Shown = 1 - Shown;
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC target = BeginPaint(window, &paint);
        const DIBSECTION& shown = Images[Shown].section;
        BITMAPINFO info{};
        info.bmiHeader = shown.dsBmih;
        const int width = shown.dsBm.bmWidth, height = shown.dsBm.bmHeight;
        StretchDIBits(target, 0, 0, width, height, 0, 0, width, height, shown.dsBm.bmBits, &info,
                      DIB_RGB_COLORS, SRCCOPY);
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

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count < 3) {
        return 2;
    }
    for (int i = 0; i < 2; ++i) {
        Images[i].bitmap = static_cast<HBITMAP>(LoadImageW(
            nullptr, arguments[i + 1], IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        if (Images[i].bitmap == nullptr ||
            GetObjectW(Images[i].bitmap, sizeof Images[i].section, &Images[i].section) == 0) {
            return 1;
        }
    }
    WNDCLASSW type{};
    type.lpfnWndProc = &Procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = L"BareFullScreen";
    RegisterClassW(&type);
    const HWND window = CreateWindowExW(
        0, L"BareFullScreen", L"Кадромир", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
        GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
