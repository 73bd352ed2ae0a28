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

#include <QString>

#include <optional>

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

    AppFolder folder;
    std::optional<ContentLock> lock;
    AppSettings settings;
    mdu_MyCrypto crypto;
    MdbTableReader reader;
    QuietServices quiet;
    ModuleDB2 db;
};

}  // namespace ws
