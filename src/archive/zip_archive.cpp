/*
 * Builds a listing of a zip file's picture entries, reads one entry's bytes when asked, and maps
 * viewer paths that run through a ".zip" file to an archive and an entry name. ReadArchive passes
 * the file's tail and then its central directory to the zip_format parsers. It keeps only named,
 * non-folder entries and builds ByName, the sorted index that Find searches. ReadArchiveEntry
 * reopens the file by the listing's Path for each read and streams the stored bytes through
 * ZipEntryData in 64 KiB pieces.
 */
#include "zip_archive.h"

#include "base/code_pages.h"
#include "base/file_system.h"
#include "base/path_rules.h"

#include <algorithm>

namespace kadromir {
namespace {

// Gives exactly `length` bytes at `offset`, or nothing where the range runs past the file or the
// read comes back short. The test is written as `length > Size - offset` so no sum can wrap:
// offset 10 with length 2^64-5 is refused rather than added.
std::optional<std::vector<std::uint8_t>> ReadRange(const RandomAccessFile& file,
                                                   std::uint64_t offset, std::uint64_t length) {
    if (offset > file.Size() || length > file.Size() - offset) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    const auto got = file.ReadAt(offset, bytes);
    if (!got || *got != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

// A binary search over ByName, which ReadArchive leaves sorted by name with one index per distinct
// name. Only an exact match at lower_bound's position counts. A refused listing has no entries and
// finds nothing.
const ZipEntry* ArchiveListing::Find(std::string_view name) const {
    const auto at = std::lower_bound(
        ByName.begin(), ByName.end(), name,
        [this](std::uint32_t i, std::string_view wanted) { return Entries[i].Name < wanted; });
    return at != ByName.end() && Entries[*at].Name == name ? &Entries[*at] : nullptr;
}

const ZipEntry* ArchiveListing::FindInAnyCase(std::string_view name) const {
    if (const ZipEntry* exact = Find(name)) {
        return exact;
    }
    // Reached only when no exact name exists; every name is then lowered and compared in a linear
    // scan.
    const std::string lower = LowerCasedName(name);
    const ZipEntry* first = nullptr;
    for (const std::uint32_t i : ByName) {
        if (LowerCasedName(Entries[i].Name) == lower) {
            first = &Entries[i];
            break; // ByName is in byte order
        }
    }
    return first;
}

std::shared_ptr<const ArchiveListing> ReadArchive(const std::string& path,
                                                  std::shared_ptr<const ArchiveListing> known) {
    const auto stamp = StampOf(path);
    // Reuse needs a current stamp: where StampOf fails, the file is read again and the listing
    // gets an empty stamp.
    if (known && stamp && known->Path == path && known->Stamp == *stamp) {
        return known;
    }
    auto listing = std::make_shared<ArchiveListing>();
    listing->Path = path;
    listing->Stamp = stamp.value_or(FileStamp{});
    const auto file = RandomAccessFile::Open(path);
    if (!file) {
        listing->Refusal = "Архив не читается";
        return listing;
    }
    const std::uint64_t size = file->Size();
    // A file shorter than the longest tail is taken whole, so size - tailLength cannot wrap.
    const std::uint64_t tailLength = std::min(size, ZipTailLength);
    const auto tail = ReadRange(*file, size - tailLength, tailLength);
    if (!tail) {
        listing->Refusal = "Архив не читается";
        return listing;
    }
    const auto end = FindZipEnd(
        *tail, size, [&file](std::uint64_t offset) { return ReadRange(*file, offset, 56); });
    if (!end.Value) {
        listing->Refusal = end.Refusal;
        return listing;
    }
    const auto directory = ReadRange(*file, end.Value->DirectoryOffset, end.Value->DirectorySize);
    if (!directory) {
        listing->Refusal = "Оглавление архива повреждено";
        return listing;
    }
    auto entries = ParseCentralDirectory(*directory, *end.Value);
    if (!entries.Value) {
        listing->Refusal = entries.Refusal;
        return listing;
    }
    for (ZipEntry& entry : *entries.Value) {
        // Folders and nameless entries are dropped here, so ByName's indices refer to this
        // filtered vector.
        if (!entry.IsFolder() && !entry.Name.empty()) {
            listing->Entries.push_back(std::move(entry));
        }
    }
    std::vector<std::uint32_t> byName(listing->Entries.size());
    for (std::uint32_t i = 0; i < byName.size(); ++i) {
        byName[i] = i;
    }
    // stable_sort keeps equal names in archive order, so unique keeps the first of each. Entries
    // b, a, b at 0, 1, 2 sort to 1, 0, 2 and reduce to 1, 0. Entries itself still holds both b's.
    std::stable_sort(byName.begin(), byName.end(), [&listing](std::uint32_t a, std::uint32_t b) {
        return listing->Entries[a].Name < listing->Entries[b].Name;
    });
    // Of two entries of one name, the first in the archive stands for it.
    byName.erase(std::unique(byName.begin(), byName.end(),
                             [&listing](std::uint32_t a, std::uint32_t b) {
                                 return listing->Entries[a].Name == listing->Entries[b].Name;
                             }),
                 byName.end());
    listing->ByName = std::move(byName);
    return listing;
}

ZipResult<std::vector<std::uint8_t>> ReadArchiveEntry(const ArchiveListing& archive,
                                                      const ZipEntry& entry, std::uint64_t limit) {
    // The entry is judged before the file is opened, so an encrypted, oversized or unsupported
    // entry costs no read.
    ZipEntryData data(entry, limit);
    if (!data.Refusal().empty()) {
        return {{}, data.Refusal()};
    }
    const auto file = RandomAccessFile::Open(archive.Path);
    if (!file) {
        return {{}, "Архив не читается"};
    }
    const auto header = ReadRange(*file, entry.LocalHeaderOffset, 30);
    const auto start = header ? ZipDataOffset(*header, entry.LocalHeaderOffset) : std::nullopt;
    // The data's start comes from the local header, whose lengths may differ from the directory's.
    // That start and the compressed size are checked against the file's size before any read.
    if (!start || *start > file->Size() || entry.CompressedSize > file->Size() - *start) {
        return {{}, "Запись повреждена"};
    }
    std::vector<std::uint8_t> chunk(std::size_t{1} << 16);
    std::uint64_t at = *start;
    const std::uint64_t end = *start + entry.CompressedSize;
    bool wanted = true;
    // Runs until ZipEntryData wants no more or the stated range is used up. A zero-byte read
    // counts as failure so the loop cannot spin.
    while (wanted && at < end) {
        const auto length =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), end - at));
        const auto got = file->ReadAt(at, std::span(chunk).first(length));
        if (!got || *got == 0) {
            return {{}, "Архив не читается"};
        }
        wanted = data.Feed(std::span(chunk).first(*got));
        at += *got;
    }
    // With no compressed bytes the loop never runs; one empty Feed still passes the entry through
    // ZipEntryData, which marks a stored empty entry as ended.
    if (wanted && entry.CompressedSize == 0) {
        data.Feed({});
    }
    return data.Finish();
}

bool IsArchiveName(std::string_view name) {
    // Needs more than the four characters of the extension, so ".zip" alone is not an archive's
    // name.
    return name.size() > 4 && AsciiUpper(name.substr(name.size() - 4)) == ".ZIP";
}

std::optional<ArchivePath> SplitArchivePath(const std::string& path) {
    // Prefixes are tried at each delimiter from the left, and the first existing ".zip" file wins.
    // "/x/pics.zip/sub/d.rmb" gives "/x/pics.zip" and "sub/d.rmb". A path that ends at the archive
    // with no delimiter gives nothing.
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!IsDelimiter(path[i])) {
            continue;
        }
        const std::string archive = path.substr(0, i);
        if (IsArchiveName(archive) && ExistsAsFile(archive)) {
            std::string entry = path.substr(i + 1);
            std::replace(entry.begin(), entry.end(), '\\', '/');
            return ArchivePath{archive, entry};
        }
    }
    return std::nullopt;
}

std::string FolderOf(const std::string& path) {
    // Every entry, even one in a subfolder of the archive, lists under the archive itself:
    // "/x/pics.zip/sub/d.rmb" gives "/x/pics.zip/". The archive as a folder, with an empty entry,
    // falls through to the file system's directory.
    if (const auto inside = SplitArchivePath(path); inside && !inside->Entry.empty()) {
        return inside->Archive + ArchiveDelimiter;
    }
    return DirectoryPart(path);
}

std::string NameInFolder(const std::string& path) {
    if (const auto inside = SplitArchivePath(path)) {
        return inside->Entry;
    }
    return FileNamePart(path);
}

bool IsArchiveFolder(const std::string& folder) {
    if (folder.empty() || !IsDelimiter(folder.back())) {
        return false;
    }
    const std::string archive = folder.substr(0, folder.size() - 1);
    return IsArchiveName(archive) && ExistsAsFile(archive);
}

bool ExistsAsPicture(const std::string& path) {
    if (ExistsAsFile(path)) {
        return true;
    }
    const auto inside = SplitArchivePath(path);
    // The entry is not looked up: any non-empty path inside an existing archive counts.
    return inside && !inside->Entry.empty();
}

std::vector<std::string> ArchiveFolderNames(const ArchiveListing& archive,
                                            std::string_view folder) {
    std::vector<std::string> names;
    // A linear pass in archive order; a duplicated name appears once for each entry that has it.
    for (const ZipEntry& entry : archive.Entries) {
        if (DirectoryPart(entry.Name) == folder) {
            names.push_back(FileNamePart(entry.Name));
        }
    }
    return names;
}

FileError ExtractEntry(const std::string& from, const std::string& to) {
    const auto inside = SplitArchivePath(from);
    if (!inside) {
        return FileError::Missing;
    }
    // No known listing is passed, so the directory is read afresh. A refused listing has no
    // entries and ends as Missing.
    const auto archive = ReadArchive(inside->Archive);
    const ZipEntry* entry = archive->Find(inside->Entry);
    if (entry == nullptr) {
        return FileError::Missing;
    }
    // A picture or a side file: no more than either can be.
    const auto bytes = ReadArchiveEntry(*archive, *entry, std::uint64_t{64} << 20);
    if (!bytes.Value) {
        return FileError::Failed;
    }
    return WriteNewFile(to, std::string_view(reinterpret_cast<const char*>(bytes.Value->data()),
                                             bytes.Value->size()));
}

} // namespace kadromir
