// A zip archive's bytes, read as the viewer reads an archive file: its end records, its
// central directory, each entry's local header and data inflated within what it states.
// Nothing may read past the bytes, and no entry may make more than it states.
#include "archive/zip_format.h"

#include <algorithm>
#include <cstdlib>

using namespace kadromir;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const auto range = [&file](std::uint64_t offset,
                               std::uint64_t length) -> std::optional<std::vector<std::uint8_t>> {
        if (offset > file.size() || length > file.size() - offset) {
            return std::nullopt;
        }
        const auto piece =
            file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        return std::vector<std::uint8_t>(piece.begin(), piece.end());
    };
    const std::uint64_t tail = std::min<std::uint64_t>(size, ZipTailLength);
    const auto end = FindZipEnd(file.subspan(static_cast<std::size_t>(size - tail)), size,
                                [&range](std::uint64_t offset) { return range(offset, 56); });
    if (!end.Value) {
        return 0;
    }
    const auto directory = range(end.Value->DirectoryOffset, end.Value->DirectorySize);
    if (!directory) {
        return 0;
    }
    const auto entries = ParseCentralDirectory(*directory, *end.Value);
    if (!entries.Value) {
        return 0;
    }
    // A few entries' data, each bounded as a picture's (small here, to keep runs quick).
    constexpr std::uint64_t Limit = 70000;
    for (std::size_t i = 0; i < std::min<std::size_t>(entries.Value->size(), 8); ++i) {
        const ZipEntry& entry = (*entries.Value)[i];
        SafeEntryPath(entry.Name);
        const auto header = range(entry.LocalHeaderOffset, 30);
        const auto start = header ? ZipDataOffset(*header, entry.LocalHeaderOffset) : std::nullopt;
        if (!start || *start > size || entry.CompressedSize > size - *start) {
            continue;
        }
        ZipEntryData bytes(entry, Limit);
        bytes.Feed(file.subspan(static_cast<std::size_t>(*start),
                                static_cast<std::size_t>(entry.CompressedSize)));
        if (bytes.Produced() > entry.Size + 1) {
            std::abort(); // more made than stated: the bound failed
        }
        const auto result = bytes.Finish();
        if (result.Value && result.Value->size() != entry.Size) {
            std::abort();
        }
    }
    return 0;
}
