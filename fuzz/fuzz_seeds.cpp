// Writes the fuzzers' seeds beside the committed corpora: the test fixtures' kinds of
// file, made by our own encoders with their knobs (start bytes, padding, markers, short
// and long copies), the PNGs the converter writes of them (whole and as thumbnails),
// TGA images and files named like ours for the guests' rules, and pictures for the
// writers.
//   fuzz_seeds DIR   (writes DIR/pictures, DIR/png, DIR/guest, DIR/encoders, DIR/zip)
#include "formats/load_picture.h"
#include "formats/picture_bytes.h"
#include "picture_encoder.h"
#include "png/picture_png.h"
#include "zip_encoder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kadromir;
using Bytes = std::vector<std::uint8_t>;

void Write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Paint(const std::function<int(int, int)>& index) {
    std::vector<std::uint8_t> indices(65536);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            indices[static_cast<std::size_t>(y * 256 + x)] =
                static_cast<std::uint8_t>(index(x, y) & 15);
        }
    }
    return indices;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: fuzz_seeds DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    for (const char* part : {"pictures", "png", "guest", "encoders", "zip"}) {
        std::filesystem::create_directories(dir / part);
    }
    std::array<ColourCode, 16> palette{};
    for (std::size_t i = 0; i < 16; ++i) {
        palette[i] = static_cast<ColourCode>(0x40 + 11 * i);
    }
    const struct {
        const char* Name;
        std::function<int(int, int)> Index;
    } paintings[] = {
        {"plain", [](int, int) { return 0; }},
        {"rings", [](int x, int y) { return static_cast<int>(std::hypot(x - 128, y - 128) / 9); }},
        {"noise", [](int x, int y) { return (x * 7919 + y * 104729 + x * y) >> 3; }},
        {"stripes", [](int x, int y) { return (x / 3 + y / 5); }},
    };
    for (const auto& painting : paintings) {
        const std::string name = painting.Name;
        const auto indices = Paint(painting.Index);
        const PlaneBuffer mirrored = encoder::PlanesFromIndices(indices, PlaneOrder::Mirrored);
        const PlaneBuffer straight = encoder::PlanesFromIndices(indices, PlaneOrder::Straight);
        std::vector<std::pair<std::string, Bytes>> files = {
            {name + ".spr", encoder::EncodeSpr(palette, mirrored)},
            {name + "-start.spr", encoder::EncodeSpr(palette, mirrored, {.NonZeroStart = true})},
            {name + "-padded.spr", encoder::EncodeSpr(palette, mirrored, {.TrailingZeros = 300})},
            {name + ".scr", encoder::EncodeScr(mirrored)},
            {name + "-markers.scr",
             encoder::EncodeScr(
                 mirrored, {.PairByte = 0x55, .MarkerA = 0x80, .MarkerB = 0x81, .MarkerC = 0xFF})},
            {name + ".rmb", encoder::EncodeRmb(palette, straight)},
        };
        for (auto& [file, bytes] : files) {
            Write(dir / "pictures" / file, bytes);
            // A damaged copy: cut short, as a half-copied file is.
            Write(dir / "pictures" / ("short-" + file),
                  Bytes(bytes.begin(),
                        bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 3)));
        }
        // The long tail a guest reads past.
        Bytes tailed = files.back().second;
        tailed.resize(tailed.size() + 4096, 0xAA);
        Write(dir / "guest" / (name + "-tail.rmb"), tailed);
        Write(dir / "guest" / (name + ".scr"), files[3].second);
        Write(dir / "guest" / (name + ".rmb"), files.back().second);
        PictureState state;
        if (LoadPictureBytes(PictureFormat::Spr, files[0].second, state) == LoadOutcome::Loaded) {
            for (const int side : {256, 64, 7}) {
                const std::string png = EncodePicturePng(state, side);
                Write(dir / "png" / (name + "-" + std::to_string(side) + ".png"),
                      Bytes(png.begin(), png.end()));
            }
        }
        // The writers' input: 16 codes, then two indices a byte (a quarter of the picture).
        Bytes input(palette.begin(), palette.end());
        for (std::size_t i = 0; i < 65536 / 4; i += 2) {
            input.push_back(static_cast<std::uint8_t>(indices[i] << 4 | indices[i + 1]));
        }
        Write(dir / "encoders" / name, input);
    }
    // TGA images: plain and packed, with and without a footer, one whose header holds
    // an RMB's mark where an RMB has it.
    for (const std::uint8_t type : {2, 10}) {
        Bytes tga(18, 0);
        tga[2] = type;
        tga[12] = 128, tga[14] = 128, tga[16] = 32, tga[17] = 8;
        tga.resize(18 + 128 * 128 * 4, 0x20);
        Write(dir / "guest" / ("image-" + std::to_string(type) + ".tga"), tga);
        const std::string footer("\0\0\0\0\0\0\0\0TRUEVISION-XFILE.\0", 26);
        tga.insert(tga.end(), footer.begin(), footer.end());
        tga[16] = 0x20, tga[17] = 0x00, tga[18] = 0x0F;
        Write(dir / "guest" / ("footer-" + std::to_string(type) + ".tga"), tga);
    }
    // Archives as archivers write them: stored and deflated entries in folders, ZIP64,
    // after a program, names in 866 and in UTF-8.
    const auto entry = [](std::string name, Bytes data, bool deflate) {
        encoder::ZipEntrySpec spec;
        spec.Name = std::move(name);
        spec.Data = std::move(data);
        spec.Deflate = deflate;
        return spec;
    };
    const Bytes small = encoder::EncodeRmb(palette, PlaneBuffer{});
    const std::vector<encoder::ZipEntrySpec> entries{
        entry("a.rmb", small, true), entry("sub/b.rmb", small, false),
        entry("sub/B.PAL", Bytes(palette.begin(), palette.end()), false),
        entry("\x88\x83\x90\x80.rmb", small, true)};
    Write(dir / "zip" / "plain.zip", encoder::MakeZip(entries));
    encoder::ZipOptions zip64;
    zip64.Zip64 = true;
    Write(dir / "zip" / "zip64.zip", encoder::MakeZip(entries, zip64));
    encoder::ZipOptions joined;
    joined.Prefix = Bytes(300, 0x4D);
    Write(dir / "zip" / "joined.zip", encoder::MakeZip(entries, joined));
    return 0;
}
