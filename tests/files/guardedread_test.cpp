// SPDX-License-Identifier: GPL-3.0-or-later
// The guarded read a word's picture takes: one file of a folder below the content folder,
// read whole, letter case aside; a link, a folder, a fifo or nothing under its name is no file.
#include "files/nofollow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace ws::nofollow {
namespace {

enum class Put { File, Link, Folder, Fifo, Nothing, LinkedFolder };

struct ReadCase {
    const char* name;
    Put put;
    const char* asked;  // the name asked for
    bool read;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
class GuardedRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GuardedRead, ReadsOnlyAFileOfItsOwn) {
    const ReadCase& c = GetParam();
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/content";
    ASSERT_TRUE(QDir().mkpath(root + "/Pics"));
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/elsewhere"));
    const QString secret = tmp.path() + "/elsewhere/secret.pet";
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not the pack's");
    }
    QString dir = root + "/Pics";
    const QString entry = dir + "/Apple.pet";
    switch (c.put) {
    case Put::File: {
        QFile f(entry);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x01\x02picture", 9));
        break;
    }
    case Put::Link:
        ASSERT_TRUE(QFile::link(secret, entry));
        break;
    case Put::Folder:
        ASSERT_TRUE(QDir().mkpath(entry));
        break;
    case Put::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
        break;
    case Put::LinkedFolder:
        // Pics itself a link to a folder outside the content folder.
        dir = root + "/Linked";
        ASSERT_TRUE(QFile::link(tmp.path() + "/elsewhere", dir));
        break;
    case Put::Nothing:
        break;
    }
    const std::optional<QByteArray> bytes = ReadBelow(root, dir, QString::fromLatin1(c.asked));
    EXPECT_EQ(bytes.has_value(), c.read);
    if (c.read) EXPECT_EQ(*bytes, QByteArray("\x01\x02picture", 9));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuardedRead,
    ::testing::Values(ReadCase{"file", Put::File, "Apple.pet", true},
                      ReadCase{"other_case", Put::File, "apple.PET", true},
                      ReadCase{"link", Put::Link, "Apple.pet", false},
                      ReadCase{"folder", Put::Folder, "Apple.pet", false},
                      ReadCase{"fifo", Put::Fifo, "Apple.pet", false},
                      ReadCase{"missing", Put::Nothing, "Apple.pet", false},
                      ReadCase{"linked_folder", Put::LinkedFolder, "secret.pet", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::nofollow
