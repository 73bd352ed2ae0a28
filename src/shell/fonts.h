// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ws {

// Maps the Windows font names the windows are designed with to installed free fonts of
// the same kind, so Chinese renders with Chinese glyphs and the metrics stay close.
void InstallFontSubstitutions();

}  // namespace ws
