// SPDX-License-Identifier: GPL-3.0-or-later
// `wordpack install` and `list`: a user's pack is copied whole into the packs folder, an
// installed one is replaced only on request, and a kill at any moment leaves the old pack
// whole or the new one complete.
#include "packer/packcommands.h"
#include "packer/wordpackcli.h"
#include "packs/packinstaller.h"

#include "store/contentlock.h"
#include "files/foldercopy.h"
#include "packs/packlocations.h"
#include "filebytes.h"
#include "tempcontent.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ws::test {
namespace {

using Tree = QMap<QString, QByteArray>;

Tree TreeOf(const QString& root) { return FileTree(root); }
void Put(const QString& path, const QByteArray& data) { PutFile(path, data); }

// The databases and a few media files are enough to be a pack, and keep the kills few.
void Trim(const QString& pack) {
    for (const char* sub : {"Pics", "voice", "AppPics", "appvoice"}) {
        const QStringList files = QDir(pack + "/" + sub).entryList(QDir::Files, QDir::Name);
        for (qsizetype i = 2; i < files.size(); ++i) QFile::remove(pack + "/" + sub + "/" + files[i]);
    }
}

struct CommandRun {
    int code;
    QString out, err;
};

class PackInstall : public ::testing::Test {
protected:
    PackInstall() {
        Trim(first.path());
        Trim(second.path());
        Put(second.path() + "/AppPics/teacher.txt", "the second pack");
    }
    CommandRun Command(const QString& command, const QStringList& args) {
        QString out, err, why;
        QTextStream o(&out), e(&err);
        PackCommands commands(o, e, packs);
        const int code = command == "install" ? commands.Install(args, &why) : commands.List(args, &why);
        o.flush();
        e.flush();
        return {code, out, err + why};
    }
    QStringList Hidden() const {
        return QDir(packs.PacksRoot()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
            .filter(QRegularExpression("^\\."));
    }

    QTemporaryDir home;
    PackLocations packs{home.path() + "/wordstudy"};
    TempContent first, second;
};

TEST_F(PackInstall, InstallsListsAndReplacesOnlyOnRequest) {
    const Tree a = TreeOf(first.path()), b = TreeOf(second.path());
    ASSERT_EQ(Command("install", {first.path()}).code, 0);  // named after its folder: "app"
    EXPECT_EQ(TreeOf(packs.PackPath("app")), a);
    EXPECT_EQ(TreeOf(first.path()), a);  // the source is left as it was

    ASSERT_EQ(Command("install", {second.path(), "--name", "班级单词"}).code, 0);
    EXPECT_EQ(packs.PackNames(), QStringList({"app", "班级单词"}));

    const CommandRun refused = Command("install", {second.path(), "--name", "app"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("--replace")) << refused.err.toStdString();
    EXPECT_EQ(TreeOf(packs.PackPath("app")), a);

    ASSERT_EQ(Command("install", {second.path(), "--name", "app", "--replace"}).code, 0);
    EXPECT_EQ(TreeOf(packs.PackPath("app")), b);
    EXPECT_TRUE(Hidden().isEmpty());

    const CommandRun list = Command("list", {});
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_EQ(list.out,
              "app\n"
              "  Book 0: Unit 1 (25 words), Unit 2 (24 words)\n"
              "  Book 1: Unit 1 (32 words), Unit 2 (26 words), Unit 3 (24 words), Unit 4 (23 words)\n"
              "班级单词\n"
              "  Book 0: Unit 1 (25 words), Unit 2 (24 words)\n"
              "  Book 1: Unit 1 (32 words), Unit 2 (26 words), Unit 3 (24 words), Unit 4 (23 words)\n");
    EXPECT_EQ(TreeOf(packs.PackPath("app")), b);  // listing leaves every file scrambled
}

TEST_F(PackInstall, RefusesWhatCannotBeAPackOrAName) {
    QTemporaryDir notAPack;
    Put(notAPack.path() + "/words.tsv", "Book\tUnit\n");
    const ContentLock running(second.path());
    struct Case {
        const char* name;
        QStringList args;
        int code;
    };
    for (const Case& c : {Case{"no folder", {}, 2},
                          Case{"a hidden name", {first.path(), "--name", ".hidden"}, 2},
                          Case{"a path as name", {first.path(), "--name", "a/b"}, 2},
                          Case{"a parent as name", {first.path(), "--name", ".."}, 2},
                          Case{"a line break in the name", {first.path(), "--name", "班\n级"}, 2},
                          Case{"a control character in the name", {first.path(), "--name", "a\x07" "b"}, 2},
                          Case{"a name over 255 bytes", {first.path(), "--name", QString(86, u'级')}, 2},
                          Case{"an unknown option", {first.path(), "--force"}, 2},
                          Case{"not a pack", {notAPack.path(), "--name", "x"}, 1},
                          Case{"a missing folder", {home.path() + "/none", "--name", "x"}, 1},
                          Case{"a pack a program has open", {second.path(), "--name", "x"}, 1}}) {
        SCOPED_TRACE(c.name);
        const CommandRun r = Command("install", c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        if (c.code == 2) EXPECT_FALSE(r.err.contains('\n')) << "one line: " << r.err.toStdString();
        EXPECT_TRUE(packs.PackNames().isEmpty());
        EXPECT_TRUE(Hidden().isEmpty());
    }
    const CommandRun none = Command("list", {});
    EXPECT_EQ(none.code, 0);
    EXPECT_TRUE(none.out.startsWith("No packs installed")) << none.out.toStdString();
}

// The longest name the rule states installs: the staging folder's name is never longer.
TEST_F(PackInstall, ANameOfTheStatedLimitInstalls) {
    const QString longest(PackLocations::kMaxNameBytes / 3, u'级');
    ASSERT_EQ(longest.toUtf8().size(), PackLocations::kMaxNameBytes);
    const CommandRun r = Command("install", {first.path(), "--name", longest});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(packs.PackNames(), QStringList{longest});
    const CommandRun over = Command("install", {first.path(), "--name", longest + "x"});
    EXPECT_EQ(over.code, 2);
    EXPECT_TRUE(over.err.contains("at most 255 bytes")) << over.err.toStdString();
}

// Listing only reads: a pack the program has open is listed from a copy of its databases,
// and nothing of it changes.
TEST_F(PackInstall, ListsAPackTheProgramHasOpen) {
    ASSERT_EQ(Command("install", {first.path(), "--name", "open"}).code, 0);
    const Tree before = TreeOf(packs.PackPath("open"));
    const ContentLock running(packs.PackPath("open"));
    const CommandRun list = Command("list", {});
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_EQ(list.out,
              "open\n"
              "  Book 0: Unit 1 (25 words), Unit 2 (24 words)\n"
              "  Book 1: Unit 1 (32 words), Unit 2 (26 words), Unit 3 (24 words), Unit 4 (23 words)\n");
    EXPECT_EQ(TreeOf(packs.PackPath("open")), before);
}

// A pack in packs/ may be a link the user made to a pack elsewhere: it is listed and read as
// any pack, and replacing it replaces the link, never the folder it leads to.
TEST_F(PackInstall, APackThatIsALinkIsListedAndReplacingItLeavesItsFolder) {
    const Tree a = TreeOf(first.path()), b = TreeOf(second.path());
    QDir().mkpath(packs.PacksRoot());
    ASSERT_EQ(::symlink(QFile::encodeName(first.path()).constData(),
                        QFile::encodeName(packs.PackPath("linked")).constData()),
              0);
    EXPECT_EQ(packs.PackNames(), QStringList{"linked"});
    const CommandRun list = Command("list", {});
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.startsWith("linked\n  Book 0: Unit 1 (25 words)")) << list.out.toStdString();

    ASSERT_EQ(Command("install", {second.path(), "--name", "linked", "--replace"}).code, 0);
    EXPECT_FALSE(QFileInfo(packs.PackPath("linked")).isSymLink());
    EXPECT_EQ(TreeOf(packs.PackPath("linked")), b);
    EXPECT_EQ(TreeOf(first.path()), a);
    EXPECT_TRUE(Hidden().isEmpty());
}

// --system puts the pack below the first folder of $XDG_DATA_DIRS, where every account finds
// it; list names it after the user's own.
TEST_F(PackInstall, SystemPacksGoWhereEveryAccountFindsThem) {
    QTemporaryDir shared;
    const QByteArray saved = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(shared.path() + "/local:" + shared.path() + "/usr"));
    const CommandRun r = Command("install", {first.path(), "--name", "全校", "--system"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(TreeOf(shared.path() + "/local/wordstudy/packs/全校"), TreeOf(first.path()));
    EXPECT_TRUE(packs.PackNames().isEmpty());
    const CommandRun list = Command("list", {});
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.startsWith("全校 (for every account)\n  Book 0: Unit 1 (25 words)"))
        << list.out.toStdString();
    qputenv("XDG_DATA_DIRS", saved);
}

// The child is killed just before its n-th change on disk; returns whether it was.
bool KilledInstall(const PackLocations& packs, const QString& source, bool replace, int n) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int seen = 0;
        FolderCopy::SetFileOperationHook([&](const char*, const QString&) {
            if (seen++ == n) ::raise(SIGKILL);
        });
        try {
            PackInstaller(packs).Install(source, "mine", replace);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(PackInstall, AKillAtAnyChangeLeavesTheOldPackWholeOrTheNewOneComplete) {
    const Tree a = TreeOf(first.path()), b = TreeOf(second.path());
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replacing" : "new");
        int operations = 0;
        QDir(packs.PacksRoot()).removeRecursively();
        if (replace) PackInstaller(packs).Install(first.path(), "mine", false);
        FolderCopy::SetFileOperationHook([&](const char*, const QString&) { ++operations; });
        PackInstaller(packs).Install(second.path(), "mine", replace);
        FolderCopy::SetFileOperationHook({});
        ASSERT_GT(operations, 10);
        for (int n = 0; n < operations; ++n) {
            QDir(packs.PacksRoot()).removeRecursively();
            if (replace) PackInstaller(packs).Install(first.path(), "mine", false);
            ASSERT_TRUE(KilledInstall(packs, second.path(), replace, n)) << n;
            const Tree now = TreeOf(packs.PackPath("mine"));
            if (replace)
                EXPECT_TRUE(now == a || now == b) << "killed before change " << n;
            else
                EXPECT_TRUE(now.isEmpty() || now == b) << "killed before change " << n;
            EXPECT_EQ(TreeOf(second.path()), b);
            // The next install finds its way and clears what the killed one left.
            PackInstaller(packs).Install(second.path(), "mine", true);
            EXPECT_EQ(TreeOf(packs.PackPath("mine")), b);
            EXPECT_TRUE(Hidden().isEmpty()) << Hidden().join(' ').toStdString();
        }
    }
}

// Makes every folder of `root` 0555 and every file 0444, as a CD or a read-only share has them.
void MakeReadOnly(const QString& root) {
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList folders{root};
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isDir()) folders << path;
        else ::chmod(QFile::encodeName(path).constData(), 0444);
    }
    for (const QString& f : folders) ::chmod(QFile::encodeName(f).constData(), 0555);
}

// A pack on read-only media is shown and installed without changing it: as an account that
// cannot write it (nobody, when the tests run as root), both succeed, and the pack is as it was.
TEST_F(PackInstall, APackThatCannotBeWrittenIsShownAndInstalled) {
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString cd = dir.path() + "/cd";
    ASSERT_TRUE(QDir().mkpath(cd));
    FolderCopy::Copy(first.path(), cd + "/pack");
    MakeReadOnly(cd);
    const Tree before = TreeOf(cd + "/pack");
    const QString home = dir.path() + "/home";
    ASSERT_TRUE(QDir().mkpath(home));
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::chown(QFile::encodeName(home).constData(), nobody->pw_uid, nobody->pw_gid) != 0 ||
                ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                ::_exit(4);
        }
        QString out, err, why;
        QTextStream o(&out), e(&err);
        if (WordpackCli(o, e, QString()).Run({"show", cd + "/pack"}) != 0) ::_exit(1);
        o.flush();
        if (!out.startsWith("Book ")) ::_exit(2);
        PackCommands commands(o, e, PackLocations(home + "/wordstudy"));
        ::_exit(commands.Install({cd + "/pack", "--name", "cd"}, &why) == 0 ? 0 : 3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: show failed, 2: show printed nothing, 3: install failed";
    EXPECT_EQ(TreeOf(home + "/wordstudy/packs/cd"), before);
    EXPECT_EQ(TreeOf(cd + "/pack"), before);
}

// A pack for every account is readable by every account whatever the installer's umask
// (root's is often 077), the folders made on the way included.
TEST_F(PackInstall, ForEveryAccountIsReadableWhateverTheUmask) {
    const mode_t saved = ::umask(077);
    const PackLocations system(home.path() + "/share/wordstudy");
    const PackInstaller::Result r = PackInstaller(system).Install(first.path(), "全校", false, true);
    ::umask(saved);
    QStringList closed;
    for (QString dir = r.path; dir.startsWith(home.path() + "/share"); dir = QFileInfo(dir).path())
        if ((QFileInfo(dir).permissions() & (QFile::ReadOther | QFile::ExeOther)) != (QFile::ReadOther | QFile::ExeOther))
            closed << dir;
    QDirIterator it(r.path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileDevice::Permissions needed =
            it.fileInfo().isDir() ? QFile::ReadOther | QFile::ExeOther : QFileDevice::Permissions(QFile::ReadOther);
        if ((it.fileInfo().permissions() & needed) != needed) closed << path;
    }
    EXPECT_TRUE(closed.isEmpty()) << closed.join('\n').toStdString();
    EXPECT_EQ(TreeOf(r.path), TreeOf(first.path()));
}

}  // namespace
}  // namespace ws::test
