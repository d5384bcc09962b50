// The common file dialogs on Win32.
#include "file_dialogs.h"

#include "base/win32/wide.h"
#include "system_function.h"

#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace kadromir::ui {

std::optional<std::string> RunFileDialog(const FileDialogRequest& request) {
    // The filter: the description and its patterns, each ended by a zero, the list by
    // another.
    std::wstring filter = Wide(request.Description);
    filter += L'\0';
    filter += Wide(request.Patterns);
    filter += std::wstring(2, L'\0');
    std::wstring file = Wide(request.FileName);
    file.resize(32768, L'\0'); // the longest path Windows takes
    const std::wstring title = Wide(request.Title);
    const std::wstring directory = Wide(request.Directory);
    const std::wstring extension = Wide(request.Extension);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = request.Owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = directory.empty() ? nullptr : directory.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER |
                   (request.Save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    // The common dialogs' DLL (and the printing DLLs it brings) is loaded when a dialog is
    // first asked for, not at every start.
    using FileDialogCall = BOOL(WINAPI*)(OPENFILENAMEW*);
    const auto run = SystemFunction<FileDialogCall>(
        L"comdlg32.dll", request.Save ? "GetSaveFileNameW" : "GetOpenFileNameW");
    if (run == nullptr || !run(&dialog)) {
        return std::nullopt;
    }
    file.resize(wcslen(file.c_str()));
    return Narrow(file);
}

std::optional<std::string> RunFolderDialog(HWND owner, const std::string& title,
                                           const std::string& start) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::optional<std::string> chosen;
    IFileOpenDialog* dialog = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IFileOpenDialog, reinterpret_cast<void**>(&dialog)))) {
        FILEOPENDIALOGOPTIONS options = 0;
        dialog->GetOptions(&options);
        dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                           FOS_NOCHANGEDIR);
        if (!title.empty()) {
            dialog->SetTitle(Wide(title).c_str());
        }
        IShellItem* folder = nullptr;
        if (!start.empty() &&
            SUCCEEDED(SHCreateItemFromParsingName(Wide(start).c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(&folder)))) {
            dialog->SetFolder(folder);
            folder->Release();
        }
        IShellItem* result = nullptr;
        wchar_t* path = nullptr;
        if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&result)) &&
            SUCCEEDED(result->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
            std::string text = Narrow(path);
            if (!text.empty() && text.back() != '\\' && text.back() != '/') {
                text += '\\';
            }
            chosen = text;
        }
        CoTaskMemFree(path);
        if (result != nullptr) {
            result->Release();
        }
        dialog->Release();
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return chosen;
}

} // namespace kadromir::ui
