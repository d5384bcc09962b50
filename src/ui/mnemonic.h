#pragma once

#include <string>
#include <string_view>

namespace kadromir::ui {

// A caption as both window systems show it with a mnemonic: "&" before the letter that
// Alt reaches, a "&" of the caption itself doubled. The letter is the first occurrence
// of `letter` (a UTF-8 character, case as written); where the caption has none, or no
// letter is given, the caption is shown unmarked.
std::string MarkedCaption(std::string_view caption, std::string_view letter);
// A caption of the window system's own (a message box's button): its first character
// becomes its mnemonic, unless it is marked already.
std::string MarkedAtFirstCharacter(std::string_view caption);
// The caption a marked text stands for: the marker taken out, a doubled "&" single.
std::string PlainCaption(std::string_view marked);

// A menu item's text as the window system takes it: the caption with its mnemonic, and
// after a TAB the shortcut's name where there is one.
std::string MenuItemText(std::string_view caption, std::string_view letter,
                         std::string_view shortcut);

} // namespace kadromir::ui
