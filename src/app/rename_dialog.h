#pragma once

// F2's dialog: the picture's name in one field, its stem selected, so that typing
// replaces the name and keeps the extension.

#include <functional>
#include <optional>
#include <string>

namespace kadromir {

namespace ui {
class Form;
}

inline constexpr const char* RenameDialogCaption = "Переименовать";

// Shows the dialog, modal to `owner`, with `name` (as a person reads it). Enter or "ОК"
// hands the typed name to `refusal`: a text there is shown and the dialog stays for a
// correction; none closes it with the name. Esc or "Отмена": nothing.
std::optional<std::string>
AskNewName(ui::Form& owner, const std::string& name,
           const std::function<std::string(const std::string&)>& refusal);

} // namespace kadromir
