// SPDX-License-Identifier: GPL-3.0-or-later
#include "serverrig.h"

#include "classserver/serverinit.h"

#include <QCryptographicHash>
#include <QSqlError>

namespace ws::test {

namespace {
// Sets up a database per test on the shared server, with two classes and one teacher, and hands
// out connections to it by role. The constructor's steps depend on each other: the database comes
// first, then the owner's password and connection, then InitServer for each class, and last the
// passwords of the class and teacher roles. A step that fails leaves its reason in error_, which
// ok() reads. ServerTest builds one rig per test from the running test's name.
const QString kPassword = QStringLiteral("rig-pw");
}

ServerRig::ServerRig(PgServer& server, const QString& name) : server_(server) {
    // Hashing turns any test name into a short plain one: "t_" and 16 hex digits make 18
    // characters, whatever dots, slashes or length the name had. The same test gets the same
    // database name on every run.
    database_ = QStringLiteral("t_") +
                QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5)
                                        .toHex()
                                        .left(16));
    if (!server_.CreateDatabase(database_)) {
        error_ = QStringLiteral("cannot create the database");
        return;
    }
    server_.WritePassFile({QString::fromLatin1(PgServer::kOwner), QStringLiteral("ws_c2"),
                           QStringLiteral("ws_c3"), QStringLiteral("ws_t")},
                          kPassword);
    server_.SetPassword(QString::fromLatin1(PgServer::kOwner), kPassword);
    QSqlDatabase owner = Connect(QString::fromLatin1(PgServer::kOwner));
    if (!owner.isOpen()) {
        error_ = QStringLiteral("owner cannot connect: ") + owner.lastError().text();
        return;
    }
    for (const ClassSetUp& c : {ClassSetUp{QStringLiteral("三年二班"), QStringLiteral("ws_c2"),
                                           QStringLiteral("ws_t")},
                                ClassSetUp{QStringLiteral("三年三班"), QStringLiteral("ws_c3"),
                                           QStringLiteral("ws_t")}}) {
        // Both classes name ws_t, so the second call has to cope with a teacher role that is
        // already there.
        if (!InitServer(owner, c, &error_)) return;
    }
    // Done last because these roles may not exist until InitServer has run.
    for (const char* role : {"ws_c2", "ws_c3", "ws_t"})
        server_.SetPassword(QString::fromLatin1(role), kPassword);
}

ServerRig::~ServerRig() {
    for (const QString& c : connections_) {
        // The false keeps Qt from reopening the connection just to close it. Copies held by a test
        // must be gone by now, so declare the rig before them.
        QSqlDatabase::database(c, false).close();
        QSqlDatabase::removeDatabase(c);
    }
}

ServerConfig ServerRig::Config(const QString& user, const QString& className) const {
    ServerConfig c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = server_.port();
    c.dbname = database_;
    c.user = user;
    c.className = className;
    c.sslmode = QStringLiteral("disable");
    return c;
}

QSqlDatabase ServerRig::Connect(const QString& user) {
    const QString name = QStringLiteral("rig_%1_%2").arg(database_).arg(connections_.size());
    // Noted before opening, so the destructor also removes a connection that failed to open. The
    // caller has to check isOpen().
    connections_ << name;
    QSqlDatabase d = Config(user).Connection(name);
    d.open();
    return d;
}

QString ServerRig::Scalar(const QString& sql) const {
    QString out;
    // The prefix lets a caller tell a failed statement from a value.
    if (!server_.Psql(sql, database_, &out)) return QStringLiteral("error: ") + out;
    return out;
}

QString CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') +
           QString::fromLatin1(info->name());
}

void ServerTest::SetUp() {
    server_ = PgServer::Shared(&why_);
    if (!server_) return MissingReference(why_.toStdString());
    rig_ = std::make_unique<ServerRig>(*server_, CurrentTestName());
    ASSERT_TRUE(rig_->ok()) << rig_->error().toStdString();
}

}  // namespace ws::test
