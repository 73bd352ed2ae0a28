// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/packstore.h"

#include "files/foldercopy.h"
#include "packs/contentlocation.h"
#include "store/storeerror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ws {

namespace {

// Opens the word store of a single pack for a short piece of work. Members are built in the order
// they are declared, so the lock is taken before the settings, crypto and database are set up on
// the folder. ReadBooks works on the pack itself where it can, and on a temporary copy where the
// pack cannot be written or is in use.
std::optional<ContentLock> LockFor(PackStore::Hold hold, const QString& root) {
    if (hold == PackStore::Hold::Locked) return std::optional<ContentLock>(std::in_place, root);
    return std::nullopt;
}

}  // namespace

PackStore::PackStore(const QString& root, Hold hold)
    : folder(QFileInfo(root).absoluteFilePath()),
      lock(LockFor(hold, folder.root())),
      settings(AppSettings::Load(folder)),
      crypto(folder),
      db(folder, crypto, settings, reader, quiet, quiet) {}

PackStore::~PackStore() {
    // Members are destroyed after this body has run, so the lock is still held while the files are
    // scrambled.
    if (lock) crypto.ScrambleAllLeftPlain();
}

void PackStore::CheckOpens() {
    db.LoadLastBookUnit();
    if (!db.LoadUnitWords(db.CurrentBook, db.CurrentUnit))
        throw StoreError(QCoreApplication::translate("packs", "book %1 unit %2, the stored unit, has no words")
                             .arg(db.CurrentBook)
                             .arg(db.CurrentUnit));
}

std::vector<BookUnits> PackStore::ReadBooks(const QString& root) {
    // A pack installed for every account cannot be converted where it lies.
    if (ContentLocation::IsWritablePack(root)) {
        // Only AlreadyRunning leads on to the copy below; an exception of another type reaches the
        // caller.
        try {
            PackStore pack(root, Hold::Locked);
            return UnitCatalog(pack.db).ReadBooks();
        } catch (const AlreadyRunning&) {
        }
    }
    // Declared before the store, so it is destroyed after it and the folder outlasts the open
    // database.
    QTemporaryDir copy;
    PackStore pack(CopyTopLevel(root, copy), Hold::Unguarded);
    return UnitCatalog(pack.db).ReadBooks();
}

QString PackStore::CopyTopLevel(const QString& root, const QTemporaryDir& into) {
    if (!into.isValid())
        throw StoreError(
            QCoreApplication::translate("packs", "Cannot make a temporary folder: %1").arg(into.errorString()));
    const QString top = into.path() + QStringLiteral("/pack");
    FolderCopy::Copy(root, top, [](const QString&, bool isFolder) { return isFolder; });
    return top;
}

}  // namespace ws
