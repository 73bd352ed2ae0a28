// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/version.h"

namespace ws {

// Only this file is compiled with the version, so a new release rebuilds one file.
const char* ProgramVersion() { return WS_VERSION; }

}  // namespace ws
