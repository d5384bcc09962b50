// Message boxes and the save dialog on Win32.
#include "ui/dialogs.h"

#include "base/win32/wide.h"
#include "file_dialogs.h"
#include "form_window.h"
#include "ui/mnemonic.h"

namespace kadromir::ui {

namespace {

// As a message box of this thread comes up: its button answers to Alt and its first
// letter, as the menus and the dialog do.
LRESULT CALLBACK MarkMessageBoxButton(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        wchar_t type[16] = {};
        GetClassNameW(box, type, 16);
        if (const HWND ok = GetDlgItem(box, IDOK);
            ok != nullptr && lstrcmpW(type, L"#32770") == 0) {
            wchar_t text[64] = {};
            GetWindowTextW(ok, text, 64);
            SetWindowTextW(ok, Wide(MarkedAtFirstCharacter(Narrow(text))).c_str());
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void ShowMessage(Form& owner, const std::string& caption, const std::string& text,
                 MessageKind kind) {
    const HHOOK hook =
        SetWindowsHookExW(WH_CBT, &MarkMessageBoxButton, nullptr, GetCurrentThreadId());
    MessageBoxW(owner.Window().Handle(), Wide(text).c_str(), Wide(caption).c_str(),
                MB_OK | MB_SETFOREGROUND | (kind == MessageKind::Warning ? MB_ICONWARNING : 0));
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);
    }
}

bool AskYesNo(Form& owner, const std::string& caption, const std::string& text) {
    return MessageBoxW(owner.Window().Handle(), Wide(text).c_str(), Wide(caption).c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SETFOREGROUND) == IDYES;
}

std::optional<std::string> AskFolder(Form& owner, const std::string& title,
                                     const std::string& start) {
    return RunFolderDialog(owner.Window().Handle(), title, start);
}

std::optional<std::string> AskSavePath(Form& owner, const SaveRequest& request) {
    return RunFileDialog({owner.Window().Handle(), true, request.Title, request.Description,
                          "*." + request.Extension, request.Directory, request.FileName,
                          request.Extension});
}

} // namespace kadromir::ui
