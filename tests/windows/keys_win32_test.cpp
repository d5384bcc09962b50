// Keys on Win32: a command's key with exactly its modifiers, and the keypad's keys told
// from the main block's.
#include "ui/win32/keys_win32.h"

#include <gtest/gtest.h>

namespace kadromir::ui {
namespace {

TEST(Win32Keys, AShortcutTakesItsKeyWithExactlyItsModifiers) {
    const Shortcut c = ShortcutOf(Key::Of('C'));
    const Shortcut controlC = ShortcutOf(Key::Of('C'), Shortcut::Control);
    const Shortcut enter = ShortcutOf(Key::Enter);
    struct Case {
        const char* What;
        Shortcut Keys;
        KeyEvent Pressed;
        bool Runs;
    };
    const Case cases[] = {
        {"C", c, {'C', NoModifier}, true},
        {"Ctrl+C is not C", c, {'C', ControlHeld}, false},
        {"Shift+C is not C", c, {'C', ShiftHeld}, false},
        {"Alt+C is not C", c, {'C', AltHeld}, false},
        {"Ctrl+C", controlC, {'C', ControlHeld}, true},
        {"C is not Ctrl+C", controlC, {'C', NoModifier}, false},
        {"Ctrl+Shift+C is not Ctrl+C", controlC, {'C', ControlHeld | ShiftHeld}, false},
        {"another key", c, {'D', NoModifier}, false},
        {"Enter", enter, {Key::Enter, NoModifier}, true},
        {"the keypad's Enter is no accelerator", enter, {Key::Enter, OnKeypad}, false},
        {"no shortcut", Shortcut{}, {0, NoModifier}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ShortcutMatches(k.Keys, k.Pressed), k.Runs) << k.What;
    }
}

// The keypad's Enter and the keypad's arrows (Num Lock off) share their codes with the
// main block's: the "extended" bit tells them apart, the other way round for each.
TEST(Win32Keys, TheKeypadsKeysAreMarked) {
    const LPARAM extended = LPARAM{KF_EXTENDED} << 16;
    struct Case {
        const char* What;
        WPARAM Code;
        LPARAM Data;
        KeyEvent Key;
    };
    const Case cases[] = {
        {"Enter", VK_RETURN, 0, {Key::Enter, NoModifier}},
        {"the keypad's Enter", VK_RETURN, extended, {Key::Enter, OnKeypad}},
        {"Home", VK_HOME, extended, {Key::Home, NoModifier}},
        {"the keypad's 7 as Home", VK_HOME, 0, {Key::Home, OnKeypad}},
        {"the keypad's 5", VK_NUMPAD5, 0, {VK_NUMPAD5, OnKeypad}},
        {"a letter", 'C', 0, {'C', NoModifier}},
    };
    for (const Case& k : cases) {
        const KeyEvent got = KeyEventOf(k.Code, k.Data);
        EXPECT_EQ(got.Key, k.Key.Key) << k.What;
        EXPECT_EQ(got.Modifiers, k.Key.Modifiers) << k.What;
    }
}

} // namespace
} // namespace kadromir::ui
