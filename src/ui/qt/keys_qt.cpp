/*
 * Translates keys between Qt and the program's virtual codes in both directions, through one table
 * of special keys, while Latin letters and digits pass through unchanged. Modifier flags are
 * rebuilt from Qt's, and a Shortcut becomes a QKeySequence for accelerators and their shown text.
 * A second table, of X key codes by position, finds a shortcut's key from where a key sits,
 * whatever the active layout makes of it.
 */
#include "keys_qt.h"

#include <QGuiApplication>

#include <array>
#include <utility>

namespace kadromir::ui {
namespace {

// Qt codes these as their uppercase ASCII values, which the virtual codes share, so neither
// direction needs a table for them.
bool IsLatinLetterOrDigit(int key) {
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
}

// X key codes of the main block, by row, as the standard keyboard places them.
constexpr std::array<std::pair<quint32, int>, 36> Positions{{
    {10, Qt::Key_1}, {11, Qt::Key_2}, {12, Qt::Key_3}, {13, Qt::Key_4}, {14, Qt::Key_5},
    {15, Qt::Key_6}, {16, Qt::Key_7}, {17, Qt::Key_8}, {18, Qt::Key_9}, {19, Qt::Key_0},
    {24, Qt::Key_Q}, {25, Qt::Key_W}, {26, Qt::Key_E}, {27, Qt::Key_R}, {28, Qt::Key_T},
    {29, Qt::Key_Y}, {30, Qt::Key_U}, {31, Qt::Key_I}, {32, Qt::Key_O}, {33, Qt::Key_P},
    {38, Qt::Key_A}, {39, Qt::Key_S}, {40, Qt::Key_D}, {41, Qt::Key_F}, {42, Qt::Key_G},
    {43, Qt::Key_H}, {44, Qt::Key_J}, {45, Qt::Key_K}, {46, Qt::Key_L}, {52, Qt::Key_Z},
    {53, Qt::Key_X}, {54, Qt::Key_C}, {55, Qt::Key_V}, {56, Qt::Key_B}, {57, Qt::Key_N},
    {58, Qt::Key_M},
}};

// The keys whose codes differ; letters and digits share theirs.
constexpr std::array<std::pair<int, int>, 19> Specials{{
    {Key::Backspace, Qt::Key_Backspace},
    {Key::Enter, Qt::Key_Return},
    {Key::Escape, Qt::Key_Escape},
    {Key::Space, Qt::Key_Space},
    {Key::PageUp, Qt::Key_PageUp},
    {Key::PageDown, Qt::Key_PageDown},
    {Key::End, Qt::Key_End},
    {Key::Home, Qt::Key_Home},
    {Key::Left, Qt::Key_Left},
    {Key::Up, Qt::Key_Up},
    {Key::Right, Qt::Key_Right},
    {Key::Down, Qt::Key_Down},
    {Key::Delete, Qt::Key_Delete},
    {Key::F2, Qt::Key_F2},
    {Key::F7, Qt::Key_F7},
    {Key::F8, Qt::Key_F8},
    {Key::F10, Qt::Key_F10},
    {Key::F11, Qt::Key_F11},
    {Key::Apps, Qt::Key_Menu},
}};

} // namespace

int VirtualKeyOf(int qtKey) {
    if (IsLatinLetterOrDigit(qtKey)) {
        return qtKey;
    }
    // Checked outside the table, which pairs Enter with Return alone, so the way back always gives
    // the main Return key.
    if (qtKey == Qt::Key_Enter) {
        return Key::Enter; // the keypad's, reported with OnKeypad
    }
    for (const auto& [virtualKey, key] : Specials) {
        if (key == qtKey) {
            return virtualKey;
        }
    }
    // A key that neither the range check nor the table knows gives 0, which KeySequenceOf treats
    // as no key.
    return 0;
}

int QtKeyOf(int virtualKey) {
    if (IsLatinLetterOrDigit(virtualKey)) {
        return virtualKey;
    }
    for (const auto& [code, key] : Specials) {
        if (code == virtualKey) {
            return key;
        }
    }
    return 0;
}

// Only Shift, Control and Alt are carried over; unlike KeyEventOf, the keypad flag is not added.
unsigned ModifiersHeld() {
    // As the last input event had them: a click's own.
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    unsigned modifiers = NoModifier;
    modifiers |= held & Qt::ShiftModifier ? unsigned{ShiftHeld} : 0u;
    modifiers |= held & Qt::ControlModifier ? unsigned{ControlHeld} : 0u;
    modifiers |= held & Qt::AltModifier ? unsigned{AltHeld} : 0u;
    return modifiers;
}

KeyEvent KeyEventOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    unsigned modifiers = NoModifier;
    modifiers |= held & Qt::ShiftModifier ? unsigned{ShiftHeld} : 0u;
    modifiers |= held & Qt::ControlModifier ? unsigned{ControlHeld} : 0u;
    modifiers |= held & Qt::AltModifier ? unsigned{AltHeld} : 0u;
    modifiers |= held & Qt::KeypadModifier ? unsigned{OnKeypad} : 0u;
    return {VirtualKeyOf(event.key()), modifiers};
}

QKeySequence KeySequenceOf(const Shortcut& shortcut) {
    const int key = QtKeyOf(shortcut.Key);
    // An empty shortcut, or a key the table cannot turn into Qt's, gives an empty sequence, so no
    // accelerator fires.
    if (shortcut.Empty() || key == 0) {
        return {};
    }
    // The modifiers are or-ed onto the key code: Control with S gives Qt::Key_S | Qt::CTRL as one
    // combined key.
    int combined = key;
    combined |= shortcut.Flags & Shortcut::Shift ? int(Qt::SHIFT) : 0;
    combined |= shortcut.Flags & Shortcut::Control ? int(Qt::CTRL) : 0;
    combined |= shortcut.Flags & Shortcut::Alt ? int(Qt::ALT) : 0;
    return QKeySequence(combined);
}

std::string ShortcutDisplayText(const Shortcut& shortcut) {
    return KeySequenceOf(shortcut).toString(QKeySequence::NativeText).toStdString();
}

// Compares the event's native scan code with the X key codes. A platform that reports other codes,
// or a key outside the main block, gives 0.
int LatinKeyAtPosition(const QKeyEvent& event) {
    for (const auto& [code, key] : Positions) {
        if (code == event.nativeScanCode()) {
            return key;
        }
    }
    return 0;
}

// A key whose layout gives no Latin letter or digit, as under another script, falls back to the
// letter at its position: X key code 24 gives Q.
int ShortcutKey(const QKeyEvent& event) {
    return IsLatinLetterOrDigit(event.key()) ? event.key() : LatinKeyAtPosition(event);
}

} // namespace kadromir::ui
