#pragma once

#include <windows.h>

#include <functional>

namespace kadromir::ui {

// Runs the thread's messages until `finished` says so: each form's accelerators come
// before the window sees the key, a dialog's keys move between its controls, and when
// the queue runs empty every form's idle handlers run before the thread waits.
// A WM_QUIT ends it too, and is left for any loop outside it. Its exit code.
int RunMessages(const std::function<bool()>& finished);

// The message a dialog is asked before its keys go further: a letter (wParam) typed
// with Alt, or alone on a control that takes no text (lParam 1); nonzero where a control
// of the dialog took it as its mnemonic. A registered message: a window of another
// class (the system's file dialogs) never mistakes it for one of its own.
UINT DialogMnemonicMessage();

} // namespace kadromir::ui
