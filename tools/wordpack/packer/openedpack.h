// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A content folder opened as the program opens it (locked, its settings and password read),
// for the commands that install and list packs.

#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/contentlock.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/unitcatalog.h"

#include <QString>

#include <vector>

namespace ws {

class OpenedPack {
public:
    // Throws StoreError when the folder is locked by a running program or is no pack.
    explicit OpenedPack(const QString& root);

    const AppFolder& folder() const { return folder_; }
    // Every book and unit with its word counts, read as the unit chooser reads them.
    std::vector<BookUnits> Books();
    // The stored unit has words: the program can start on this pack.
    void CheckOpens();

private:
    AppFolder folder_;
    ContentLock lock_;
    AppSettings settings_;
    mdu_MyCrypto crypto_;
    MdbTableReader reader_;
};

}  // namespace ws
