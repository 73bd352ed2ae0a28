// SPDX-License-Identifier: GPL-3.0-or-later
// `wordpack select` over the program's settings write: the file it leaves is read by every
// reader, and no failure leaves a temporary or plain file behind.

#include "jetdump.h"
#include "packer_helpers.h"

#include "packer/wordpackcli.h"
#include "packer/worddatabases.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/settingswriter.h"
#include "store/storeerror.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTextStream>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// The ini, the word database and the settings file all use this one password, so `select` can open
// what the fixture made.
const QString kPassword = QStringLiteral("zuvtxjzno");

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SettingsWrite, TheFileIsReadByEveryReader) {
    QTemporaryDir dir;
    const QString scrambled = dir.path() + "/daradiraz.dae";
    SettingsWriter::Write(scrambled, kPassword, 3, 12);
    const QString path = dir.path() + "/copy.mdb";
    ASSERT_TRUE(QFile::copy(scrambled, path));
    // The writer leaves its file scrambled and the readers below want it plain. The same call
    // works in both directions, as SetUp uses it to scramble. It changes the file in place, so it
    // is run on a copy.
    mdu_MyCrypto::ScrambleFile(path);

    MdbTableReader reader;
    const auto rows = reader.Read(path, kPassword, "FeatureTable");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(*rows[0].value("LastBook"), "3");
    EXPECT_EQ(*rows[0].value("LastUnit"), "12");
    if (HaveTool("mdb-export")) EXPECT_EQ(ExportTable(path, "FeatureTable"), "LastBook,LastUnit\n3,12\n");

    // The strict reader: row count, rows through the usage map, every data page mapped,
    // and the global map free from the end of the file on.
    const JetDump d(path);
    ASSERT_TRUE(d.ok());
    const auto t = d.TableNamed("FeatureTable");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rowCount, 1u);
    const auto jetRows = d.Rows(*t);
    ASSERT_EQ(jetRows.size(), 1u);
    EXPECT_EQ(jetRows[0].values[0].toInt(), 3);
    EXPECT_EQ(jetRows[0].values[1].toInt(), 12);
    // In a Jet file a data page starts with 0x01 and holds its table's definition page at offset
    // 4. Pages are collected in rising order, and the vectors compare in order, so the usage map
    // must list the same pages in the same sequence.
    std::vector<uint32_t> owning;
    for (int p = 0; p < d.PageCount(); ++p) {
        const QByteArray page = d.Page(p);
        if (page[0] == 0x01 && *reinterpret_cast<const uint32_t*>(page.constData() + 4) == t->page)
            owning.push_back(p);
    }
    EXPECT_EQ(d.MapPages(t->usedMap), owning);
    const auto free = d.GlobalFreePages();
    ASSERT_FALSE(free.empty());
    // Pages count from 0: in a file of 20 pages the last is 19, so the first free page must be 20.
    EXPECT_EQ(free.front(), static_cast<uint32_t>(d.PageCount()));

    QString why;
    const QJsonObject seen = ReadWithMdbReader(path, &why);
    // Without an answer from the outside reader the test ends here with the reason, and the checks
    // below do not run.
    if (seen.isEmpty()) return MissingReference(why.toStdString());
    EXPECT_EQ(seen["password"].toString(), kPassword);
    const QJsonArray mdbRows = seen["tables"].toObject()["FeatureTable"].toObject()["rows"].toArray();
    ASSERT_EQ(mdbRows.size(), 1);
    EXPECT_EQ(mdbRows[0].toObject()["LastBook"].toInt(), 3);
    EXPECT_EQ(mdbRows[0].toObject()["LastUnit"].toInt(), 12);
}

// Each test gets its own output folder, with the settings at book 1, unit 1. The tests then select
// book 2, unit 3, so a successful write really changes the file.
class Select : public ::testing::Test {
protected:
    void SetUp() override {
        out_ = dir_.path() + "/out";
        QDir().mkpath(out_);
        QFile ini(out_ + "/wordstudy.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("WordDatabaseName=ljyword\nDatabasePassword=" + kPassword +
                   "\nMakerHomePage=https://qhedu.test/\nMakerWebHost=qhedu.test\n")
                      .toUtf8());
        ini.close();
        // The second word lies in book 2, unit 3, the place the tests select.
        WriteWordDatabase(out_ + "/ljyword.dae", {{1, 1, 1, 0, "apple", "a"}, {2, 3, 1, 0, "pear", "b"}},
                          kPassword);
        mdu_MyCrypto::ScrambleFile(out_ + "/ljyword.dae");
        SettingsWriter::Write(out_ + "/daradiraz.dae", kPassword, 1, 1);
    }
    // The hook is static and outlives the test object. A test that stops early would otherwise
    // leave its hook, with references to dead locals, to the next one.
    void TearDown() override { SettingsWriter::SetFileOperationHook({}); }
    int Cli(const QStringList& args, QString* err) {
        QString o;
        QTextStream so(&o), se(err);
        return WordpackCli(so, se, QString()).Run(args);
    }
    // Hidden files count, so a temporary file with a leading dot is noticed. Folders do not.
    // Sorting by name lets two listings be compared directly.
    QStringList Files() const {
        return QDir(out_).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QTemporaryDir dir_;
    QString out_;
};

TEST_F(Select, NoFailureLeavesATemporaryOrPlainFile) {
    const QStringList files = Files();
    const QByteArray before = Bytes(out_ + "/daradiraz.dae");
    for (const char* failAt : {"create", "write", "rename"}) {
        SCOPED_TRACE(failAt);
        // Throwing from the hook stops the write at the named step. The lambda holds failAt by
        // reference and is replaced in the next round.
        SettingsWriter::SetFileOperationHook([&](const char* op, const QString&) {
            if (std::strcmp(op, failAt) == 0) throw StoreError(QStringLiteral("injected failure"));
        });
        QString err;
        EXPECT_EQ(Cli({"select", out_, "--book", "2", "--unit", "3"}, &err), 1);
        EXPECT_TRUE(err.contains("injected failure")) << err.toStdString();
        EXPECT_EQ(Files(), files);
        EXPECT_EQ(Bytes(out_ + "/daradiraz.dae"), before);
    }
    // The same command without the hook must succeed, which shows that the injected error caused
    // the failures above.
    SettingsWriter::SetFileOperationHook({});
    QString err;
    EXPECT_EQ(Cli({"select", out_, "--book", "2", "--unit", "3"}, &err), 0) << err.toStdString();
    EXPECT_EQ(Files(), files);
}

TEST_F(Select, CannotReplaceNamesTheSystemsReason) {
    // A folder in the settings database's place: the rename over it fails.
    QFile::remove(out_ + "/daradiraz.dae");
    // The inner folder keeps the target from being empty. On POSIX systems, renaming a file over a
    // folder fails with EISDIR, whose text is looked for below.
    QDir().mkpath(out_ + "/daradiraz.dae/inside");
    QString err;
    EXPECT_EQ(Cli({"select", out_, "--book", "2", "--unit", "3"}, &err), 1);
    EXPECT_TRUE(err.contains("Cannot replace")) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromLocal8Bit(std::strerror(EISDIR)))) << err.toStdString();
    // daradiraz.dae is a folder now and so is not listed; a leftover temporary file would be.
    EXPECT_EQ(Files(), (QStringList{"ljyword.dae", "wordstudy.ini"}));
}

}  // namespace
}  // namespace ws::test
