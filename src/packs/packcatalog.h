// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The packs a chooser offers, without widgets: the sample pack first, then the user's own by
// name; where each lies, what it holds, and a unit stored into one that is not open.

#include "packs/packlocations.h"
#include "store/unitcatalog.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace ws {

class PackCatalog {
public:
    // `installedPack`: the executable's folder (the sample pack as installed).
    PackCatalog(PackLocations packs, QString installedPack);

    // "" (the sample pack) first, then the user's packs by name.
    QStringList Names() const;
    // Whether there is more than one pack to choose from.
    bool Offered() const;
    // The title the user reads: the pack's name, "示例词库" for the sample.
    static QString TitleOf(const QString& name);

    // The content folder of a pack. The sample's is its per-user copy, made or refreshed
    // here as at start-up; what start-up would say about it is added to `notices`.
    QString FolderOf(const QString& name, QStringList* notices) const;
    // The books and units of a pack that is not open; throws StoreError when it cannot be
    // read. Its files are scrambled and its lock released again before this returns.
    std::vector<BookUnits> ReadBooks(const QString& name, QStringList* notices) const;
    // Stores `book`/`unit` in a pack that is not open and remembers the pack as the one
    // chosen last. False for a unit without words, StoreError for a failure; nothing changes
    // then.
    bool StoreUnit(const QString& name, int16_t book, int16_t unit, QStringList* notices) const;

    // Whether a pack may be renamed and removed by its user: one of the user's own.
    bool IsOwn(const QString& name) const;
    // Renames a pack of the user's own (the pack chosen last follows it). Throws StoreError
    // for a name that cannot be one or is taken, or a pack a program has open.
    void Rename(const QString& name, const QString& newName) const;
    // Removes a pack of the user's own: out of the list in one step (into a staging folder,
    // which a killed run leaves to the next start's sweep), then deleted. A pack that is a
    // link loses the link, never the folder it leads to. Throws StoreError.
    void Remove(const QString& name) const;

    // The hidden folders removed packs pass through.
    static constexpr const char* kRemovingPrefix = ".remove-";

    const PackLocations& locations() const { return packs_; }

private:
    PackLocations packs_;
    QString installed_;
};

}  // namespace ws
