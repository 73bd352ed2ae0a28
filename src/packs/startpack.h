// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pack the program opens: the one chosen last, or the sample pack when none was chosen
// or the chosen one is gone (an installed, read-only sample is used through its per-user
// copy).

#include "store/contentlock.h"
#include "packs/packlocations.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace ws {

struct StartPack {
    QString name;    // empty: the sample pack
    QString folder;  // the content folder to open
    QStringList notices;  // to be shown once, each in a message box
    // Held while the per-user copy is in use: a second copy of the program must not
    // refresh it under a running one.
    std::unique_ptr<ContentLock> userLock;

    static constexpr const char* kSampleName = "示例词库";

    // `installedPack`: the executable's folder. Throws StoreError when the per-user copy
    // cannot be made or is in use.
    static StartPack Choose(const QString& installedPack, const PackLocations& packs);
    // The sample pack, as at start-up.
    static StartPack Sample(const QString& installedPack, const PackLocations& packs);
    // A pack installed for every account (PackPlaces), through its per-user copy when it is
    // read-only, as the sample pack.
    static StartPack System(const QString& name, const PackLocations& packs);
    static QString GoneNotice(const QString& name);
};

}  // namespace ws
