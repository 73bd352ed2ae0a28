// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/appfolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "storetest.h"

namespace ws::test {
namespace {

// Path takes either slash, drops one at the start or end, and matches one component at a time
// against what is on disk: "/apppics/BOOKICON.jpg" first finds AppPics, then bookicon.jpg inside
// it.
TEST(AppFolder, ResolvesEveryComponentWithoutRegardToCase) {
    QTemporaryDir tmp;
    const QString r = tmp.path();
    QDir().mkpath(r + "/AppPics");
    QDir().mkpath(r + "/Pics");
    // Shares its first letters with "Pics", so a lookup that matched by prefix could land here.
    QDir().mkpath(r + "/pics2");
    WriteBytes(r + "/AppPics/bookicon.jpg", "x");
    WriteBytes(r + "/Pics/Apple.jpg", "x");
    // This needs a case-sensitive file system, where it is a second file beside Apple.jpg and the
    // lookup has to choose between the two.
    WriteBytes(r + "/Pics/apple.JPG", "x");
    const AppFolder folder(r);
    const std::pair<QString, QString> cases[] = {
        {"\\pics\\", r + "/Pics"},
        {"\\Pics\\Apple.jpg", r + "/Pics/Apple.jpg"},  // the exact spelling wins
        {"/apppics/BOOKICON.jpg", r + "/AppPics/bookicon.jpg"},
        {"apppics\\bookicon.jpg", r + "/AppPics/bookicon.jpg"},
        {"\\pics\\new.jpg", r + "/Pics/new.jpg"},  // no match: kept as given
        {"\\nofolder\\Pics", r + "/nofolder/Pics"},
        {"", r},
    };
    for (const auto& [relative, want] : cases)
        EXPECT_EQ(folder.Path(relative), want) << relative.toStdString();
    EXPECT_TRUE(folder.Exists("\\APPPICS\\bookicon.JPG"));
    // Path gives a result for a missing file too, so a caller that needs the file to be there has
    // to ask Exists.
    EXPECT_FALSE(folder.Exists("\\AppPics\\gameicon.jpg"));
}

// A safe name is not empty, not "." or "..", and holds no slash, backslash or null character. The
// backslash is refused because Path reads it as a separator.
TEST(AppFolder, SafeNamesAreOnePlainComponent) {
    // The last name is built with its length, 3; without it the string would end at the null and
    // become "a", which is safe.
    const std::pair<QString, bool> cases[] = {
        {"apple", true},
        {"ice cream", true},
        {" a ", true},
        {"...", true},
        {"苹果", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"/", false},
        {QString(QChar(0)), false},
        {QString::fromUtf16(u"a\0b", 3), false},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(AppFolder::IsSafeName(name), safe) << name.toStdString();
}

// The reader and the tip window check pictures the way the conversions reach them: a link
// in place of a content file is a missing file, whatever it points at. Exists keeps
// following links, for the packer's reading of a teacher's source folder.
TEST(AppFolder, AContentFileIsARegularFileReachedWithoutALink) {
    QTemporaryDir tmp, outside;
    const QString r = tmp.path();
    const QString o = outside.path();
    QDir().mkpath(r + "/Pics");
    QDir().mkpath(o + "/folder");
    QDir().mkpath(o + "/pics");
    WriteBytes(r + "/Pics/real.jpg", PlainJpeg(300));
    WriteBytes(r + "/Pics/other.jpg", PlainJpeg(300));
    WriteBytes(o + "/plain.jpg", PlainJpeg(300));
    WriteBytes(o + "/scrambled.pet", Scrambled(PlainJpeg(300)));
    WriteBytes(o + "/pics/w.jpg", PlainJpeg(300));
    // A failed assertion returns from the lambda alone; the test itself goes on.
    const auto link = [](const QString& target, const QString& at) {
        const QByteArray to = QFile::encodeName(target), link = QFile::encodeName(at);
        ASSERT_EQ(::symlink(to.constData(), link.constData()), 0);
    };
    link(o + "/plain.jpg", r + "/Pics/toplain.jpg");
    link(o + "/scrambled.pet", r + "/Pics/toscrambled.jpg");
    link(o + "/folder", r + "/Pics/tofolder.jpg");
    link(o + "/none.jpg", r + "/Pics/dangling.jpg");
    // A relative target is resolved from the link's own folder, so this one stays inside Pics, and
    // it is still no content file.
    link("other.jpg", r + "/Pics/toother.jpg");
    link(o + "/pics", r + "/linkedpics");
    QDir().mkpath(r + "/Pics/folder.jpg");
    const AppFolder folder(r);
    struct Case {
        const char* relative;
        bool contentFile, exists;
    };
    // The dangling link is false in both columns, since Exists follows it and finds nothing there.
    const Case cases[] = {
        {"Pics/real.jpg", true, true},
        {"pics\\REAL.JPG", true, true},
        {"Pics/missing.jpg", false, false},
        {"Pics/folder.jpg", false, true},
        {"Pics/toplain.jpg", false, true},
        {"Pics/toscrambled.jpg", false, true},
        {"Pics/tofolder.jpg", false, true},
        {"Pics/dangling.jpg", false, false},
        {"Pics/toother.jpg", false, true},
        {"linkedpics/w.jpg", false, true},  // a link on the way below the root
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folder.IsContentFile(c.relative), c.contentFile) << c.relative;
        EXPECT_EQ(folder.Exists(c.relative), c.exists) << c.relative;
    }
    EXPECT_TRUE(QFileInfo(r + "/Pics/toplain.jpg").isSymLink());
}

}  // namespace
}  // namespace ws::test
