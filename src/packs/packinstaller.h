// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `wordpack install`: copies a finished pack into the user's packs folder. The copy is
// made complete and flushed under a hidden staging name first, then renamed into place in
// one step; a pack it replaces stays whole until the new one is complete. Staging folders
// of killed earlier runs are removed by the next install (only ones no running install
// holds).

#include "packs/packlocations.h"

#include <QString>
#include <QStringList>

namespace ws {

class PackInstaller {
public:
    static constexpr const char* kStagingPrefix = ".install-";

    explicit PackInstaller(PackLocations locations);

    struct Result {
        QString path;         // where the pack now is
        QStringList skipped;  // links and special files of the source, not copied
    };
    // `name` empty: the source folder's own name. A pack that cannot be written where it
    // lies (a CD, a read-only share) is read without changing it. `forEveryAccount`: every
    // folder and file made readable by all, whatever the umask. Throws StoreError naming what
    // went wrong; nothing is left behind then but what the next install removes.
    Result Install(const QString& pack, QString name, bool replace, bool forEveryAccount = false) const;

    // Removes staging folders no running install holds; returns how many.
    int RemoveStaleStaging() const;

private:
    PackLocations locations_;
};

}  // namespace ws
