#pragma once

// The .pal files of a directory as a listing of it found them, by their lower-cased
// names: an SCR's side file of another letter case is found there, without listing the
// directory again for every picture. The viewer's scan of a folder fills it; a .pal added
// later is found from the next scan.

#include <string>
#include <string_view>
#include <unordered_map>

namespace kadromir {

inline constexpr std::string_view PaletteExtension = ".pal";

class PaletteNames {
  public:
    // A listed name and its lower-cased form; of names alike but for letter case, the
    // first in byte order is kept (as a listing by NamesInAnyCase would choose).
    void Add(std::string_view name, std::string_view lowerName);
    // The name listed for the lower-cased one, or empty.
    std::string_view Find(std::string_view lowerName) const;
    bool empty() const { return Names.empty(); }

  private:
    std::unordered_map<std::string, std::string> Names;
};

// Whether a lower-cased name is a palette side file's.
inline bool IsPaletteName(std::string_view lowerName) {
    return lowerName.size() > PaletteExtension.size() && lowerName.ends_with(PaletteExtension);
}

} // namespace kadromir
