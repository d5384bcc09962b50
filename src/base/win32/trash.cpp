// The Recycle Bin, through the shell as Explorer uses it: a file sent there can come back
// through Explorer's "Restore" too, and this program takes it back the same way (the
// bin's own item and its restore command), so the bin keeps no record of it after.
#include "base/file_operations.h"

#include "base/path_rules.h"
#include "wide.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>

namespace kadromir {
namespace {

// A path as the shell's file operations take it: whole, without the "\\?\" form.
std::wstring FullPath(const std::string& path) {
    const std::wstring wide = Wide(path);
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        return wide;
    }
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(wide.c_str(), length, full.data(), nullptr));
    return full;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring TextOf(STRRET& text, PCUITEMID_CHILD item) {
    wchar_t* value = nullptr;
    std::wstring result;
    if (SUCCEEDED(StrRetToStrW(&text, item, &value)) && value != nullptr) {
        result = value;
        CoTaskMemFree(value);
    }
    return result;
}

// Releases a COM object when it goes.
template <typename T> struct Held {
    T* Object = nullptr;
    ~Held() {
        if (Object != nullptr) {
            Object->Release();
        }
    }
    T* operator->() const { return Object; }
};

// The bin's item of the file once at `original`: its folder (the bin's column
// "Original Location") and its name agree; the last one listed where several do.
PITEMID_CHILD FindInBin(IShellFolder2& bin, const std::wstring& original) {
    const std::wstring folder = original.substr(0, original.find_last_of(L"\\/"));
    const std::wstring name = original.substr(original.find_last_of(L"\\/") + 1);
    const std::wstring stem = name.substr(0, name.find_last_of(L'.'));
    Held<IEnumIDList> items;
    if (bin.EnumObjects(nullptr, SHCONTF_NONFOLDERS, &items.Object) != S_OK ||
        items.Object == nullptr) {
        return nullptr;
    }
    PITEMID_CHILD found = nullptr;
    PITEMID_CHILD item = nullptr;
    while (items->Next(1, &item, nullptr) == S_OK) {
        SHELLDETAILS from{};
        STRRET shown{};
        bool match = SUCCEEDED(bin.GetDetailsOf(item, 1, &from)) &&
                     SUCCEEDED(bin.GetDisplayNameOf(item, SHGDN_INFOLDER, &shown));
        if (match) {
            const std::wstring itemFolder = TextOf(from.str, item);
            const std::wstring itemName = TextOf(shown, item);
            // Explorer may hide a known extension in the name it shows.
            match = SameText(itemFolder, folder) &&
                    (SameText(itemName, name) || SameText(itemName, stem));
        }
        if (match) {
            CoTaskMemFree(found);
            found = item;
        } else {
            CoTaskMemFree(item);
        }
    }
    return found;
}

// The item's "Restore": the verb "undelete" where the menu names its verbs, else the
// menu's first command, which is the restore in the bin's own menu.
bool Restore(IShellFolder2& bin, PCUITEMID_CHILD item) {
    Held<IContextMenu> menu;
    if (FAILED(bin.GetUIObjectOf(nullptr, 1, &item, IID_IContextMenu, nullptr,
                                 reinterpret_cast<void**>(&menu.Object))) ||
        menu.Object == nullptr) {
        return false;
    }
    const HMENU popup = CreatePopupMenu();
    if (popup == nullptr) {
        return false;
    }
    // Command numbers from 0: the same number is then the command's offset, as
    // InvokeCommand takes it.
    UINT command = 0;
    bool chosen = false;
    if (SUCCEEDED(menu->QueryContextMenu(popup, 0, 0, 0x7FFF, CMF_NORMAL))) {
        const int count = GetMenuItemCount(popup);
        for (int i = 0; i < count && !chosen; ++i) {
            const UINT id = GetMenuItemID(popup, i);
            wchar_t verb[64] = {};
            if (id != UINT(-1) &&
                SUCCEEDED(menu->GetCommandString(id, GCS_VERBW, nullptr,
                                                 reinterpret_cast<char*>(verb), 64)) &&
                lstrcmpiW(verb, L"undelete") == 0) {
                command = id;
                chosen = true;
            }
        }
        if (!chosen && count > 0 && GetMenuItemID(popup, 0) != UINT(-1)) {
            command = GetMenuItemID(popup, 0);
            chosen = true;
        }
    }
    DestroyMenu(popup);
    if (!chosen) {
        return false;
    }
    CMINVOKECOMMANDINFO invoke{};
    invoke.cbSize = sizeof invoke;
    invoke.fMask = CMIC_MASK_FLAG_NO_UI;
    invoke.lpVerb = MAKEINTRESOURCEA(command);
    invoke.nShow = SW_SHOWNORMAL;
    return SUCCEEDED(menu->InvokeCommand(&invoke));
}

// COM on this thread for as long as it is needed.
struct ComUse {
    HRESULT Started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ~ComUse() {
        if (SUCCEEDED(Started)) {
            CoUninitialize();
        }
    }
};

} // namespace

TrashOutcome MoveToTrash(const std::string& path) {
    const std::wstring full = FullPath(path);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return {FileError::Missing, {}};
    }
    // A volume with no Recycle Bin (a share, a removable disk of some kinds): the bin
    // would delete the file for good, so it is not asked.
    std::wstring root(MAX_PATH + 1, L'\0');
    SHQUERYRBINFO binInfo{};
    binInfo.cbSize = sizeof binInfo;
    if (!GetVolumePathNameW(full.c_str(), root.data(), MAX_PATH + 1) ||
        FAILED(SHQueryRecycleBinW(root.c_str(), &binInfo))) {
        return {FileError::NoTrash, {}};
    }
    std::wstring from = full;
    from.push_back(L'\0'); // the list ends with a second terminator
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // Should the bin not take it after all, the shell asks before it deletes for good.
    operation.fFlags =
        FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT | FOF_WANTNUKEWARNING;
    const int result = SHFileOperationW(&operation);
    if (Exists(full)) {
        // 5 and 0x78 (DE_ACCESSDENIEDSRC): the folder or the file may not be changed.
        return {result == 5 || result == 0x78 || result == ERROR_SHARING_VIOLATION
                    ? FileError::Denied
                    : FileError::Failed,
                {}};
    }
    if (result != 0 || operation.fAnyOperationsAborted) {
        return {FileError::Failed, {}};
    }
    return {FileError::None, {path, {}, {}}};
}

FileError RestoreFromTrash(const TrashedFile& trashed) {
    const std::wstring original = FullPath(trashed.Original);
    if (Exists(original)) {
        return FileError::Taken;
    }
    const ComUse com;
    Held<IShellFolder> desktop;
    PIDLIST_ABSOLUTE location = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop.Object)) ||
        FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &location))) {
        return FileError::Failed;
    }
    Held<IShellFolder2> bin;
    const HRESULT bound = desktop->BindToObject(location, nullptr, IID_IShellFolder2,
                                                reinterpret_cast<void**>(&bin.Object));
    CoTaskMemFree(location);
    if (FAILED(bound) || bin.Object == nullptr) {
        return FileError::Failed;
    }
    const PITEMID_CHILD item = FindInBin(*bin.Object, original);
    if (item == nullptr) {
        return FileError::Missing;
    }
    const bool restored = Restore(*bin.Object, item);
    CoTaskMemFree(item);
    return restored && Exists(original) ? FileError::None : FileError::Failed;
}

} // namespace kadromir
