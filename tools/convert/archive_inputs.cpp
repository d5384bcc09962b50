/*
 * Turns one zip archive into conversion inputs. It reads the listing once, gathers the archive's
 * palette entries into one sorted set, then walks the entries again. On that second pass it keeps
 * pictures (and PNGs when asked), maps each entry name to a path under the output directory, and
 * makes that path's folders. Every kept input shares the listing and the palette set through
 * shared pointers. A refused entry is reported through the callback and skipped.
 */
#include "archive_inputs.h"

#include "base/code_pages.h"
#include "base/path_rules.h"
#include "base/system.h"
#include "formats/picture_formats.h"

namespace kadromir {
namespace {

// Makes the folders of `parts` (all but the last, the file's name) under `directory`:
// each one there already must be a directory of its own, never a link that leads
// elsewhere. The output's path, or nothing.
std::optional<std::string> MakeFolders(const std::string& directory,
                                       const std::vector<std::string>& parts) {
    // `directory` already ends in its delimiter, so appending a part directly gives "DIR/sub".
    std::string path = directory;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        path += parts[i];
        const auto status = StatusOf(path, false);
        if (!status && !MakeDirectory(path, 0777)) {
            // A failed make still passes when the path is a directory after all; only something
            // else there, or nothing, refuses.
            if (const auto made = StatusOf(path, false);
                !made || made->Kind != FileKind::Directory) {
                return std::nullopt;
            }
        } else if (status && status->Kind != FileKind::Directory) {
            return std::nullopt;
        }
        path += '/';
    }
    // `parts` must not be empty. With a single part no folder is made, e.g. {"d.png"} gives
    // "DIR/d.png".
    return path + parts.back();
}

} // namespace

std::vector<ArchiveInput> InputsOfArchive(const std::string& archive, const std::string& directory,
                                          const std::string& extension, bool pngsToo,
                                          const std::function<void(const std::string&)>& refuse) {
    const auto listing = ReadArchive(archive);
    if (!listing->Refusal.empty()) {
        refuse(archive + ": " + listing->Refusal);
        return {};
    }
    // Palettes are gathered in a first pass, so every picture can see every .pal whatever the
    // entry order.
    auto palettes = std::make_shared<PaletteNames>();
    for (const ZipEntry& entry : listing->Entries) {
        const std::string lower = LowerCasedName(entry.Name);
        if (IsPaletteName(lower)) {
            palettes->Add(entry.Name, lower);
        }
    }
    palettes->Sort();
    std::vector<ArchiveInput> inputs;
    for (const ZipEntry& entry : listing->Entries) {
        const bool picture = FormatOfName(entry.Name).has_value();
        // Case-blind, so "A.Png" counts as a PNG entry.
        const bool png = AsciiUpper(ExtensionPart(FileNamePart(entry.Name))) == ".PNG";
        if (!picture && !(png && pngsToo)) {
            continue;
        }
        const std::string input = archive + ArchiveDelimiter + entry.Name;
        auto parts = SafeEntryPath(entry.Name);
        if (!parts) {
            refuse(input + ": its name leads out of the folder written into; not converted");
            continue;
        }
        // Swaps the entry's extension for the target's, e.g. "sub/d.rmb" with ".png" becomes
        // "sub/d.png".
        parts->back() = NameWithoutExtension(parts->back()) + extension;
        const auto output = MakeFolders(directory, *parts);
        if (!output) {
            refuse(input + ": its folder cannot be made in " + directory + "; not converted");
            continue;
        }
        inputs.push_back({input, *output, listing, palettes});
    }
    return inputs;
}

} // namespace kadromir
