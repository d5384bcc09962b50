// The writers' slow paths, from a picture the input makes (16 colour codes, then 4-bit
// indices, repeated to fill 256 x 256): the SPR writer's shortest token stream, the SCR
// writer's choice of markers, the RMB packing, each decoded back to the same indices and
// codes; and the 256-pixel PNG read back the same. About a hundred inputs a second: a
// whole picture is written four times for each.
#include "formats/colour_code.h"
#include "formats/load_picture.h"
#include "formats/picture_bytes.h"
#include "formats/picture_writers.h"
#include "formats/scr_decoder.h"
#include "png/picture_png.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size <= 16) {
        return 0;
    }
    std::array<kadromir::ColourCode, 16> palette{};
    for (std::size_t i = 0; i < 16; ++i) {
        palette[i] = data[i];
    }
    // Two indices a byte: long runs, short ones and noise all come from a few bytes.
    const std::span<const std::uint8_t> pixels(data + 16, size - 16);
    std::vector<std::uint8_t> indices(65536);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint8_t pair = pixels[i / 2 % pixels.size()];
        indices[i] = i % 2 == 0 ? pair >> 4 : pair & 0x0F;
    }
    const struct {
        kadromir::PictureFormat Format;
        std::vector<std::uint8_t> File;
        std::optional<kadromir::ScrPalette> Pal;
    } files[] = {
        {kadromir::PictureFormat::Spr, kadromir::WriteSpr(palette, indices), std::nullopt},
        {kadromir::PictureFormat::Scr, kadromir::WriteScr(indices), palette},
        {kadromir::PictureFormat::Rmb, kadromir::WriteRmb(palette, indices), std::nullopt},
    };
    for (const auto& file : files) {
        kadromir::PictureState state;
        if (kadromir::ApplyDecodeResult(
                file.Format == kadromir::PictureFormat::Scr
                    ? kadromir::DecodeScr(file.File, file.Pal)
                    : kadromir::RowOf(file.Format).DecodeBytes(file.File, {}),
                state) != kadromir::LoadOutcome::Loaded ||
            kadromir::PictureIndices(state.Bitmap, 256) != indices ||
            state.BorderColour != palette[0]) {
            std::abort();
        }
        if (file.Format == kadromir::PictureFormat::Spr) {
            const std::string png = kadromir::EncodePicturePng(state);
            const auto read = kadromir::ReadPicturePng(
                {reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
            const auto* back = std::get_if<kadromir::PngPicture>(&read);
            if (back == nullptr || back->Indices != indices || back->BorderText != palette[0]) {
                std::abort();
            }
            // Codes of one colour read back as one of them: the colours are the same.
            for (std::size_t i = 0; i < 16; ++i) {
                if (kadromir::ColourCodeTable::BackgroundForm[back->Palette[i]] !=
                    kadromir::ColourCodeTable::BackgroundForm[palette[i]]) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
