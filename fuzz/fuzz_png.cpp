// Reading a PNG back as a picture of ours: any bytes give a picture or a refusal,
// never a read outside them; an accepted picture has 65,536 indices into its 16 codes.
// What the writers make of a picture, far slower, is fuzzed by fuzz_encoders.
#include "png/picture_png.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = kadromir::ReadPicturePng({data, size}, size % 2 == 1);
    const auto* picture = std::get_if<kadromir::PngPicture>(&read);
    if (picture == nullptr) {
        return 0;
    }
    if (picture->Indices.size() != 65536 ||
        std::any_of(picture->Indices.begin(), picture->Indices.end(),
                    [](std::uint8_t index) { return index > 15; })) {
        std::abort();
    }
    return 0;
}
