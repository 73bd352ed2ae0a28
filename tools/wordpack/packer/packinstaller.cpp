// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/packinstaller.h"

#include "packer/openedpack.h"
#include "store/contentlock.h"
#include "store/foldercopy.h"
#include "store/storeerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>

namespace ws {

namespace {

// Installs a pack folder so that the target name leads either to the old pack or to the finished
// new one, not to a half-made copy. Install settles and checks the name, opens the source, copies
// it into a Staging folder beside the target and moves the copy in with one renameat2 call.
// Staging lies under the packs root because a rename cannot cross file systems. Its destructor
// deletes whatever is left there, after success and after an exception alike.
QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
QString Native(const QString& path) { return QDir::toNativeSeparators(path); }
QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

// Renames in one step; `flags`: RENAME_NOREPLACE or RENAME_EXCHANGE.
void RenameInPlace(const QString& from, const QString& to, unsigned flags) {
    FolderCopy::BeforeChange("rename", from);
    if (::renameat2(AT_FDCWD, Encoded(from).constData(), AT_FDCWD, Encoded(to).constData(),
                    flags) != 0)
        throw StoreError(QStringLiteral("cannot move \"%1\" to \"%2\": %3")
                             .arg(Native(from), Native(to), Reason(errno)));
}

// A hidden folder beside the packs, locked while this run uses it.
class Staging {
public:
    Staging(const QString& root, const QString& name) {
        // mkdtemp replaces the six X in this buffer with the name it chose, so the buffer must be
        // writable and path_ is decoded from it only afterwards. The shared prefix is what
        // RemoveStaleStaging searches for.
        QByteArray pattern = Encoded(root + '/' + QLatin1String(PackInstaller::kStagingPrefix) +
                                     name + QStringLiteral("-XXXXXX"));
        FolderCopy::BeforeChange("mkdir", root);
        if (!::mkdtemp(pattern.data()))
            throw StoreError(QStringLiteral("cannot make a folder in \"%1\": %2")
                                 .arg(Native(root), Reason(errno)));
        path_ = QFile::decodeName(pattern);
        lock_ = std::make_unique<ContentLock>(path_);
    }
    ~Staging() {
        lock_.reset();
        QDir(path_).removeRecursively();
    }
    const QString& path() const { return path_; }

private:
    QString path_;
    std::unique_ptr<ContentLock> lock_;
};

}  // namespace

PackInstaller::PackInstaller(PackLocations locations) : locations_(std::move(locations)) {}

void PackInstaller::RemoveStaleStaging() const {
    const QString root = locations_.PacksRoot();
    const QStringList stale =
        QDir(root).entryList({QLatin1String(kStagingPrefix) + '*'},
                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : stale) {
        const QString path = root + '/' + name;
        try {
            // A folder whose lock can be taken belongs to no running install. The lock is held
            // while the folder is deleted.
            const ContentLock held(path);
            QDir(path).removeRecursively();
        } catch (const StoreError&) {
            // Another install is using it.
        }
    }
}

PackInstaller::Result PackInstaller::Install(const QString& pack, QString name,
                                             bool replace) const {
    const QFileInfo source(pack);
    if (name.isEmpty()) name = QFileInfo(source.absoluteFilePath()).fileName();
    if (!PackLocations::IsValidName(name))
        throw StoreError(QStringLiteral("\"%1\" cannot be a pack name (one folder name, not "
                                        "starting with a dot)")
                             .arg(name));
    const QString target = locations_.PackPath(name);
    // Canonical paths see through links and different spellings of one folder. Both sides must be
    // folders first, since the canonical path of something missing is empty and two empty ones
    // would compare equal.
    if (source.isDir() && QFileInfo(target).isDir() &&
        source.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        throw StoreError(QStringLiteral("%1 is the installed pack itself").arg(Native(pack)));
    // exists() follows links and is false for a dangling one, which still occupies the name, so
    // links are asked about separately.
    const bool exists = QFileInfo(target).exists() || QFileInfo(target).isSymLink();
    if (exists && !replace)
        throw StoreError(QStringLiteral("a pack named \"%1\" is installed already (%2); add "
                                        "--replace to replace it")
                             .arg(name, Native(target)));

    // Locked and checked as the program would open it, and held so that no program
    // converts its files while they are copied.
    OpenedPack opened(pack);
    opened.CheckOpens();

    // mkdtemp does not create parent folders, so the root has to exist before Staging is made.
    if (!QDir().mkpath(locations_.PacksRoot()))
        throw StoreError(QStringLiteral("cannot make the folder \"%1\"")
                             .arg(Native(locations_.PacksRoot())));
    RemoveStaleStaging();
    Staging staging(locations_.PacksRoot(), name);
    const QString fresh = staging.path() + QStringLiteral("/pack");
    Result result{target, {}};
    FolderCopy::Copy(opened.folder().root(), fresh, {}, &result.skipped);
    FolderCopy::SyncFolder(staging.path());

    if (exists) {
        // Not under a running program: it would go on working on the old files.
        const ContentLock inUse(target);
        // The exchange puts the old pack at the path of the copy, inside the staging folder, where
        // the destructor of Staging deletes it.
        RenameInPlace(fresh, target, RENAME_EXCHANGE);
    } else {
        // If something has taken the name since the check above, the rename fails and throws
        // instead of overwriting it.
        RenameInPlace(fresh, target, RENAME_NOREPLACE);
    }
    FolderCopy::SyncFolder(locations_.PacksRoot());
    return result;
}

}  // namespace ws
