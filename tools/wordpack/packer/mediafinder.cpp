// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/mediafinder.h"

#include <QDir>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>

namespace ws {

MediaFinder::MediaFinder(const QString& folder) : folder_(folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) files_[name.toLower()] << name;
}

QStringList MediaFinder::PictureExtensions() {
    static const QStringList extensions = [] {
        QStringList e;
        for (const QByteArray& f : QImageReader::supportedImageFormats()) e << QString::fromLatin1(f).toLower();
        e.removeDuplicates();
        return e;
    }();
    return extensions;
}

QStringList MediaFinder::SoundExtensions() {
    return {QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("oga"),
            QStringLiteral("opus"), QStringLiteral("flac")};
}

MediaFinder::Found MediaFinder::Picture(const QString& english) const {
    return Find(english, PictureExtensions(), {QStringLiteral("jpg"), QStringLiteral("jpeg")}, QStringLiteral("pictures"));
}

MediaFinder::Found MediaFinder::Sound(const QString& english) const {
    return Find(english, SoundExtensions(), {QStringLiteral("wav")}, QStringLiteral("sounds"));
}

MediaFinder::Found MediaFinder::Find(const QString& english, const QStringList& extensions,
                                     const QStringList& preferred, const QString& kind) const {
    static const QRegularExpression kNotOnWindows(QStringLiteral("[\\\\/:*?\"<>|]"));
    const QString name = english.trimmed();
    QStringList stems{name.toLower()};
    const QString windows = QString(name).remove(kNotOnWindows).trimmed().toLower();
    if (!windows.isEmpty() && windows != stems.front()) stems << windows;

    Found found;
    QStringList candidates;
    for (const QString& stem : stems) {
        for (const QString& ext : extensions) {
            const auto it = files_.constFind(stem + QLatin1Char('.') + ext);
            if (it == files_.constEnd()) continue;
            if (it->size() > 1)
                found.warnings << QStringLiteral("%1 differ only in letter case; %2 is used")
                                      .arg(it->join(QStringLiteral(" and ")), it->front());
            candidates << it->front();
        }
    }
    if (candidates.isEmpty()) return found;
    QString chosen = candidates.front();
    for (const QString& c : candidates)
        if (preferred.contains(c.section(QLatin1Char('.'), -1).toLower())) {
            chosen = c;
            break;
        }
    if (candidates.size() > 1)
        found.warnings << QStringLiteral("two or more %1 for \"%2\": %3; %4 is used")
                              .arg(kind, name, candidates.join(QStringLiteral(" and ")), chosen);
    found.path = folder_ + QLatin1Char('/') + chosen;
    return found;
}

}  // namespace ws
