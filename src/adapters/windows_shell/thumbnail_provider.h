#pragma once

// Explorer's thumbnail handler of one format: the picture sampled as the converter's
// thumbnails are (kadromir-convert -s SIZE), SIZE x SIZE.
// SPR and RMB are read from the stream Explorer hands over (IInitializeWithStream: the
// handler may run in Explorer's isolated process). An SCR's colours come from the .pal
// beside it, which only its name finds: its handler is initialised with the item or the
// file (IInitializeWithItem, IInitializeWithFile) and is registered to run without that
// isolation, as Windows requires of such handlers; it takes no stream.

#include "formats/picture_formats.h"

#include <windows.h>

namespace kadromir::shell {

// A new handler of the format with one reference, as IUnknown.
IUnknown* NewThumbnailProvider(PictureFormat format);

} // namespace kadromir::shell
