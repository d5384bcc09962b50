// Scales on Win32.
#include "dpi.h"

#include "frame_metrics.h"
#include "system_function.h"

namespace kadromir::ui {
namespace {

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetSystemMetricsForDpiCall = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiCall = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

// The one scale of the system: every monitor's before Windows 8.1.
int SystemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : LogicalDpi;
}

NONCLIENTMETRICSW NonClientMetrics(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    static const auto forDpi =
        SystemFunction<SystemParametersInfoForDpiCall>(L"user32.dll", "SystemParametersInfoForDpi");
    if (forDpi != nullptr &&
        forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
        return metrics;
    }
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // The system's fonts are made for its own scale.
    const int system = SystemDpi();
    for (LOGFONTW* font : {&metrics.lfMessageFont, &metrics.lfStatusFont}) {
        font->lfHeight = MulDiv(font->lfHeight, dpi, system);
    }
    return metrics;
}

} // namespace

int WindowDpi(HWND window) {
    static const auto forWindow =
        SystemFunction<GetDpiForWindowCall>(L"user32.dll", "GetDpiForWindow");
    const UINT dpi = forWindow != nullptr && window != nullptr ? forWindow(window) : 0;
    return dpi != 0 ? static_cast<int>(dpi) : SystemDpi();
}

int PrimaryDpi() {
    static const auto forMonitor =
        SystemFunction<GetDpiForMonitorCall>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    constexpr int EffectiveDpi = 0; // MDT_EFFECTIVE_DPI
    if (forMonitor != nullptr &&
        SUCCEEDED(
            forMonitor(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), EffectiveDpi, &x, &y)) &&
        x != 0) {
        return static_cast<int>(x);
    }
    return SystemDpi();
}

int SystemMetric(int index, int dpi) {
    static const auto forDpi =
        SystemFunction<GetSystemMetricsForDpiCall>(L"user32.dll", "GetSystemMetricsForDpi");
    if (forDpi != nullptr) {
        return forDpi(index, static_cast<UINT>(dpi));
    }
    return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}

void AdjustWindowRectAt(RECT& rect, DWORD style, bool menu, DWORD extendedStyle, int dpi) {
    static const auto forDpi =
        SystemFunction<AdjustWindowRectExForDpiCall>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (forDpi == nullptr ||
        !forDpi(&rect, style, menu ? TRUE : FALSE, extendedStyle, static_cast<UINT>(dpi))) {
        AdjustWindowRectEx(&rect, style, menu ? TRUE : FALSE, extendedStyle);
    }
}

HFONT CreateMessageFont(int dpi) {
    const NONCLIENTMETRICSW metrics = NonClientMetrics(dpi);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

HFONT CreateStatusFont(int dpi) {
    const NONCLIENTMETRICSW metrics = NonClientMetrics(dpi);
    return CreateFontIndirectW(&metrics.lfStatusFont);
}

} // namespace kadromir::ui
