// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "files/fileerror.h"  // StoreError itself: the file layer throws it too

#include <stdexcept>

namespace ws {

// The stored unit has no words: the message box has been shown, the program ends.
class UnitWithoutWords : public std::runtime_error {
public:
    UnitWithoutWords() : std::runtime_error("unit without words") {}
};

}  // namespace ws
