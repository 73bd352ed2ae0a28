// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The release's version, as the build's project(VERSION) gives it: the one place that
// --version, the package and the AppStream release list take it from.

namespace ws {

const char* ProgramVersion();

}  // namespace ws
