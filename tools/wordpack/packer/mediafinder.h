// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds a word's picture and sound in the teacher's folder: by the word's name with any
// picture extension Qt's image plugins read (or a sound extension libsndfile reads), letter
// case, full-width forms, curly apostrophes and repeated blanks ignored as dictation ignores
// them (text/wordkey.h), also with the characters Windows file names cannot hold (\ / : * ? " < > |)
// left out, so "How are you?" finds "How are you.png", and without a phrase's final . ? !
// and trailing blank, so "A frog." finds "A frog.png"; the nearest spelling wins.

#include <QHash>
#include <QString>
#include <QStringList>

namespace ws {

class MediaFinder {
public:
    explicit MediaFinder(const QString& folder);

    struct Found {
        QString path;  // empty: none
        QStringList warnings;
        // A file named after the word in a format nothing here reads (hat.heic); path is
        // then empty and a warning names it.
        QString unreadable;
        QStringList named;  // every file of the folder this answer speaks for
    };
    // Of two candidates the JPEG picture and the WAV sound win, with a warning naming both.
    Found Picture(const QString& english) const;
    Found Sound(const QString& english) const;

    static QStringList PictureExtensions();
    static QStringList SoundExtensions();

    // Every file of the folder, by its name.
    const QStringList& FileNames() const { return names_; }
    // A file's name as words are matched to it: its stem folded, its extension in lower case.
    static QString FoldedName(const QString& fileName);
    // The files no word took (`taken` by name), each as a warning with the nearest word
    // where one is close (`words` as the list spells them); hidden files and the desktop's
    // own (Thumbs.db, desktop.ini) aside.
    QStringList Unclaimed(const QSet<QString>& taken, const QStringList& words) const;

private:
    Found Find(const QString& english, const QStringList& extensions, const QStringList& preferred,
               const QString& kind) const;
    static QStringList Stems(const QString& english);

    QStringList names_;
    QHash<QString, QStringList> files_;  // folded name -> the names that fold to it, sorted
    QString folder_;
};

}  // namespace ws
