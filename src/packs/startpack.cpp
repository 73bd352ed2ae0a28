// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/startpack.h"

#include "packs/chosenunitcarry.h"
#include "packs/contentlocation.h"
#include "packs/packplaces.h"
#include "store/storeerror.h"

#include <QDir>

namespace ws {

// Picks the pack to open and makes its folder ready. Choose returns own and kept packs where they
// lie, while the sample and system packs pass through FromInstalled, which may use a per-user
// copy. The caller has to keep the returned StartPack for as long as it uses the folder, because
// the copy's lock lives in it.
QString StartPack::GoneNotice(const QString& name) {
    return QStringLiteral("上次选择的词库“%1”已不在了，现在打开%2。").arg(name, QString::fromUtf8(kSampleName));
}

namespace {

// A pack as installed, or its per-user copy below `home` (whose lock is held meanwhile).
StartPack FromInstalled(const QString& installedPack, const QString& home) {
    StartPack start;
    // A writable pack needs no lock here, so userLock stays null. For the others the lock must
    // come before Resolve, which may refresh the copy below `home`.
    if (!ContentLocation::IsWritablePack(installedPack)) {
        QDir().mkpath(home);
        start.userLock = std::make_unique<ContentLock>(home);
    }
    const ContentLocation::Resolved content =
        ContentLocation::Resolve(installedPack, home, &ChosenUnitCarry::Carry);
    start.folder = content.folder;
    if (!content.keptCopy.isEmpty())
        start.notices << ContentLocation::KeptCopyNotice(content.keptCopy);
    return start;
}

}  // namespace

StartPack StartPack::Sample(const QString& installedPack, const PackLocations& packs) {
    return FromInstalled(installedPack, packs.userDataHome());
}

StartPack StartPack::System(const QString& name, const PackLocations& packs) {
    const PackPlaces places(packs);
    // Each system pack has a home of its own, so using one does not lock the copy of another.
    StartPack start = FromInstalled(places.PathOf(name), places.SystemCopyHome(name));
    start.name = name;
    return start;
}

StartPack StartPack::Choose(const QString& installedPack, const PackLocations& packs) {
    const QString chosen = packs.LastChosen();
    const PackPlaces places(packs);
    const PackKind kind = places.KindOf(chosen);
    if (kind == PackKind::System) return System(chosen, packs);
    if (kind == PackKind::Own || kind == PackKind::Kept) {
        StartPack start;
        start.name = chosen;
        start.folder = places.PathOf(chosen);
        return start;
    }
    StartPack start = Sample(installedPack, packs);
    // A name that is not empty gets here only with kind None, so the chosen pack is gone.
    if (!chosen.isEmpty()) {
        // Put in front so that it is read before a notice Sample may have added about a kept copy.
        start.notices.prepend(GoneNotice(chosen));
        try {
            packs.SetLastChosen(QString());  // said once
        } catch (const StoreError&) {
            // Said again next time; the program runs on the sample pack either way.
        }
    }
    return start;
}

}  // namespace ws
