/*
 * Decides which content folder the program works in and builds the user's copy when one is needed.
 * Resolve() returns the installed pack if its folders can be written; otherwise it compares the
 * pack's fingerprint with the stamp file in the copy and reuses the copy on a match. On a mismatch
 * a new copy is built, stamped and put in the old one's place, and whatever was changed in the old
 * copy goes with it.
 */
#include "shell/contentlocation.h"

#include "store/appsettings.h"
#include "store/storeerror.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace ws {

namespace {
// The folders whose entries the conversions rename.
const char* const kConvertedFolders[] = {"", "Pics", "voice"};

// Finds an entry whatever its case, so "Pics" also matches a folder named "pics". With no match it
// returns the path as asked for, which callers must be ready to find missing.
QString FindEntry(const QString& folder, const QString& name) {
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return folder + "/" + e;
    return folder + "/" + name;
}

// The target should start out empty: QFile::copy() does not overwrite, so a file left there would
// end in a StoreError.
void CopyPack(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(from).relativeFilePath(src);
        if (info.isDir()) {
            QDir().mkpath(to + "/" + rel);
            continue;
        }
        // The program itself stays where it is installed.
        if (info.isExecutable() && !rel.contains('/')) continue;
        const QString dst = to + "/" + rel;
        if (!QFile::copy(src, dst))
            throw StoreError(QStringLiteral("无法复制内容文件 %1 到 %2").arg(src, dst));
        // QFile::copy() takes over the source's permissions, which may be read-only in an
        // installed pack; without the owner's write bit the files could not be changed in place.
        QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::ReadOther);
    }
}
}  // namespace

bool ContentLocation::IsWritablePack(const QString& folder) {
    for (const char* sub : kConvertedFolders) {
        const QString dir = *sub ? FindEntry(folder, sub) : folder;
        // Renaming an entry needs write access to its folder, so folders are tested and not files.
        // A folder that does not exist is passed over and does not make the pack unwritable.
        if (QFileInfo(dir).isDir() && ::access(QFile::encodeName(dir).constData(), W_OK) != 0)
            return false;
    }
    return true;
}

// Hashes relative paths, sizes and modification times without reading any contents, which keeps it
// cheap enough for a check at start. A file replaced by one of equal size still changes the result
// through its time.
QString ContentLocation::Fingerprint(const QString& pack) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList lines;
    QDirIterator it(pack, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo& f = it.fileInfo();
        lines << QStringLiteral("%1 %2 %3")
                     .arg(QDir(pack).relativeFilePath(f.filePath()))
                     .arg(f.size())
                     .arg(f.lastModified().toMSecsSinceEpoch());
    }
    // Directory iteration has no fixed order; without sorting, an unchanged pack could give
    // different fingerprints.
    lines.sort();
    hash.addData(lines.join('\n').toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

QString ContentLocation::Resolve(const QString& installedPack, const QString& userDataHome) {
    if (IsWritablePack(installedPack)) return installedPack;

    const QString copy = userDataHome + "/content";
    const QString stamp = Fingerprint(installedPack);
    QFile stampFile(copy + "/" + kStampName);
    if (stampFile.open(QIODevice::ReadOnly) && QString::fromLatin1(stampFile.readAll()) == stamp)
        return copy;
    stampFile.close();

    // Build the new copy beside the old one and swap, so an interrupted refresh never
    // leaves a half-copied pack in use.
    const QString fresh = userDataHome + "/content.new";
    // Clears what an interrupted run may have left, which CopyPack() could not copy over.
    QDir(fresh).removeRecursively();
    CopyPack(installedPack, fresh);
    // The stamp is written after all files are copied, so a folder that carries it holds a
    // finished copy.
    QFile out(fresh + "/" + kStampName);
    if (!out.open(QIODevice::WriteOnly) || out.write(stamp.toLatin1()) != stamp.size())
        throw StoreError(QStringLiteral("无法写入 %1").arg(out.fileName()));
    out.close();
    // The old copy has to go first because the rename does not replace an existing folder. If the
    // program ends between the two steps, the next run finds no stamp and builds the copy again.
    QDir(copy).removeRecursively();
    if (!QDir().rename(fresh, copy))
        throw StoreError(QStringLiteral("无法建立用户内容文件夹 %1").arg(copy));
    return copy;
}

}  // namespace ws
