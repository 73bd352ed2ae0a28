#pragma once
// A content folder opened as the program opens it (locked, its settings and password read),
// for the commands that install and list packs.

#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/contentlock.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <utility>

namespace ws {

class OpenedPack {
public:
    // Throws StoreError when the folder is locked by a running program or is no pack.
    explicit OpenedPack(const QString& root);

    const AppFolder& folder() const { return folder_; }
    // Word counts by (book, unit), read in one pass over the word table; the database is
    // plain only while it is read.
    QMap<std::pair<int16_t, int16_t>, int> UnitWordCounts();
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
