// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dataplaces.h"

#include <QDir>
#include <QStandardPaths>

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#endif

namespace ws::places {

#ifdef _WIN32
namespace {
// Supplies the base folders for user data, user settings and shared data, once for Windows and
// once for other systems. On Windows all three come from KnownFolder, which has a missing folder
// created and returns an empty string on failure. Elsewhere Qt names the two user folders, and
// XDG_DATA_DIRS is split here.
QString KnownFolder(REFKNOWNFOLDERID id) {
    // The shell allocates this string, and it has to be freed whether or not the call succeeds;
    // CoTaskMemFree accepts null.
    PWSTR path = nullptr;
    QString result;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)))
        result = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    ::CoTaskMemFree(path);
    return result;
}
}  // namespace

QString UserDataRoot() { return KnownFolder(FOLDERID_RoamingAppData); }
QString UserConfigRoot() { return KnownFolder(FOLDERID_RoamingAppData); }
QStringList SystemDataRoots() {
    const QString shared = KnownFolder(FOLDERID_ProgramData);
    return shared.isEmpty() ? QStringList() : QStringList{shared};
}
#else
QString UserDataRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}
QString UserConfigRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}
QStringList SystemDataRoots() {
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList roots;
    // For example "/a/::b:/c" gives "/a" and "/c": the empty part and the relative "b" are
    // dropped, and cleanPath removes the trailing slash.
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir)) roots << QDir::cleanPath(dir);
    return roots;
}
#endif

}  // namespace ws::places
