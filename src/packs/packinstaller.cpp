// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/packinstaller.h"

#include "files/foldercopy.h"
#include "packs/contentlocation.h"
#include "files/renames.h"
#include "files/stagingfolder.h"
#include "packs/packstore.h"
#include "store/contentlock.h"
#include "store/storeerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace ws {

namespace {

FolderCopy::FileOperationHook Hook() {
    return [](const char* operation, const QString& path) {
        FolderCopy::BeforeChange(operation, path);
    };
}

constexpr QFileDevice::Permissions kReadable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kEnterable = kReadable | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                QFileDevice::ExeOther;

void SetPermissions(const QString& path, QFileDevice::Permissions permissions) {
    if (!QFile::setPermissions(path, permissions))
        throw StoreError(QCoreApplication::translate("packs", "cannot make %1 readable for every account").arg(files::Native(path)));
}

// Root's umask (often 077) would leave a pack for every account readable by root alone.
void OpenToEveryAccount(const QString& root) {
    SetPermissions(root, kEnterable);
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        SetPermissions(path, it.fileInfo().isDir() ? kEnterable : kReadable);
    }
}

}  // namespace

PackInstaller::PackInstaller(PackLocations locations) : locations_(std::move(locations)) {}

int PackInstaller::RemoveStaleStaging() const {
    return files::StagingFolder::RemoveStale(locations_.PacksRoot(), QLatin1String(kStagingPrefix));
}

PackInstaller::Result PackInstaller::Install(const QString& pack, QString name,
                                             bool replace, bool forEveryAccount) const {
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
    // converts its files while they are copied. Where nothing can convert them (read-only
    // media) it is checked on a private copy of its databases and copied as it lies.
    std::optional<PackStore> opened;
    QString from = QFileInfo(source.absoluteFilePath()).absoluteFilePath();
    if (ContentLocation::IsWritablePack(pack)) {
        opened.emplace(pack, PackStore::Hold::Locked);
        opened->CheckOpens();
        from = opened->folder.root();
    } else {
        const QTemporaryDir top;
        PackStore(PackStore::CopyTopLevel(pack, top), PackStore::Hold::Unguarded).CheckOpens();
    }

    // The folders made on the way, which an account must be able to pass through too.
    QStringList made;
    for (QString dir = locations_.PacksRoot(); !QFileInfo::exists(dir); dir = QFileInfo(dir).path()) made << dir;
    if (!QDir().mkpath(locations_.PacksRoot()))
        throw StoreError(QCoreApplication::translate("packs", "cannot make the folder \"%1\"")
                             .arg(files::Native(locations_.PacksRoot())));
    if (forEveryAccount)
        for (const QString& dir : made) SetPermissions(dir, kEnterable);
    // The staging name leaves the pack's name out, so it is never the longer one.
    files::StagingFolder staging(locations_.PacksRoot(), QLatin1String(kStagingPrefix));
    const QString fresh = staging.path() + QStringLiteral("/pack");
    Result result{target, {}};
    FolderCopy::Copy(from, fresh, {}, &result.skipped);
    if (forEveryAccount) OpenToEveryAccount(fresh);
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
