// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/contentlock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <optional>

#include "store/storeerror.h"
#include "storetest.h"

namespace ws::test {
namespace {

// Checks that a content folder has one holder at a time, within a process and across two, and that
// the hold ends with its holder. The helper tries a second lock and counts it as refused only if
// the StoreError names the folder and says "already running"; a lock that succeeds is destroyed on
// return, so the probe itself keeps nothing held.
bool Refused(const QString& folder) {
    try {
        ContentLock second(folder);
        return false;
    } catch (const StoreError& e) {
        return e.message().contains(folder) && e.message().contains("already running");
    }
}

TEST(ContentLock, ASecondHolderOfTheSameFolderIsRefusedUntilTheFirstLetsGo) {
    QTemporaryDir tmp, other;
    std::optional<ContentLock> first(std::in_place, tmp.path());
    EXPECT_TRUE(Refused(tmp.path()));
    EXPECT_NO_THROW(ContentLock{other.path()});
    first.reset();
    EXPECT_NO_THROW(ContentLock{tmp.path()});
    EXPECT_TRUE(FilesBelow(tmp.path()).isEmpty());  // the lock adds no file
}

TEST(ContentLock, TheLockOfAnotherProcessEndsWithThatProcess) {
    QTemporaryDir tmp;
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ContentLock lock(tmp.path());
        char c = 1;
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        _exit(0);  // no destructor runs: the process end alone frees the folder
    }
    char c = 0;
    // The child writes this byte only after its lock is constructed, so the check below cannot run
    // too early.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_TRUE(Refused(tmp.path()));
    (void)!write(release[1], &c, 1);
    int status = 0;
    // The retry would race with the child's exit without this wait.
    waitpid(pid, &status, 0);
    EXPECT_NO_THROW(ContentLock{tmp.path()});
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST(ContentLock, AMissingFolderIsAnError) {
    EXPECT_THROW(ContentLock{"/nonexistent/wordstudy"}, StoreError);
}

}  // namespace
}  // namespace ws::test
