// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/settingswriter.h"

#include "files/durablewrite.h"
#include "jet/jet4writer.h"
#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "store/storeerror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <stdexcept>
#include <utility>

namespace ws {

namespace {

SettingsWriter::FileOperationHook& Hook() {
    static SettingsWriter::FileOperationHook hook;
    return hook;
}

}  // namespace

void SettingsWriter::SetFileOperationHook(FileOperationHook hook) { Hook() = std::move(hook); }

QByteArray SettingsWriter::Image(int16_t lastBook, int16_t lastUnit, const QString& password) {
    constexpr uint8_t kFixed = jet::kFixedLength | jet::kUpdatable;
    jet::Table t;
    t.name = QStringLiteral("FeatureTable");
    t.columns = {jet::Column{QStringLiteral("LastBook"), jet::ColumnType::Integer, 2, kFixed, 0},
                 jet::Column{QStringLiteral("LastUnit"), jet::ColumnType::Integer, 2, kFixed, 0}};
    t.rows.push_back({int64_t{lastBook}, int64_t{lastUnit}});
    jet::Jet4Writer writer({password, 0});
    writer.AddTable(std::move(t));
    return writer.Build();
}

void SettingsWriter::Write(const QString& scrambledPath, const QString& password,
                           int16_t lastBook, int16_t lastUnit) {
    QByteArray image;
    try {
        image = Image(lastBook, lastUnit, password);
    } catch (const std::invalid_argument& e) {
        throw StoreError(QCoreApplication::translate("store", "Cannot write \"%1\": %2")
                             .arg(files::Native(scrambledPath), QString::fromLocal8Bit(e.what())));
    }
    // Scrambled in memory: the file is never plain on disk, not even for a moment.
    mdu_MyCrypto::ScrambleInMemory(image);

    // A plain copy left by an interrupted run is, as the conversions see it, the settings
    // database: it is put back first, as the start-up sweep would put it back, so that it
    // can never later replace the file written here.
    const QFileInfo info(scrambledPath);
    const QString plain =
        AppFolder::MatchEntry(info.path(), info.completeBaseName() + QLatin1String(".mdb"));
    // A plain file itself, never what a link there leads to.
    const QFileInfo found(plain);
    if (found.isFile() && !found.isSymLink()) {
        const AppFolder folder(info.path());
        mdu_MyCrypto(folder).DatabaseToScrambled(plain);
    }

    files::WriteReplace(scrambledPath, image, kTemporarySuffix, Hook());
}

}  // namespace ws
