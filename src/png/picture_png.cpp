/*
 * Converts between a picture's palette bitmap and PNG through libspng. PictureIndices samples the
 * bitmap into a square of indices, and EncodePicturePng writes them as an 8-bit palette PNG with
 * the bitmap's palette and a "Border" text. ReadPicturePng takes a 256 x 256 PNG back into at most
 * 16 colour codes and one index per pixel. CodeOfColour and NearestCode map colours to codes,
 * exactly or by least distance. Encoding failures give an empty string, and reading failures a
 * PngRefusal naming the reason.
 */
#include "picture_png.h"

#include <spng.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>

namespace kadromir {
namespace {

// Lets a unique_ptr free the libspng context, so every early return below releases it.
struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// A fixed compression, so that the bytes never depend on the library's defaults.
constexpr int CompressionLevel = 9;

// Formats the low 24 bits as "#" and six uppercase hex digits: 0x12ABCDEF gives "#ABCDEF". The
// eight chars hold those seven and the terminator.
std::string Hex(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
    return text;
}

} // namespace

// Samples at strip centres: output column x reads source column floor((2x+1)*Width/(2*side)), and
// rows do the same with Height. For side 100, x = 0 reads column 1 and x = 99 reads 199*256/200 =
// 254.
std::vector<std::uint8_t> PictureIndices(const FrameBitmap& bitmap, int side) {
    if (side < 1 || side > MaxPictureSide) {
        return {};
    }
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(side) * side);
    // This side needs no sampling: each pixel is unpacked in order into the 65536 indices.
    if (side == FrameBitmap::Width) {
        UnpackPixelIndices(bitmap, std::span<std::uint8_t, 65536>(indices.data(), indices.size()));
        return indices;
    }
    // The source columns are the same for every row, so they are worked out once.
    std::vector<int> columns(static_cast<std::size_t>(side));
    for (int x = 0; x < side; ++x) {
        columns[static_cast<std::size_t>(x)] = (2 * x + 1) * FrameBitmap::Width / (2 * side);
    }
    for (int y = 0; y < side; ++y) {
        const int row = (2 * y + 1) * FrameBitmap::Height / (2 * side);
        std::uint8_t* out = indices.data() + static_cast<std::size_t>(y) * side;
        for (int x = 0; x < side; ++x) {
            out[x] = static_cast<std::uint8_t>(
                bitmap.PixelIndex(columns[static_cast<std::size_t>(x)], row));
        }
    }
    return indices;
}

std::string EncodePicturePng(const PictureState& picture, int side) {
    const std::vector<std::uint8_t> indices = PictureIndices(picture.Bitmap, side);
    if (indices.empty()) {
        return {};
    }
    Context context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) {
        return {};
    }
    spng_ctx* png = context.get();
    // The PNG is built in memory, for spng_get_png_buffer to hand over at the end.
    spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, CompressionLevel);
    // Palette pixels compress best unfiltered, and the filter search is most of the work.
    spng_set_option(png, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
    // With 8-bit indexed pixels each row is side bytes, exactly the layout of `indices`.
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(side);
    header.height = static_cast<std::uint32_t>(side);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_INDEXED;
    spng_plte palette{};
    palette.n_entries = FrameBitmap::PaletteSize;
    for (int i = 0; i < FrameBitmap::PaletteSize; ++i) {
        const std::uint32_t rgb = picture.Bitmap.PaletteEntry(i);
        // Red, green and blue are split out of 0xRRGGBB; the fourth byte is set to 0xFF.
        palette.entries[i] = {static_cast<std::uint8_t>(rgb >> 16),
                              static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
                              0xFF};
    }
    // Two uppercase hex digits and the terminator. The text length of 2 below counts just the
    // digits.
    char border[3];
    std::snprintf(border, sizeof border, "%02X", picture.BorderColour);
    spng_text text{};
    std::snprintf(text.keyword, sizeof text.keyword, "Border");
    text.type = SPNG_TEXT;
    text.length = 2;
    text.text = border;
    // The steps stop at the first nonzero result. SPNG_ENCODE_FINALIZE completes the file so that
    // the buffer holds a whole PNG.
    if (spng_set_ihdr(png, &header) != 0 || spng_set_plte(png, &palette) != 0 ||
        spng_set_text(png, &text, 1) != 0 ||
        spng_encode_image(png, indices.data(), indices.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0) {
        return {};
    }
    std::size_t length = 0;
    int error = 0;
    // The buffer is allocated by libspng and belongs to the caller, so it is freed on the error
    // path as well as after the copy.
    void* bytes = spng_get_png_buffer(png, &length, &error);
    if (bytes == nullptr || error != 0) {
        std::free(bytes);
        return {};
    }
    std::string result(static_cast<const char*>(bytes), length);
    std::free(bytes);
    return result;
}

// The top byte is ignored. A colour's code is the position of its first equal entry in the table,
// and a colour in no entry gives nullopt.
std::optional<ColourCode> CodeOfColour(std::uint32_t rgb) {
    const auto& table = ColourCodeTable::PaletteForm;
    const auto found = std::find(table.begin(), table.end(), rgb & 0xFFFFFF);
    if (found == table.end()) {
        return std::nullopt;
    }
    return static_cast<ColourCode>(found - table.begin());
}

// Uses the squared distance over red, green and blue: 0x102030 against 0x000000 gives 256 + 1024 +
// 2304 = 3584. The strict less-than keeps the lowest code among equals, and an exact match ends
// the loop early.
ColourCode NearestCode(std::uint32_t rgb) {
    const auto distance = [rgb](std::uint32_t other) {
        int sum = 0;
        for (const int shift : {16, 8, 0}) {
            const int d =
                static_cast<int>((rgb >> shift) & 0xFF) - static_cast<int>((other >> shift) & 0xFF);
            sum += d * d;
        }
        return sum;
    };
    // The first code of the least distance; a photograph asks this for every one of its
    // tens of thousands of colours, so each code's distance is worked out once.
    int best = 0;
    int bestDistance = distance(ColourCodeTable::PaletteForm[0]);
    for (int code = 1; code < 256 && bestDistance > 0; ++code) {
        const int each = distance(ColourCodeTable::PaletteForm[static_cast<std::size_t>(code)]);
        if (each < bestDistance) {
            best = code;
            bestDistance = each;
        }
    }
    return static_cast<ColourCode>(best);
}

// With `nearest`, colours go through NearestCode instead of an exact look-up. The header checks
// come first, then the Border text, then one of the two ways of taking the pixels.
std::variant<PngPicture, PngRefusal> ReadPicturePng(std::span<const std::uint8_t> bytes,
                                                    bool nearest) {
    Context context(spng_ctx_new(0));
    if (!context) {
        return PngRefusal{"no memory to read the PNG"};
    }
    spng_ctx* png = context.get();
    // Nothing larger than our pictures is worth reading, and no chunk is allowed to
    // ask for more memory than a picture's worth.
    spng_set_image_limits(png, FrameBitmap::Width, FrameBitmap::Height);
    // No single chunk may exceed 1 MiB, and the chunks kept in memory together may not exceed 4
    // MiB.
    spng_set_chunk_limits(png, std::size_t{1} << 20, std::size_t{4} << 20);
    spng_set_png_buffer(png, bytes.data(), bytes.size());
    spng_ihdr header{};
    // Width and height errors, including those from the image limits set above, give the "larger"
    // refusal. Any other header error is refused with libspng's message.
    if (const int error = spng_get_ihdr(png, &header); error != 0) {
        if (error == SPNG_EWIDTH || error == SPNG_EHEIGHT || error == SPNG_EUSER_WIDTH ||
            error == SPNG_EUSER_HEIGHT) {
            return PngRefusal{"the picture must be 256 x 256 pixels; this one is larger"};
        }
        return PngRefusal{std::string("not a PNG that can be read: ") + spng_strerror(error)};
    }
    // Pictures smaller than 256 x 256 pass the limits, so they are refused here with their size.
    if (header.width != FrameBitmap::Width || header.height != FrameBitmap::Height) {
        return PngRefusal{"the picture must be 256 x 256 pixels; this one is " +
                          std::to_string(header.width) + " x " + std::to_string(header.height)};
    }
    // Refused whatever the colour type, before any pixel is decoded.
    if (header.bit_depth == 16) {
        return PngRefusal{"16 bits per sample: the picture's colours must be 8-bit (code "
                          "colours), save it with 8 bits per sample or as a palette PNG"};
    }
    constexpr std::size_t Pixels = FrameBitmap::Width * FrameBitmap::Height;
    PngPicture picture;
    picture.Indices.resize(Pixels);

    // The Border text, where there is one.
    std::uint32_t textCount = 0;
    // The first call only counts the texts; the second fills them.
    if (spng_get_text(png, nullptr, &textCount) == 0 && textCount > 0) {
        std::vector<spng_text> texts(textCount);
        if (spng_get_text(png, texts.data(), &textCount) == 0) {
            for (const auto& text : texts) {
                unsigned value = 0;
                char end = 0;
                // Only a two-character "Border" text that is entirely hex counts. In "1G" the %c
                // takes 'G', sscanf returns 2, and the text is passed over. A later matching text
                // overwrites an earlier one.
                if (std::string_view(text.keyword) == "Border" && text.length == 2 &&
                    std::sscanf(text.text, "%2X%c", &value, &end) == 1) {
                    picture.BorderText = static_cast<ColourCode>(value);
                }
            }
        }
    }

    // A palette PNG whose entries are all code colours: its order and indices as they are.
    if (header.color_type == SPNG_COLOR_TYPE_INDEXED) {
        spng_plte palette{};
        // This way is taken only for palettes of at most 16 entries, each of them a code colour.
        // Otherwise the PNG falls through to the general way below.
        if (spng_get_plte(png, &palette) == 0 && palette.n_entries <= 16) {
            std::array<ColourCode, 16> codes{};
            bool allCodes = true;
            for (std::uint32_t i = 0; i < palette.n_entries && allCodes; ++i) {
                const auto& e = palette.entries[i];
                const std::uint32_t rgb = (std::uint32_t{e.red} << 16) | (e.green << 8) | e.blue;
                const auto code = CodeOfColour(rgb);
                allCodes = code.has_value();
                // codes[i] is the code of palette entry i, so the file's indices can be kept as
                // they are.
                codes[i] = code.value_or(0);
            }
            if (allCodes) {
                std::size_t size = 0;
                // SPNG_FMT_PNG keeps the file's own packing: bit_depth bits per index, with the
                // leftmost pixel in the high bits of each byte.
                if (spng_decoded_image_size(png, SPNG_FMT_PNG, &size) != 0) {
                    return PngRefusal{"the PNG's pixels cannot be read"};
                }
                std::vector<std::uint8_t> packed(size);
                if (const int error = spng_decode_image(png, packed.data(), size, SPNG_FMT_PNG, 0);
                    error != 0) {
                    return PngRefusal{std::string("the PNG's pixels cannot be read: ") +
                                      spng_strerror(error)};
                }
                const int depth = header.bit_depth;
                // Each row starts at a multiple of stride. At depth 2, pixel x = 5 is at bit 10,
                // in byte 1 with shift 8 - 2 - 2 = 4 and mask 3. At depth 8 the shift is 0 and the
                // mask 255.
                const std::size_t stride = size / FrameBitmap::Height;
                for (std::size_t y = 0; y < FrameBitmap::Height; ++y) {
                    for (std::size_t x = 0; x < FrameBitmap::Width; ++x) {
                        const std::size_t bit = x * static_cast<std::size_t>(depth);
                        const std::uint8_t byte = packed[y * stride + bit / 8];
                        const int shift = 8 - depth - static_cast<int>(bit % 8);
                        const auto index =
                            static_cast<std::uint8_t>((byte >> shift) & ((1 << depth) - 1));
                        // An index past the palette's entries has no code, so the picture is
                        // refused and the pixel's position is reported.
                        if (index >= palette.n_entries) {
                            return PngRefusal{"pixel " + std::to_string(x) + "," +
                                              std::to_string(y) + " uses palette entry " +
                                              std::to_string(index) + ", beyond the palette"};
                        }
                        picture.Indices[y * FrameBitmap::Width + x] = index;
                    }
                }
                // The palette keeps the PNG's order. Entries past n_entries stay code 0 from
                // codes{}.
                picture.Palette = codes;
                return picture;
            }
        }
    }

    // Any other PNG: its colours, numbered in the order the rows first show them. Read a
    // row at a time where the rows come in order: the whole picture as RGBA would be
    // 256 KiB that nothing else needs.
    const bool interlaced = header.interlace_method != SPNG_INTERLACE_NONE;
    // A row is 256 x 4 = 1024 bytes. Interlaced images arrive in passes, so they are decoded
    // whole; otherwise one row buffer is reused.
    constexpr std::size_t RowBytes = std::size_t{FrameBitmap::Width} * 4;
    std::vector<std::uint8_t> rgba(interlaced ? Pixels * 4 : RowBytes);
    const auto cannotRead = [](int error) {
        return PngRefusal{std::string("the PNG's pixels cannot be read: ") + spng_strerror(error)};
    };
    // In progressive mode this call only starts the decoding; spng_decode_row then delivers each
    // row in turn.
    if (const int error =
            interlaced
                ? spng_decode_image(png, rgba.data(), rgba.size(), SPNG_FMT_RGBA8, 0)
                : spng_decode_image(png, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_PROGRESSIVE);
        error != 0) {
        return cannotRead(error);
    }
    // Each colour's code, found once; the codes numbered in the order the rows first
    // show them (with --nearest two colours may land on one code: they become one).
    std::unordered_map<std::uint32_t, ColourCode> seen; // colour -> its code
    // numberOf maps a code to its number in the picture's palette, -1 until the code first
    // appears. distinct lists the codes in that order.
    std::array<int, 256> numberOf;
    numberOf.fill(-1);
    std::vector<ColourCode> distinct;
    // In progressive mode row always points at the one buffer, which each decoded row overwrites.
    const std::uint8_t* row = rgba.data();
    std::uint32_t lastColour = 0;
    std::uint8_t lastNumber = 0;
    for (std::size_t i = 0; i < Pixels; ++i) {
        const std::size_t x = i % FrameBitmap::Width;
        if (x == 0) {
            if (interlaced) {
                row = rgba.data() + i * 4;
            } else if (const int error = spng_decode_row(png, rgba.data(), rgba.size());
                       error != 0 && error != SPNG_EOI) {
                return cannotRead(error);
            }
        }
        // Alpha is ignored: only red, green and blue choose the code.
        const std::uint32_t rgb = (std::uint32_t{row[4 * x]} << 16) |
                                  (std::uint32_t{row[4 * x + 1]} << 8) | row[4 * x + 2];
        // Pictures come in runs of one colour: the look-up is made where the colour changes.
        if (i == 0 || rgb != lastColour) {
            lastColour = rgb;
            auto found = seen.find(rgb);
            if (found == seen.end()) {
                const auto code =
                    nearest ? std::optional<ColourCode>(NearestCode(rgb)) : CodeOfColour(rgb);
                // An exact look-up that finds no code refuses the picture at the first pixel of
                // that colour.
                if (!code) {
                    return PngRefusal{"pixel " + std::to_string(i % FrameBitmap::Width) + "," +
                                      std::to_string(i / FrameBitmap::Width) + " has the colour " +
                                      Hex(rgb) +
                                      ", which is none of the 256 code colours (--nearest takes "
                                      "each colour to the nearest one)"};
                }
                found = seen.emplace(rgb, *code).first;
            }
            // Numbering by code, not by colour, is what merges two colours that NearestCode maps
            // to one code.
            int& number = numberOf[found->second];
            if (number < 0) {
                number = static_cast<int>(distinct.size());
                distinct.push_back(found->second);
            }
            // Past 16 the picture is refused below; its count is still made.
            lastNumber = static_cast<std::uint8_t>(number & 0x0F);
        }
        picture.Indices[i] = lastNumber;
    }
    // Without --nearest each colour is a code of its own: as many codes as colours.
    if (distinct.size() > 16) {
        return PngRefusal{"the picture has " + std::to_string(distinct.size()) +
                          " distinct colours" + (nearest ? " after --nearest" : "") +
                          "; at most 16 fit"};
    }
    // Only the first distinct.size() entries are set; the rest keep the values PngPicture gives
    // them.
    std::copy(distinct.begin(), distinct.end(), picture.Palette.begin());
    return picture;
}

} // namespace kadromir
