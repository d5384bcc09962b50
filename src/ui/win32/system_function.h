#pragma once

// A function of a system DLL looked up when it is first wanted: for calls that older
// versions of Windows lack, and for DLLs the program seldom needs, which it then does
// not load at every start.

#include <windows.h>

namespace kadromir::ui {

template <typename Function> Function SystemFunction(const wchar_t* module, const char* name) {
    HMODULE library = GetModuleHandleW(module);
    if (library == nullptr) {
        library = LoadLibraryExW(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    const FARPROC found = library != nullptr ? GetProcAddress(library, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

} // namespace kadromir::ui
