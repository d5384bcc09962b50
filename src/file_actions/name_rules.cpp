/*
 * Checks a picture's typed new name against a fixed order of rules, the first one broken deciding,
 * and words each refusal for the rename dialog.
 */
#include "name_rules.h"

#include "base/code_pages.h"
#include "base/path_rules.h"
#include "companion_palette.h"
#include "formats/picture_formats.h"

namespace kadromir {

NameCheck CheckNewName(std::string_view oldName, std::string_view newName, std::string_view palette,
                       const std::function<bool(const std::string& name)>& taken) {
    const std::string name(newName);
    // Either the stored or the readable form of the old name counts as unchanged.
    if (name == oldName || name == ReadableName(oldName)) {
        return {NameRefusal::Unchanged, {}};
    }
    if (NameWithoutExtension(name).empty()) {
        return {NameRefusal::Empty, {}};
    }
    if (const auto refused = RefusedInFileName(name)) {
        return {NameRefusal::Refused, *refused};
    }
    // Extensions are compared by the format they give, not by their text.
    if (FormatOfName(name) != FormatOfName(std::string(oldName))) {
        return {NameRefusal::OtherExtension, {}};
    }
    if (taken(name)) {
        return {NameRefusal::Taken, name};
    }
    if (!palette.empty()) {
        const std::string paletteName = RenamedPaletteName(name, palette);
        // The side file's new name is checked only when it differs: "a.scr" with "a.pal" renamed
        // to "b.scr" also needs "b.pal" free.
        if (paletteName != palette && taken(paletteName)) {
            return {NameRefusal::Taken, paletteName};
        }
    }
    return {};
}

std::string RefusalText(const NameCheck& check, std::string_view oldName) {
    switch (check.Refusal) {
    case NameRefusal::None:
    case NameRefusal::Unchanged:
        return {};
    case NameRefusal::Empty:
        return "Имя не может быть пустым.";
    case NameRefusal::Refused:
        return "В имени есть «" + check.Detail +
               "»: файловая система не допускает этого в "
               "именах файлов.";
    case NameRefusal::OtherExtension:
        // The extension quoted is the old name's own, as written.
        return "Расширение должно остаться «" + ExtensionPart(FileNamePart(oldName)) +
               "»: формат картинки определяется расширением.";
    case NameRefusal::Taken:
        return "В папке уже есть файл «" + ReadableName(check.Detail) + "».";
    }
    return {};
}

} // namespace kadromir
