// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/appsettings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "store/appfolder.h"
#include "store/storeerror.h"
#include "storetest.h"

namespace ws::test {
namespace {

// The text holds what the loader must cope with: a byte order mark before the first line, a
// comment, a blank line, CRLF line ends, and a value with a space and a second equals sign.
const char kComplete[] =
    "\xEF\xBB\xBF# written by wordpack\r\n"
    "WordDatabaseName=ljyword\r\n"
    "DatabasePassword=se cret=1\r\n"
    "\r\n"
    "MakerHomePage=https://www.lanju-edu.example/\r\n"
    "MakerWebHost=www.lanju-edu.example\r\n";

TEST(AppSettings, LoadsTheFourSettings) {
    QTemporaryDir tmp;
    WriteBytes(tmp.path() + "/WordStudy.INI", kComplete);  // names match in any case
    const AppSettings s = AppSettings::Load(AppFolder(tmp.path()));
    EXPECT_EQ(s.WordDatabaseName, "ljyword");
    // The line is split at its first equals sign, so the value keeps the later one, and the
    // carriage return is not part of it.
    EXPECT_EQ(s.DatabasePassword, "se cret=1");
    EXPECT_EQ(s.MakerHomePage, "https://www.lanju-edu.example/");
    EXPECT_EQ(s.MakerWebHost, "www.lanju-edu.example");
}

TEST(AppSettings, AMissingFileOrKeyIsAnErrorThatNamesIt) {
    struct Case {
        const char* name;
        QByteArray file;  // empty: no file at all
        QString mustName;
    };
    // Cuts from the key's first occurrence through the next newline, so the whole line goes and
    // the others stay intact. The key must occur in the text. The lambda returns a copy, so the
    // reference from remove() does not outlive the local array.
    auto without = [](const char* key) {
        QByteArray b(kComplete);
        const int at = b.indexOf(key);
        return b.remove(at, b.indexOf('\n', at) - at + 1);
    };
    const Case cases[] = {
        {"no file", {}, "wordstudy.ini"},
        {"no database name", without("WordDatabaseName"), "WordDatabaseName"},
        {"no password", without("DatabasePassword"), "DatabasePassword"},
        {"no home page", without("MakerHomePage"), "MakerHomePage"},
        {"no web host", without("MakerWebHost"), "MakerWebHost"},
        {"a commented-out key", QByteArray(kComplete).replace("MakerWebHost", "#MakerWebHost"),
         "MakerWebHost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the "no file" case really has none.
        QTemporaryDir tmp;
        if (!c.file.isEmpty()) WriteBytes(tmp.path() + "/wordstudy.ini", c.file);
        try {
            AppSettings::Load(AppFolder(tmp.path()));
            ADD_FAILURE() << "no error";
        } catch (const StoreError& e) {
            EXPECT_TRUE(e.message().contains(c.mustName)) << e.what();
            // An error may name the missing key but must not quote the password, even when the
            // file holds one.
            EXPECT_FALSE(e.message().contains("se cret")) << e.what();
        }
    }
}

}  // namespace
}  // namespace ws::test
