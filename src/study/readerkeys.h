// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's keys as its keyboard handlers know them: the Windows virtual-key codes
// (Left 37, Up 38, Right 39, Down 40) for the key-down, the character (Space 32, Enter 13)
// for the key-press, and the shift state (1 Shift, 2 Ctrl, 4 Alt).

#include <QString>
#include <Qt>

namespace ws {

namespace readerkeys {
constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr int kCharEnter = 13, kCharSpace = 32;
}  // namespace readerkeys

struct ReaderKey {
    int code = 0;   // 0: none the handlers know
    int ascii = 0;  // 0: no character
    int shift = 0;

    bool MovesBack() const;
    bool MovesOn() const;
    bool Moves() const { return MovesBack() || MovesOn(); }
};

// One Qt key event (its key, text and modifiers) is both the key-down and, for a
// character, the key-press.
ReaderKey TranslateKey(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers);

}  // namespace ws
