/*
 * Tests the colour-code tables and the conversion of bit planes into a packed 4-bit bitmap. The
 * colour tables are checked in both 32-bit forms, first against fixed examples and then against
 * per-channel scales chosen by the code's bit fields. The converters are checked against
 * ExpectedIndex, a bit-by-bit reference, in both straight and mirrored order. The other tests
 * cover single set bits, how the planes weigh each bit, nibble packing, palette preservation, and
 * UnpackPixelIndices against PixelIndex.
 */
#include "formats/colour_code.h"
#include "formats/plane_conversion.h"
#include "formats/plane_conversion_paths.h"

#include <gtest/gtest.h>

#include <random>

namespace kadromir {
namespace {

struct Rgb {
    int Red, Green, Blue;
};

// Both forms keep red, green and blue as the three low bytes, from high to low, so the top byte is
// ignored here.
Rgb FromPaletteForm(std::uint32_t v) {
    return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)};
}
Rgb FromBackgroundForm(std::uint32_t v) {
    return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)};
}

TEST(ColourCodeTable, ExamplesInBothForms) {
    const struct {
        ColourCode Code;
        Rgb Colour;
    } cases[] = {
        {0x00, {0x00, 0x00, 0x00}}, {0xFF, {0xFF, 0xFF, 0xFF}}, {0x07, {0xFF, 0x00, 0x00}},
        {0x38, {0x00, 0xFF, 0x00}}, {0xC0, {0x00, 0x00, 0xFF}}, {0x40, {0x00, 0x00, 0x7F}},
        {0xAD, {0xBF, 0xBF, 0xBF}}, {0x52, {0x5C, 0x5C, 0x7F}}, {0x22, {0x5C, 0x9F, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Code));
        for (const Rgb got : {FromPaletteForm(ColourCodeTable::PaletteForm[c.Code]),
                              FromBackgroundForm(ColourCodeTable::BackgroundForm[c.Code])}) {
            EXPECT_EQ(got.Red, c.Colour.Red);
            EXPECT_EQ(got.Green, c.Colour.Green);
            EXPECT_EQ(got.Blue, c.Colour.Blue);
        }
    }
}

// The code's bits 0–2 pick red and bits 3–5 pick green from the eight-step scale, and bits 6–7
// pick blue from the four-step scale. For example, 0x52 gives red 2 → 92, green (0x52 >> 3) & 7 =
// 2 → 92 and blue 1 → 127, which matches the 0x52 example above.
TEST(ColourCodeTable, EveryCodeFollowsTheDecimalScales) {
    const int eight[] = {0, 50, 92, 127, 159, 191, 223, 255};
    const int four[] = {0, 127, 191, 255};
    for (int code = 0; code < 256; ++code) {
        const Rgb got = FromPaletteForm(ColourCodeTable::PaletteForm[code]);
        EXPECT_EQ(got.Red, eight[code & 7]) << code;
        EXPECT_EQ(got.Green, eight[(code >> 3) & 7]) << code;
        EXPECT_EQ(got.Blue, four[code >> 6]) << code;
        EXPECT_EQ(ColourCodeTable::PaletteForm[code] >> 24, 0u);
        // The background form is the palette form with its top byte set to 0xFF.
        EXPECT_EQ(ColourCodeTable::BackgroundForm[code],
                  0xFF000000u | ColourCodeTable::PaletteForm[code]);
    }
}

// Every pixel computed one bit at a time, independently of the converters' tables.
int ExpectedIndex(const PlaneBuffer& planes, int x, int y, bool mirrored) {
    // Each plane is 8192 bytes: 32 columns of 256 one-byte rows, with 8 pixels per byte and bit 7
    // leftmost.
    const int group = x / 8;
    // Mirroring reverses only the order of the columns, not the bits within a byte, so x = 0 reads
    // column 31, bit 7.
    const int column = mirrored ? 31 - group : group;
    int index = 0;
    for (int p = 0; p < 4; ++p) {
        const int byte = planes[static_cast<std::size_t>(p * 8192 + column * 256 + y)];
        // Plane p supplies bit p of the 4-bit index.
        index |= ((byte >> (7 - x % 8)) & 1) << p;
    }
    return index;
}

TEST(PlaneConversion, RandomPlanesMatchTheBitRuleInBothOrders) {
    // A fixed seed keeps any failing pixel reproducible.
    std::mt19937 random(7);
    PlaneBuffer planes;
    for (auto& b : planes) {
        b = static_cast<std::uint8_t>(random());
    }
    using Converter = void (*)(const PlaneBuffer&, FrameBitmap&, bool);
    std::vector<std::pair<const char*, Converter>> paths{{"portable", &conversion::Portable}};
    // The AVX2 path is exercised only on machines that report support for it.
    if (conversion::Avx2Available()) {
        paths.emplace_back("avx2", &conversion::Avx2);
    }
    for (const auto& [name, convert] : paths) {
        for (const bool mirrored : {false, true}) {
            FrameBitmap bitmap;
            convert(planes, bitmap, mirrored);
            for (int y = 0; y < 256; ++y) {
                for (int x = 0; x < 256; ++x) {
                    ASSERT_EQ(bitmap.PixelIndex(x, y), ExpectedIndex(planes, x, y, mirrored))
                        << name << " x " << x << " y " << y << " mirrored " << mirrored;
                }
            }
        }
    }
}

struct SinglePixelCase {
    const char* Name;
    int Plane, Column, Row;
    std::uint8_t Byte;
    int StraightX, MirroredX, Y, Index;
};

TEST(PlaneConversion, SingleBitsLandWhereTheFormatSays) {
    // In the second case, straight x is 31 * 8 + 7 = 255, and mirroring moves column 31 to column
    // 0, giving x = 7. In the first, the plane 3 bit gives index 8, and mirroring moves column 0
    // to 31, giving x = 248.
    const SinglePixelCase cases[] = {
        {"plane 3, column 0, row 0, bit 7", 3, 0, 0, 0x80, 0, 248, 0, 8},
        {"plane 0, column 31, row 255, bit 0", 0, 31, 255, 0x01, 255, 7, 255, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        PlaneBuffer planes{};
        planes[PlaneIndex(c.Plane, c.Column, c.Row)] = c.Byte;
        FrameBitmap straight, mirrored;
        ConvertPlanes(planes, straight);
        ConvertPlanesMirrored(planes, mirrored);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                ASSERT_EQ(straight.PixelIndex(x, y), (x == c.StraightX && y == c.Y) ? c.Index : 0);
                ASSERT_EQ(mirrored.PixelIndex(x, y), (x == c.MirroredX && y == c.Y) ? c.Index : 0);
            }
        }
    }
}

TEST(PlaneConversion, PlanesWeighTheirBitsAndBytesPackHighNibbleFirst) {
    PlaneBuffer planes{};
    // Bit 6 (0x40) is pixel x = 1; planes 1 and 2 together give index 2 + 4 = 6, while pixel 0
    // stays at 0.
    planes[PlaneIndex(1, 0, 0)] = 0x40;
    planes[PlaneIndex(2, 0, 0)] = 0x40;
    FrameBitmap bitmap;
    ConvertPlanes(planes, bitmap);
    EXPECT_EQ(bitmap.Row(0)[0], 0x06); // pixel 0 in the high nibble, pixel 1 (index 6) low
    EXPECT_EQ(bitmap.PixelIndex(1, 0), 6);
}

TEST(PlaneConversion, EveryPixelIsRewrittenAndThePaletteLeftAlone) {
    FrameBitmap bitmap;
    bitmap.SetPaletteEntry(3, 0x07);
    PlaneBuffer ones;
    // All bits set make every index 15, so every byte must read 0xFF; the zero planes that follow
    // must then clear each byte back to 0x00.
    ones.fill(0xFF);
    ConvertPlanesMirrored(ones, bitmap);
    for (int y = 0; y < 256; ++y) {
        for (const auto byte : bitmap.Row(y)) {
            ASSERT_EQ(byte, 0xFF);
        }
    }
    ConvertPlanes(PlaneBuffer{}, bitmap);
    for (int y = 0; y < 256; ++y) {
        for (const auto byte : bitmap.Row(y)) {
            ASSERT_EQ(byte, 0x00);
        }
    }
    // Code 0x07 reads back as pure red, showing that neither conversion touched the palette.
    EXPECT_EQ(bitmap.PaletteEntry(3), 0xFF0000u);
}

TEST(PlaneConversion, UnpackedIndicesArePixelsInReadingOrder) {
    // Every byte value somewhere, in no pattern a word at a time could hide.
    FrameBitmap bitmap;
    std::mt19937 random(7);
    for (int i = 0; i < FrameBitmap::RowBytes * FrameBitmap::Height; ++i) {
        // The first 256 bytes take each value once, so byte 0xAB sits at offset 0xAB and covers
        // pixels 2 * 0xAB and 2 * 0xAB + 1.
        bitmap.Data()[i] = static_cast<std::uint8_t>(i < 256 ? i : random());
    }
    // 0xEE lies outside 0–15, so any index left unwritten fails the comparison.
    std::vector<std::uint8_t> indices(65536, 0xEE);
    UnpackPixelIndices(bitmap, std::span<std::uint8_t, 65536>(indices.data(), indices.size()));
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(indices[static_cast<std::size_t>(y * 256 + x)], bitmap.PixelIndex(x, y))
                << x << ", " << y;
        }
    }
    EXPECT_EQ(indices[0], 0x0);
    EXPECT_EQ(indices[1], 0x0);
    EXPECT_EQ(indices[2 * 0xAB], 0xA);
    EXPECT_EQ(indices[2 * 0xAB + 1], 0xB);
}

} // namespace
} // namespace kadromir
