#pragma once

// What the DLL writes into the user's part of the registry (no administrator needed),
// as one table: regsvr32 writes it, regsvr32 /u takes every entry away again.

#include <windows.h>

#include <string>
#include <vector>

namespace kadromir::shell {

struct RegistryEntry {
    enum class Kind { Text, Number, Bytes };
    // Below HKEY_CURRENT_USER.
    std::wstring Key;
    // Empty: the key's default value.
    std::wstring Name;
    Kind Type = Kind::Text;
    std::wstring Text;
    DWORD Number = 0;
    std::vector<BYTE> Bytes;
    // A key that is ours alone, taken away whole at the undo; otherwise only the value
    // goes, and only while it is still ours.
    bool OwnKey = false;
};

// Every entry, the DLL at `dllPath`.
std::vector<RegistryEntry> RegistryEntries(const std::wstring& dllPath);

// Writes every entry; a value of a shared key (a type's perceived type, its MIME type,
// its kind) that another program set is left as it is.
HRESULT Register(const std::wstring& dllPath);
// Takes away what Register wrote and nothing else: values others changed stay, and a
// key is removed only when nothing of others is left in it.
HRESULT Unregister();

} // namespace kadromir::shell
