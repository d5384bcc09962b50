#pragma once

// The imaging component's decoder of one format: one frame, 256 x 256, 4 bits a pixel
// with its 16-colour palette.
// The imaging component picks a decoder by the patterns registered for it, then asks it
// whether it can decode the stream: an SCR is claimed by its lead and signature, an RMB
// by its mark only where the whole stream is an RMB's (a TGA image can hold the same
// three bytes); any other stream is declined, so the next decoder gets it. An SPR has no
// mark and no pattern: only a program that asks for its decoder by its container format
// reads it. An SCR's colours come from its .pal, found by the name of the stream; a
// stream without a name is refused.

#include "formats/picture_formats.h"

#include <windows.h>

namespace kadromir::shell {

// A new decoder of the format with one reference, as IUnknown.
IUnknown* NewWicDecoder(PictureFormat format);

} // namespace kadromir::shell
