// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/contentlocation.h"

#include "files/foldercopy.h"
#include "files/renames.h"
#include "store/appfolder.h"
#include "store/contentkind.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/settingswriter.h"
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

using files::Native;
using files::RemoveTree;

files::Hook Hook() {
    return [](const char* operation, const QString& path) {
        FolderCopy::BeforeChange(operation, path);
    };
}

// Files of the copy that are the program's own bookkeeping, or that the program itself
// rewrites (the settings database holds the chosen unit, which the refresh carries over).
bool IsOwnFile(const QString& rel) {
    const QLatin1String settings(ModuleDB2::kSettingsDatabase);
    const QLatin1String stem = settings.chopped(3);  // up to and with the dot
    return rel == QLatin1String(ContentLocation::kStampName) ||
           rel == QLatin1String(ContentLocation::kManifestName) ||
           rel.compare(settings, Qt::CaseInsensitive) == 0 ||
           rel.compare(QString(stem) + QLatin1String("mdb"), Qt::CaseInsensitive) == 0 ||
           (rel.startsWith(stem, Qt::CaseInsensitive) &&
            rel.endsWith(QLatin1String(SettingsWriter::kTemporarySuffix)) && !rel.contains('/'));
}

// A plain content file as the pack holds it: its scrambled name and bytes. A run that was
// killed while a word was shown leaves such a file; it is no file of the user's.
bool ToScrambledForm(QString& rel, QByteArray& bytes) {
    const ContentKindFacts* kind = KindOf(rel, false);
    if (!kind) return false;
    const QString name = rel.chopped(qstrlen(kind->plainExtension));
    if (kind->KeepsPlain(name.section('/', -1))) return false;
    rel = name + QLatin1String(kind->scrambledExtension);
    mdu_MyCrypto::ScrambleInMemory(bytes);
    return true;
}

QByteArray ManifestText(const FolderCopy::Digests& digests) {
    QByteArray text;
    for (auto it = digests.begin(); it != digests.end(); ++it)
        if (!IsOwnFile(it.key())) text += it.value().toHex() + ' ' + it.key().toUtf8() + '\n';
    return text;
}

// A name beside the copy that no folder has yet: "content-20261218-183000".
QString DatedName(const QString& userDataHome) {
    const QString base = userDataHome + '/' + QLatin1String(ContentLocation::kCopyName) + '-' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + '-' + QString::number(n);
    return name;
}

void Rename(const QString& from, const QString& to) { files::Rename(from, to, Hook()); }

FolderCopy::Digests ReadManifest(const QString& copy, bool* found) {
    FolderCopy::Digests digests;
    QFile f(copy + '/' + QLatin1String(ContentLocation::kManifestName));
    *found = f.open(QIODevice::ReadOnly);
    while (*found && !f.atEnd()) {
        const QByteArray line = f.readLine().chopped(1);
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            digests.insert(QString::fromUtf8(line.mid(space + 1)),
                           QByteArray::fromHex(line.left(space)));
    }
    return digests;
}
}  // namespace

bool ContentLocation::IsWritablePack(const QString& folder) {
    // The folders whose entries the conversions rename.
    for (const ContentKindFacts& kind : ContentKinds()) {
        const char* sub = kind.folder;
        const QString dir = *sub ? AppFolder::MatchEntry(folder, sub) : folder;
        if (QFileInfo(dir).isDir() && ::access(QFile::encodeName(dir).constData(), W_OK) != 0)
            return false;
    }
    return true;
}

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
    lines.sort();
    hash.addData(lines.join('\n').toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

bool ContentLocation::HoldsUserFiles(const QString& copy) {
    bool found = false;
    const FolderCopy::Digests received = ReadManifest(copy, &found);
    if (!found) return true;
    FolderCopy::Digests now;
    try {
        for (const auto& [rel, digest] : FolderCopy::DigestTree(copy).asKeyValueRange()) {
            if (IsOwnFile(rel)) continue;
            QString name = rel;
            QFile f(copy + '/' + rel);
            QByteArray bytes;
            if (KindOf(name, false)) {
                if (!f.open(QIODevice::ReadOnly)) return true;
                bytes = f.readAll();
                if (ToScrambledForm(name, bytes)) {
                    if (now.contains(name)) return true;  // both forms at once: keep it all
                    now.insert(name, QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
                    continue;
                }
            }
            if (now.contains(name)) return true;
            now.insert(name, digest);
        }
    } catch (const StoreError&) {
        return true;  // what cannot be read cannot be judged: keep it
    }
    return now != received;
}

QString ContentLocation::KeptCopyNotice(const QString& keptCopy) {
    return QStringLiteral("安装的词库已更新。原来的内容文件夹里有您添加或改动的文件，"
                          "已原样保留在：\n%1\n\n在“选择词库”里可以作为“旧词库 %2”打开。")
        .arg(Native(keptCopy),
             QFileInfo(keptCopy).fileName().mid(qstrlen(kCopyName) + 1));
}

ContentLocation::Resolved ContentLocation::Resolve(const QString& installedPack,
                                                   const QString& userDataHome,
                                                   const Carry& carry) {
    if (IsWritablePack(installedPack)) return {installedPack, {}};
    return Refresh(installedPack, userDataHome, carry);
}

ContentLocation::Resolved ContentLocation::Refresh(const QString& installedPack,
                                                   const QString& userDataHome,
                                                   const Carry& carry) {
    const QString copy = userDataHome + '/' + QLatin1String(kCopyName);
    const QString fresh = userDataHome + '/' + QLatin1String(kFreshName);
    // Only a run that failed or was killed leaves it; it holds nothing of the user's.
    RemoveTree(fresh);
    // An exchange without the one-step rename killed half way has the old copy aside: it is
    // the copy again (with the unit chosen in it), or, beside a copy, left over.
    const QString aside = files::ExchangeAside(fresh);
    if (QFileInfo(aside).isDir() && !QFileInfo::exists(copy) && !QFileInfo(copy).isSymLink())
        Rename(aside, copy);
    RemoveTree(aside);
    const QString stamp = Fingerprint(installedPack);
    QFile stampFile(copy + '/' + QLatin1String(kStampName));
    if (stampFile.open(QIODevice::ReadOnly) && QString::fromLatin1(stampFile.readAll()) == stamp)
        return {copy, {}};
    stampFile.close();

    // The fresh copy is made complete beside the old one before either is moved, so an
    // interrupted refresh never leaves a half-copied pack in use.
    const bool hadCopy = QFileInfo(copy).isDir();
    try {
        QDir().mkpath(userDataHome);
        const FolderCopy::Digests digests =
            FolderCopy::Copy(installedPack, fresh, [&](const QString& rel, bool isFolder) {
                if (isFolder || rel.contains('/')) return false;
                if (rel == QLatin1String(kStampName) || rel == QLatin1String(kManifestName))
                    return true;
                // The program itself stays where it is installed.
                return QFileInfo(installedPack + '/' + rel).isExecutable();
            });
        if (hadCopy && carry) carry(copy, fresh);
        FolderCopy::WriteSynced(fresh + '/' + QLatin1String(kManifestName), ManifestText(digests));
        FolderCopy::WriteSynced(fresh + '/' + QLatin1String(kStampName), stamp.toLatin1());
        FolderCopy::SyncFolder(fresh);

        Resolved result{copy, {}};
        if (hadCopy && HoldsUserFiles(copy)) {
            result.keptCopy = DatedName(userDataHome);
            Rename(copy, result.keptCopy);
            Rename(fresh, copy);
        } else if (hadCopy) {
            files::Exchange(fresh, copy, Hook());
            RemoveTree(fresh);
        } else {
            Rename(fresh, copy);
        }
        FolderCopy::SyncFolder(userDataHome);
        return result;
    } catch (const StoreError& e) {
        RemoveTree(fresh);
        throw StoreError(
            QStringLiteral("无法建立用户内容文件夹 %1：%2").arg(Native(copy), e.message()));
    }
}

}  // namespace ws
