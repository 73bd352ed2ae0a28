// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/readerkeys.h"

namespace ws {

using namespace readerkeys;

// Only the key code is tested: a typed '%' has character 37, the same number as kKeyLeft, but its
// code is 0, so it does not move back.
bool ReaderKey::MovesBack() const { return code == kKeyLeft || code == kKeyUp; }

bool ReaderKey::MovesOn() const {
    return code == kKeyRight || code == kKeyDown || ascii == kCharSpace || ascii == kCharEnter;
}

namespace {

int KeyCodeOf(int key) {
    switch (key) {
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kCharEnter;
    default: break;
    }
    // Space, digits and letters agree; Qt's codes of '%', '&', '\'' and '(' would pass for
    // the arrows.
    const bool agrees = key == Qt::Key_Space || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
                        (key >= Qt::Key_A && key <= Qt::Key_Z);
    return agrees ? key : 0;
}

int KeyAsciiOf(int key, const QString& text) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return kCharEnter;
    // Text of several characters, or a character beyond Latin-1, counts as no character.
    return text.size() == 1 && text.at(0).unicode() < 0x100 ? text.at(0).unicode() : 0;
}

int ShiftOf(Qt::KeyboardModifiers m) {
    // The bits add up: Shift with Ctrl gives 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

ReaderKey TranslateKey(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers) {
    // Code and character can differ for one key: a typed small 'a' gives code 65 and character 97,
    // while an arrow key without text has a code only.
    return {KeyCodeOf(qtKey), KeyAsciiOf(qtKey, text), ShiftOf(modifiers)};
}

}  // namespace ws
