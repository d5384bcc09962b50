/*
 * Picks an SCR's .pal side file from its folder's names and learns whether another SCR reads it
 * too, pure over the names passed in. SideFileOf picks the file, and CompanionPaletteOf runs it
 * again for each other SCR with a matching stem.
 */
#include "companion_palette.h"

#include "base/code_pages.h"
#include "base/path_rules.h"
#include "formats/picture_formats.h"

#include <algorithm>

namespace kadromir {
namespace {

bool IsScr(std::string_view name) {
    return FormatOfName(std::string(name)) == PictureFormat::Scr;
}

// The side file the SCR of that name reads, among the names.
std::optional<std::string> SideFileOf(std::string_view pictureName,
                                      const std::vector<std::string>& folderNames) {
    const std::string exact = NameWithoutExtension(pictureName) + ".pal";
    // An exact match wins over case-folded ones: with "A.pal" and "a.pal" both listed, "A.scr"
    // reads "A.pal".
    if (std::find(folderNames.begin(), folderNames.end(), exact) != folderNames.end()) {
        return exact;
    }
    const std::string lower = LowerCasedName(exact);
    std::optional<std::string> first;
    for (const std::string& name : folderNames) {
        // Keeping the least in byte order makes the pick independent of the listing's order:
        // "a.PAL" and "A.pal" give "A.pal", as 'A' sorts before 'a'.
        if (LowerCasedName(name) == lower && (!first || name < *first)) {
            first = name;
        }
    }
    return first;
}

} // namespace

std::optional<CompanionPalette> CompanionPaletteOf(std::string_view pictureName,
                                                   const std::vector<std::string>& folderNames) {
    if (!IsScr(pictureName)) {
        return std::nullopt;
    }
    const auto side = SideFileOf(pictureName, folderNames);
    if (!side) {
        return std::nullopt;
    }
    CompanionPalette companion{*side, false};
    // Only an SCR whose name matches the side file's in any case can read it.
    const std::string stem = LowerCasedName(NameWithoutExtension(*side));
    for (const std::string& name : folderNames) {
        // A matching stem alone is not enough, as another SCR may have an exact .pal of its own
        // and read that instead.
        if (name != pictureName && IsScr(name) &&
            LowerCasedName(NameWithoutExtension(name)) == stem &&
            SideFileOf(name, folderNames) == side) {
            companion.Shared = true;
            break;
        }
    }
    return companion;
}

std::string RenamedPaletteName(std::string_view newPictureName, std::string_view paletteName) {
    return NameWithoutExtension(newPictureName) + ExtensionPart(paletteName);
}

} // namespace kadromir
