#include "registration.h"

#include "formats/picture_formats.h"
#include "guids.h"

#include <olectl.h>
#include <shlobj.h>
#include <wincodec.h>

#include <algorithm>
#include <optional>
#include <set>

namespace kadromir::shell {
namespace {

const std::wstring ClassesKey = L"Software\\Classes\\";
const std::wstring KindMap = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\KindMap";

std::wstring WideOf(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

RegistryEntry Text(std::wstring key, std::wstring name, std::wstring text, bool own = false) {
    RegistryEntry entry;
    entry.Key = std::move(key);
    entry.Name = std::move(name);
    entry.Text = std::move(text);
    entry.OwnKey = own;
    return entry;
}

RegistryEntry Number(std::wstring key, std::wstring name, DWORD number) {
    RegistryEntry entry;
    entry.Key = std::move(key);
    entry.Name = std::move(name);
    entry.Type = RegistryEntry::Kind::Number;
    entry.Number = number;
    entry.OwnKey = true;
    return entry;
}

RegistryEntry Bytes(std::wstring key, std::wstring name, std::vector<BYTE> bytes) {
    RegistryEntry entry;
    entry.Key = std::move(key);
    entry.Name = std::move(name);
    entry.Type = RegistryEntry::Kind::Bytes;
    entry.Bytes = std::move(bytes);
    entry.OwnKey = true;
    return entry;
}

// The content patterns of a format's decoder, one for each mark it has (none for SPR):
// the bytes from the first mark's start to the last one's end, what lies between them
// masked out. RMB's mark is too weak to claim a file alone: its decoder confirms it.
struct Pattern {
    std::size_t Position;
    std::vector<BYTE> Bytes, Mask;
};
std::vector<Pattern> PatternsOf(PictureFormat format) {
    std::vector<Pattern> patterns;
    if (format == PictureFormat::Rmb) {
        patterns.push_back({16, {0x20, 0x00, 0x0F}, {0xFF, 0xFF, 0xFF}});
        return patterns;
    }
    const auto& marks = RowOf(format).Marks;
    if (marks[0].Bytes.empty()) {
        return patterns;
    }
    Pattern pattern{marks[0].Offset, {}, {}};
    for (const auto& mark : marks) {
        if (mark.Bytes.empty()) {
            continue;
        }
        const std::size_t end = mark.Offset + mark.Bytes.size() - pattern.Position;
        pattern.Bytes.resize(std::max(pattern.Bytes.size(), end), 0);
        pattern.Mask.resize(pattern.Bytes.size(), 0);
        for (std::size_t i = 0; i < mark.Bytes.size(); ++i) {
            pattern.Bytes[mark.Offset - pattern.Position + i] = static_cast<BYTE>(mark.Bytes[i]);
            pattern.Mask[mark.Offset - pattern.Position + i] = 0xFF;
        }
    }
    patterns.push_back(std::move(pattern));
    return patterns;
}

std::wstring KeyOf(HKEY root, const std::wstring& path, REGSAM access, bool create, HKEY& key) {
    const LSTATUS status =
        create ? RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, access, nullptr, &key, nullptr)
               : RegOpenKeyExW(root, path.c_str(), 0, access, &key);
    return status == ERROR_SUCCESS ? path : std::wstring();
}

bool Write(const RegistryEntry& entry) {
    HKEY key = nullptr;
    if (KeyOf(HKEY_CURRENT_USER, entry.Key, KEY_SET_VALUE, true, key).empty()) {
        return false;
    }
    LSTATUS status = ERROR_SUCCESS;
    const wchar_t* name = entry.Name.empty() ? nullptr : entry.Name.c_str();
    switch (entry.Type) {
    case RegistryEntry::Kind::Text:
        status =
            RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(entry.Text.c_str()),
                           static_cast<DWORD>((entry.Text.size() + 1) * sizeof(wchar_t)));
        break;
    case RegistryEntry::Kind::Number:
        status = RegSetValueExW(key, name, 0, REG_DWORD,
                                reinterpret_cast<const BYTE*>(&entry.Number), sizeof entry.Number);
        break;
    case RegistryEntry::Kind::Bytes:
        status = RegSetValueExW(key, name, 0, REG_BINARY, entry.Bytes.data(),
                                static_cast<DWORD>(entry.Bytes.size()));
        break;
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// The text value, where it is one.
std::optional<std::wstring> ReadText(const std::wstring& path, const std::wstring& name) {
    HKEY key = nullptr;
    if (KeyOf(HKEY_CURRENT_USER, path, KEY_QUERY_VALUE, false, key).empty()) {
        return std::nullopt;
    }
    DWORD type = 0, size = 0;
    const wchar_t* value = name.empty() ? nullptr : name.c_str();
    std::optional<std::wstring> text;
    if (RegQueryValueExW(key, value, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
        std::wstring read(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, value, nullptr, nullptr, reinterpret_cast<BYTE*>(read.data()),
                             &size) == ERROR_SUCCESS) {
            read.resize(wcsnlen(read.c_str(), read.size()));
            text = read;
        }
    }
    RegCloseKey(key);
    return text;
}

// The keys that stay whatever is left in them: the roots the entries hang from.
bool Kept(const std::wstring& path) {
    return path.size() <= ClassesKey.size() || path == ClassesKey + L"CLSID" ||
           KindMap.starts_with(path + L"\\");
}

// Removes the key when nothing is left in it, then its parents likewise.
void RemoveIfEmpty(std::wstring path) {
    while (!Kept(path)) {
        HKEY key = nullptr;
        if (KeyOf(HKEY_CURRENT_USER, path, KEY_QUERY_VALUE, false, key).empty()) {
            return;
        }
        DWORD subkeys = 0, values = 0;
        const LSTATUS status =
            RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                             nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS || subkeys != 0 || values != 0 ||
            RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str()) != ERROR_SUCCESS) {
            return;
        }
        const auto slash = path.rfind(L'\\');
        path = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    }
}

void Notify() {
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

} // namespace

std::vector<RegistryEntry> RegistryEntries(const std::wstring& dllPath) {
    std::vector<RegistryEntry> entries;
    const std::wstring decoderCategory = GuidText(DecoderCategory);
    for (const FormatClasses& classes : Classes) {
        const PictureFormatRow& row = RowOf(classes.Format);
        const std::wstring key = WideOf(row.Key), extension = L"." + key;
        const std::wstring upper = WideOf(row.Extension).substr(1);
        // The thumbnail handler and where Explorer finds it.
        const std::wstring thumbnail = ClassesKey + L"CLSID\\" + GuidText(classes.Thumbnail);
        entries.push_back(Text(thumbnail, L"", L"Кадромир: эскизы " + upper, true));
        entries.push_back(Text(thumbnail + L"\\InprocServer32", L"", dllPath, true));
        entries.push_back(Text(thumbnail + L"\\InprocServer32", L"ThreadingModel", L"Both", true));
        if (classes.Format == PictureFormat::Scr) {
            // Initialised with its item, to find the .pal: Windows runs such a handler only
            // without the isolated process.
            entries.push_back(Number(thumbnail, L"DisableProcessIsolation", 1));
        }
        entries.push_back(
            Text(ClassesKey + extension + L"\\ShellEx\\" + GuidText(ThumbnailProviderId), L"",
                 GuidText(classes.Thumbnail), true));
        // A picture to the system. .scr is also the type of screen savers, programs that
        // Windows runs: it keeps its own perceived type and kind.
        if (classes.Format != PictureFormat::Scr) {
            entries.push_back(Text(ClassesKey + extension, L"PerceivedType", L"image"));
            entries.push_back(Text(ClassesKey + extension, L"Content Type", WideOf(row.MimeType)));
            entries.push_back(Text(KindMap, extension, L"picture"));
        }
        // The imaging component's decoder.
        const std::wstring decoder = ClassesKey + L"CLSID\\" + GuidText(classes.Decoder);
        const std::wstring name = L"Кадромир: " + upper;
        entries.push_back(Text(decoder, L"", name, true));
        entries.push_back(Text(decoder, L"FriendlyName", name, true));
        entries.push_back(Text(decoder, L"Author", L"Кадромир", true));
        entries.push_back(Text(decoder, L"Vendor", GuidText(Vendor), true));
        entries.push_back(Text(decoder, L"ContainerFormat", GuidText(classes.Container), true));
        entries.push_back(Text(decoder, L"Version", L"1.0.0.0", true));
        entries.push_back(Text(decoder, L"SpecVersion", L"1.0.0.0", true));
        entries.push_back(Text(decoder, L"ColorManagementVersion", L"1.0.0.0", true));
        entries.push_back(Text(decoder, L"MimeTypes", WideOf(row.MimeType), true));
        entries.push_back(Text(decoder, L"FileExtensions", extension, true));
        entries.push_back(Number(decoder, L"SupportAnimation", 0));
        entries.push_back(Number(decoder, L"SupportChromakey", 0));
        entries.push_back(Number(decoder, L"SupportLossless", 1));
        entries.push_back(Number(decoder, L"SupportMultiframe", 0));
        entries.push_back(Text(decoder + L"\\Formats\\" + GuidText(GUID_WICPixelFormat4bppIndexed),
                               L"", L"", true));
        entries.push_back(Text(decoder + L"\\InprocServer32", L"", dllPath, true));
        entries.push_back(Text(decoder + L"\\InprocServer32", L"ThreadingModel", L"Both", true));
        const std::vector<Pattern> patterns = PatternsOf(classes.Format);
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            const std::wstring pattern = decoder + L"\\Patterns\\" + std::to_wstring(i);
            entries.push_back(
                Number(pattern, L"Position", static_cast<DWORD>(patterns[i].Position)));
            entries.push_back(
                Number(pattern, L"Length", static_cast<DWORD>(patterns[i].Bytes.size())));
            entries.push_back(Bytes(pattern, L"Pattern", patterns[i].Bytes));
            entries.push_back(Bytes(pattern, L"Mask", patterns[i].Mask));
        }
        const std::wstring instance =
            ClassesKey + L"CLSID\\" + decoderCategory + L"\\Instance\\" + GuidText(classes.Decoder);
        entries.push_back(Text(instance, L"CLSID", GuidText(classes.Decoder), true));
        entries.push_back(Text(instance, L"FriendlyName", name, true));
    }
    return entries;
}

HRESULT Register(const std::wstring& dllPath) {
    for (const RegistryEntry& entry : RegistryEntries(dllPath)) {
        // A value of a key others share that another program set stays its own.
        if (!entry.OwnKey) {
            const auto present = ReadText(entry.Key, entry.Name);
            if (present && *present != entry.Text) {
                continue;
            }
        }
        if (!Write(entry)) {
            Unregister();
            return SELFREG_E_CLASS;
        }
    }
    Notify();
    return S_OK;
}

HRESULT Unregister() {
    const std::vector<RegistryEntry> entries = RegistryEntries(L"");
    // The keys that are ours go whole, the shortest first (a CLSID with its subkeys).
    std::set<std::wstring> own;
    for (const RegistryEntry& entry : entries) {
        if (entry.OwnKey) {
            own.insert(entry.Key);
        }
    }
    for (const std::wstring& key : own) {
        RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    }
    // A value in a key others share goes only while it still holds ours.
    for (const RegistryEntry& entry : entries) {
        if (!entry.OwnKey && ReadText(entry.Key, entry.Name) == entry.Text) {
            HKEY key = nullptr;
            if (!KeyOf(HKEY_CURRENT_USER, entry.Key, KEY_SET_VALUE, false, key).empty()) {
                RegDeleteValueW(key, entry.Name.c_str());
                RegCloseKey(key);
            }
        }
    }
    // What is left empty of the parents goes too: .spr\ShellEx, an empty .spr, and the
    // category's instance list.
    for (const RegistryEntry& entry : entries) {
        RemoveIfEmpty(entry.Key);
        RemoveIfEmpty(entry.Key.substr(0, entry.Key.rfind(L'\\')));
    }
    Notify();
    return S_OK;
}

} // namespace kadromir::shell
