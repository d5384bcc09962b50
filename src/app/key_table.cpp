/*
 * Builds the --help text. The two key sections come from the tables in key_table.h, one row at a
 * time in table order. HelpLine lays each row out as a column of key names followed by an indented
 * description. The overview's keys and the mouse's are fixed text written in the same layout.
 */
#include "key_table.h"

#include <string_view>

namespace kadromir {

namespace {

// A key's line of the help: its names, then what it does from the column on.
std::string HelpLine(std::string_view keys, std::string_view does) {
    // The two leading spaces plus Column put every description at character 21. The fixed texts
    // below indent their continuation lines by the same 21 spaces.
    constexpr std::size_t Column = 19; // where the descriptions start, after "  "
    std::string line = "  " + std::string(keys);
    // If the names reach the column, the description starts on its own indented line. For example,
    // "  Ctrl+Y, Ctrl+Shift+Z" is 22 characters, so it gets its own line. Shorter names, such as "
    // Left, Backspace" at 17 characters, are padded with spaces up to 21.
    if (line.size() >= 2 + Column) {
        line += "\n";
        line.append(2 + Column, ' ');
    } else {
        line.resize(2 + Column, ' ');
    }
    for (const char c : does) {
        line += c;
        // The indent follows each embedded newline, so continuation lines stay in the column.
        if (c == '\n') {
            line.append(2 + Column, ' ');
        }
    }
    return line + "\n";
}

} // namespace

std::string KeyHelpText() {
    std::string text;
    for (const auto& binding : KeyTable) {
        text += HelpLine(binding.KeyNames, binding.Does);
    }
    return text;
}

std::string FolderKeyHelpText() {
    std::string text;
    for (const auto& binding : FolderKeyTable) {
        text += HelpLine(binding.KeyNames, binding.Does);
    }
    return text;
}

std::string OverviewKeyHelpText() {
    return "  arrows, Home, End, Page Up, Page Down\n"
           "                     move the selection\n"
           "  letters            the next picture whose name starts with them\n"
           "  Enter, double click  open the selected picture\n"
           "  Esc                back to the picture as it was\n"
           "  +, -               larger or smaller tiles (64, 128, 256 pixels)\n"
           "  Shift+arrows, Shift+Home, Shift+End, Shift+click\n"
           "                     mark the pictures from where the range began\n"
           "  Ctrl+Space, Ctrl+click  mark one picture, or take its mark off\n"
           "  Ctrl+A             mark every picture (again: none)\n"
           "  Del, F7, F8        act on the marked pictures (the selected one where none\n"
           "                     is marked), as one command for Ctrl+Z\n";
}

std::string MouseHelpText() {
    return "  wheel              towards you the next picture, away the previous\n"
           "  double click       full screen and back (in the overview: open)\n"
           "  right click        Сохранить как PNG… (Ctrl+S), Копировать (Ctrl+C), and\n"
           "                     the folder commands\n";
}

} // namespace kadromir
