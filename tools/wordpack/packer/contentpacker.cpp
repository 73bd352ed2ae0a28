// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/contentpacker.h"

#include "packer/mediafinder.h"
#include "packer/speechsynthesizer.h"
#include "packer/passwordgenerator.h"
#include "packer/settingsfile.h"
#include "packer/wordlistreader.h"

#include "files/durablewrite.h"
#include "files/stagingfolder.h"
#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/storeerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>
#include <set>
#include <stdexcept>

namespace ws {

namespace {

using files::Native;

// Turns a teacher's source folder into a finished content folder. Build first gathers input
// problems in result.errors, and only when there are none does it fill a hidden staging folder
// beside the target and rename that into place. The parsed word list feeds the media jobs and the
// word database, and one password is shared by both databases and the settings file. The small
// helpers throw StoreError on failure, which Build turns into an entry of result.errors, so a
// caller checks ok(). What belongs in the report must be in the result before the report file is
// written, because that file is staged with the rest.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw StoreError(QCoreApplication::translate("wordpack", "cannot read %1: %2").arg(Native(path), f.errorString()));
    return f.readAll();
}

// The data has to be flushed before the staging folder is renamed, or a power cut could leave a
// complete-looking folder with empty files in it.
void WriteAll(const QString& path, const QByteArray& data) { files::WriteSynced(path, data); }

// mkpath also succeeds when the folder is already there and creates missing parents, so calling
// this twice for one path does no harm.
void MakeDir(const QString& path) {
    if (!QDir().mkpath(path)) throw StoreError(QCoreApplication::translate("wordpack", "cannot create the folder %1").arg(Native(path)));
}

// Copies a folder's files and subfolders as they are.
void CopyTree(const QString& from, const QString& to) {
    // Made before the walk, so that an empty source folder still gives an empty target.
    MakeDir(to);
    // Without QDir::Hidden, files and folders whose names start with a dot would be left out
    // without a word.
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const QDir base(from);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keeps the place below the base: with from /s/app/appvoice and to /t/appvoice, the file
        // /s/app/appvoice/a/1.wav goes to /t/appvoice/a/1.wav.
        const QString target = to + QLatin1Char('/') + base.relativeFilePath(path);
        // Folders come up as entries of their own, so empty ones are copied too.
        if (it.fileInfo().isDir())
            MakeDir(target);
        else
            WriteAll(target, ReadAll(path));
    }
}

// Adds up file lengths, not the disk blocks they take; hidden files count as well.
qint64 FolderBytes(const QString& folder) {
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

// Book 1 Unit 1 where the list has it, else the lowest book and unit it has.
std::pair<int16_t, int16_t> UnitToStudy(const std::vector<WordEntry>& words) {
    // The set sorts by book and then by unit, so its first element is the lowest pair: from (2,1),
    // (1,4) and (1,3) it is (1,3).
    std::set<std::pair<int16_t, int16_t>> units;
    for (const WordEntry& w : words) units.insert({w.Book, w.Unit});
    if (units.count({1, 1})) return {1, 1};
    // The list must hold at least one word, since begin() of an empty set may not be dereferenced.
    return *units.begin();
}

}  // namespace

QStringList ContentPacker::WordListNames() {
    return {QStringLiteral("words.tsv"), QStringLiteral("words.csv"), QStringLiteral("words.xlsx"),
            QStringLiteral("words.ods")};
}

ContentPacker::ContentPacker(QString sampleAppContent) : sampleAppContent_(std::move(sampleAppContent)) {}

// Sets the password alone; the other options keep their defaults, so missing sounds are spoken and
// no progress is reported.
PackResult ContentPacker::Build(const QString& source, const QString& out, const QString& password) const {
    PackOptions options;
    options.password = password;
    return Build(source, out, options);
}

PackResult ContentPacker::Build(const QString& source, const QString& out, const PackOptions& options) const {
    PackResult result;
    const QString& password = options.password;
    const QFileInfo sourceInfo(source);
    // This check and the two on the word list return at once, because the later ones need exactly
    // one list. From the output folder on, problems add up, so that one run shows them together.
    if (!sourceInfo.isDir()) {
        result.errors << QCoreApplication::translate("wordpack", "%1 is not a folder").arg(Native(source));
        return result;
    }
    const AppFolder sourceFolder(sourceInfo.absoluteFilePath());
    QStringList lists;
    for (const QString& name : WordListNames())
        if (sourceFolder.Exists(name)) lists << name;
    if (lists.isEmpty()) {
        result.errors << QCoreApplication::translate("wordpack", "%1 has no word list (%2)").arg(Native(source), WordListNames().join(QStringLiteral(", ")));
        return result;
    }
    if (lists.size() > 1) {
        result.errors << QCoreApplication::translate("wordpack", "%1 has %2; keep only the one to pack").arg(Native(source), lists.join(QCoreApplication::translate("wordpack", " and ")));
        return result;
    }
    const QString listPath = sourceFolder.Path(lists.front());
    const QFileInfo outInfo(out);
    // A file at this path is refused, and so is a folder holding nothing but hidden files, because
    // the empty folder is removed before the rename.
    if (outInfo.exists() && (!outInfo.isDir() || !QDir(out).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)))
        result.errors << QCoreApplication::translate("wordpack", "%1 already exists and is not an empty folder").arg(Native(out));
    // An empty password is no error here: one is generated further down.
    if (!password.isEmpty() && !PasswordGenerator::IsAcceptable(password))
        result.errors << QCoreApplication::translate("wordpack", "the password must be 1 to 20 characters, without control characters");

    ParsedWordList list = WordListReader::Read(listPath);
    result.errors << list.errors;
    result.warnings << list.warnings;
    if (!list.encoding.isEmpty() && !listPath.endsWith(QLatin1String(".tsv")))
        result.notes << QCoreApplication::translate("wordpack", "%1 was read as %2").arg(lists.front(), list.encoding);

    // The source's own app folder replaces the sample as a whole. If it has AppPics but no
    // appvoice, the sample's appvoice is not used in its place.
    const QString appDir = sourceFolder.Exists(QStringLiteral("app")) ? sourceFolder.Path(QStringLiteral("app"))
                                                                      : sampleAppContent_;
    if (!QFileInfo(appDir).isDir())
        result.errors << QCoreApplication::translate("wordpack", "no application content: %1 is missing").arg(Native(appDir));
    // Start returns the reason for a failure, or an empty string. It has to run before
    // MediaBatch::Run, whose speakMissing option expects a started voice.
    if (options.speakMissing)
        if (const QString why = SpeechSynthesizer::Start(options.voice); !why.isEmpty()) result.errors << why;
    // Up to here Build has created no folder or file, so returning leaves nothing to clean up.
    if (!result.ok()) return result;

    const AppFolder app(appDir);
    // Missing parts only warn: the two folders are then created empty, and the picture is left
    // out.
    for (const char* part : {"appvoice", "AppPics", "Pics/ljy.jpg"})
        if (!app.Exists(QLatin1String(part)))
            result.warnings << QCoreApplication::translate("wordpack", "the application content in %1 has no %2")
                                   .arg(Native(appDir), QLatin1String(part));

    // Each spelling (letter case aside) gets one picture and one sound.
    const MediaFinder finder(sourceFolder.root());
    std::vector<MediaWord> media;
    QSet<QString> seen;
    // The word list lies among the media files, so it counts as taken from the start; otherwise
    // Unclaimed would report it as a file without a word.
    QSet<QString> taken{lists.front()};
    QStringList noPicture, spellings;
    // The list's own order, so the teacher finds them as in the spreadsheet.
    for (const WordEntry& w : list.words) {
        const QString name = w.English.trimmed();
        // With "Bus" in one unit and "bus" in a later one, the first spelling names the files and
        // the second adds neither a job nor a repeated warning.
        if (seen.contains(name.toLower())) continue;
        seen.insert(name.toLower());
        const MediaFinder::Found picture = finder.Picture(name), sound = finder.Sound(name);
        result.warnings << picture.warnings << sound.warnings;
        // These include the files that were found but passed over, such as a second picture of the
        // word, so Unclaimed does not call them wordless.
        for (const QStringList& named : {picture.named, sound.named})
            for (const QString& file : named) taken.insert(file);
        spellings << name;
        // A picture in an unreadable format already has its own warning and is not also listed as
        // missing.
        if (picture.path.isEmpty() && picture.unreadable.isEmpty()) noPicture << name;
        // Words without any file are passed on too: they may be spoken, and the batch counts what
        // is missing.
        media.push_back({name, picture.path, sound.path});
    }
    result.lists.push_back({QCoreApplication::translate("wordpack", "word(s) without a picture"), noPicture});
    result.warnings << finder.Unclaimed(taken, spellings);

    // The staging folder is made in the target's parent to keep both on one file system, where a
    // rename moves the whole folder in a single step.
    const QString parent = outInfo.absoluteDir().absolutePath();
    if (!QDir().mkpath(parent)) {
        result.errors << QCoreApplication::translate("wordpack", "cannot create the folder %1").arg(Native(parent));
        return result;
    }
    // Optional, so that a failure to create it gets its own message while the object itself lives
    // on through the second try block.
    std::optional<files::StagingFolder> staging;
    try {
        staging.emplace(parent, QLatin1String(kStagingPrefix));
    } catch (const StoreError& e) {
        result.errors << QCoreApplication::translate("wordpack", "cannot write in %1: %2").arg(Native(parent), e.message());
        return result;
    }
    const QString root = staging->path();
    try {
        // The batch writes straight into voice and Pics, so both must exist before it runs.
        MakeDir(root + QStringLiteral("/voice"));
        MakeDir(root + QStringLiteral("/Pics"));
        if (app.Exists(QStringLiteral("appvoice"))) CopyTree(app.Path(QStringLiteral("appvoice")), root + QStringLiteral("/appvoice"));
        else MakeDir(root + QStringLiteral("/appvoice"));
        if (app.Exists(QStringLiteral("AppPics"))) CopyTree(app.Path(QStringLiteral("AppPics")), root + QStringLiteral("/AppPics"));
        else MakeDir(root + QStringLiteral("/AppPics"));
        if (app.Exists(QStringLiteral("Pics/ljy.jpg")))
            WriteAll(root + QStringLiteral("/Pics/ljy.jpg"), ReadAll(app.Path(QStringLiteral("Pics/ljy.jpg"))));

        const MediaReport written = MediaBatch::Run(media, root, {options.fit, options.speakMissing, options.maxSeconds}, options.onProgress);
        result.media = written.counts;
        result.warnings << written.warnings;
        result.synthesised = written.synthesised;
        result.lists.push_back(
            {QCoreApplication::translate("wordpack", "word(s) spoken by the packer; add recordings for them later"), result.synthesised});
        result.lists.push_back({QCoreApplication::translate("wordpack", "word(s) without a sound"), written.silent});

        // Chosen once and used three times below; the databases and the settings file must agree
        // on it.
        const QString pw = password.isEmpty() ? PasswordGenerator::Generate() : password;
        const auto [book, unit] = UnitToStudy(list.words);
        const QString wordDb = root + QLatin1Char('/') + QLatin1String(kWordDatabaseName) + QStringLiteral(".dae");
        // The database has to be complete on disk before ScrambleFile changes the file; the
        // settings database below follows the same order.
        WriteWordDatabase(wordDb, list.words, pw);
        mdu_MyCrypto::ScrambleFile(wordDb);
        const QString settingsDb = root + QLatin1Char('/') + QLatin1String(ModuleDB2::kSettingsDatabase);
        WriteSettingsDatabase(settingsDb, book, unit, pw);
        mdu_MyCrypto::ScrambleFile(settingsDb);
        SettingsFile::Write(root, {QLatin1String(kWordDatabaseName), pw, QLatin1String(kMakerHomePage),
                                   QLatin1String(kMakerWebHost)});
        // Taken from the result as it stands here: a warning or list added after this line would
        // not reach the report file.
        const QStringList report = QStringList{QStringLiteral("wordpack build %1").arg(Native(sourceInfo.absoluteFilePath()))} +
                                   PackReport::Lines(result.notes, result.warnings, result.lists, -1) +
                                   PackReport::MediaLines(result.media);
        WriteAll(root + QLatin1Char('/') + QLatin1String(PackReport::kFileName),
                 (report.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());

        // outInfo still holds the answer from the check at the start. rmdir refuses a folder that
        // is not empty, so files put there meanwhile are not deleted but end the build with an
        // error.
        if (outInfo.exists() && !QDir(parent).rmdir(outInfo.fileName()))
            throw StoreError(QCoreApplication::translate("wordpack", "cannot replace the empty folder %1").arg(Native(out)));
        if (!QDir().rename(root, outInfo.absoluteFilePath()))
            throw StoreError(QCoreApplication::translate("wordpack", "cannot create %1").arg(Native(out)));
        // Comes only after the rename has succeeded; until then a failure must leave the staging
        // object in charge of its folder.
        staging->Keep();
        // mkdtemp made the folder private; content is for everyone who runs the program.
        QFile::setPermissions(outInfo.absoluteFilePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                  QFileDevice::ExeOther);
        result.wordCount = static_cast<int>(list.words.size());
        std::set<std::pair<int16_t, int16_t>> units;
        // Counts pairs, since unit numbers repeat between books: Book 1 Unit 1 and Book 2 Unit 1
        // are two units.
        for (const WordEntry& w : list.words) units.insert({w.Book, w.Unit});
        result.unitCount = static_cast<int>(units.size());
        result.outputBytes = FolderBytes(outInfo.absoluteFilePath());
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
