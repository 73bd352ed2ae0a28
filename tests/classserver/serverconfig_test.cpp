// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/serverconfig.h"
#include "classserver/sqlname.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws {
namespace {

// Checks which server.conf texts ServerConfig::Load accepts, and which role names UsableRoleName
// accepts. Each row of the first table is written to a temporary file and loaded, and the result
// is compared with the row's verdict and, for a rejected file, with a piece of the error. Two
// plain tests add a value holding a comma and a file that isn't there. The second table is
// simpler: a name goes in and a yes or no comes out.
struct ConfigCase {
    const char* name;
    const char* text;
    bool usable;
    const char* errorHas;  // a part of the error, when not usable
};

class ServerConfigLoad : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ServerConfigLoad, UsesOnlyACompleteFileWithoutPassword) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.conf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().text);
    f.close();
    QString error;
    const auto config = ServerConfig::Load(path, &error);
    // The error is printed when the verdict is wrong, so a file rejected by mistake says why.
    EXPECT_EQ(config.has_value(), GetParam().usable) << error.toStdString();
    if (GetParam().usable) {
        EXPECT_TRUE(error.isEmpty());
        // Every usable row must therefore carry this very class name, or it fails here although it
        // loaded.
        EXPECT_EQ(config->className, QStringLiteral("三年二班"));
    } else {
        // The expected piece can be Chinese, so it is decoded as UTF-8 and not as Latin-1.
        EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().errorHas))) << error.toStdString();
        // No password may reach a message.
        EXPECT_FALSE(error.contains(QStringLiteral("s3cret")));
    }
}

// Each rejected row spoils an otherwise complete file in one way, so the error can only be about
// that. The piece expected of the two trailing comments means "on a line of its own". The function
// at the end turns a row's name into the test's name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, ServerConfigLoad,
    ::testing::Values(
        ConfigCase{"complete",
                   "[server]\nhost=10.0.0.5\nport=5433\ndbname=school\nuser=c2\n"
                   "class=三年二班\nsslmode=require\n",
                   true, ""},
        ConfigCase{"default_port_and_sslmode",
                   "[server]\nhost=db\ndbname=school\nuser=c2\nclass=三年二班\n", true, ""},
        ConfigCase{"password_refused",
                   "[server]\nhost=db\ndbname=school\nuser=c2\nclass=三年二班\npassword=s3cret\n",
                   false, ".pgpass"},
        ConfigCase{"no_class", "[server]\nhost=db\ndbname=school\nuser=c2\n", false, "class"},
        ConfigCase{"port_not_a_number",
                   "[server]\nhost=db\nport=54x\ndbname=school\nuser=c2\nclass=三年二班\n", false,
                   "port"},
        ConfigCase{"comments_on_their_own_lines",
                   "# the class's server\n[server]\n  ; the school's address\nhost=db\n"
                   "dbname=school\n# the role the computers log in as\nuser=c2\nclass=三年二班\n",
                   true, ""},
        ConfigCase{"comment_after_a_value",
                   "[server]\nhost=db\ndbname=school\nuser=c2\nclass=三年二班\n"
                   "sslmode=prefer            # require where the network needs it\n",
                   false, "单独占一行"},
        ConfigCase{"semicolon_comment_after_a_value",
                   "[server]\nhost=db\ndbname=school\nuser=c2 ; the role\nclass=三年二班\n",
                   false, "单独占一行"},
        ConfigCase{"password_in_capitals_refused",
                   "[server]\nhost=db\ndbname=school\nuser=c2\nclass=三年二班\nPassWord=s3cret\n",
                   false, ".pgpass"},
        ConfigCase{"password_in_another_group_refused",
                   "[server]\nhost=db\ndbname=school\nuser=c2\nclass=三年二班\n[other]\npassword=s3cret\n",
                   false, ".pgpass"},
        ConfigCase{"teacher_reads_unknown",
                   "[server]\nhost=db\ndbname=school\nuser=c2\nclass=三年二班\nteacher_reads=all\n",
                   false, "teacher_reads"},
        ConfigCase{"sslmode_smuggling_options",
                   "[server]\nhost=db\ndbname=school\nuser=c2\nclass=三年二班\n"
                   "sslmode=\"disable host=evil\"\n",
                   false, "sslmode"}),
    [](const auto& info) { return std::string(info.param.name); });

// A class name with a comma is one name, as it was typed.
TEST(ServerConfigLoad, AValueWithACommaStaysOneValue) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.conf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The comma is followed by a space, which has to survive as well. The file also carries the
    // accepted teacher_reads value, where the table above has one that is rejected.
    f.write("[server]\nhost=db\ndbname=school\nuser=c2\nclass=三年二班, 下午\nteacher_reads=school\n");
    f.close();
    QString error;
    const auto config = ServerConfig::Load(path, &error);
    ASSERT_TRUE(config) << error.toStdString();
    EXPECT_EQ(config->className, QStringLiteral("三年二班, 下午"));
    EXPECT_TRUE(config->teacherReadsSchool);
}

TEST(ServerConfigLoad, MissingFileMeansNoClass) {
    // Starts with text in it, so the test shows that Load clears the message when the file is
    // missing, and doesn't merely leave it alone.
    QString error = QStringLiteral("stale");
    EXPECT_FALSE(ServerConfig::Load(QStringLiteral("/nonexistent/server.conf"), &error));
    EXPECT_TRUE(error.isEmpty());
    // An empty path also gives no config; what the message holds then is not checked.
    EXPECT_FALSE(ServerConfig::Load(QString(), &error));
}

struct NameCase {
    const char* name;
    const char* role;
    bool usable;
};

class RoleNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(RoleNames, RefusesWhatPostgreSqlWouldNot) {
    EXPECT_EQ(UsableRoleName(QString::fromUtf8(GetParam().role)), GetParam().usable);
}

// PostgreSQL keeps the pg_ prefix for its own roles and by default limits a name to 63 bytes, not
// characters: 三年二班电脑 is 6 characters but 18 bytes in UTF-8, so it fits.
INSTANTIATE_TEST_SUITE_P(
    Names, RoleNames,
    ::testing::Values(NameCase{"plain", "class_2", true}, NameCase{"chinese", "三年二班电脑", true},
                      NameCase{"empty", "", false}, NameCase{"reserved_prefix", "pg_admin", false},
                      NameCase{"sixty_four_bytes",
                               "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws
