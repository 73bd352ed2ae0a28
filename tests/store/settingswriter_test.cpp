// SPDX-License-Identifier: GPL-3.0-or-later
// The settings database written by the program and `wordpack select`: killed before any
// change on disk, the next start reads the old or the new unit; failing anywhere, nothing
// temporary or plain is left and the old unit stands.
#include "store/settingswriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "fakes.h"
#include "storerig.h"
#include "jet/jet4header.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/contentsweep.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/storeerror.h"
#include "storetest.h"

namespace ws::test {
namespace {

// Drives SettingsWriter::Write on a temporary folder and judges each result by reading the stored
// book and unit back through StoredBookUnit. The fixture first writes book 1, unit 1, so each test
// starts from an old state that can be told from the new one. Faults come in through the file
// operation hook, which hears an operation's name before it is carried out: a hook that exits the
// process stands for a kill, one that throws stands for a failed step. The hook is static and
// outlives a write, so it has to be cleared before the next one.
const QString kPassword = QStringLiteral("zuvtxjzno");

class SettingsWriterTest : public ::testing::Test {
protected:
    SettingsWriterTest() {
        QDir().mkpath(root);
        settings.WordDatabaseName = QStringLiteral("ljyword");
        settings.DatabasePassword = kPassword;
        SettingsWriter::Write(Target(), kPassword, 1, 1);
    }
    // The hooks capture a test's locals by reference. Were one still set after a test ended early,
    // the next fixture's constructor would call it during its own write.
    ~SettingsWriterTest() override { SettingsWriter::SetFileOperationHook({}); }

    QString Target() const { return root + "/daradiraz.dae"; }

    // What the next start reads, through the store as the program opens it.
    std::pair<int, int> StoredUnit() { return StoredBookUnit(AppFolder(root), settings); }

    // The files beside the database that are neither it nor an empty or scrambled
    // temporary file (what a kill may leave for the start-up sweep).
    QStringList Unexpected() const {
        QStringList odd;
        for (const QString& f : FilesBelow(root)) {
            if (f == QLatin1String("daradiraz.dae")) continue;
            const QByteArray bytes = ReadBytes(root + "/" + f);
            const bool temporary = f.startsWith("daradiraz.dae.") && f.endsWith(".tmp") &&
                                   !f.endsWith(".mdb") && !f.endsWith(".dae");
            // Only the start is compared, and a plain file fails here. A file cut off inside the
            // magic is neither empty nor equal, so it is reported too.
            const bool scrambledOrEmpty =
                bytes.isEmpty() ||
                bytes.left(jet4::kMagicLength) ==
                    Scrambled(QByteArray(jet4::kMagic, jet4::kMagicLength));
            if (!temporary || !scrambledOrEmpty) odd << f;
        }
        return odd;
    }

    // Declared before root because root is built from its path; its destructor removes the folder.
    QTemporaryDir tmp;
    QString root = tmp.path() + "/app";
    AppSettings settings;
};

TEST_F(SettingsWriterTest, WritesTheUnitScrambledWithThePasswordAndNothingElse) {
    SettingsWriter::Write(Target(), kPassword, 3, 12);
    EXPECT_EQ(FilesBelow(root), QStringList{"daradiraz.dae"});
    const QByteArray onDisk = ReadBytes(Target());
    const QByteArray magic(jet4::kMagic, jet4::kMagicLength);
    EXPECT_EQ(onDisk.left(magic.size()), Scrambled(magic));  // never plain on disk
    EXPECT_EQ(onDisk.size() % jet4::kPageSize, 0);
    // Reversing the bits of each byte twice gives the byte back, so Scrambled also unscrambles;
    // the password is read from the first page.
    EXPECT_EQ(jet4::ReadPassword(Scrambled(onDisk).left(jet4::kPageSize)), kPassword);
    EXPECT_EQ(StoredUnit(), std::make_pair(3, 12));
    // Checked again because reading the unit opens the database, and that must not leave a plain
    // copy behind either.
    EXPECT_EQ(FilesBelow(root), QStringList{"daradiraz.dae"});
}

TEST_F(SettingsWriterTest, KeepsThePermissionsAndPutsAStalePlainCopyBackFirst) {
    ::chmod(QFile::encodeName(Target()).constData(), 0640);
    // The write ends in a rename that puts a new file in the old one's place, so the mode survives
    // only if it is carried over to the new file.
    SettingsWriter::Write(Target(), kPassword, 2, 4);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Target()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // The stale copy holds 5/5, unlike the 2/4 on disk and the 3/1 written next, so the final read
    // shows which of the three won.
    WriteBytes(root + "/daradiraz.mdb", SettingsWriter::Image(5, 5, kPassword));
    SettingsWriter::Write(Target(), kPassword, 3, 1);
    EXPECT_EQ(FilesBelow(root), QStringList{"daradiraz.dae"});
    EXPECT_EQ(StoredUnit(), std::make_pair(3, 1));
}

TEST_F(SettingsWriterTest, KilledBeforeEachChangeTheNextStartReadsTheOldOrTheNewUnit) {
    for (bool stalePlain : {false, true}) {
        // A killed round may leave a temporary file, so each round starts from an empty folder.
        // The stale copy also holds 1/1, which keeps the expected old unit the same in both
        // variants.
        const auto reset = [&] {
            QDir(root).removeRecursively();
            QDir().mkpath(root);
            SettingsWriter::Write(Target(), kPassword, 1, 1);
            if (stalePlain) WriteBytes(root + "/daradiraz.mdb", SettingsWriter::Image(1, 1, kPassword));
        };
        reset();
        QStringList operations;
        SettingsWriter::SetFileOperationHook(
            [&](const char* op, const QString&) { operations << op; });
        SettingsWriter::Write(Target(), kPassword, 2, 3);
        SettingsWriter::SetFileOperationHook({});
        // The list is the same with a stale plain copy: putting that back is not reported to the
        // hook.
        ASSERT_EQ(operations, (QStringList{"create", "write", "rename"}));
        // One more round than there are changes: the run that is not killed.
        for (int killAt = 0; killAt <= operations.size(); ++killAt) {
            // With three operations killAt runs from 0 to 3; at 3 the hook never matches and the
            // write completes.
            const bool killed = killAt < operations.size();
            SCOPED_TRACE(QStringLiteral("%1 stale plain copy, %2")
                             .arg(stalePlain ? "with a" : "without a",
                                  killed ? "killed before " + operations[killAt] : "not killed")
                             .toStdString());
            reset();
            // The hook set in the child does not reach this process, and _exit runs no
            // destructors, so no clean-up softens the kill.
            const int status = RunInChild([&] {
                int seen = 0;
                SettingsWriter::SetFileOperationHook([&](const char*, const QString&) {
                    if (seen++ == killAt) _exit(42);
                });
                SettingsWriter::Write(Target(), kPassword, 2, 3);
                return 0;
            });
            ASSERT_EQ(status, killed ? 42 : 0);
            // The stale copy was put back before the write began; nothing is plain.
            EXPECT_EQ(Unexpected(), QStringList{});
            // The next start: the sweep first, then the stored unit is read.
            {
                AppFolder folder(root);
                mdu_MyCrypto crypto(folder);
                ContentSweep::Run(folder, crypto, settings.WordDatabaseName);
            }
            EXPECT_EQ(FilesBelow(root), QStringList{"daradiraz.dae"});
            const auto unit = StoredUnit();
            // The rename is the last change, so even a kill just before it still reads 1/1.
            EXPECT_EQ(unit, killed ? std::make_pair(1, 1) : std::make_pair(2, 3));
            EXPECT_TRUE(QFile::exists(Target()));
            EXPECT_FALSE(QFile::exists(root + "/daradiraz.mdb"));
        }
    }
}

TEST_F(SettingsWriterTest, FailingAtEachStepLeavesTheOldUnitAndNoTemporaryFile) {
    for (const char* failAt : {"create", "write", "rename"}) {
        SCOPED_TRACE(failAt);
        SettingsWriter::SetFileOperationHook([&](const char* op, const QString&) {
            if (std::strcmp(op, failAt) == 0) throw StoreError(QStringLiteral("injected"));
        });
        // The hook's exception has to pass through Write to the caller, after the temporary file
        // is removed.
        EXPECT_THROW(SettingsWriter::Write(Target(), kPassword, 4, 4), StoreError);
        SettingsWriter::SetFileOperationHook({});
        EXPECT_EQ(FilesBelow(root), QStringList{"daradiraz.dae"});
        EXPECT_EQ(StoredUnit(), std::make_pair(1, 1));
    }
}

TEST_F(SettingsWriterTest, AFolderThatCannotBeWrittenNamesTheSystemsReason) {
    // Must come before the chmod below, since it sets folders under tmp to 0755 and would make
    // root writable again.
    OpenForAll(tmp.path());
    ::chmod(QFile::encodeName(root).constData(), 0555);
    const QString reason = QString::fromLocal8Bit(std::strerror(EACCES));
    // A failed expectation in a forked child would not reach this process, so the outcome travels
    // as a number: 1 for no exception, 2 for a message lacking the reason or the file name.
    const int result = RunUnprivileged([&] {
        try {
            SettingsWriter::Write(Target(), kPassword, 4, 4);
            return 1;
        } catch (const StoreError& e) {
            return e.message().contains(reason) && e.message().contains("daradiraz.dae") ? 0 : 2;
        }
    });
    ::chmod(QFile::encodeName(root).constData(), 0755);
    // The folder is writable again by now, which the removal of the temporary folder needs.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FilesBelow(root), QStringList{"daradiraz.dae"});
    EXPECT_EQ(StoredUnit(), std::make_pair(1, 1));
}

}  // namespace
}  // namespace ws::test
