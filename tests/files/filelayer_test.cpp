// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/durablewrite.h"
#include "files/folderlock.h"
#include "files/renames.h"
#include "files/stagingfolder.h"

#include "filebytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace ws::test {
namespace {

// Exercises replacing files, exchanging and renaming folders, staging folders and folder locks on
// a real temporary directory. The tests share one pattern: put files in place, run one operation,
// perhaps with a failure forced into it, then compare the contents and the full listing, so that a
// leftover temporary name fails as surely as a wrong byte. A file that can't be opened reads as a
// marker text, which turns a vanished file into an ordinary failed comparison.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The tests count on the parent folder being made as well, as for "a/file".
void Put(const QString& path, const QByteArray& bytes) { PutFile(path, bytes); }

// Hidden shows dotted temporary names and System shows broken links. QDir sorts by name, so the
// lists can be compared in order.
QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

class FileLayer : public ::testing::Test {
protected:
    // The switch outlives a test, so it is reset here even when a test ends early on a failed
    // assertion.
    void TearDown() override { files::ForceRenameFallback(false); }
    QString At(const char* name) const { return dir_.path() + "/" + name; }
    QTemporaryDir dir_;
};

TEST_F(FileLayer, WriteReplaceKeepsTheModeAndLeavesNoTemporaryFile) {
    Put(At("target"), "old");
    // A mode unlike the 0644 or 0600 that new files commonly get, so a default can't pass for a
    // kept mode.
    ASSERT_EQ(::chmod(QFile::encodeName(At("target")).constData(), 0640), 0);
    std::vector<std::string> operations;
    files::WriteReplace(At("target"), "new", ".tmp", [&](const char* op, const QString&) {
        operations.push_back(op);
    });
    EXPECT_EQ(Read(At("target")), "new");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(At("target")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The new bytes go to a file of their own, and the rename comes last. Until then the target
    // name still leads to the old content.
    EXPECT_EQ(operations, (std::vector<std::string>{"create", "write", "rename"}));
    EXPECT_EQ(Entries(dir_.path()), QStringList{"target"});
}

// A failure at any step leaves the old file as it was and nothing beside it.
TEST_F(FileLayer, AFailedWriteReplaceLeavesTheOldFileAlone) {
    Put(At("target"), "old");
    // The rounds share one folder, so a file left behind by one of them would also spoil the
    // listing of the next.
    for (const char* failAt : {"create", "write", "rename"}) {
        EXPECT_THROW(files::WriteReplace(At("target"), "new", ".tmp",
                                         [&](const char* op, const QString&) {
                                             // Throwing from the callback stands in for a failing
                                             // step. Even at "rename" the old bytes survive, so
                                             // the callback is called before that step is carried
                                             // out.
                                             if (std::string(op) == failAt)
                                                 throw StoreError(QStringLiteral("stop"));
                                         }),
                     StoreError)
            << failAt;
        EXPECT_EQ(Read(At("target")), "old") << failAt;
        EXPECT_EQ(Entries(dir_.path()), QStringList{"target"}) << failAt;
    }
}

struct ExchangeCase {
    const char* name;
    bool fallback;
};

// FileLayer is already a test fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Exchanges : public FileLayer, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(Exchanges, SwapTwoFoldersWithOrWithoutTheOneStepForm) {
    files::ForceRenameFallback(GetParam().fallback);
    Put(At("a/file"), "of a");
    Put(At("b/file"), "of b");
    files::Exchange(At("a"), At("b"));
    EXPECT_EQ(Read(At("a/file")), "of b");
    EXPECT_EQ(Read(At("b/file")), "of a");
    // The listing also shows that no helper name is left over when the swap is made in several
    // steps.
    EXPECT_EQ(Entries(dir_.path()), (QStringList{"a", "b"}));

    // From here on "c" is the folder that began as "b", hence "of b" inside it.
    files::RenameNoReplace(At("a"), At("c"));
    EXPECT_EQ(Read(At("c/file")), "of b");
    // Caught by hand and not with EXPECT_THROW, because the message must give the system's reason
    // for EEXIST.
    try {
        files::RenameNoReplace(At("c"), At("b"));
        ADD_FAILURE() << "renamed over an existing folder";
    } catch (const StoreError& e) {
        EXPECT_TRUE(e.message().contains(files::Reason(EEXIST))) << e.what();
    }
    EXPECT_EQ(Read(At("b/file")), "of a");
    EXPECT_EQ(Read(At("c/file")), "of b");
}

INSTANTIATE_TEST_SUITE_P(Forms, Exchanges,
                         ::testing::Values(ExchangeCase{"OneStep", false},
                                           ExchangeCase{"Fallback", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileLayer, StagingFoldersNobodyHoldsAreRemovedAndHeldOnesKept) {
    Put(At(".stage-killed/x"), "left by a kill");
    Put(At(".stage-file"), "a file, not a folder");
    Put(At("elsewhere/keep"), "behind a link");
    // A link that matches the prefix but leads to a folder outside it. If cleaning up followed it,
    // elsewhere/keep would be lost.
    ASSERT_EQ(::symlink(QFile::encodeName(At("elsewhere")).constData(),
                        QFile::encodeName(At(".stage-link")).constData()), 0);
    QString livePath;
    {
        files::StagingFolder live(dir_.path(), ".stage-");
        livePath = live.path();
        Put(livePath + "/part", "being written");
        // Zero, because making the live folder has already removed .stage-killed, and the live one
        // is held. The plain file and the link don't count as staging folders.
        EXPECT_EQ(files::StagingFolder::RemoveStale(dir_.path(), ".stage-"), 0);
        EXPECT_TRUE(QFileInfo::exists(livePath + "/part"));
        EXPECT_FALSE(QFileInfo::exists(At(".stage-killed")));
        // A second maker waits for nothing and leaves the first one's folder.
        files::StagingFolder second(dir_.path(), ".stage-");
        EXPECT_TRUE(QFileInfo::exists(livePath + "/part"));
        EXPECT_NE(second.path(), livePath);
    }
    // Leaving the block destroyed both holders, and their folders went with them.
    EXPECT_FALSE(QFileInfo::exists(livePath));
    EXPECT_EQ(Read(At("elsewhere/keep")), "behind a link");
    EXPECT_EQ(Entries(dir_.path()), (QStringList{".stage-file", ".stage-link", "elsewhere"}));

    {
        files::StagingFolder kept(dir_.path(), ".stage-");
        files::Rename(kept.path(), At("done"));
        // The folder now lives on under its final name. Keep() releases it from the removal that
        // the end of the block would otherwise bring.
        kept.Keep();
    }
    EXPECT_TRUE(QFileInfo(At("done")).isDir());
}

TEST_F(FileLayer, AFolderLockIsExclusiveAndSaysBusy) {
    files::FolderLock first(dir_.path(), files::FolderLock::Wait::No, files::FolderLock::Follow::Link);
    ASSERT_TRUE(first.held());
    // The second lock is taken in the same process and must still be refused. POSIX record locks
    // from fcntl() would not do that, since they don't conflict within one process.
    const files::FolderLock second(dir_.path(), files::FolderLock::Wait::No,
                                   files::FolderLock::Follow::Link);
    EXPECT_EQ(second.state(), files::FolderLock::State::Busy);
    const files::FolderLock missing(At("none"), files::FolderLock::Wait::No,
                                    files::FolderLock::Follow::Link);
    // A folder that can't be opened is told apart from one that is in use, and the system's error
    // number is kept.
    EXPECT_EQ(missing.state(), files::FolderLock::State::Failed);
    EXPECT_EQ(missing.error(), ENOENT);
}

struct FillCase {
    const char* name;
    bool fails;
};

class ReplaceEntries : public FileLayer, public ::testing::WithParamInterface<FillCase> {};

// The exit path's replace: another hard link keeps the old bytes, a failure leaves no
// temporary file and the old name as it was.
TEST_P(ReplaceEntries, ReplaceTheNameOnlyAndCleanUp) {
    Put(At("word"), "old bytes");
    // Two names for one file: writing in place would change both, while putting a new file under
    // "word" leaves "other" with the old bytes.
    ASSERT_EQ(::link(QFile::encodeName(At("word")).constData(),
                     QFile::encodeName(At("other")).constData()), 0);
    const int dir = ::open(QFile::encodeName(dir_.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    const bool fails = GetParam().fails;
    // The plus signs turn the lambdas into plain function pointers, giving both branches one type.
    // That works only without captures, so data would have to travel through the void pointer,
    // which is null here.
    const int error = files::ReplaceEntry(
        dir, "word", 0600,
        fails ? +[](int, void*) {
            // The filler can report just true or false, so the reason travels in errno and comes
            // back as the result of ReplaceEntry.
            errno = ENOSPC;
            return false;
        }
              : +[](int out, void*) { return files::WriteAll(out, "new", 3); },
        nullptr);
    ::close(dir);
    EXPECT_EQ(error, fails ? ENOSPC : 0);
    EXPECT_EQ(Read(At("word")), fails ? "old bytes" : "new");
    EXPECT_EQ(Read(At("other")), "old bytes");
    EXPECT_EQ(Entries(dir_.path()), (QStringList{"other", "word"}));
}

INSTANTIATE_TEST_SUITE_P(Fills, ReplaceEntries,
                         ::testing::Values(FillCase{"Written", false}, FillCase{"DiskFull", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
