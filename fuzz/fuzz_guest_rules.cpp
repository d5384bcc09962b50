// What the readers inside other programs claim by content (Windows' imaging component
// and thumbnails, the Qt plugin without a suffix): for any bytes and any length of the
// whole file, at most one format, never SPR, an SCR exactly by its mark, an RMB only
// within its sizes and never a TGA image; a TGA image's footer makes any bytes a TGA.
#include "formats/guest_rules.h"
#include "formats/picture_formats.h"
#include "formats/rmb_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace {

using kadromir::PictureFormat;

// The whole file's length: the bytes are its start, or all of it.
std::uint64_t TotalOf(std::span<const std::uint8_t> bytes, std::uint8_t choice) {
    switch (choice % 4) {
    case 0:
        return bytes.size();
    case 1:
        return kadromir::RmbMinimumSize;
    case 2:
        return kadromir::GuestStreamLimit(PictureFormat::Rmb) + choice / 4;
    default:
        return bytes.size() + (std::uint64_t{choice} << 40);
    }
}

void Check(std::span<const std::uint8_t> bytes, std::uint64_t total) {
    if (total < bytes.size()) {
        return; // no host hands over more than the whole
    }
    const bool spr = kadromir::ClaimedByContent(PictureFormat::Spr, bytes, total);
    const bool scr = kadromir::ClaimedByContent(PictureFormat::Scr, bytes, total);
    const bool rmb = kadromir::ClaimedByContent(PictureFormat::Rmb, bytes, total);
    const bool tga = kadromir::LooksLikeTga(bytes, total);
    if (spr || (scr && rmb) || scr != (kadromir::FormatOfContent(bytes) == PictureFormat::Scr) ||
        (rmb && (tga || total < kadromir::RmbMinimumSize ||
                 total > kadromir::GuestStreamLimit(PictureFormat::Rmb)))) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    Check(bytes, TotalOf(bytes, data[0]));
    // The same bytes ending in a TGA footer are a TGA image, whatever else they hold.
    constexpr std::string_view signature{"TRUEVISION-XFILE.\0", 18};
    std::vector<std::uint8_t> tga(bytes.begin(), bytes.end());
    tga.insert(tga.end(), signature.begin(), signature.end());
    if (!kadromir::LooksLikeTga(tga, tga.size()) ||
        kadromir::ClaimedByContent(PictureFormat::Rmb, tga, tga.size())) {
        std::abort();
    }
    Check(tga, tga.size());
    return 0;
}
