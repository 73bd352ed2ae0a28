// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/packinstaller.h"

#include "files/foldercopy.h"
#include "files/renames.h"
#include "files/stagingfolder.h"
#include "packs/packstore.h"
#include "store/contentlock.h"
#include "store/storeerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ws {

namespace {

FolderCopy::FileOperationHook Hook() {
    return [](const char* operation, const QString& path) {
        FolderCopy::BeforeChange(operation, path);
    };
}

}  // namespace

PackInstaller::PackInstaller(PackLocations locations) : locations_(std::move(locations)) {}

int PackInstaller::RemoveStaleStaging() const {
    return files::StagingFolder::RemoveStale(locations_.PacksRoot(), QLatin1String(kStagingPrefix));
}

PackInstaller::Result PackInstaller::Install(const QString& pack, QString name,
                                             bool replace) const {
    const QFileInfo source(pack);
    if (name.isEmpty()) name = QFileInfo(source.absoluteFilePath()).fileName();
    if (const QString problem = PackLocations::NameProblem(name); !problem.isEmpty())
        throw StoreError(QCoreApplication::translate("packs", "\"%1\" cannot be a pack name: %2")
                             .arg(name.simplified(), problem));
    const QString target = locations_.PackPath(name);
    if (source.isDir() && QFileInfo(target).isDir() &&
        source.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        throw StoreError(
            QCoreApplication::translate("packs", "%1 is the installed pack itself").arg(files::Native(pack)));
    const bool exists = QFileInfo(target).exists() || QFileInfo(target).isSymLink();
    if (exists && !replace)
        throw StoreError(QCoreApplication::translate("packs", "a pack named \"%1\" is installed already (%2); add "
                                        "--replace to replace it")
                             .arg(name, files::Native(target)));

    // Locked and checked as the program would open it, and held so that no program
    // converts its files while they are copied.
    PackStore opened(pack, PackStore::Hold::Locked);
    opened.CheckOpens();

    if (!QDir().mkpath(locations_.PacksRoot()))
        throw StoreError(QCoreApplication::translate("packs", "cannot make the folder \"%1\"")
                             .arg(files::Native(locations_.PacksRoot())));
    // The staging name leaves the pack's name out, so it is never the longer one.
    files::StagingFolder staging(locations_.PacksRoot(), QLatin1String(kStagingPrefix));
    const QString fresh = staging.path() + QStringLiteral("/pack");
    Result result{target, {}};
    FolderCopy::Copy(opened.folder.root(), fresh, {}, &result.skipped);
    FolderCopy::SyncFolder(staging.path());

    if (exists) {
        // Not under a running program: it would go on working on the old files.
        const ContentLock inUse(target);
        files::Exchange(fresh, target, Hook());
    } else {
        files::RenameNoReplace(fresh, target, Hook());
    }
    FolderCopy::SyncFolder(locations_.PacksRoot());
    return result;
}

}  // namespace ws
