/*
 * Reads and sets the bitmap's palette and unpacks its nibble pairs into one index byte per pixel,
 * four packed bytes at a time on little-endian machines and one at a time elsewhere.
 */
#include "frame_bitmap.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace kadromir {

void FrameBitmap::SetPaletteEntry(int index, ColourCode code) {
    assert(index >= 0 && index < PaletteSize);
    Palette[static_cast<std::size_t>(index)] = ColourCodeTable::PaletteForm[code];
}

std::uint32_t FrameBitmap::PaletteEntry(int index) const {
    assert(index >= 0 && index < PaletteSize);
    return Palette[static_cast<std::size_t>(index)];
}

void UnpackPixelIndices(const FrameBitmap& bitmap, std::span<std::uint8_t, 65536> indices) {
    const std::uint8_t* pairs = bitmap.Data();
    std::uint8_t* out = indices.data();
    if constexpr (std::endian::native == std::endian::little) {
        // Four bytes of pairs at a time become eight indices: each nibble moved to a byte
        // of its own, the high nibble first.
        const auto spread = [](std::uint64_t bytes) {
            // Moves byte k of the low 32 bits to byte 2k: two bytes up 16 bits, then one up 8. The
            // high nibbles land in even bytes and the low ones, shifted 8 more, in odd bytes, so
            // 0x3A at pairs[0] writes 3, then 10.
            bytes = (bytes | bytes << 16) & 0x0000FFFF0000FFFFull;
            return (bytes | bytes << 8) & 0x00FF00FF00FF00FFull;
        };
        for (std::size_t at = 0; at < indices.size() / 2; at += 4) {
            std::uint32_t four;
            std::memcpy(&four, pairs + at, sizeof four);
            const std::uint64_t eight = spread(four >> 4 & 0x0F0F0F0Fu) | spread(four & 0x0F0F0F0Fu)
                                                                              << 8;
            std::memcpy(out + 2 * at, &eight, sizeof eight);
        }
    } else {
        for (std::size_t at = 0; at < indices.size() / 2; ++at) {
            out[2 * at] = pairs[at] >> 4;
            out[2 * at + 1] = pairs[at] & 0x0F;
        }
    }
}

} // namespace kadromir
