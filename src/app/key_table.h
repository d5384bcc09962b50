#pragma once

#include "ui/keys.h"

#include <array>
#include <string>
#include <string_view>

namespace kadromir {

// The viewer's keys, in one table: the shortcuts of the commands, the navigation keys
// and the --help text are all made from it.
enum class KeyCommand {
    Next,
    Previous,
    Open,
    ScreenX1,
    ScreenX2,
    ScreenX3,
    ScreenX4,
    FullScreen,
    Centre,
    Reload,
    Overview
};

struct KeyBinding {
    KeyCommand Command;
    std::array<int, 2> Keys; // virtual-key codes; 0 where there is no second key
    std::string_view KeyNames;
    std::string_view Does; // a "\n" continues on the next line of the help
};

inline constexpr std::array<KeyBinding, 11> KeyTable{{
    {KeyCommand::Next,
     {ui::Key::Right, ui::Key::Space},
     "Right, Space",
     "next picture (after the last, the first)"},
    {KeyCommand::Previous,
     {ui::Key::Left, ui::Key::Backspace},
     "Left, Backspace",
     "previous picture"},
    {KeyCommand::Open, {ui::Key::Of('O'), 0}, "O", "open a picture (Открыть)"},
    {KeyCommand::ScreenX1,
     {ui::Key::Of('1'), 0},
     "1",
     "window for the picture at its own size (Экран х1)"},
    {KeyCommand::ScreenX2,
     {ui::Key::Of('2'), 0},
     "2",
     "window for the picture at twice its size (Экран х2)"},
    {KeyCommand::ScreenX3,
     {ui::Key::Of('3'), 0},
     "3",
     "window for three times the picture (Экран х3), or the most\nthat fits the screen"},
    {KeyCommand::ScreenX4,
     {ui::Key::Of('4'), 0},
     "4",
     "window for four times the picture (Экран х4), or the most\nthat fits the screen"},
    {KeyCommand::FullScreen,
     {ui::Key::F11, 0},
     "F11",
     "full screen and back (Во весь экран): the picture at the\nlargest whole multiple of "
     "its size"},
    {KeyCommand::Centre,
     {ui::Key::Of('C'), 0},
     "C",
     "window to the middle of the screen (Поцентру)"},
    {KeyCommand::Reload,
     {ui::Key::Of('R'), 0},
     "R",
     "settings read again from the file (Обновить из сохранённых\nнастроек)"},
    {KeyCommand::Overview,
     {ui::Key::Enter, 0},
     "Enter",
     "every picture of the folder at a glance (Обзор папки)"},
}};

// The commands that sort out a folder, with their shortcuts (some with modifiers).
enum class FolderCommand {
    Delete,
    Rename,
    MoveToFolder,
    CopyToFolder,
    MoveToLast,
    CopyToLast,
    Undo,
    Redo
};

struct ShortcutBinding {
    FolderCommand Command;
    ui::Shortcut Keys;
    std::string_view KeyNames;
    std::string_view Does; // a "\n" continues on the next line of the help
};

inline constexpr std::array<ShortcutBinding, 8> FolderKeyTable{{
    {FolderCommand::Delete, ui::ShortcutOf(ui::Key::Delete), "Del",
     "the picture to the trash (Удалить); in the overview the\nmarked ones"},
    {FolderCommand::Rename, ui::ShortcutOf(ui::Key::F2), "F2",
     "rename the picture (Переименовать…)"},
    {FolderCommand::MoveToFolder, ui::ShortcutOf(ui::Key::F7), "F7",
     "move the picture to a folder (Переместить в папку…)"},
    {FolderCommand::CopyToFolder, ui::ShortcutOf(ui::Key::F8), "F8",
     "copy the picture to a folder (Копировать в папку…)"},
    {FolderCommand::MoveToLast, ui::ShortcutOf(ui::Key::F7, ui::Shortcut::Shift), "Shift+F7",
     "move it to the folder last chosen, without asking"},
    {FolderCommand::CopyToLast, ui::ShortcutOf(ui::Key::F8, ui::Shortcut::Shift), "Shift+F8",
     "copy it to the folder last chosen, without asking"},
    {FolderCommand::Undo, ui::ShortcutOf(ui::Key::Of('Z'), ui::Shortcut::Control), "Ctrl+Z",
     "undo the last of these (Отменить), back through all of\nthem since the start"},
    {FolderCommand::Redo, ui::ShortcutOf(ui::Key::Of('Y'), ui::Shortcut::Control),
     "Ctrl+Y, Ctrl+Shift+Z", "do again what was undone (Повторить)"},
}};

constexpr const ShortcutBinding& BindingOf(FolderCommand command) {
    std::size_t i = 0;
    while (i + 1 < FolderKeyTable.size() && FolderKeyTable[i].Command != command) {
        ++i;
    }
    return FolderKeyTable[i];
}

// The keys that ask for the picture's menu as a right click does: the context-menu key
// and Shift+F10.
constexpr bool IsContextMenuKey(const ui::KeyEvent& event) {
    const unsigned held = event.Modifiers & (ui::ShiftHeld | ui::ControlHeld | ui::AltHeld);
    return (event.Key == ui::Key::Apps && held == 0) ||
           (event.Key == ui::Key::F10 && held == ui::ShiftHeld);
}

// The command's row; every command has one.
constexpr const KeyBinding& BindingOf(KeyCommand command) {
    std::size_t i = 0;
    while (i + 1 < KeyTable.size() && KeyTable[i].Command != command) {
        ++i;
    }
    return KeyTable[i];
}

// The first key of a command.
constexpr int KeyOf(KeyCommand command) {
    return BindingOf(command).Keys[0];
}

// Whether `key` is one of the command's keys.
constexpr bool IsKeyOf(KeyCommand command, int key) {
    const auto& keys = BindingOf(command).Keys;
    return key != 0 && (keys[0] == key || keys[1] == key);
}

// The table as the --help text lists it, a line a command.
std::string KeyHelpText();
// The folder commands' keys, the same way.
std::string FolderKeyHelpText();
// The keys of the folder overview, as the --help text lists them.
std::string OverviewKeyHelpText();
// What the mouse does on the picture, as the --help text lists it.
std::string MouseHelpText();

} // namespace kadromir
