#pragma once

// What the readers inside other programs take (Windows' thumbnails and imaging
// component): stricter than the viewer, since a host hands them any file or stream,
// and a wrong guess would show another format's file as noise.

#include "picture_formats.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kadromir {

// The most of a stream a reader keeps for the format: what the decoder can use, and for
// the formats that ignore what follows (SCR, RMB) a tail of up to 512 KiB beside it. A
// longer stream is no picture of ours: a reader stops one byte past this and refuses.
std::size_t GuestStreamLimit(PictureFormat format);

// Whether `bytes`, the whole of a file or stream of `total` bytes (the first bytes of it
// where it is longer than the format's limit), may be taken for a picture of the format
// by their content alone: an SCR by its lead and signature; an RMB by its mark, a whole
// picture's size and nothing of a TGA image or an SCR (whose headers can hold the RMB
// mark's three bytes at the same place); an SPR never, as it has no mark. No bytes are
// claimed by two formats.
bool ClaimedByContent(PictureFormat format, std::span<const std::uint8_t> bytes,
                      std::uint64_t total);

// Whether the bytes hold a TGA image: a footer that names the format, or a header whose
// every field is one the format knows, with the pixels an uncompressed image needs.
bool LooksLikeTga(std::span<const std::uint8_t> bytes, std::uint64_t total);

} // namespace kadromir
