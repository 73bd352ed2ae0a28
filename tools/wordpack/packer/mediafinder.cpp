// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/mediafinder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>

namespace ws {

// Matches words to media files through an index of the folder made once, at construction, so files
// added later are not seen. Picture and Sound pass their extensions to Find, which takes the
// word's spellings from Stems, nearest first, and stops at the first that has a file. When Picture
// finds nothing it searches again for formats that cannot be read here, so that the caller can
// name such a file.
MediaFinder::MediaFinder(const QString& folder) : folder_(folder) {
    // The sort by name settles which file is used when names differ only in case: Cat.png comes
    // before cat.png, and Find takes the front one. Hidden files are listed because a name
    // starting with a dot is hidden on Unix.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) files_[name.toLower()] << name;
}

QStringList MediaFinder::PictureExtensions() {
    static const QStringList extensions = [] {
        QStringList e;
        for (const QByteArray& f : QImageReader::supportedImageFormats()) e << QString::fromLatin1(f).toLower();
        // Drawn by Qt SVG itself, with or without its image plugin.
        e << QStringLiteral("svg") << QStringLiteral("svgz");
        // An installed SVG plugin reports these endings too; a double would make Find list the
        // same file twice and warn about it.
        e.removeDuplicates();
        return e;
    }();
    return extensions;
}

// The order matters: with no WAV among the candidates the earliest ending wins, so cat.mp3 is used
// over cat.ogg.
QStringList MediaFinder::SoundExtensions() {
    return {QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("oga"),
            QStringLiteral("opus"), QStringLiteral("flac")};
}

MediaFinder::Found MediaFinder::Picture(const QString& english) const {
    Found found =
        Find(english, PictureExtensions(), {QStringLiteral("jpg"), QStringLiteral("jpeg")}, QCoreApplication::translate("wordpack", "pictures"));
    if (!found.path.isEmpty()) return found;
    // Picture formats teachers meet that no plugin here reads: named, never silently missing.
    static const QStringList kOtherPictures = {
        QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif"), QStringLiteral("jxl"),
        QStringLiteral("psd"),  QStringLiteral("xcf"),  QStringLiteral("ai"),   QStringLiteral("eps"),
        QStringLiteral("pdf"),  QStringLiteral("emf"),  QStringLiteral("wmf"),  QStringLiteral("cdr"),
        QStringLiteral("jp2"),  QStringLiteral("dng"),  QStringLiteral("cr2"),  QStringLiteral("nef")};
    QStringList others;
    // Formats that an installed plugin does read are left out, so none of them is reported as
    // unreadable.
    for (const QString& ext : kOtherPictures)
        if (!PictureExtensions().contains(ext)) others << ext;
    const Found other = Find(english, others, {}, QCoreApplication::translate("wordpack", "pictures"));
    if (other.path.isEmpty()) return found;
    // Only the file's name is passed on; path stays empty, so the caller does not try to convert
    // it.
    found.unreadable = QFileInfo(other.path).fileName();
    found.warnings << QCoreApplication::translate("wordpack", "%1: cannot be read here: no reader for .%2 pictures; save it as PNG or JPEG "
                                     "and build again")
                          .arg(found.unreadable, found.unreadable.section(QLatin1Char('.'), -1).toLower());
    return found;
}

MediaFinder::Found MediaFinder::Sound(const QString& english) const {
    return Find(english, SoundExtensions(), {QStringLiteral("wav")}, QCoreApplication::translate("wordpack", "sounds"));
}

// Gives up to four different lower-case spellings. "What? No!" yields "what? no!", "what no!"
// (without the characters Windows forbids), "what? no" (without the final marks) and "what no"
// (without both).
QStringList MediaFinder::Stems(const QString& english) {
    static const QRegularExpression kNotOnWindows(QStringLiteral("[\\\\/:*?\"<>|]"));
    static const QRegularExpression kFinalMarks(QStringLiteral("[\\s.?!]+$"));
    const QString name = english.trimmed();
    QStringList stems{name.toLower()};
    const QString windows = QString(name).remove(kNotOnWindows).trimmed().toLower();
    const QString unmarked = QString(name).remove(kFinalMarks).toLower();
    // A word made only of marks, such as "?", shortens to nothing; the empty spelling is dropped
    // and the full one stays.
    for (const QString& s : {windows, unmarked, QString(unmarked).remove(kNotOnWindows).trimmed()})
        if (!s.isEmpty() && !stems.contains(s)) stems << s;
    return stems;
}

MediaFinder::Found MediaFinder::Find(const QString& english, const QStringList& extensions,
                                     const QStringList& preferred, const QString& kind) const {
    const QString name = english.trimmed();
    Found found;
    QStringList candidates;
    // The nearest spelling that has a file wins: "A frog..png" over "A frog.png".
    for (const QString& stem : Stems(english)) {
        if (!candidates.isEmpty()) break;
        for (const QString& ext : extensions) {
            const auto it = files_.constFind(stem + QLatin1Char('.') + ext);
            if (it == files_.constEnd()) continue;
            if (it->size() > 1)
                found.warnings << QCoreApplication::translate("wordpack", "%1 differ only in letter case; %2 is used")
                                      .arg(it->join(QCoreApplication::translate("wordpack", " and ")), it->front());
            candidates << it->front();
        }
    }
    if (candidates.isEmpty()) return found;
    QString chosen = candidates.front();
    // The first candidate with a preferred ending wins, in the order of extensions, not of
    // preferred; if there is none, the front one stays chosen.
    for (const QString& c : candidates)
        if (preferred.contains(c.section(QLatin1Char('.'), -1).toLower())) {
            chosen = c;
            break;
        }
    if (candidates.size() > 1)
        found.warnings << QCoreApplication::translate("wordpack", "two or more %1 for \"%2\": %3; %4 is used")
                              .arg(kind, name, candidates.join(QCoreApplication::translate("wordpack", " and ")), chosen);
    // Uses the file's own spelling, not the lower-case key, since the file system may tell case
    // apart.
    found.path = folder_ + QLatin1Char('/') + chosen;
    return found;
}

}  // namespace ws
