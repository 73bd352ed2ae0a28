// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start cleans what killed installs and runs left in the packs folder, and
// leaves alone what a running install or program holds.
#include "packs/packsweep.h"

#include "files/foldercopy.h"
#include "files/folderlock.h"
#include "store/contentlock.h"
#include "packs/packlocations.h"
#include "filebytes.h"
#include "tempcontent.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

TEST(PackSweep, RemovesWhatKilledRunsLeftAndNothingHeld) {
    const TempContent pack;
    QTemporaryDir home;
    const PackLocations packs(home.path() + "/wordstudy");
    QDir().mkpath(packs.PacksRoot());
    FolderCopy::Copy(pack.path(), packs.PackPath("idle"));
    FolderCopy::Copy(pack.path(), packs.PackPath("open"));
    // Both packs get the same leftover, so the lock taken below is the only thing that can make
    // their fates differ.
    for (const char* name : {"idle", "open"})
        PutFile(packs.PackPath(name) + "/daradiraz.dae.Ab12Cd.tmp", "killed while choosing");
    // This name ends in .tmp as well but has to survive: the suffix alone doesn't mark a leftover.
    PutFile(packs.PackPath("idle") + "/notes.tmp", "the teacher's");
    PutFile(packs.PacksRoot() + "/.install-Killed/pack/x", "a killed install");
    PutFile(packs.PacksRoot() + "/.install-Running/pack/x", "an install at work");

    // Both locks are named locals, so they are still held while the sweep runs and during the
    // checks after it.
    const ContentLock running(packs.PackPath("open"));
    const files::FolderLock installing(packs.PacksRoot() + "/.install-Running",
                                       files::FolderLock::Wait::No,
                                       files::FolderLock::Follow::NotLink);
    // Without this lock the running install would look just like the killed one, and the checks
    // below would mean nothing.
    ASSERT_TRUE(installing.held());
    // The two are the leftover file in "idle" and the folder .install-Killed, which counts once
    // although it holds a nested file.
    EXPECT_EQ(PackSweep::Run(packs), 2);

    EXPECT_FALSE(QFileInfo::exists(packs.PackPath("idle") + "/daradiraz.dae.Ab12Cd.tmp"));
    EXPECT_TRUE(QFileInfo::exists(packs.PackPath("idle") + "/notes.tmp"));
    EXPECT_TRUE(QFileInfo::exists(packs.PackPath("open") + "/daradiraz.dae.Ab12Cd.tmp"));
    EXPECT_FALSE(QFileInfo::exists(packs.PacksRoot() + "/.install-Killed"));
    EXPECT_TRUE(QFileInfo::exists(packs.PacksRoot() + "/.install-Running/pack/x"));
    // Both packs are still listed after the sweep, and the remaining install folder isn't taken
    // for a pack.
    EXPECT_EQ(packs.PackNames(), (QStringList{"idle", "open"}));
}

TEST(PackSweep, NoPacksFolderIsNothingToDo) {
    QTemporaryDir home;
    EXPECT_EQ(PackSweep::Run(PackLocations(home.path() + "/wordstudy")), 0);
    // The sweep must not create the data folder just by looking for packs in it.
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/wordstudy"));
}

}  // namespace
}  // namespace ws::test
