// SPDX-License-Identifier: GPL-3.0-or-later
#include "storerig.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace ws::test {

// Builds word stores for tests, either over rows in memory or over a folder on disk.
// FakeTableReader answers queries from `words`, and StoreRig wires it, a temporary application
// folder and the fakes into ModuleDB2 and ModulePlaySound; AddWord then feeds the table and the
// folder together. OpenedStore wires the same two classes over an existing folder with the real
// MdbTableReader, and StoredBookUnit uses it for a single reading. The remaining functions write
// the picture, sound and link files these stores meet.
std::vector<DbRow> FakeTableReader::Read(const QString&, const QString&, const QString& source) {
    sources << source;
    std::vector<DbRow> rows;
    if (source == QLatin1String("FeatureTable")) {
        DbRow r;
        r.columns = {"LastBook", "LastUnit"};
        r.values = {QString::number(lastBook), QString::number(lastUnit)};
        rows.push_back(r);
        return rows;
    }
    for (const WordRow& w : words) {
        // The query is matched as whole text and not parsed: book 2, unit 3 answers only to
        // "select * from LJYWORD where Book = 2 and Unit = 3". A difference in spacing or case
        // yields no rows and no error.
        const QString q = QStringLiteral("select * from LJYWORD where Book = %1 and Unit = %2")
                              .arg(w.book)
                              .arg(w.unit);
        if (q != source) continue;
        DbRow r;
        r.columns = {"Book", "Unit", "Section", "Composition", "English", "Chinese"};
        r.values = {QString::number(w.book),        QString::number(w.unit),
                    QString::number(w.section),     QString::number(w.composition),
                    w.english,                      w.chinese};
        rows.push_back(r);
    }
    return rows;
}

void WriteJpeg(const QString& path, QRgb color, int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(color);
    if (!img.save(path, "JPEG", 95)) throw std::runtime_error("cannot write " + path.toStdString());
}

void WriteWav(const QString& path, int milliseconds) {
    // At 8000 samples a second, 100 ms make 800 samples of two bytes, so 1600 zero bytes of sound
    // and a file of 1644 bytes.
    const int rate = 8000;
    const int samples = rate * milliseconds / 1000;
    QByteArray data(samples * 2, '\0');
    QByteArray wav;
    // Both helpers copy the number in the machine's own byte order, which is what WAV expects on a
    // little-endian machine.
    auto put32 = [&](uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav.append("RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the data header make 36, so 1636 for 100 ms.
    put32(36 + data.size());
    wav.append("WAVEfmt ");
    // A 16-byte format chunk: PCM, one channel, the sample rate, bytes per second, 2 bytes per
    // sample frame, 16 bits per sample.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(data.size());
    wav.append(data);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

StoreRig::StoreRig() {
    const QString root = dir.path() + "/app";
    // The folders must exist before WriteJpeg, which throws when it cannot save.
    for (const char* sub : {"Pics", "voice", "AppPics", "appvoice"}) QDir().mkpath(root + "/" + sub);
    WriteJpeg(root + "/Pics/ljy.jpg", 0xFFEEEEEE);
    folder = std::make_unique<AppFolder>(root);
    crypto = std::make_unique<mdu_MyCrypto>(*folder);
    settings.WordDatabaseName = "words";
    settings.DatabasePassword = "testpass";
    settings.MakerHomePage = "https://qhedu.test/";
    settings.MakerWebHost = "qhedu.test";
    db = std::make_unique<ModuleDB2>(*folder, *crypto, settings, reader, prompter, timeline);
    sound = std::make_unique<ModulePlaySound>(*folder, *crypto, audio, timeline);
}

void StoreRig::AddWord(const WordRow& row, bool picture, bool sound, QRgb color) {
    reader.words.push_back(row);
    // File names use the trimmed word, while the table row keeps its spaces.
    const QString name = row.english.trimmed();
    if (picture) {
        const QString plain = folder->Path("Pics/" + name + ".jpg");
        WriteJpeg(plain, color);
        // Scrambling works in place under the plain name; the rename then gives the file its
        // stored extension and leaves no plain picture behind.
        mdu_MyCrypto::ScrambleFile(plain);
        QFile::rename(plain, folder->Path("Pics/" + name + ".pet"));
    }
    if (sound) {
        const QString plain = folder->Path("voice/" + name + ".wav");
        WriteWav(plain);
        mdu_MyCrypto::ScrambleFile(plain);
        QFile::rename(plain, folder->Path("voice/" + name + ".abw"));
    }
}

// Settings are loaded through a temporary AppFolder, because the `folder` member does not exist
// until the other constructor runs.
OpenedStore::OpenedStore(const QString& root)
    : OpenedStore(root, AppSettings::Load(AppFolder(root))) {}

// Members are initialised in the order the class declares them, so the reader and the fakes stand
// before db and sound receive them. Moving db or sound up in the class would hand them unbuilt
// objects.
OpenedStore::OpenedStore(const QString& root, AppSettings s)
    : folder(root),
      settings(std::move(s)),
      crypto(folder),
      db(folder, crypto, settings, reader, prompter, timeline),
      sound(folder, crypto, audio, timeline) {}

std::pair<int, int> StoredBookUnit(const AppFolder& folder, const AppSettings& settings) {
    // A fresh store makes the answer come from disk and not from what another store holds in
    // memory.
    OpenedStore store(folder.root(), settings);
    store.db.LoadLastBookUnit();
    return {store.db.CurrentBook, store.db.CurrentUnit};
}

QStringList StoreRig::PictureLinkTargets(QRgb color) {
    const QString plain = outside.path() + "/plain.jpg";
    const QString scrambled = outside.path() + "/scrambled.pet";
    const QString inside = folder->Path("Pics") + "/inside.jpg";
    for (const QString& path : {plain, scrambled, inside}) WriteJpeg(path, color);
    mdu_MyCrypto::ScrambleFile(scrambled);
    return {plain, scrambled, inside};
}

void StoreRig::LinkPicture(const QString& english, const QString& target) {
    const QString link = folder->Path("Pics") + "/" + english + ".jpg";
    // symlink refuses a name that exists, so linking the same word twice throws. The target is not
    // checked.
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) != 0)
        throw std::runtime_error("cannot link " + link.toStdString());
}

}  // namespace ws::test
