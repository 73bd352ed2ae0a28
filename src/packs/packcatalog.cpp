// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/packcatalog.h"

#include "packs/packstore.h"
#include "packs/startpack.h"
#include "store/settingswriter.h"

namespace ws {

PackCatalog::PackCatalog(PackLocations packs, QString installedPack)
    : packs_(std::move(packs)), installed_(std::move(installedPack)) {}

QStringList PackCatalog::Names() const {
    QStringList names = packs_.PackNames();
    names.prepend(QString());
    return names;
}

bool PackCatalog::Offered() const { return !packs_.PackNames().isEmpty(); }

QString PackCatalog::TitleOf(const QString& name) {
    return name.isEmpty() ? QString::fromUtf8(StartPack::kSampleName) : name;
}

QString PackCatalog::FolderOf(const QString& name, QStringList* notices) const {
    if (!name.isEmpty()) return packs_.PackPath(name);
    const StartPack sample = StartPack::Sample(installed_, packs_);
    if (notices) *notices << sample.notices;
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
        if (!pack.db.LoadUnitWords(book, unit)) return false;
        SettingsWriter::Write(pack.db.SettingsDatabasePath(), pack.settings.DatabasePassword,
                              book, unit);
    }
    packs_.SetLastChosen(name);
    return true;
}

}  // namespace ws
