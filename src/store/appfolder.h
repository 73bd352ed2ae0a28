// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace ws {

// The application folder: the executable's folder, which holds the content. Relative paths
// use '\' or '/' as separators, and every component matches an existing entry without
// regard to letter case ("\pics\" and "\Pics\" reach the same folder).
class AppFolder {
public:
    explicit AppFolder(QString root);

    const QString& root() const { return root_; }

    // Absolute path for `relative`: each component is replaced by the existing entry that
    // matches it case-insensitively (an exact match wins); components with no match are
    // kept as given, so the result can name a file that is about to be created.
    QString Path(const QString& relative) const;
    // Anything at the path, a link's target included (a teacher's source folder may
    // hold links on purpose).
    bool Exists(const QString& relative) const;
    // A content file as the conversions see it: a regular file reached without following a
    // link below the root. A link in its place is a missing file, reported once.
    bool IsContentFile(const QString& relative) const;

    // `dir` + "/" + the entry of `dir` that matches `name` case-insensitively (an exact
    // match wins), or + `name` itself when none does.
    static QString MatchEntry(const QString& dir, const QString& name);

    // One plain path component: not empty, not "." or "..", no '/', '\' or NUL.
    static bool IsSafeName(const QString& name);

private:
    QString root_;
};

}  // namespace ws
