// A folder of distinct pictures for the overview's benches: COUNT files named
// p00000.spr, p00001.scr, p00002.rmb, ... (the three formats in turn), each its own
// content (rings about a centre of its own, in its own colours, with a patch of noise,
// so that no two files share bytes and each decodes as much as a real picture would);
// every other SCR has its .pal beside it in capitals (P00001.PAL), the rest take the
// default palette.
// Usage: kadromir_distinct_pictures DIR [COUNT]
#include "picture_encoder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kadromir;

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::vector<std::uint8_t> Indices(int number, std::mt19937& random) {
    const double cx = 64 + number * 37 % 128, cy = 64 + number * 53 % 128;
    const double width = 5 + number % 11;
    const int shift = number % 16;
    std::vector<std::uint8_t> pixels(65536);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int ring = static_cast<int>(std::hypot(x - cx, y - cy) / width);
            pixels[static_cast<std::size_t>(y * 256 + x)] =
                static_cast<std::uint8_t>((ring + shift) & 15);
        }
    }
    // A patch of noise where the number puts it: the part a packer cannot shorten.
    const int left = number * 29 % 192, top = number * 41 % 192;
    for (int y = top; y < top + 64; ++y) {
        for (int x = left; x < left + 64; ++x) {
            pixels[static_cast<std::size_t>(y * 256 + x)] =
                static_cast<std::uint8_t>(random() & 15);
        }
    }
    return pixels;
}

std::array<ColourCode, 16> Colours(int number) {
    std::array<ColourCode, 16> colours{};
    for (int i = 0; i < 16; ++i) {
        colours[static_cast<std::size_t>(i)] =
            static_cast<ColourCode>((number * 7 + i * 17) & 0xFF);
    }
    return colours;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: kadromir_distinct_pictures DIR [COUNT]\n", stderr);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const int count = argc == 3 ? std::atoi(argv[2]) : 10000;
    std::mt19937 random(20261217);
    for (int number = 0; number < count; ++number) {
        const auto pixels = Indices(number, random);
        char name[32];
        bool written = false;
        switch (number % 3) {
        case 0:
            std::snprintf(name, sizeof name, "p%05d.spr", number);
            written =
                Write(dir + name,
                      encoder::EncodeSpr(Colours(number),
                                         encoder::PlanesFromIndices(pixels, PlaneOrder::Mirrored)));
            break;
        case 1:
            std::snprintf(name, sizeof name, "p%05d.scr", number);
            written =
                Write(dir + name,
                      encoder::EncodeScr(encoder::PlanesFromIndices(pixels, PlaneOrder::Mirrored)));
            if (written && number % 2 != 0) {
                std::snprintf(name, sizeof name, "P%05d.PAL", number);
                written = Write(dir + name, encoder::EncodePal(Colours(number)));
            }
            break;
        default:
            std::snprintf(name, sizeof name, "p%05d.rmb", number);
            written =
                Write(dir + name,
                      encoder::EncodeRmb(Colours(number),
                                         encoder::PlanesFromIndices(pixels, PlaneOrder::Straight)));
        }
        if (!written) {
            std::fprintf(stderr, "kadromir_distinct_pictures: %s%s: cannot be written\n",
                         dir.c_str(), name);
            return 1;
        }
    }
    return 0;
}
