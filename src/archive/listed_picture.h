#pragma once

// A picture loaded from a folder or from inside an archive, as the viewer lists both.

#include "formats/load_picture.h"
#include "formats/picture_formats.h"
#include "zip_archive.h"

#include <string>

namespace kadromir {

// The most an archive's entry of that format may state, beyond which it is refused
// unread: what the format's file reader takes, with the tail readers ignore.
std::uint64_t EntryLimitOf(PictureFormat format);

// LoadPicture, also for a path that leads into an archive ("/x/pics.zip/sub/d.rmb"): its
// entry is read from `archive` where the caller has the listing (else from the listing
// read now), bounded and checked, and decoded as a file of that name would be; an SCR
// takes its colours from the .pal entry beside it in the same folder of the archive, in
// any letter case (among `palettes` where the caller has them). A refused entry is a
// rejection whose message gives the reason, as a damaged file's does.
LoadOutcome LoadListedPicture(const std::string& path, PictureState& state,
                              const PaletteNames* palettes = nullptr,
                              const ArchiveListing* archive = nullptr);

// An entry's bytes for a picture of the archive (the format by the entry's name),
// bounded as LoadListedPicture reads it; the refusal's text otherwise.
ZipResult<std::vector<std::uint8_t>> ReadPictureEntry(const ArchiveListing& archive,
                                                      const ZipEntry& entry);

} // namespace kadromir
