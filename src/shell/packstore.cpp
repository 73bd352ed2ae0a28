// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/packstore.h"

namespace ws {

namespace {

// Opens a pack's folder, settings, crypto and word store together, taking the content lock first
// when asked, and scrambles what was left plain before the lock member is destroyed.
std::optional<ContentLock> LockFor(PackStore::Hold hold, const QString& root) {
    if (hold == PackStore::Hold::Locked) return std::optional<ContentLock>(std::in_place, root);
    // An empty lock also tells the destructor to leave the files as they are.
    return std::nullopt;
}

}  // namespace

PackStore::PackStore(const QString& root, Hold hold)
    : folder(root),
      lock(LockFor(hold, folder.root())),
      settings(AppSettings::Load(folder)),
      crypto(folder),
      db(folder, crypto, settings, reader, quiet, quiet) {}

PackStore::~PackStore() {
    if (lock) crypto.ScrambleAllLeftPlain();
}

}  // namespace ws
