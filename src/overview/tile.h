#pragma once

// A picture as the overview shows it: its pixels at the tile's scale, sampled as the
// converter's thumbnails are, with its colours and border; or the refusal's text.

#include "archive/zip_archive.h"
#include "formats/palette_names.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kadromir {

struct Tile {
    int Side = 0;
    std::vector<std::uint8_t> Indices;       // Side x Side palette indices, rows from the top
    std::array<std::uint32_t, 16> Palette{}; // 0x00RRGGBB
    std::uint32_t Border = 0;                // 0x00RRGGBB
    // No picture came: the decoder refused the file (its text, without the dash the
    // title puts before it), or found nothing to load (no text).
    bool Refused = false;
    std::string Refusal;

    // The room it takes: itself with its shared owner's count, the indices, a refusal's
    // text where it is longer than a short string keeps inside.
    std::size_t Bytes() const {
        constexpr std::size_t Shared = 2 * sizeof(long) + 2 * sizeof(void*);
        return sizeof(Tile) + Shared + Indices.capacity() +
               (Refusal.capacity() > std::string().capacity() ? Refusal.capacity() + 1 : 0);
    }
};

// The tile of the picture file at `path`, `side` pixels a side (1 to 4096). Reads the
// file as the viewer does: bounded, never blocking, regular files only; an SCR's .pal of
// another letter case is looked for among `palettes` where the caller has the folder's.
// A path through an archive reads its entry (from `archive` where the caller has it).
Tile DecodeTile(const std::string& path, int side, const PaletteNames* palettes = nullptr,
                const ArchiveListing* archive = nullptr);

} // namespace kadromir
