// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rule for a learner's name: surrounding blanks trimmed, then 1 to 20 characters of any
// script (counted as Unicode code points, composed as NFC so that one name typed two ways is
// one name), no control characters.

#include <QString>

#include <optional>

namespace ws {

constexpr int kLearnerNameMax = 20;

// The name as it is kept, or none when the typed text is no name.
std::optional<QString> LearnerName(const QString& typed);

}  // namespace ws
