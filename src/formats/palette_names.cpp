#include "palette_names.h"

namespace kadromir {

void PaletteNames::Add(std::string_view name, std::string_view lowerName) {
    const auto [at, added] = Names.try_emplace(std::string(lowerName), name);
    if (!added && name < at->second) {
        at->second = name;
    }
}

std::string_view PaletteNames::Find(std::string_view lowerName) const {
    const auto at = Names.find(std::string(lowerName));
    return at == Names.end() ? std::string_view() : std::string_view(at->second);
}

} // namespace kadromir
