// SPDX-License-Identifier: GPL-3.0-or-later
// Half of a deliberate clash for the one-definition guard's own test.
namespace ws {
struct Twice {
    int Value() const;
};
int Twice::Value() const { return 1; }
}  // namespace ws
