// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A word store over an in-memory word table, for panel and window tests: a temporary
// application folder (with pictures and sounds the test adds), the real content-file
// conversions and word lists, and the fakes of fakes.h as platform services.

#include "fakes.h"

#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "store/tablereader.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace ws::test {

struct WordRow {
    int16_t book = 1, unit = 1, section = 1, composition = 0;
    QString english, chinese;
};

// Answers "FeatureTable" with one row (book, unit) and the unit query with the rows of
// `words` whose Book and Unit match, in table order. Records every source it was asked.
class FakeTableReader : public TableReader {
public:
    std::vector<DbRow> Read(const QString& plainPath, const QString& password,
                            const QString& source) override;
    int16_t lastBook = 1, lastUnit = 1;
    std::vector<WordRow> words;
    QStringList sources;
};

class StoreRig : public FakeServices {
public:
    StoreRig();  // an empty folder with Pics/, voice/, AppPics/, appvoice/ and a plain Pics/ljy.jpg

    // Adds a word to the table; with picture/sound, also its scrambled .pet/.abw file
    // (a small distinct JPEG of `color` / a short WAV).
    void AddWord(const WordRow& row, bool picture = false, bool sound = false,
                 QRgb color = 0xFF3366CC);
    QString Path(const QString& relative) const { return folder->Path(relative); }

    // Places that a link lying under a word's plain picture name may point at, each a
    // picture of `color` a reader following the link would show: a plain JPEG outside the
    // content folder, the same scrambled outside, and a plain file inside Pics/.
    QStringList PictureLinkTargets(QRgb color);
    // Lays `Pics/<english>.jpg` as a link to `target`, with no real picture of the word.
    void LinkPicture(const QString& english, const QString& target);
    QTemporaryDir outside;

    QTemporaryDir dir;
    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<mdu_MyCrypto> crypto;
    AppSettings settings;
    FakeTableReader reader;
    std::unique_ptr<ModuleDB2> db;
    std::unique_ptr<ModulePlaySound> sound;
};

// The word store over a real content folder as the program opens it: the real table
// reader, and stand-ins for prompts, time and sound.
struct OpenedStore {
    explicit OpenedStore(const QString& root);  // with the folder's own settings
    OpenedStore(const QString& root, AppSettings settings);
    OpenedStore(const OpenedStore&) = delete;
    OpenedStore& operator=(const OpenedStore&) = delete;

    AppFolder folder;
    AppSettings settings;
    mdu_MyCrypto crypto;
    MdbTableReader reader;
    FakePrompter prompter;
    FakeTimeline timeline;
    FakeAudio audio;
    ModuleDB2 db;
    ModulePlaySound sound;
};

// The book and unit the settings database of `folder` holds, read through the store as the
// next start reads it.
std::pair<int, int> StoredBookUnit(const AppFolder& folder, const AppSettings& settings);

// Writes a solid-colour JPEG / a short silent PCM WAV (plain form).
void WriteJpeg(const QString& path, QRgb color, int width = 400, int height = 260);
void WriteWav(const QString& path, int milliseconds = 100);

}  // namespace ws::test
