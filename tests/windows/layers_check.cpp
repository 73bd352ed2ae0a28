// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer's and the platform's Windows sides, run under Wine in a scratch folder (the
// first argument): durable replace, the no-replace rename, the folder exchange's fallback,
// the folder lock, the staging folder's stale rule, the refusal of reparse points, and the
// folders a user's data and the school's packs live in. Prints "N passed, N
// failed" and exits non-zero on any failure.
#include "files/durablewrite.h"
#include "files/folderlock.h"
#include "files/nofollow.h"
#include "files/renames.h"
#include "files/stagingfolder.h"
#include "platform/dataplaces.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>
#include <io.h>
#include <utility>
#include <vector>

#include <windows.h>

namespace {

using namespace ws;

// A file that cannot be opened gives a marker instead of empty bytes, so a check cannot take a
// missing file for an empty one.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed setup throws and so fails the case in main. Keep calls of Put outside Throws, which
// would count the failure as the refusal it waits for.
void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) throw StoreError(path);
}

// Only a StoreError counts as a refusal. An exception of another type passes through here and
// through main, and ends the program.
bool Throws(const std::function<void()>& step) {
    try {
        step();
    } catch (const StoreError&) {
        return true;
    }
    return false;
}

// Windows keeps file links and folder links apart, so the flag has to fit the target. The paths
// are turned to backslashes first, since a link stores its target as text.
bool MakeLink(const QString& link, const QString& target, bool folder) {
    const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;  // unprivileged
    return ::CreateSymbolicLinkW(QDir::toNativeSeparators(link).toStdWString().c_str(),
                                 QDir::toNativeSeparators(target).toStdWString().c_str(), flags);
}

// A case passes by returning true; returning false or throwing a StoreError fails it. The folder
// it gets is newly made and its own, so cases do not depend on one another.
struct Case {
    const char* name;
    std::function<bool(const QString& dir)> run;
};

const std::vector<Case> kCases = {
    {"WriteReplace puts the new bytes in place and leaves no temporary file",
     [](const QString& d) {
         const QString t = d + "/a.dat";
         Put(t, "old");
         files::WriteReplace(t, "new bytes");
         // The count of one is the target itself; a temporary file left beside it would make two.
         return Read(t) == "new bytes" && QDir(d).entryList(QDir::Files).size() == 1;
     }},
    {"RenameNoReplace refuses an existing target and keeps both files",
     [](const QString& d) {
         Put(d + "/from", "1");
         Put(d + "/to", "2");
         // Throws runs first, so the two reads see the folder after the refusal: the source was
         // not moved and the target not overwritten.
         return Throws([&] { files::RenameNoReplace(d + "/from", d + "/to"); }) &&
                Read(d + "/from") == "1" && Read(d + "/to") == "2";
     }},
    {"Exchange swaps two folders through its fallback",
     [](const QString& d) {
         QDir(d).mkpath("x");
         QDir(d).mkpath("y");
         Put(d + "/x/f", "x");
         Put(d + "/y/f", "y");
         files::Exchange(d + "/x", d + "/y");
         // Each folder's file started with its own folder's letter, so crossed contents prove the
         // swap. The aside name belongs to the fallback and must be gone when it is done.
         return Read(d + "/x/f") == "y" && Read(d + "/y/f") == "x" &&
                !QFileInfo::exists(files::ExchangeAside(d + "/x"));
     }},
    {"a folder lock is busy for a second locker, free again once released, and readers go on",
     [](const QString& d) {
         QDir(d).mkpath("locked");
         const QString p = d + "/locked";
         bool ok;
         {
             files::FolderLock first(p, files::FolderLock::Wait::No,
                                     files::FolderLock::Follow::NotLink);
             // It must not wait: the first lock is held by this same thread until the block ends,
             // so a waiting second locker would never return.
             files::FolderLock second(p, files::FolderLock::Wait::No,
                                      files::FolderLock::Follow::NotLink);
             Put(p + "/inside", "ok");
             ok = first.held() && first.StillThere() &&
                  second.state() == files::FolderLock::State::Busy &&
                  nofollow::Folder::Open(p).valid() && Read(p + "/inside") == "ok";
         }
         files::FolderLock again(p, files::FolderLock::Wait::No, files::FolderLock::Follow::NotLink);
         return ok && again.held();
     }},
    {"a staging folder nobody holds is stale and goes; a held one stays",
     [](const QString& d) {
         QDir(d).mkpath(".stage-stale");
         // The stale folder is made before this line, because creating a staging folder is what
         // clears away abandoned ones with the same prefix.
         files::StagingFolder held(d, ".stage-");
         // The order matters: the stale folder must already be gone before RemoveStale is called,
         // and that call must then find nothing to take, the held folder included.
         return !QFileInfo::exists(d + "/.stage-stale") && QFileInfo(held.path()).isDir() &&
                files::StagingFolder::RemoveStale(d, ".stage-") == 0;
     }},
    {"reads and writes at an offset leave the descriptor's other bytes as they were",
     [](const QString& d) {
         Put(d + "/at", "0123456789");
         const nofollow::Folder dir = nofollow::Folder::Open(d);
         const int fd = dir.OpenEntry("at", nofollow::Folder::Access::ReadWrite);
         char got[4] = {};
         // Writing ab at offset 4 turns 0123456789 into 0123ab6789, so four bytes from offset 3
         // read 3ab6. Offset 10 is the end of the file, where a read gives 0 and not an error.
         const bool ok = fd >= 0 && files::WriteAt(fd, "ab", 2, 4) == 2 &&
                         files::ReadAt(fd, got, 4, 3) == 4 && QByteArray(got, 4) == "3ab6" &&
                         files::ReadAt(fd, got, 4, 10) == 0;
         if (fd >= 0) ::_close(fd);
         return ok && Read(d + "/at") == "0123ab6789";
     }},
    {"ReplaceEntry writes through an opened folder",
     [](const QString& d) {
         Put(d + "/entry", "old");
         const nofollow::Folder dir = nofollow::Folder::Open(d);
         // Static, so that the lambda can use it without a capture. The length of 5 leaves out the
         // closing zero byte.
         static const char kNew[] = "fresh";
         const int rc = files::ReplaceEntry(
             dir.fd(), "entry", 0644,
             [](int out, void*) { return files::WriteAll(out, kNew, 5); }, nullptr);
         return rc == 0 && Read(d + "/entry") == "fresh";
     }},
    {"entries are listed, matched without letter case, opened and inspected",
     [](const QString& d) {
         Put(d + "/Word.WAV", "RIFF");
         const nofollow::Folder dir = nofollow::Folder::Open(d);
         // Asked for in lower case, the entry may come back in either spelling, so its name is
         // compared without case below. The listing is held to the stored spelling, Word.WAV.
         const QByteArray name = dir.Match("word.wav");
         const int fd = dir.OpenEntry(name, nofollow::Folder::Access::Read);
         char head[4] = {};
         const bool read = fd >= 0 && ::_read(fd, head, 4) == 4 && QByteArray(head, 4) == "RIFF";
         if (fd >= 0) ::_close(fd);
         // The file system ignores letter case: the name asked for opens the file.
         return name.compare("Word.WAV", Qt::CaseInsensitive) == 0 && read &&
                nofollow::Inspect(dir, name).kind == nofollow::EntryKind::File &&
                dir.Entries().contains("Word.WAV");
     }},
    {"a file below a folder is read whole; a folder under a file's name is none",
     [](const QString& d) {
         // A folder that bears a picture's name. Asking for it must give no result, while word.jpg
         // still finds Word.jpg.
         QDir(d).mkpath("Pics/Sub.jpg");
         Put(d + "/Pics/Word.jpg", "JFIF");
         const auto read = nofollow::ReadBelow(d, d + "/Pics", "word.jpg");
         return read && *read == "JFIF" && !nofollow::ReadBelow(d, d + "/Pics", "Sub.jpg");
     }},
    {"a reparse point is refused where a link is: file, folder on the way, and removed itself",
     [](const QString& d) {
         Put(d + "/secret", "user's own");
         QDir(d).mkpath("real");
         // Where links cannot be made the case fails instead of passing without having tested
         // anything, and the error number is printed to tell why.
         if (!MakeLink(d + "/link", d + "/secret", false) ||
             !MakeLink(d + "/dirlink", d + "/real", true)) {
             std::printf("  cannot make a symbolic link here (error %lu)\n", ::GetLastError());
             return false;
         }
         const nofollow::Folder dir = nofollow::Folder::Open(d);
         // Windows reports a reparse point (Link); Wine keeps links as Unix links it does not
         // show as reparse points (Missing). Either way nothing is read through one.
         const nofollow::EntryKind kind = nofollow::Inspect(dir, "link").kind;
         const bool refused = dir.OpenEntry("link", nofollow::Folder::Access::Read) < 0 &&
                              nofollow::OpenFile(d + "/link") < 0 &&
                              (kind == nofollow::EntryKind::Link ||
                               kind == nofollow::EntryKind::Missing) &&
                              !nofollow::Folder::OpenBelow(d, d + "/dirlink").valid();
         // Removing the link must not reach through it: the checks after this want the link gone,
         // the folder it pointed to still there and the secret file unchanged.
         files::RemoveTree(d + "/dirlink");
         return refused && !QFileInfo::exists(d + "/dirlink") && QFileInfo(d + "/real").isDir() &&
                Read(d + "/secret") == "user's own";
     }},
    {"a user's data and settings live under %APPDATA%, what every account shares under "
     "%PROGRAMDATA%",
     [](const QString&) {
         // Windows gives these variables with backslashes, while Qt's paths use forward slashes;
         // without the change equal folders would compare as different.
         const auto env = [](const char* name) {
             return QDir::fromNativeSeparators(qEnvironmentVariable(name));
         };
         // An unset variable is refused first, because an empty text would equal an empty root.
         // The size is checked before front() is called, which needs at least one entry.
         return !env("APPDATA").isEmpty() &&
                places::UserDataRoot().compare(env("APPDATA"), Qt::CaseInsensitive) == 0 &&
                places::UserConfigRoot().compare(env("APPDATA"), Qt::CaseInsensitive) == 0 &&
                places::SystemDataRoots().size() == 1 &&
                places::SystemDataRoots().front().compare(env("PROGRAMDATA"),
                                                          Qt::CaseInsensitive) == 0;
     }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layers_check SCRATCH-FOLDER\n");
        return 2;
    }
    // The argument arrives in the system's local encoding, so it is decoded as such and not as
    // UTF-8.
    const QString root = QString::fromLocal8Bit(argv[1]);
    int passed = 0;
    int failed = 0;
    int n = 0;
    for (const Case& c : kCases) {
        const QString dir = root + QStringLiteral("/case%1").arg(++n);
        // A folder left by an earlier run has the same number, so it is cleared before the case
        // starts.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        bool ok = false;
        try {
            // When this throws, ok keeps its false; the message is printed, the case counts as
            // failed and the loop goes on to the next one.
            ok = c.run(dir);
        } catch (const StoreError& e) {
            std::printf("  %s\n", e.what());
        }
        std::printf("%s: %s\n", ok ? "PASS" : "FAIL", c.name);
        ++(ok ? passed : failed);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    // A failed case gives 1, apart from the 2 for a wrong call, so a caller can tell the two.
    return failed == 0 ? 0 : 1;
}
