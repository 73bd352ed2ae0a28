// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ws::jet {

constexpr int kPageSize = 4096;

}  // namespace ws::jet
