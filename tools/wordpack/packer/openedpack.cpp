#include "packer/openedpack.h"

#include "platform/services.h"
#include "store/moduledb2.h"
#include "store/storeerror.h"
#include "store/unitcatalog.h"

#include <QFileInfo>

namespace ws {

namespace {

class Quiet : public Prompter, public Sleeper {
public:
    PromptAnswer Ask(const QString&, const QString&, PromptButtons, PromptIcon) override {
        return PromptAnswer::Ok;
    }
    void Sleep(int) override {}
};

}  // namespace

OpenedPack::OpenedPack(const QString& root)
    : folder_(QFileInfo(root).absoluteFilePath()),
      lock_(folder_.root()),
      settings_(AppSettings::Load(folder_)),
      crypto_(folder_) {}

std::vector<BookUnits> OpenedPack::Books() {
    Quiet quiet;
    ModuleDB2 db(folder_, crypto_, settings_, reader_, quiet, quiet);
    return UnitCatalog(db).ReadBooks();
}

void OpenedPack::CheckOpens() {
    Quiet quiet;
    ModuleDB2 db(folder_, crypto_, settings_, reader_, quiet, quiet);
    db.LoadLastBookUnit();
    if (!db.LoadUnitWords(db.CurrentBook, db.CurrentUnit))
        throw StoreError(QStringLiteral("book %1 unit %2, the stored unit, has no words")
                             .arg(db.CurrentBook)
                             .arg(db.CurrentUnit));
}

}  // namespace ws
