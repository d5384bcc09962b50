/*
 * Converts captions to and from the "&"-marked text both window systems take. MarkedCaption puts
 * the marker before the chosen letter and doubles any literal "&". PlainCaption undoes that
 * marking. MarkedAtFirstCharacter marks a caption's first character, and MenuItemText adds a TAB
 * and a shortcut name after a marked caption.
 */
#include "mnemonic.h"

namespace kadromir::ui {

std::string MarkedCaption(std::string_view caption, std::string_view letter) {
    // An empty letter gives npos, and so does a letter the caption lacks; no index equals npos, so
    // nothing is marked. For example, "Save & Quit" with "Q" finds index 7 and gives "Save &&
    // &Quit".
    const std::size_t at = letter.empty() ? std::string_view::npos : caption.find(letter);
    std::string marked;
    marked.reserve(caption.size() + 2);
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (i == at) {
            marked += '&';
        }
        if (caption[i] == '&') {
            marked += '&';
        }
        marked += caption[i];
    }
    return marked;
}

std::string MarkedAtFirstCharacter(std::string_view caption) {
    // Any "&" already present, even a literal one, leaves the caption as it is.
    if (caption.empty() || caption.find('&') != std::string_view::npos) {
        return std::string(caption);
    }
    return "&" + std::string(caption);
}

std::string PlainCaption(std::string_view marked) {
    std::string plain;
    plain.reserve(marked.size());
    for (std::size_t i = 0; i < marked.size(); ++i) {
        // A lone "&" at the very end has nothing after it, so it is kept.
        if (marked[i] == '&' && i + 1 < marked.size()) {
            ++i; // "&&" is one "&"; "&x" is x
        }
        plain += marked[i];
    }
    return plain;
}

std::string MenuItemText(std::string_view caption, std::string_view letter,
                         std::string_view shortcut) {
    std::string text = MarkedCaption(caption, letter);
    if (!shortcut.empty()) {
        text += '\t';
        text += shortcut;
    }
    return text;
}

} // namespace kadromir::ui
