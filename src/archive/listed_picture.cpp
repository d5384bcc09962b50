/*
 * Loads a picture whose path may lead into an archive. A plain path goes straight to LoadPicture;
 * an archive path is split, the caller's listing is reused when its path matches or the archive is
 * read now, and the entry is found, read within its format's bound and decoded. An SCR entry also
 * takes its 16 colour bytes from a .pal entry beside it. A refusal at any step becomes a Rejected
 * outcome, with the reason set as the load message.
 */
#include "listed_picture.h"

#include "base/code_pages.h"
#include "base/path_rules.h"
#include "formats/guest_rules.h"
#include "formats/picture_formats.h"
#include "formats/scr_decoder.h"

#include <algorithm>

namespace kadromir {
namespace {

// A .pal is read for its first 16 bytes; one stating more than this is no palette.
constexpr std::uint64_t PaletteEntryLimit = 64 * 1024;

// The .pal entry an SCR entry takes its colours from: its own name's in its folder, else
// one of that name in any letter case.
const ZipEntry* PaletteEntryOf(const ArchiveListing& archive, const std::string& entry,
                               const PaletteNames* palettes) {
    // For "sub/d.scr" the name sought is "sub/d.pal". The caller's palette names are searched by
    // the lower-cased name, and only without them is the listing searched in any case.
    const std::string exact = DirectoryPart(entry) + NameWithoutExtension(entry) + ".pal";
    if (const ZipEntry* found = archive.Find(exact)) {
        return found;
    }
    if (palettes != nullptr) {
        const std::string_view name = palettes->Find(LowerCasedName(exact));
        return name.empty() ? nullptr : archive.Find(name);
    }
    return archive.FindInAnyCase(exact);
}

std::optional<ScrPalette> PaletteOf(const ArchiveListing& archive, const ZipEntry* entry) {
    if (entry == nullptr) {
        return std::nullopt;
    }
    // A read that fails, or one shorter than 16 bytes, gives no palette, and DecodeScr is then
    // handed nullopt.
    const auto bytes = ReadArchiveEntry(archive, *entry, PaletteEntryLimit);
    if (!bytes.Value || bytes.Value->size() < 16) {
        return std::nullopt;
    }
    ScrPalette palette{};
    std::copy_n(bytes.Value->begin(), 16, palette.begin());
    return palette;
}

} // namespace

std::uint64_t EntryLimitOf(PictureFormat format) {
    return GuestStreamLimit(format);
}

ZipResult<std::vector<std::uint8_t>> ReadPictureEntry(const ArchiveListing& archive,
                                                      const ZipEntry& entry) {
    const auto format = FormatOfName(entry.Name);
    // A name of no known format is read under the palette's bound.
    return ReadArchiveEntry(archive, entry, format ? EntryLimitOf(*format) : PaletteEntryLimit);
}

LoadOutcome LoadListedPicture(const std::string& path, PictureState& state,
                              const PaletteNames* palettes, const ArchiveListing* archive) {
    const auto inside = SplitArchivePath(path);
    if (!inside) {
        return LoadPicture(path, state, palettes);
    }
    // Cleared first, so a message from an earlier load never outlives this one.
    state.LoadMessage.clear();
    const auto format = FormatOfName(inside->Entry);
    if (!format) {
        return LoadOutcome::NothingLoaded;
    }
    std::shared_ptr<const ArchiveListing> read;
    // `read` keeps a fresh listing alive while `archive` points into it, until the function
    // returns.
    if (archive == nullptr || archive->Path != inside->Archive) {
        read = ReadArchive(inside->Archive);
        archive = read.get();
    }
    const auto refused = [&state](const std::string& why) {
        state.LoadMessage = " - " + why + "!";
        return LoadOutcome::Rejected;
    };
    if (!archive->Refusal.empty()) {
        return refused(archive->Refusal);
    }
    const ZipEntry* entry = archive->Find(inside->Entry);
    if (entry == nullptr) {
        return refused("Нет такой записи в архиве");
    }
    const auto bytes = ReadPictureEntry(*archive, *entry);
    if (!bytes.Value) {
        return refused(bytes.Refusal);
    }
    if (*format == PictureFormat::Scr) {
        const auto palette = PaletteOf(*archive, PaletteEntryOf(*archive, inside->Entry, palettes));
        return ApplyDecodeResult(DecodeScr(*bytes.Value, palette), state);
    }
    return ApplyDecodeResult(RowOf(*format).DecodeBytes(*bytes.Value, {}), state);
}

} // namespace kadromir
