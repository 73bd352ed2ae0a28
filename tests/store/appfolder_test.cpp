#include "store/appfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "storetest.h"

namespace ws::test {
namespace {

TEST(AppFolder, ResolvesEveryComponentWithoutRegardToCase) {
    QTemporaryDir tmp;
    const QString r = tmp.path();
    QDir().mkpath(r + "/AppPics");
    QDir().mkpath(r + "/Pics");
    QDir().mkpath(r + "/pics2");
    WriteBytes(r + "/AppPics/bookicon.jpg", "x");
    WriteBytes(r + "/Pics/Apple.jpg", "x");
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
    EXPECT_FALSE(folder.Exists("\\AppPics\\gameicon.jpg"));
}

TEST(AppFolder, SafeNamesAreOnePlainComponent) {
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

}  // namespace
}  // namespace ws::test
