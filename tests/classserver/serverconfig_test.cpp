// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/serverconfig.h"
#include "classserver/sqlname.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws {
namespace {

// Feeds small config texts and role names through the server settings code and checks which are
// accepted. Each config case is written to a real file, because Load takes a path, and its result
// is judged together with the error text. A refused file must give an error naming the cause,
// while a missing file gives neither a config nor an error. Role names go straight to
// UsableRoleName.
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
    // Closing writes out the buffered text, so that Load finds the whole file.
    f.close();
    QString error;
    const auto config = ServerConfig::Load(path, &error);
    EXPECT_EQ(config.has_value(), GetParam().usable) << error.toStdString();
    if (GetParam().usable) {
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(config->className, QStringLiteral("三年二班"));
    } else {
        // The expected part ties the refusal to its cause, so a file refused for some other reason
        // fails here.
        EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().errorHas))) << error.toStdString();
        // No password may reach a message.
        EXPECT_FALSE(error.contains(QStringLiteral("s3cret")));
    }
}

// Each refused text differs from the usable one with default port and sslmode in a single line:
// one added, or the class left out.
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
        ConfigCase{"sslmode_smuggling_options",
                   "[server]\nhost=db\ndbname=school\nuser=c2\nclass=三年二班\n"
                   "sslmode=\"disable host=evil\"\n",
                   false, "sslmode"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServerConfigLoad, MissingFileMeansNoClass) {
    // The old text shows that Load empties the error itself when the file is missing.
    QString error = QStringLiteral("stale");
    EXPECT_FALSE(ServerConfig::Load(QStringLiteral("/nonexistent/server.conf"), &error));
    EXPECT_TRUE(error.isEmpty());
    // An empty path also yields no config.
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

// PostgreSQL keeps at most 63 bytes of a name and reserves the pg_ prefix. The limit is in bytes:
// the six Chinese characters take 18 in UTF-8.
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
