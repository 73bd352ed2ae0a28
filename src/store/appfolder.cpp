// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/appfolder.h"

#include "files/nofollow.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace ws {

// Turns a relative content path into an absolute one, whatever letter case its parts are written
// in. Path walks down from the root and lets MatchEntry settle one component at a time, so each
// lookup runs in the folder spelling already found. Both existence checks start from Path, but
// only IsContentFile goes on to open the folder without following links.
AppFolder::AppFolder(QString root) : root_(QDir::cleanPath(std::move(root))) {}

QString AppFolder::MatchEntry(const QString& dir, const QString& name) {
    const QString exact = dir + QLatin1Char('/') + name;
    // The exact spelling is the common case and needs no listing.
    if (QFileInfo::exists(exact)) return exact;
    // Sorting makes the choice repeatable when several entries differ from the name only in letter
    // case.
    const QStringList entries = QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir + QLatin1Char('/') + entry;
    return exact;
}

QString AppFolder::Path(const QString& relative) const {
    QString path = root_;
    // "\pics\a.jpg" becomes "pics" and "a.jpg"; leading and doubled separators drop out, and an
    // empty path yields the root itself.
    const QStringList parts = QString(relative)
                                  .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) path = MatchEntry(path, part);
    return path;
}

bool AppFolder::Exists(const QString& relative) const { return QFileInfo::exists(Path(relative)); }

bool AppFolder::IsContentFile(const QString& relative) const {
    const QFileInfo info(Path(relative));
    const nofollow::Folder dir = nofollow::Folder::OpenBelow(root_, info.path());
    if (!dir.valid()) return false;
    const QByteArray name = dir.Match(info.fileName());
    const nofollow::EntryKind kind = nofollow::Inspect(dir, name).kind;
    if (kind == nofollow::EntryKind::Link) nofollow::ReportLink(dir.PathOf(name));
    return kind == nofollow::EntryKind::File;
}

bool AppFolder::IsSafeName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    // A NUL would end the name early in a system call.
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0) return false;
    return true;
}

}  // namespace ws
