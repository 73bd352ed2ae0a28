// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/mediafinder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include "text/wordkey.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace ws {

// Matches words to the picture and sound files of one folder by comparing folded names. The
// constructor reads the folder once and indexes the names, so files added later are not seen.
// Picture and Sound pass their extensions to Find, which tries the spellings from Stems, picks one
// file and also names the others that belong to the word. The caller collects those names and
// hands them to Unclaimed, which reports the remaining files and suggests a word that is spelled
// nearly the same.
MediaFinder::MediaFinder(const QString& folder) : folder_(folder) {
    names_ = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Names arrive sorted, so files sharing a key keep that order and the first of them is the
    // same in each run.
    for (const QString& name : names_) files_[FoldedName(name)] << name;
}

QString MediaFinder::FoldedName(const QString& fileName) {
    const QFileInfo info(fileName);
    // A name without a dot is a stem only; it matches no word's picture or sound anyway.
    if (info.suffix().isEmpty()) return FoldForCheck(fileName);
    // Only the last dot separates the extension: "A frog..png" gives the stem "A frog." and the
    // extension png. Lowering the extension lets bus.PNG and bus.png share a key.
    return FoldForCheck(info.completeBaseName()) + QLatin1Char('.') + info.suffix().toLower();
}

QStringList MediaFinder::PictureExtensions() {
    static const QStringList extensions = [] {
        QStringList e;
        for (const QByteArray& f : QImageReader::supportedImageFormats()) e << QString::fromLatin1(f).toLower();
        // Drawn by Qt SVG itself, with or without its image plugin.
        e << QStringLiteral("svg") << QStringLiteral("svgz");
        // A format listed twice would make Find meet the same file twice and warn of two pictures
        // where there is one.
        e.removeDuplicates();
        return e;
    }();
    return extensions;
}

// The order decides between several files: of bus.ogg and bus.mp3, the mp3 is taken because it
// stands earlier.
QStringList MediaFinder::SoundExtensions() {
    // The phones' own (AMR, M4A/AAC, 3GP) last: a WAV of the same word wins.
    return {QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("oga"),
            QStringLiteral("opus"), QStringLiteral("flac"), QStringLiteral("m4a"), QStringLiteral("aac"),
            QStringLiteral("amr"), QStringLiteral("awb"), QStringLiteral("3gp")};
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
    // An image plugin may add some of these formats; those are left out, since the warning below
    // says there is no reader.
    for (const QString& ext : kOtherPictures)
        if (!PictureExtensions().contains(ext)) others << ext;
    const Found other = Find(english, others, {}, QCoreApplication::translate("wordpack", "pictures"));
    if (other.path.isEmpty()) return found;
    // path stays empty, so nothing tries to convert the file. unreadable keeps the word off the
    // list of words without a picture, and named keeps the file from being reported as wordless.
    found.unreadable = QFileInfo(other.path).fileName();
    found.named << other.named;
    found.warnings << QCoreApplication::translate("wordpack", "%1: cannot be read here: no reader for .%2 pictures; save it as PNG or JPEG "
                                     "and build again")
                          .arg(found.unreadable, found.unreadable.section(QLatin1Char('.'), -1).toLower());
    return found;
}

MediaFinder::Found MediaFinder::Sound(const QString& english) const {
    return Find(english, SoundExtensions(), {QStringLiteral("wav")}, QCoreApplication::translate("wordpack", "sounds"));
}

// Gives the spellings to look for, nearest first. The folded name "is it a dog/cat?" gives itself,
// then "is it a dogcat" without the characters Windows forbids in file names, then "is it a
// dog/cat" without the final mark; the last form equals the second and is dropped.
QStringList MediaFinder::Stems(const QString& english) {
    static const QRegularExpression kNotOnWindows(QStringLiteral("[\\\\/:*?\"<>|]"));
    static const QRegularExpression kFinalMarks(QStringLiteral("[\\s.?!]+$"));
    // Folded as dictation folds the child's typing: "ｂｕｓ", "ice　cream" and "I’m" find
    // bus.png, "ice cream.png" and "I'm.png".
    const QString name = FoldForCheck(english);
    QStringList stems{name};
    const QString windows = QString(name).remove(kNotOnWindows).simplified();
    const QString unmarked = QString(name).remove(kFinalMarks);
    // A word made of marks alone, such as "?", would shrink to an empty stem and match a file
    // called just ".png".
    for (const QString& s : {windows, unmarked, QString(unmarked).remove(kNotOnWindows).simplified()})
        if (!s.isEmpty() && !stems.contains(s)) stems << s;
    return stems;
}

MediaFinder::Found MediaFinder::Find(const QString& english, const QStringList& extensions,
                                     const QStringList& preferred, const QString& kind) const {
    const QString name = english.trimmed();
    Found found;
    QStringList candidates;
    // The nearest spelling that has a file wins: "A frog..png" over "A frog.png"; the files of
    // the further spellings are still this word's, not files no word takes.
    for (const QString& stem : Stems(english)) {
        // Set before the extensions are tried, so all files of the nearest spelling compete with
        // each other, while those of further spellings are only added to named.
        const bool nearest = candidates.isEmpty();
        for (const QString& ext : extensions) {
            const auto it = files_.constFind(stem + QLatin1Char('.') + ext);
            if (it == files_.constEnd()) continue;
            found.named << *it;
            if (!nearest) continue;
            if (it->size() > 1)
                found.warnings << QCoreApplication::translate("wordpack", "%1 differ only in letter case; %2 is used")
                                      .arg(it->join(QCoreApplication::translate("wordpack", " and ")), it->front());
            // One candidate per extension, so files differing only in letter case do not also set
            // off the warning about two or more files.
            candidates << it->front();
        }
    }
    if (candidates.isEmpty()) return found;
    QString chosen = candidates.front();
    // Without a preferred extension the first candidate stays, which follows the order of
    // extensions. With bus.png and bus.jpg the jpg wins, wherever it stands in the list.
    for (const QString& c : candidates)
        if (preferred.contains(c.section(QLatin1Char('.'), -1).toLower())) {
            chosen = c;
            break;
        }
    if (candidates.size() > 1)
        found.warnings << QCoreApplication::translate("wordpack", "two or more %1 for \"%2\": %3; %4 is used")
                              .arg(kind, name, candidates.join(QCoreApplication::translate("wordpack", " and ")), chosen);
    found.path = folder_ + QLatin1Char('/') + chosen;
    return found;
}

namespace {

// Counts the single-letter insertions, deletions and replacements that turn a into b, keeping one
// row of the table: "watermellon" to "watermelon" is 1.
int EditDistance(const QString& a, const QString& b) {
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j) row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Holds the upper-left value, which the row itself loses as soon as the cell is
        // overwritten.
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

}  // namespace

QStringList MediaFinder::Unclaimed(const QSet<QString>& taken, const QStringList& words) const {
    QStringList keys;
    // keys[i] belongs to words[i]; the loop below relies on the two lists staying in step.
    for (const QString& w : words) keys << WordKey(w);
    QStringList warnings;
    for (const QString& name : names_) {
        // Hidden files and the ones Windows puts into folders by itself are no slip of the
        // teacher's, so they are not reported.
        if (taken.contains(name) || name.startsWith(QLatin1Char('.')) ||
            name.compare(QLatin1String("Thumbs.db"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("desktop.ini"), Qt::CaseInsensitive) == 0)
            continue;
        const QString stem = WordKey(QFileInfo(name).completeBaseName());
        // Close: a slip of a letter or two ("watermellon", "friends"), not a camera's number.
        int best = std::max<int>(1, int(stem.size()) / 4) + 1;
        // best starts one above the largest distance allowed, and the test below is strict. A stem
        // of 11 letters starts at 3 and accepts up to 2 slips; one of 3 letters starts at 2 and
        // accepts 1.
        QString nearest;
        // On a tie the word that comes first in the list is suggested, since only a smaller
        // distance replaces it.
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (const int d = EditDistance(stem, keys[i]); d < best) best = d, nearest = words[i].trimmed();
        warnings << (nearest.isEmpty() ? QCoreApplication::translate("wordpack", "%1: no word").arg(name)
                                       : QCoreApplication::translate("wordpack", "%1: no word; did you mean %2?").arg(name, nearest));
    }
    return warnings;
}

}  // namespace ws
