#pragma once

// The pictures inside the archives given to the converter's -d, each an input of its own:
// its folders in the archive are kept under DIR, and nothing is ever written outside it.

#include "archive/zip_archive.h"
#include "formats/palette_names.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kadromir {

struct ArchiveInput {
    std::string Input;  // the path through the archive ("pics.zip/sub/d.rmb")
    std::string Output; // under DIR, its folders kept ("DIR/sub/d.png")
    std::shared_ptr<const ArchiveListing> Archive;
    std::shared_ptr<const PaletteNames> Palettes; // the archive's .pal entries
};

// The inputs of an archive for a run writing `extension` files (".png", ".spr"…) into
// `directory` (its path with the delimiter): its pictures' entries, and with another
// target than PNG its PNG entries too; .pal and other entries are passed over. The
// folders of each output are made under `directory` as they are needed. An entry whose
// name would lead out of the directory, or whose folder cannot be made there (a link, a
// file of the name), is reported through `refuse` and left out. Nothing when the archive
// cannot be read; `refuse` then has its reason.
std::vector<ArchiveInput> InputsOfArchive(const std::string& archive, const std::string& directory,
                                          const std::string& extension, bool pngsToo,
                                          const std::function<void(const std::string&)>& refuse);

} // namespace kadromir
