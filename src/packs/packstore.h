// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pack's word store opened as the program opens it, asking nobody anything, for one read
// or write of a pack other than the one the window shows.

#include "platform/quietservices.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/contentlock.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/unitcatalog.h"

#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace ws {

class PackStore {
public:
    // A pack another program may be running on is `Locked` while open and left with nothing
    // plain; a copy only the caller knows of needs neither.
    enum class Hold { Locked, Unguarded };

    PackStore(const QString& root, Hold hold);
    ~PackStore();
    PackStore(const PackStore&) = delete;
    PackStore& operator=(const PackStore&) = delete;

    // The stored unit has words: the program can start on this pack. Throws StoreError.
    void CheckOpens();

    // Every book and unit of the pack at `root` with its word counts, as the unit chooser
    // reads them. A pack a running program holds, or one that cannot be written (installed
    // for every account), is read from a private copy of its top level (the databases and
    // settings), so nothing is renamed under a program or where it cannot be.
    static std::vector<BookUnits> ReadBooks(const QString& root);

    // A private copy of the top level of the pack at `root` (its databases and settings) in
    // `into`, to open where the pack itself cannot be changed (read-only media, a pack for
    // every account, one a running program holds). Returns the copy's root.
    static QString CopyTopLevel(const QString& root, const QTemporaryDir& into);

    AppFolder folder;
    std::optional<ContentLock> lock;
    AppSettings settings;
    mdu_MyCrypto crypto;
    MdbTableReader reader;
    QuietServices quiet;
    ModuleDB2 db;
};

}  // namespace ws
