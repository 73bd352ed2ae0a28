// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/openedpack.h"

#include "platform/quietservices.h"
#include "store/moduledb2.h"
#include "store/storeerror.h"
#include "store/unitcatalog.h"

#include <QFileInfo>

namespace ws {

// Opens a pack folder through its member initialisers, whose order counts: the folder is locked
// before its settings are read. Books and CheckOpens each build a short-lived database object on
// these members.
OpenedPack::OpenedPack(const QString& root)
    : folder_(QFileInfo(root).absoluteFilePath()),
      lock_(folder_.root()),
      settings_(AppSettings::Load(folder_)),
      crypto_(folder_) {}

std::vector<BookUnits> OpenedPack::Books() {
    QuietServices quiet;
    ModuleDB2 db(folder_, crypto_, settings_, reader_, quiet, quiet);
    return UnitCatalog(db).ReadBooks();
}

void OpenedPack::CheckOpens() {
    QuietServices quiet;
    ModuleDB2 db(folder_, crypto_, settings_, reader_, quiet, quiet);
    // Has to come first: the check below asks for the words of db.CurrentBook and db.CurrentUnit.
    db.LoadLastBookUnit();
    if (!db.LoadUnitWords(db.CurrentBook, db.CurrentUnit))
        throw StoreError(QStringLiteral("book %1 unit %2, the stored unit, has no words")
                             .arg(db.CurrentBook)
                             .arg(db.CurrentUnit));
}

}  // namespace ws
