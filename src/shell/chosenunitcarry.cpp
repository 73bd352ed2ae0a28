#include "shell/chosenunitcarry.h"

#include "jet/jet4writer.h"
#include "platform/services.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/foldercopy.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/storeerror.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// The settings database with one row, written complete and scrambled under a name no
// conversion takes for a database, then renamed over the old one.
void WriteStoredUnit(Pack& pack, int16_t book, int16_t unit) {
    jet::Table t;
    t.name = QStringLiteral("FeatureTable");
    const auto fixed = static_cast<uint8_t>(jet::kFixedLength | jet::kUpdatable);
    t.columns = {jet::Column{QStringLiteral("LastBook"), jet::ColumnType::Integer, 2, fixed, 0},
                 jet::Column{QStringLiteral("LastUnit"), jet::ColumnType::Integer, 2, fixed, 0}};
    t.rows.push_back({int64_t{book}, int64_t{unit}});
    jet::Jet4Writer writer({pack.settings.DatabasePassword, 0});
    writer.AddTable(std::move(t));
    QByteArray image = writer.Build();
    const qsizetype n = std::min<qsizetype>(image.size(), mdu_MyCrypto::kPrefixLength);
    for (qsizetype i = 0; i < n; ++i)
        image[i] = static_cast<char>(mdu_MyCrypto::ReverseBits(static_cast<unsigned char>(image[i])));
    const QString target = pack.db.SettingsDatabasePath();
    const QString temporary = pack.folder.root() + QStringLiteral("/daradiraz.carry");
    FolderCopy::WriteSynced(temporary, image);
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        QFile::remove(temporary);
        throw StoreError(QStringLiteral("无法写入 %1：%2")
                             .arg(QDir::toNativeSeparators(target),
                                  QString::fromLocal8Bit(std::strerror(error))));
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
        if (!fresh.db.LoadUnitWords(chosen->first, chosen->second)) return;
    } catch (const StoreError&) {
        // A new pack the store cannot read is reported when the program opens it.
        return;
    }
    WriteStoredUnit(fresh, chosen->first, chosen->second);
}

}  // namespace ws
