// SPDX-License-Identifier: GPL-3.0-or-later
// A run killed at any change on disk of a conversion loses no file, and the next run
// brings the file to the form it asks for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "conversionkinds.h"
#include "storetest.h"

namespace ws::test {
namespace {

std::vector<ConversionKind> Conversions() { return ConversionKinds("words", 4 * 4096, 7000); }

class InterruptedRun : public ::testing::Test {
protected:
    void Reset(const ConversionKind& c, bool startPlain) {
        QDir(root).removeRecursively();
        for (const char* sub : {"voice", "Pics"}) QDir().mkpath(root + "/" + sub);
        if (startPlain)
            WriteBytes(root + "/" + c.plainName, c.plain);
        else
            WriteBytes(root + "/" + c.scrambledName, Scrambled(c.plain));
    }
    // The files now present: exactly one of the two names, holding either form.
    ::testing::AssertionResult OneFileKept(const ConversionKind& c) {
        const QStringList files = FilesBelow(root);
        if (files.size() != 1)
            return ::testing::AssertionFailure() << files.join(", ").toStdString();
        const QByteArray bytes = ReadBytes(root + "/" + files[0]);
        if (bytes != c.plain && bytes != Scrambled(c.plain))
            return ::testing::AssertionFailure()
                   << "content of " << files[0].toStdString() << " lost";
        return ::testing::AssertionSuccess();
    }
    int CountOperations(const std::function<void(mdu_MyCrypto&, const QString&)>& op) {
        int n = 0;
        mdu_MyCrypto::SetFileOperationHook([&](const char*, const QString&) { ++n; });
        mdu_MyCrypto crypto(folder);
        op(crypto, root);
        mdu_MyCrypto::SetFileOperationHook({});
        return n;
    }

    QTemporaryDir tmp;
    QString root = tmp.path() + "/app";
    AppFolder folder{root};
};

TEST_F(InterruptedRun, KilledAtEachChangeTheNextRunRecovers) {
    for (const ConversionKind& c : Conversions()) {
        for (bool toPlain : {true, false}) {
            const auto& op = toPlain ? c.toPlain : c.toScrambled;
            Reset(c, !toPlain);
            const int operations = CountOperations(op);
            ASSERT_EQ(operations, 2) << c.name;  // the prefix write, the rename
            for (int killAt = 0; killAt < operations; ++killAt) {
                SCOPED_TRACE(std::string(c.name) + (toPlain ? " to plain" : " to scrambled") +
                             ", killed before change " + std::to_string(killAt));
                Reset(c, !toPlain);
                const int status = RunInChild([&] {
                    int seen = 0;
                    mdu_MyCrypto::SetFileOperationHook([&](const char*, const QString&) {
                        if (seen++ == killAt) _exit(42);
                    });
                    mdu_MyCrypto crypto(folder);
                    op(crypto, root);
                    return 0;
                });
                ASSERT_EQ(status, 42);
                EXPECT_TRUE(OneFileKept(c));

                // The next run repeats the conversion that was cut short...
                mdu_MyCrypto next(folder);
                op(next, root);
                const QString want = toPlain ? c.plainName : c.scrambledName;
                EXPECT_EQ(FilesBelow(root), QStringList{want});
                EXPECT_EQ(ReadBytes(root + "/" + want), toPlain ? c.plain : Scrambled(c.plain));
                // ...and a full round trip after it ends where a clean run would.
                (toPlain ? c.toScrambled : c.toPlain)(next, root);
                (toPlain ? c.toPlain : c.toScrambled)(next, root);
                EXPECT_EQ(ReadBytes(root + "/" + want), toPlain ? c.plain : Scrambled(c.plain));
            }
        }
    }
}

}  // namespace
}  // namespace ws::test
