#pragma once

// The .pal files of a directory as a listing of it found them, by their lower-cased
// names: an SCR's side file of another letter case is found there, without listing the
// directory again for every picture. The viewer's scan of a folder fills it; a .pal added
// later is found from the next scan. Kept compactly (every name in one block of bytes),
// as a folder may hold one for each of tens of thousands of pictures.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kadromir {

inline constexpr std::string_view PaletteExtension = ".pal";

class PaletteNames {
  public:
    // A listed name and its lower-cased form.
    void Add(std::string_view name, std::string_view lowerName);
    // Orders the names for Find; until then Find reads them one by one.
    void Sort();
    // The name listed for the lower-cased one, or empty; of names alike but for letter
    // case, the first in byte order (as a listing by NamesInAnyCase chooses).
    std::string_view Find(std::string_view lowerName) const;
    bool empty() const { return Spans.empty(); }
    // Calls `each(name, lowerName)` for every name kept.
    template <typename Each> void ForEach(Each&& each) const {
        for (const Span& span : Spans) {
            each(NameOf(span), LowerOf(span));
        }
    }

  private:
    struct Span {
        std::uint32_t Offset; // the lower-cased name, then the name
        std::uint16_t LowerLength, NameLength;
    };
    std::string_view LowerOf(const Span& at) const {
        return std::string_view(Bytes).substr(at.Offset, at.LowerLength);
    }
    std::string_view NameOf(const Span& at) const {
        return std::string_view(Bytes).substr(at.Offset + at.LowerLength, at.NameLength);
    }
    std::string Bytes;
    std::vector<Span> Spans;
    bool Sorted = true;
};

// Whether a lower-cased name is a palette side file's.
inline bool IsPaletteName(std::string_view lowerName) {
    return lowerName.size() > PaletteExtension.size() && lowerName.ends_with(PaletteExtension);
}

} // namespace kadromir
