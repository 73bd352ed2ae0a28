// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/startpack.h"

#include "packs/chosenunitcarry.h"
#include "packs/contentlocation.h"
#include "store/storeerror.h"

#include <QDir>

namespace ws {

QString StartPack::GoneNotice(const QString& name) {
    return QStringLiteral("上次选择的词库“%1”已不在了，现在打开%2。").arg(name, QString::fromUtf8(kSampleName));
}

StartPack StartPack::Sample(const QString& installedPack, const PackLocations& packs) {
    StartPack start;
    const QString home = packs.userDataHome();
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

StartPack StartPack::Choose(const QString& installedPack, const PackLocations& packs) {
    const QString chosen = packs.LastChosen();
    if (!chosen.isEmpty() && packs.HasPack(chosen)) {
        StartPack start;
        start.name = chosen;
        start.folder = packs.PackPath(chosen);
        return start;
    }
    StartPack start = Sample(installedPack, packs);
    if (!chosen.isEmpty()) {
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
