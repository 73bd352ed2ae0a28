// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the packs lie, beside the sample pack: the user's own in packs/ (listed first; a name
// there wins), the packs a school installed for every account in the folders of
// $XDG_DATA_DIRS (read-only: used through a per-user copy), and the copies a refresh kept aside
// as content-DATE (the previous release's own content, offered as "旧词库 DATE").

#include "packs/packlocations.h"

#include <QString>
#include <QStringList>

namespace ws {

enum class PackKind { Sample, Own, System, Kept, None };

class PackPlaces {
public:
    explicit PackPlaces(PackLocations packs);

    // "wordstudy/packs" below every folder of $XDG_DATA_DIRS (/usr/local/share:/usr/share
    // when unset), in that order.
    static QStringList SystemRoots();
    // Where `wordpack install --system` puts a pack: below the first of them.
    static QString SystemInstallRoot();

    // System packs whose name no own pack has, sorted; the first root holding a name wins.
    QStringList SystemNames() const;
    // Kept copies, newest first, by their titles "旧词库 DATE".
    QStringList KeptNames() const;

    PackKind KindOf(const QString& name) const;
    // The folder a pack lies in (for a system pack the installed one, not its copy).
    QString PathOf(const QString& name) const;
    // Where the per-user copy of system pack `name` and its lock live.
    QString SystemCopyHome(const QString& name) const;

    const PackLocations& locations() const { return packs_; }

    static constexpr const char* kKeptTitle = "旧词库";

private:
    QString SystemPath(const QString& name) const;
    QString KeptPath(const QString& name) const;

    PackLocations packs_;
};

}  // namespace ws
