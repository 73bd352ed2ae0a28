#pragma once

namespace ws::jet {

constexpr int kPageSize = 4096;

}  // namespace ws::jet
