#pragma once

// What goes with a picture when it is deleted, renamed, moved or copied: an SCR's own
// .pal, the side file its colours come from. Pure over the folder's names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadromir {

struct CompanionPalette {
    // The side file's name in the folder.
    std::string Name;
    // Another SCR of the folder reads the same side file: it stays for that one, and
    // goes with this picture only as a copy.
    bool Shared = false;
};

// The side file an SCR reads its colours from among `folderNames` (every name of its
// folder): the .pal of exactly its name, else the first in byte order whose name matches
// it in any letter case. Nothing for another format, or an SCR without one.
std::optional<CompanionPalette> CompanionPaletteOf(std::string_view pictureName,
                                                   const std::vector<std::string>& folderNames);

// The side file's name for the picture under a new name: the new name's stem with the
// side file's own extension as it is written ("level.scr" and "GAME.PAL" give
// "level.PAL").
std::string RenamedPaletteName(std::string_view newPictureName, std::string_view paletteName);

} // namespace kadromir
