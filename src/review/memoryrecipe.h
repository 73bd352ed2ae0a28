// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a kept memory was made from, as one text kept beside it: the zone its days were counted
// in, and a fingerprint of the model (weights, desired retention, longest interval, same-day
// formula), the rating and memory of every outcome, the word-key rules and the kept form. The
// fingerprint is taken from what they do, so a change to any of them makes another text and
// the memory is folded again.

#include <QString>
#include <QTimeZone>

namespace ws {

QString MemoryRecipe(const QTimeZone& zone);

}  // namespace ws
