/*
 * Builds F2's rename dialog: one edit field above right-aligned ОК and Отмена buttons. It runs the
 * dialog modally and returns a name only once ОК passes the refusal check. The stem is selected
 * when the dialog is shown and again after each refused name.
 */
#include "rename_dialog.h"

#include "base/path_rules.h"
#include "ui/dialog.h"

#include <memory>

namespace kadromir {
namespace {

constexpr int FieldWidth = 360;
constexpr int Margin = 12;

// The characters (code points) of UTF-8 text.
int CharacterCount(const std::string& text) {
    int count = 0;
    for (const char c : text) {
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example, "Кадр"
        // is 8 bytes but 4 characters, and SelectCharacters takes the character count.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

} // namespace

std::optional<std::string>
AskNewName(ui::Form& owner, const std::string& name,
           const std::function<std::string(const std::string&)>& refusal) {
    ui::Dialog dialog(owner, RenameDialogCaption, FieldWidth + 2 * Margin, 86);
    auto& field = dialog.Own(
        std::make_unique<ui::EditField>(dialog, ui::Rect{Margin, Margin, FieldWidth, 24}));
    auto& ok = dialog.Own(std::make_unique<ui::Button>(dialog, "ОК", 0, 0));
    auto& cancel = dialog.Own(std::make_unique<ui::Button>(dialog, "Отмена", 0, 0));
    // The buttons at the right, "ОК" before "Отмена", as the system's dialogs have them.
    const ui::Rect cancelSize = cancel.Bounds(), okSize = ok.Bounds();
    // Both buttons take the wider one's width. Отмена ends at the field's right edge, and ОК sits
    // one width plus an 8-pixel gap to its left.
    const int width = std::max(cancelSize.Width, okSize.Width);
    cancel.SetBounds({Margin + FieldWidth - width, 48, width, cancelSize.Height});
    ok.SetBounds({Margin + FieldWidth - 2 * width - 8, 48, width, okSize.Height});
    ok.SetMnemonic("О");
    cancel.SetMnemonic("т");
    field.SetText(name);
    dialog.SetTabOrder({&field, &ok, &cancel});
    dialog.SetDefaultButton(ok);

    std::optional<std::string> chosen;
    ok.OnClick = [&] {
        const std::string typed = field.Text();
        // A refusal leaves `chosen` unset. If the user then presses Отмена, the dialog still
        // returns nothing.
        if (const std::string text = refusal(typed); !text.empty()) {
            dialog.Warn(text);
            field.Focus();
            field.SelectCharacters(0, CharacterCount(NameWithoutExtension(typed)));
            return;
        }
        chosen = typed;
        dialog.Close();
    };
    cancel.OnClick = [&dialog] { dialog.Close(); };
    dialog.OnShown = [&field, &name] {
        field.Focus();
        // The selection is counted in characters, so a Cyrillic stem is selected whole and the
        // extension stays outside it.
        field.SelectCharacters(0, CharacterCount(NameWithoutExtension(name)));
    };
    dialog.CentreOnOwner();
    dialog.RunModal();
    return chosen;
}

} // namespace kadromir
