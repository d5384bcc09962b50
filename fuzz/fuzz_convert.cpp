// The converter's path up to the PNG bytes: decode as each format, encode the picture as
// the converter writes it, at a thumbnail's side the input chooses (1 to 64 pixels), and
// read the PNG back: its pixels are the picture's indices at that side, its palette the
// picture's colours, its "Border" text the border code. The whole 256-pixel PNG, whose
// compression takes a hundred times as long, is fuzzed by fuzz_encoders.
#include "formats/load_picture.h"
#include "formats/rmb_decoder.h"
#include "formats/scr_decoder.h"
#include "formats/spr_decoder.h"
#include "png/picture_png.h"

#include <spng.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {

// The PNG's pixels, as palette indices, and its palette and Border text, through the
// PNG library itself rather than our reader (which takes 256 x 256 pictures only).
bool MatchesPicture(const std::string& png, const kadromir::PictureState& state, int side) {
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(0),
                                                                      &spng_ctx_free);
    spng_ctx* reader = context.get();
    spng_set_png_buffer(reader, png.data(), png.size());
    spng_ihdr header{};
    spng_plte palette{};
    std::size_t size = 0;
    if (spng_get_ihdr(reader, &header) != 0 || header.width != static_cast<std::uint32_t>(side) ||
        header.height != static_cast<std::uint32_t>(side) ||
        spng_decoded_image_size(reader, SPNG_FMT_PNG, &size) != 0) {
        return false;
    }
    std::vector<std::uint8_t> indices(size);
    if (spng_decode_image(reader, indices.data(), size, SPNG_FMT_PNG, 0) != 0 ||
        indices != kadromir::PictureIndices(state.Bitmap, side) ||
        spng_get_plte(reader, &palette) != 0 ||
        palette.n_entries != kadromir::FrameBitmap::PaletteSize) {
        return false;
    }
    for (int i = 0; i < kadromir::FrameBitmap::PaletteSize; ++i) {
        const std::uint32_t rgb = state.Bitmap.PaletteEntry(i);
        const spng_plte_entry& entry = palette.entries[i];
        if (entry.red != (rgb >> 16 & 0xFF) || entry.green != (rgb >> 8 & 0xFF) ||
            entry.blue != (rgb & 0xFF)) {
            return false;
        }
    }
    std::uint32_t texts = 0;
    spng_text text{};
    char border[3];
    std::snprintf(border, sizeof border, "%02X", state.BorderColour);
    return spng_get_text(reader, nullptr, &texts) == 0 && texts == 1 &&
           spng_get_text(reader, &text, &texts) == 0 && std::strcmp(text.keyword, "Border") == 0 &&
           text.length == 2 && std::memcmp(text.text, border, 2) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const int side = size == 0 ? 1 : 1 + data[size - 1] % 64;
    for (const auto& result : {kadromir::DecodeSpr(file), kadromir::DecodeScr(file, std::nullopt),
                               kadromir::DecodeRmb(file)}) {
        kadromir::PictureState state;
        if (kadromir::ApplyDecodeResult(result, state) != kadromir::LoadOutcome::Loaded) {
            continue;
        }
        if (!MatchesPicture(kadromir::EncodePicturePng(state, side), state, side)) {
            std::abort();
        }
    }
    return 0;
}
