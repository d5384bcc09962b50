#include "palette_names.h"

#include <algorithm>
#include <climits>

namespace kadromir {

void PaletteNames::Add(std::string_view name, std::string_view lowerName) {
    // Names of a directory entry are at most 255 bytes; offsets are 32 bits.
    if (name.size() > UINT16_MAX || lowerName.size() > UINT16_MAX ||
        Bytes.size() + name.size() + lowerName.size() > UINT32_MAX) {
        return;
    }
    Spans.push_back({static_cast<std::uint32_t>(Bytes.size()),
                     static_cast<std::uint16_t>(lowerName.size()),
                     static_cast<std::uint16_t>(name.size())});
    Bytes.append(lowerName);
    Bytes.append(name);
    Sorted = false;
}

void PaletteNames::Sort() {
    std::sort(Spans.begin(), Spans.end(), [this](const Span& a, const Span& b) {
        const int order = LowerOf(a).compare(LowerOf(b));
        return order != 0 ? order < 0 : NameOf(a) < NameOf(b);
    });
    Sorted = true;
}

std::string_view PaletteNames::Find(std::string_view lowerName) const {
    if (Sorted) {
        const auto at = std::lower_bound(
            Spans.begin(), Spans.end(), lowerName,
            [this](const Span& span, std::string_view lower) { return LowerOf(span) < lower; });
        return at != Spans.end() && LowerOf(*at) == lowerName ? NameOf(*at) : std::string_view();
    }
    std::string_view found;
    for (const Span& span : Spans) {
        if (LowerOf(span) == lowerName && (found.empty() || NameOf(span) < found)) {
            found = NameOf(span);
        }
    }
    return found;
}

} // namespace kadromir
