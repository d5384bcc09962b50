#include "guest_rules.h"

#include "rmb_decoder.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kadromir {
namespace {

constexpr std::size_t IgnoredTail = std::size_t{512} << 10;

// A TGA file's fixed parts: its 18-byte header and the 26-byte footer of version 2.
//
// | Offset | Size | Field |
// |---|---|---|
// | 0 | 1 | length of the image's name after the header |
// | 1 | 1 | colour map: 0 none, 1 present |
// | 2 | 1 | image type: 1, 2, 3 plain; 9, 10, 11 run-length packed |
// | 5 | 2 | colour map entries (little-endian) |
// | 7 | 1 | bits per colour map entry: 0, 15, 16, 24, 32 |
// | 12 | 2 | width, then at 14 the height |
// | 16 | 1 | bits per pixel: 8, 15, 16, 24, 32 |
// | 17 | 1 | descriptor: alpha bits 0-3, origin bits 4-5, 6-7 unused |
// The footer ends the file with "TRUEVISION-XFILE.\0".
constexpr std::size_t TgaHeaderSize = 18;
constexpr std::string_view TgaSignature{"TRUEVISION-XFILE.\0", 18};

unsigned Word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | (static_cast<unsigned>(bytes[at + 1]) << 8);
}

bool OneOf(unsigned value, std::initializer_list<unsigned> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

std::size_t GuestStreamLimit(PictureFormat format) {
    const PictureFormatRow& row = RowOf(format);
    return row.RefusesLongerFiles ? row.ReadLimit : row.ReadLimit + IgnoredTail;
}

bool LooksLikeTga(std::span<const std::uint8_t> bytes, std::uint64_t total) {
    if (total == bytes.size() && bytes.size() >= TgaSignature.size() &&
        std::equal(TgaSignature.begin(), TgaSignature.end(),
                   bytes.end() - static_cast<std::ptrdiff_t>(TgaSignature.size()))) {
        return true;
    }
    if (bytes.size() < TgaHeaderSize) {
        return false;
    }
    const unsigned mapType = bytes[1], imageType = bytes[2], entryBits = bytes[7];
    const unsigned width = Word(bytes, 12), height = Word(bytes, 14), pixelBits = bytes[16];
    if (mapType > 1 || !OneOf(imageType, {1, 2, 3, 9, 10, 11}) ||
        !OneOf(entryBits, {0, 15, 16, 24, 32}) || (mapType == 1) != (entryBits != 0) ||
        width == 0 || height == 0 || !OneOf(pixelBits, {8, 15, 16, 24, 32}) ||
        (bytes[17] & 0xC0) != 0) {
        return false;
    }
    if (imageType >= 9) {
        return true; // packed: its length says nothing
    }
    const std::uint64_t map = std::uint64_t{Word(bytes, 5)} * ((entryBits + 7) / 8);
    const std::uint64_t pixels = std::uint64_t{width} * height * ((pixelBits + 7) / 8);
    return TgaHeaderSize + bytes[0] + map + pixels <= total;
}

bool ClaimedByContent(PictureFormat format, std::span<const std::uint8_t> bytes,
                      std::uint64_t total) {
    switch (format) {
    case PictureFormat::Scr:
        return FormatOfContent(bytes) == PictureFormat::Scr;
    case PictureFormat::Rmb:
        return bytes.size() >= RmbMarkOffset + RmbMark.size() &&
               std::equal(RmbMark.begin(), RmbMark.end(), bytes.begin() + RmbMarkOffset) &&
               total >= RmbMinimumSize && total <= GuestStreamLimit(format) &&
               !LooksLikeTga(bytes, total) &&
               // An SCR's header may hold the mark's bytes too; its own mark decides.
               FormatOfContent(bytes) != PictureFormat::Scr;
    case PictureFormat::Spr:
        return false;
    }
    return false;
}

} // namespace kadromir
