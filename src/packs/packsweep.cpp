// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/packsweep.h"

#include "files/folderlock.h"
#include "files/nofollow.h"
#include "files/stagingfolder.h"
#include "packs/packcatalog.h"
#include "packs/packinstaller.h"
#include "store/contentsweep.h"
#include "packs/packlocations.h"

#include <QFile>
#include <QFileInfo>

namespace ws {

int PackSweep::Run(const PackLocations& packs) {
    if (!QFileInfo(packs.PacksRoot()).isDir()) return 0;
    int removed = PackInstaller(packs).RemoveStaleStaging() +
                  files::StagingFolder::RemoveStale(packs.PacksRoot(),
                                                    QLatin1String(PackCatalog::kRemovingPrefix));
    for (const QString& name : packs.PackNames()) {
        const QString root = packs.PackPath(name);
        const nofollow::Folder dir = nofollow::Folder::Open(root);
        QList<QByteArray> stale;
        for (const QByteArray& entry : dir.Entries())
            if (ContentSweep::IsStaleSettingsTemp(QFile::decodeName(entry)) &&
                nofollow::Inspect(dir, entry).kind == nofollow::EntryKind::File)
                stale << entry;
        if (stale.isEmpty()) continue;
        // The lock a running program holds on its pack, taken only where there is something
        // to clean (a copy starting on the pack meanwhile would find it held): taken, the
        // temporary files are nobody's.
        const files::FolderLock lock(root, files::FolderLock::Wait::No,
                                     files::FolderLock::Follow::Link);
        if (!lock.held()) continue;
        for (const QByteArray& entry : stale)
            if (dir.RemoveEntry(entry) == 0) ++removed;
    }
    return removed;
}

}  // namespace ws
