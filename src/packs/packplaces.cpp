// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/packplaces.h"

#include "packs/contentlocation.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "platform/dataplaces.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace ws {

namespace {

// Finds packs by name across the user's own folder, the shared system folders and the kept copies,
// and tells which kind a name belongs to. KindOf tries them in that order and PathOf follows its
// answer, so a name found as one kind is not looked up as a later one. Nothing is cached: each
// call looks at the disk again, and two calls can differ when folders change in between. A system
// or kept folder counts as a pack only when it holds the settings file.
bool IsPackFolder(const QString& folder) {
    return QFileInfo(folder).isDir() &&
           QFileInfo(AppFolder::MatchEntry(folder, QLatin1String(AppSettings::kFileName))).isFile();
}

QString KeptPrefix() { return QLatin1String(ContentLocation::kCopyName) + QLatin1Char('-'); }

}  // namespace

PackPlaces::PackPlaces(PackLocations packs) : packs_(std::move(packs)) {}

QStringList PackPlaces::SystemRoots() {
    QStringList roots;
    for (const QString& dir : places::SystemDataRoots())
        roots << dir + QStringLiteral("/wordstudy/packs");
    // The first occurrence stays, so a folder listed twice keeps its earlier priority and is
    // scanned once.
    roots.removeDuplicates();
    return roots;
}

QString PackPlaces::SystemInstallRoot() {
    const QStringList roots = SystemRoots();
    // There may be no root at all, for example when XDG_DATA_DIRS holds only relative paths; the
    // result is then empty.
    return roots.isEmpty() ? QString() : roots.front();
}

QStringList PackPlaces::SystemNames() const {
    QSet<QString> seen;
    QStringList names;
    for (const QString& root : SystemRoots()) {
        for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (seen.contains(name) || !PackLocations::IsValidName(name) || packs_.HasPack(name))
                continue;
            // The name is marked as seen only after this check, so a folder without settings in an
            // earlier root does not hide a real pack of that name in a later one. SystemPath skips
            // such folders too and so arrives at the same pack.
            if (!IsPackFolder(root + QLatin1Char('/') + name)) continue;
            seen.insert(name);
            names << name;
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    return names;
}

QStringList PackPlaces::KeptNames() const {
    // Reversed name order puts the newest first as long as the dates in the names sort as text.
    // Links are left out here, and KeptPath refuses them as well.
    QStringList folders = QDir(packs_.userDataHome())
                              .entryList({KeptPrefix() + QLatin1Char('*')},
                                         QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                         QDir::Name | QDir::Reversed);
    QStringList names;
    for (const QString& folder : folders)
        if (IsPackFolder(packs_.userDataHome() + QLatin1Char('/') + folder))
            names << QString::fromUtf8(kKeptTitle) + QLatin1Char(' ') + folder.mid(KeptPrefix().size());
    return names;
}

QString PackPlaces::SystemPath(const QString& name) const {
    if (!PackLocations::IsValidName(name)) return {};
    for (const QString& root : SystemRoots()) {
        const QString path = root + QLatin1Char('/') + name;
        if (IsPackFolder(path)) return path;
    }
    return {};
}

QString PackPlaces::KeptPath(const QString& name) const {
    const QString prefix = QString::fromUtf8(kKeptTitle) + QLatin1Char(' ');
    if (!name.startsWith(prefix)) return {};
    const QString folder = KeptPrefix() + name.mid(prefix.size());
    // The name can be any string given to KindOf or PathOf, so the rebuilt folder name is checked
    // before it becomes part of a path.
    if (!AppFolder::IsSafeName(folder)) return {};
    const QString path = packs_.userDataHome() + QLatin1Char('/') + folder;
    return IsPackFolder(path) && !QFileInfo(path).isSymLink() ? path : QString();
}

PackKind PackPlaces::KindOf(const QString& name) const {
    if (name.isEmpty()) return PackKind::Sample;
    if (packs_.HasPack(name)) return PackKind::Own;
    if (!SystemPath(name).isEmpty()) return PackKind::System;
    if (!KeptPath(name).isEmpty()) return PackKind::Kept;
    return PackKind::None;
}

QString PackPlaces::PathOf(const QString& name) const {
    switch (KindOf(name)) {
        case PackKind::Own:
            return packs_.PackPath(name);
        case PackKind::System:
            return SystemPath(name);
        case PackKind::Kept:
            return KeptPath(name);
        default:
            // Sample and None both end here with an empty path; a caller that must tell them apart
            // asks KindOf.
            return {};
    }
}

QString PackPlaces::SystemCopyHome(const QString& name) const {
    return packs_.userDataHome() + QStringLiteral("/system/") + name;
}

}  // namespace ws
