/*
 * Carries the last book and unit stored in an old content copy over to a fresh one. Each copy is
 * opened as a complete store through Pack, with prompts answered and waits skipped. The old copy
 * is read first and its Pack is gone before the fresh one is opened. The choice is written only
 * when it differs from the fresh copy's own and the fresh copy can load that unit.
 */
#include "shell/chosenunitcarry.h"

#include "platform/services.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/settingswriter.h"
#include "store/storeerror.h"

#include <optional>

namespace ws {

namespace {

// Nobody is asked anything while the copy is refreshed.
class Silent : public Prompter, public Sleeper {
public:
    PromptAnswer Ask(const QString&, const QString&, PromptButtons, PromptIcon) override {
        return PromptAnswer::Ok;
    }
    void Sleep(int) override {}
};

struct Pack {
    explicit Pack(const QString& root)
        : folder(root), settings(AppSettings::Load(folder)), crypto(folder),
          db(folder, crypto, settings, reader, silent, silent) {}
    AppFolder folder;
    AppSettings settings;
    mdu_MyCrypto crypto;
    MdbTableReader reader;
    Silent silent;
    // Stays last: members are built in declaration order, and db is handed all the others. It is
    // also destroyed first, while they still exist.
    ModuleDB2 db;
};

std::optional<std::pair<int16_t, int16_t>> StoredUnit(const QString& root) {
    try {
        Pack pack(root);
        pack.db.LoadLastBookUnit();
        return std::make_pair(pack.db.CurrentBook, pack.db.CurrentUnit);
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

}  // namespace

void ChosenUnitCarry::Carry(const QString& oldCopy, const QString& freshCopy) {
    const auto chosen = StoredUnit(oldCopy);
    if (!chosen) return;
    Pack fresh(freshCopy);
    try {
        fresh.db.LoadLastBookUnit();
        if (fresh.db.CurrentBook == chosen->first && fresh.db.CurrentUnit == chosen->second) return;
        // The load serves as a test here: a unit that the fresh copy cannot load is not written as
        // its choice.
        if (!fresh.db.LoadUnitWords(chosen->first, chosen->second)) return;
    } catch (const StoreError&) {
        // A new pack the store cannot read is reported when the program opens it.
        return;
    }
    SettingsWriter::Write(fresh.db.SettingsDatabasePath(), fresh.settings.DatabasePassword,
                          chosen->first, chosen->second);
}

}  // namespace ws
