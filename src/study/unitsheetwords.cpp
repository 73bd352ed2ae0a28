// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/unitsheetwords.h"

#include "files/nofollow.h"
#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"

#include <QFile>

#include <algorithm>

namespace ws {

namespace {

// A link in Pics/ could name any file of the user's: it reads as no picture.
QByteArray ReadEntry(const nofollow::Folder& pics, const QString& name) {
    if (!pics.valid()) return QByteArray();
    const int fd = pics.OpenEntry(pics.Match(name), nofollow::Folder::Access::Read);
    QFile f;
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return QByteArray();
    return f.readAll();
}

}  // namespace

std::vector<SheetWord> UnitSheetWords(ModuleDB2& db, int16_t book, int16_t unit) {
    // The reader's unit is put back however the reading ends.
    struct Keep {
        ModuleDB2& db;
        std::vector<WordRecord> words = db.UnitWords;
        int16_t index = db.CurrentWordIndex;
        ~Keep() {
            db.UnitWords = std::move(words);
            db.CurrentWordIndex = index;
        }
    } keep{db};
    std::vector<WordRecord> records;
    if (db.LoadUnitWords(book, unit)) records = db.UnitWords;
    std::stable_sort(records.begin(), records.end(),
                     [](const WordRecord& a, const WordRecord& b) { return a.Section < b.Section; });

    const AppFolder& folder = db.folder();
    const nofollow::Folder pics = nofollow::Folder::OpenBelow(folder.root(), folder.root() + QStringLiteral("/Pics"));
    std::vector<SheetWord> words;
    for (const WordRecord& w : records) {
        SheetWord s{w.English.trimmed(), w.Chinese.trimmed(), QImage()};
        // Read and turned plain in memory: nothing plain is left on disk.
        if (AppFolder::IsSafeName(s.english)) {
            QByteArray bytes = ReadEntry(pics, s.english + QStringLiteral(".pet"));
            mdu_MyCrypto::ScrambleInMemory(bytes);
            const QImage own = QImage::fromData(bytes);
            if (!own.isNull()) s.picture = own;
        }
        words.push_back(std::move(s));
    }
    return words;
}

}  // namespace ws
