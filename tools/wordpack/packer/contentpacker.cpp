#include "packer/contentpacker.h"

#include "packer/mediaprobe.h"
#include "packer/passwordgenerator.h"
#include "packer/settingsfile.h"
#include "packer/wordlistreader.h"

#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/storeerror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <set>
#include <stdexcept>

namespace ws {

namespace {

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("cannot read %1: %2").arg(Native(path), f.errorString()));
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& data) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw StoreError(QStringLiteral("cannot write %1: %2").arg(Native(path), f.errorString()));
}

void MakeDir(const QString& path) {
    if (!QDir().mkpath(path)) throw StoreError(QStringLiteral("cannot create the folder %1").arg(Native(path)));
}

// Copies a folder's files and subfolders as they are.
void CopyTree(const QString& from, const QString& to) {
    MakeDir(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const QDir base(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + base.relativeFilePath(path);
        if (it.fileInfo().isDir())
            MakeDir(target);
        else
            WriteAll(target, ReadAll(path));
    }
}

// The source folder's files by lower-case name, as a case-insensitive file system finds them.
QHash<QString, QString> FilesByFoldedName(const QString& folder) {
    QHash<QString, QString> files;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        files.insert(fi.fileName().toLower(), fi.absoluteFilePath());
    return files;
}

// Book 1 Unit 1 where the list has it, else the lowest book and unit it has.
std::pair<int16_t, int16_t> UnitToStudy(const std::vector<WordEntry>& words) {
    std::set<std::pair<int16_t, int16_t>> units;
    for (const WordEntry& w : words) units.insert({w.Book, w.Unit});
    if (units.count({1, 1})) return {1, 1};
    return *units.begin();
}

QString ListWords(const QStringList& words) {
    constexpr int kShown = 10;
    QString s = words.mid(0, kShown).join(QStringLiteral(", "));
    if (words.size() > kShown) s += QStringLiteral(" and %1 more").arg(words.size() - kShown);
    return s;
}

}  // namespace

ContentPacker::ContentPacker(QString sampleAppContent) : sampleAppContent_(std::move(sampleAppContent)) {}

PackResult ContentPacker::Build(const QString& source, const QString& out, const QString& password) const {
    PackResult result;
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isDir()) {
        result.errors << QStringLiteral("%1 is not a folder").arg(Native(source));
        return result;
    }
    const AppFolder sourceFolder(sourceInfo.absoluteFilePath());
    const QString listPath = sourceFolder.Path(QLatin1String(kWordListName));
    if (!QFileInfo(listPath).isFile()) {
        result.errors << QStringLiteral("%1 has no %2").arg(Native(source), QLatin1String(kWordListName));
        return result;
    }
    const QFileInfo outInfo(out);
    if (outInfo.exists() && (!outInfo.isDir() || !QDir(out).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)))
        result.errors << QStringLiteral("%1 already exists and is not an empty folder").arg(Native(out));
    if (!password.isEmpty() && !PasswordGenerator::IsAcceptable(password))
        result.errors << QStringLiteral("the password must be 1 to 20 characters, without control characters");

    ParsedWordList list = WordListReader::Read(listPath);
    result.errors << list.errors;

    const QString appDir = sourceFolder.Exists(QStringLiteral("app")) ? sourceFolder.Path(QStringLiteral("app"))
                                                                      : sampleAppContent_;
    if (!QFileInfo(appDir).isDir())
        result.errors << QStringLiteral("no application content: %1 is missing").arg(Native(appDir));
    if (!result.ok()) return result;

    const AppFolder app(appDir);
    for (const char* part : {"appvoice", "AppPics", "Pics/ljy.jpg"})
        if (!app.Exists(QLatin1String(part)))
            result.warnings << QStringLiteral("the application content in %1 has no %2")
                                   .arg(Native(appDir), QLatin1String(part));

    // Each spelling (letter case aside) gets one picture and one sound.
    const QHash<QString, QString> files = FilesByFoldedName(sourceFolder.root());
    struct Media { QString name, picture, sound; };
    std::vector<Media> media;
    QSet<QString> seen;
    QStringList noPicture, noSound;
    for (const WordEntry& w : list.words) {
        const QString name = w.English.trimmed();
        if (seen.contains(name.toLower())) continue;
        seen.insert(name.toLower());
        Media m{name, files.value((name + QStringLiteral(".jpg")).toLower()),
                files.value((name + QStringLiteral(".wav")).toLower())};
        if (m.picture.isEmpty()) noPicture << name;
        if (m.sound.isEmpty()) noSound << name;
        media.push_back(m);
    }
    if (!noPicture.isEmpty())
        result.warnings << QStringLiteral("%1 word(s) without a picture: %2").arg(noPicture.size()).arg(ListWords(noPicture));
    if (!noSound.isEmpty())
        result.warnings << QStringLiteral("%1 word(s) without a sound: %2").arg(noSound.size()).arg(ListWords(noSound));

    const QString parent = outInfo.absoluteDir().absolutePath();
    if (!QDir().mkpath(parent)) {
        result.errors << QStringLiteral("cannot create the folder %1").arg(Native(parent));
        return result;
    }
    QTemporaryDir staging(parent + QStringLiteral("/.wordpack-XXXXXX"));
    if (!staging.isValid()) {
        result.errors << QStringLiteral("cannot write in %1: %2").arg(Native(parent), staging.errorString());
        return result;
    }
    const QString root = staging.path();
    try {
        MakeDir(root + QStringLiteral("/voice"));
        MakeDir(root + QStringLiteral("/Pics"));
        if (app.Exists(QStringLiteral("appvoice"))) CopyTree(app.Path(QStringLiteral("appvoice")), root + QStringLiteral("/appvoice"));
        else MakeDir(root + QStringLiteral("/appvoice"));
        if (app.Exists(QStringLiteral("AppPics"))) CopyTree(app.Path(QStringLiteral("AppPics")), root + QStringLiteral("/AppPics"));
        else MakeDir(root + QStringLiteral("/AppPics"));
        if (app.Exists(QStringLiteral("Pics/ljy.jpg")))
            WriteAll(root + QStringLiteral("/Pics/ljy.jpg"), ReadAll(app.Path(QStringLiteral("Pics/ljy.jpg"))));

        for (const Media& m : media) {
            if (!m.picture.isEmpty()) {
                const QByteArray data = ReadAll(m.picture);
                const auto size = MediaProbe::JpegSize(data);
                if (!size)
                    result.warnings << QStringLiteral("%1 is not a JPEG picture; the program cannot show it")
                                           .arg(QFileInfo(m.picture).fileName());
                else if (size->width() > kPictureWidth || size->height() > kPictureHeight)
                    result.warnings << QStringLiteral("%1 is %2 x %3 pixels; the program shows %4 x %5 and cuts off the rest")
                                           .arg(QFileInfo(m.picture).fileName())
                                           .arg(size->width())
                                           .arg(size->height())
                                           .arg(kPictureWidth)
                                           .arg(kPictureHeight);
                const QString target = root + QStringLiteral("/Pics/") + m.name + QStringLiteral(".pet");
                WriteAll(target, data);
                mdu_MyCrypto::ScrambleFile(target);
            }
            if (!m.sound.isEmpty()) {
                const QByteArray data = ReadAll(m.sound);
                if (!MediaProbe::IsWav(data))
                    result.warnings << QStringLiteral("%1 is not a WAV sound; the program cannot play it")
                                           .arg(QFileInfo(m.sound).fileName());
                const QString target = root + QStringLiteral("/voice/") + m.name + QStringLiteral(".abw");
                WriteAll(target, data);
                mdu_MyCrypto::ScrambleFile(target);
            }
        }

        const QString pw = password.isEmpty() ? PasswordGenerator::Generate() : password;
        const auto [book, unit] = UnitToStudy(list.words);
        const QString wordDb = root + QLatin1Char('/') + QLatin1String(kWordDatabaseName) + QStringLiteral(".dae");
        WriteWordDatabase(wordDb, list.words, pw);
        mdu_MyCrypto::ScrambleFile(wordDb);
        const QString settingsDb = root + QLatin1Char('/') + QLatin1String(ModuleDB2::kSettingsDatabase);
        WriteSettingsDatabase(settingsDb, book, unit, pw);
        mdu_MyCrypto::ScrambleFile(settingsDb);
        SettingsFile::Write(root, {QLatin1String(kWordDatabaseName), pw, QLatin1String(kMakerHomePage),
                                   QLatin1String(kMakerWebHost)});

        if (outInfo.exists() && !QDir(parent).rmdir(outInfo.fileName()))
            throw StoreError(QStringLiteral("cannot replace the empty folder %1").arg(Native(out)));
        if (!QDir().rename(root, outInfo.absoluteFilePath()))
            throw StoreError(QStringLiteral("cannot create %1").arg(Native(out)));
        staging.setAutoRemove(false);
        // QTemporaryDir made the folder private; content is for everyone who runs the program.
        QFile::setPermissions(outInfo.absoluteFilePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                  QFileDevice::ExeOther);
        result.wordCount = static_cast<int>(list.words.size());
        result.book = book;
        result.unit = unit;
    } catch (const StoreError& e) {
        result.errors << e.message();
    } catch (const std::exception& e) {
        result.errors << QString::fromStdString(e.what());
    }
    return result;
}

}  // namespace ws
