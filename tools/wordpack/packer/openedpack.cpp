#include "packer/openedpack.h"

#include "platform/services.h"
#include "store/moduledb2.h"
#include "store/storeerror.h"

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

int16_t Number(const DbRow& row, const QString& column) {
    bool ok = false;
    const std::optional<QString>& v = row.value(column);
    const int n = v ? v->trimmed().toInt(&ok) : 0;
    return ok ? static_cast<int16_t>(n) : int16_t{-1};
}

}  // namespace

OpenedPack::OpenedPack(const QString& root)
    : folder_(QFileInfo(root).absoluteFilePath()),
      lock_(folder_.root()),
      settings_(AppSettings::Load(folder_)),
      crypto_(folder_) {}

QMap<std::pair<int16_t, int16_t>, int> OpenedPack::UnitWordCounts() {
    Quiet quiet;
    const ModuleDB2 db(folder_, crypto_, settings_, reader_, quiet, quiet);
    const QString scrambled = db.WordDatabasePath();
    crypto_.DatabaseToPlain(scrambled);
    const QString plain =
        folder_.Path(QFileInfo(scrambled).fileName().chopped(4) + QStringLiteral(".mdb"));
    std::vector<DbRow> rows;
    try {
        rows = reader_.Read(plain, settings_.DatabasePassword, QStringLiteral("LJYWORD"));
    } catch (...) {
        crypto_.ScrambleAllLeftPlain();
        throw;
    }
    crypto_.DatabaseToScrambled(plain);
    QMap<std::pair<int16_t, int16_t>, int> counts;
    for (const DbRow& row : rows)
        ++counts[{Number(row, QStringLiteral("Book")), Number(row, QStringLiteral("Unit"))}];
    return counts;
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
