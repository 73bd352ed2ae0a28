// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/contentlocation.h"

#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ws::test {
namespace {

void Write(const QString& path, const QByteArray& data) { WriteBytes(path, data); }
QByteArray Read(const QString& path) { return ReadBytesOrEmpty(path); }

// A small pack: the program, a database, a picture folder.
void MakePack(const QString& root) {
    QDir().mkpath(root + "/Pics");
    QDir().mkpath(root + "/voice");
    Write(root + "/daradiraz.dae", "db");
    Write(root + "/Pics/ljy.jpg", "picture");
    Write(root + "/wordstudy", "#!/bin/true\n");
    QFile::setPermissions(root + "/wordstudy", QFile::ReadOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther);
}

void MakeReadOnly(const QString& root) {
    for (const QString& d : {root + "/Pics", root + "/voice", root})
        ::chmod(QFile::encodeName(d).constData(), 0555);
}

// Runs `body` as an unprivileged user when the tests run as root (CI), so that read-only
// folders are read-only for it; the child's exit status carries the verdict.
int AsUnprivileged(const QString& chownRoot, const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody) ::_exit(3);
            if (::chown(QFile::encodeName(chownRoot).constData(), nobody->pw_uid,
                        nobody->pw_gid) != 0 ||
                ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                ::_exit(4);
        }
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(ContentLocation, WritablePackIsUsedInPlace) {
    QTemporaryDir dir;
    MakePack(dir.path() + "/app");
    EXPECT_EQ(ContentLocation::Resolve(dir.path() + "/app", dir.path() + "/home").folder,
              dir.path() + "/app");
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/home"));
}

TEST(ContentLocation, ReadOnlyPackIsCopiedPerUserAndRefreshedWhenNewer) {
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString pack = dir.path() + "/app";
    const QString home = dir.path() + "/home";
    MakePack(pack);
    QDir().mkpath(home);
    MakeReadOnly(pack);

    const int status = AsUnprivileged(home, [&] {
        if (ContentLocation::IsWritablePack(pack)) return false;
        const QString first = ContentLocation::Resolve(pack, home).folder;
        if (first != home + "/content") return false;
        if (Read(first + "/Pics/ljy.jpg") != "picture") return false;
        if (QFileInfo::exists(first + "/wordstudy")) return false;  // the program stays put
        // The copy is the user's: conversions may rename in it.
        if (!QFile::rename(first + "/daradiraz.dae", first + "/daradiraz.mdb")) return false;
        // Same installed pack: the copy is kept as the user left it.
        if (ContentLocation::Resolve(pack, home).folder != first) return false;
        return QFileInfo::exists(first + "/daradiraz.mdb");
    });
    EXPECT_EQ(status, 0);

    // A newer installed pack replaces the copy.
    ::chmod(QFile::encodeName(pack).constData(), 0755);
    Write(pack + "/daradiraz.dae", "newer db");
    MakeReadOnly(pack);
    const int refreshed = AsUnprivileged(home, [&] {
        const QString copy = ContentLocation::Resolve(pack, home).folder;
        return Read(copy + "/daradiraz.dae") == "newer db" &&
               !QFileInfo::exists(copy + "/daradiraz.mdb");
    });
    EXPECT_EQ(refreshed, 0);
    ::chmod(QFile::encodeName(pack).constData(), 0755);
    ::chmod(QFile::encodeName(pack + "/Pics").constData(), 0755);
    ::chmod(QFile::encodeName(pack + "/voice").constData(), 0755);
}

}  // namespace
}  // namespace ws::test
