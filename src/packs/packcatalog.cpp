// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/packcatalog.h"

#include "files/renames.h"
#include "files/stagingfolder.h"
#include "packs/packplaces.h"
#include "packs/packstore.h"
#include "store/contentlock.h"
#include "store/storeerror.h"
#include "packs/startpack.h"
#include "store/settingswriter.h"

#include <QFileInfo>

namespace ws {

// Answers a chooser's questions about packs from their names. Names and FolderOf look at the disk
// afresh through a new PackPlaces, so nothing found is cached. ReadBooks and StoreUnit turn the
// name into a folder with FolderOf and open it as a Locked PackStore. Rename and Remove accept
// just the names IsOwn accepts, hold the pack's ContentLock around the move, and then correct the
// name remembered as chosen last.
PackCatalog::PackCatalog(PackLocations packs, QString installedPack)
    : packs_(std::move(packs)), installed_(std::move(installedPack)) {}

QStringList PackCatalog::Names() const {
    const PackPlaces places(packs_);
    QStringList names{QString()};
    names << packs_.PackNames() << places.SystemNames() << places.KeptNames();
    return names;
}

// The sample's empty name is in the list even when no other pack exists, so a size of 1 means
// there is no choice.
bool PackCatalog::Offered() const { return Names().size() > 1; }

QString PackCatalog::TitleOf(const QString& name) {
    return name.isEmpty() ? QString::fromUtf8(StartPack::kSampleName) : name;
}

QString PackCatalog::FolderOf(const QString& name, QStringList* notices) const {
    const PackPlaces places(packs_);
    const PackKind kind = places.KindOf(name);
    // Own and kept packs are used where they lie, and `notices` stays untouched for them.
    if (kind == PackKind::Own || kind == PackKind::Kept) return places.PathOf(name);
    if (kind == PackKind::None)
        throw StoreError(QStringLiteral("没有名为“%1”的词库。").arg(name));
    const StartPack sample = kind == PackKind::System ? StartPack::System(name, packs_)
                                                      : StartPack::Sample(installed_, packs_);
    if (notices) *notices << sample.notices;
    // A userLock taken in `sample` ends here, as only the folder is returned; ReadBooks and
    // StoreUnit then lock that folder themselves through PackStore.
    return sample.folder;
}

std::vector<BookUnits> PackCatalog::ReadBooks(const QString& name, QStringList* notices) const {
    PackStore pack(FolderOf(name, notices), PackStore::Hold::Locked);
    return UnitCatalog(pack.db).ReadBooks();
}

bool PackCatalog::StoreUnit(const QString& name, int16_t book, int16_t unit,
                            QStringList* notices) const {
    {
        PackStore pack(FolderOf(name, notices), PackStore::Hold::Locked);
        // Checked before the write, so a unit without words leaves both the stored unit and the
        // last choice as they were.
        if (!pack.db.LoadUnitWords(book, unit)) return false;
        SettingsWriter::Write(pack.db.SettingsDatabasePath(), pack.settings.DatabasePassword,
                              book, unit);
    }
    // Reached after the block has closed the pack, so its files are scrambled and its lock is free
    // before the choice is recorded.
    packs_.SetLastChosen(name);
    return true;
}

bool PackCatalog::IsOwn(const QString& name) const {
    return !name.isEmpty() && packs_.HasPack(name);
}

void PackCatalog::Rename(const QString& name, const QString& newName) const {
    if (!IsOwn(name)) throw StoreError(QStringLiteral("没有名为“%1”的词库。").arg(name));
    if (const QString problem = PackLocations::NameProblem(newName); !problem.isEmpty())
        throw StoreError(QStringLiteral("“%1”不能作为词库的名字（%2）。").arg(newName.simplified(), problem));
    const QString target = packs_.PackPath(newName);
    // exists() follows links and is false for one that leads nowhere; isSymLink() makes such a
    // link count as a taken name too.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw StoreError(QStringLiteral("已经有名为“%1”的词库了。").arg(newName));
    {
        // Not under a running program: it would go on working on the old name.
        const ContentLock inUse(packs_.PackPath(name));
        files::RenameNoReplace(packs_.PackPath(name), target);
    }
    // Without this, StartPack::Choose would look for the old name, report the pack as gone and
    // open the sample.
    if (packs_.LastChosen() == name) packs_.SetLastChosen(newName);
}

void PackCatalog::Remove(const QString& name) const {
    if (!IsOwn(name)) throw StoreError(QStringLiteral("没有名为“%1”的词库。").arg(name));
    // Declared outside the lock's block, so the staging folder lives on until the lock on the
    // moved pack has been released.
    files::StagingFolder gone(packs_.PacksRoot(), QLatin1String(kRemovingPrefix));
    {
        const ContentLock inUse(packs_.PackPath(name));
        files::Rename(packs_.PackPath(name), gone.path() + QStringLiteral("/pack"));
    }
    // The empty name selects the sample, so the next start opens it without a notice about a
    // missing pack.
    if (packs_.LastChosen() == name) packs_.SetLastChosen(QString());
}

}  // namespace ws
