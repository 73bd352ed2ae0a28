// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/contentsweep.h"

#include <strings.h>

#include <QFile>

#include "store/appfolder.h"
#include "store/contentkind.h"
#include "store/moduledb2.h"
#include "store/mdu_mycrypto.h"
#include "files/nofollow.h"

namespace ws {

namespace {

using nofollow::EntryKind;
using nofollow::Folder;

bool Is(const QString& name, const QString& wanted) {
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Removes a stale temporary entry (never a folder); a failure leaves it for the next run.
int Remove(const Folder& dir, const QByteArray& name) {
    if (nofollow::Inspect(dir, name).kind == EntryKind::Other) return 0;
    return dir.RemoveEntry(name) == 0 ? 1 : 0;
}

// Whether the name ends in `suffix` ("." and three ASCII letters), letter case aside: the
// names of a clean folder are judged on their bytes, without decoding.
bool EndsWith(const char* name, size_t length, const char* suffix) {
    return length > 4 && ::strncasecmp(name + length - 4, suffix, 4) == 0;
}

// The plain word files of "Pics" or "voice" back to scrambled; the default picture stays.
// The folder is read to the end before anything in it changes.
int SweepWordFolder(const Folder& dir, const ContentKindFacts& kind, mdu_MyCrypto& crypto) {
    const char* plainExtension = kind.plainExtension;
    QList<QByteArray> found;
    dir.ForEachEntry([&](const char* name, size_t length) {
        if (EndsWith(name, length, plainExtension) || EndsWith(name, length, ".tmp"))
            found << QByteArray(name, static_cast<qsizetype>(length));
    });
    int done = 0;
    for (const QByteArray& entry : found) {
        const QString name = QFile::decodeName(entry);
        if (mdu_MyCrypto::IsFreshCopyName(name)) {
            done += Remove(dir, entry);
            continue;
        }
        if (!name.endsWith(QLatin1String(plainExtension), Qt::CaseInsensitive)) continue;
        const QString base = name.chopped(4);
        if (kind.KeepsPlain(base)) continue;
        const EntryKind entryKind = nofollow::Inspect(dir, entry).kind;
        if (entryKind == EntryKind::Link) nofollow::ReportLink(dir.PathOf(entry));
        if (entryKind != EntryKind::File) continue;
        crypto.WordFileToScrambled(kind.kind, base);
        ++done;
    }
    return done;
}

}  // namespace

bool ContentSweep::IsStaleSettingsTemp(const QString& name) {
    return name.startsWith(QLatin1String("daradiraz.")) && name.endsWith(QLatin1String(".tmp"));
}

int ContentSweep::Run(const AppFolder& folder, mdu_MyCrypto& crypto,
                      const QString& wordDatabaseName) {
    const Folder root = Folder::Open(folder.root());
    if (!root.valid()) return 0;
    const QString settingsPlain =
        QFile::decodeName(ModuleDB2::kSettingsDatabase).chopped(4) + QLatin1String(".mdb");
    const QString wordsPlain = wordDatabaseName + QLatin1String(".mdb");
    int done = 0;
    const ContentKindFacts& pictures = FactsOf(ContentKind::Picture);
    const ContentKindFacts& sounds = FactsOf(ContentKind::Sound);
    QByteArray pics, voice;
    for (const QByteArray& entry : root.Entries()) {
        const QString name = QFile::decodeName(entry);
        if (IsStaleSettingsTemp(name) || mdu_MyCrypto::IsFreshCopyName(name)) {
            done += Remove(root, entry);
        } else if (Is(name, settingsPlain) || Is(name, wordsPlain)) {
            const EntryKind kind = nofollow::Inspect(root, entry).kind;
            if (kind == EntryKind::Link) nofollow::ReportLink(root.PathOf(entry));
            if (kind != EntryKind::File) continue;
            crypto.DatabaseToScrambled(root.PathOf(entry));
            ++done;
        } else if (Is(name, QLatin1String(pictures.folder))) {
            if (pics.isEmpty()) pics = entry;
        } else if (Is(name, QLatin1String(sounds.folder))) {
            if (voice.isEmpty()) voice = entry;
        }
    }
    if (!pics.isEmpty())
        done += SweepWordFolder(Folder::OpenBelow(root.path(), root.PathOf(pics)), pictures, crypto);
    if (!voice.isEmpty())
        done += SweepWordFolder(Folder::OpenBelow(root.path(), root.PathOf(voice)), sounds, crypto);
    return done;
}

}  // namespace ws
