#pragma once

// Scales on Win32: the DPI of a window's monitor and the system's metrics and fonts at a
// DPI, through the calls of Windows 10 where it has them and the system's one scale
// where it has not.

#include <windows.h>

namespace kadromir::ui {

// The DPI of the monitor the window is on.
int WindowDpi(HWND window);
// The DPI of the primary monitor.
int PrimaryDpi();
// A system metric (GetSystemMetrics' index) at `dpi`.
int SystemMetric(int index, int dpi);
// AdjustWindowRectEx at `dpi`.
void AdjustWindowRectAt(RECT& rect, DWORD style, bool menu, DWORD extendedStyle, int dpi);
// The system's message font (what dialogs and controls use) and its status font, made
// for `dpi`; the caller deletes it.
HFONT CreateMessageFont(int dpi);
HFONT CreateStatusFont(int dpi);

} // namespace kadromir::ui
