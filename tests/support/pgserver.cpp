// SPDX-License-Identifier: GPL-3.0-or-later
#include "pgserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace ws::test {

namespace {

// Runs a throwaway PostgreSQL server for tests by driving the server's own command-line programs.
// The constructor goes through steps that each need the one before, and gives up at the first
// failure with the reason in unavailable_. From then on dir_, port_ and running_ are the shared
// state: Start and Stop hand them to pg_ctl, and the database, role and backend helpers all send
// their SQL through Psql, which needs the server up. Shared wraps one such object for the whole
// process and starts it again if a test left it stopped.
constexpr const char* kPackage = "Debian package postgresql";

// The newest installed server's programs (Debian keeps them per major version).
QString FindBin() {
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, since as text "9" would come before "16" in a newest-first order. A
    // folder name that is no number counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString bin = lib.filePath(v + QStringLiteral("/bin"));
        // A version folder may hold client programs only, so one without an executable initdb is
        // passed over for the next older.
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()) return bin;
    }
    return {};
}

// A port nobody listens on now; the small race with another process is covered by the
// retry in Start().
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back. The socket is
    // closed before returning so the server can bind the same number; 0 comes back when any call
    // fails.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

}  // namespace

// The server's socket also lives in this folder, and the system limits a socket path to roughly a
// hundred bytes, so the name is kept short.
PgServer::PgServer() : dir_(QDir::tempPath() + QStringLiteral("/ws-pg-XXXXXX")) {
    bin_ = FindBin();
    if (bin_.isEmpty()) {
        unavailable_ = QStringLiteral("no PostgreSQL server installed (%1)").arg(kPackage);
        return;
    }
    if (!dir_.isValid()) {
        unavailable_ = QStringLiteral("no temporary folder");
        return;
    }
    if (::geteuid() == 0) {
        const passwd* pw = ::getpwnam("postgres");
        if (!pw) pw = ::getpwnam("nobody");
        if (!pw) {
            unavailable_ = QStringLiteral("no unprivileged user to run the server as");
            return;
        }
        runAs_ = QString::fromLocal8Bit(pw->pw_name);
        // QTemporaryDir makes the folder for its owner alone, so without the change of owner the
        // unprivileged user could not enter it.
        if (::chown(QFile::encodeName(dir_.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            unavailable_ = QStringLiteral("cannot hand the folder to %1").arg(runAs_);
            return;
        }
    }
    QFile pw(dir_.filePath(QStringLiteral("ownerpw")));
    if (!pw.open(QIODevice::WriteOnly) || pw.write(kOwnerPassword) < 0) {
        unavailable_ = QStringLiteral("cannot write the owner's password file");
        return;
    }
    pw.close();
    // Under root this file still belongs to root while initdb runs as runAs_, which reads it
    // through the "other" permission.
    pw.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadOther);
    QString out;
    // With --no-locale the encoding would default to SQL_ASCII, hence the explicit UTF8; sorting
    // then does not depend on the machine's locale.
    if (!Run(Bin(QStringLiteral("initdb")),
             {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-U"),
              QString::fromLatin1(kOwner), QStringLiteral("--pwfile"), pw.fileName(),
              QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
              QStringLiteral("--no-sync")},
             &out)) {
        unavailable_ = QStringLiteral("initdb failed (%1): %2").arg(kPackage, out);
        return;
    }
    // Each attempt takes a new port, because another process may grab the last one between
    // FreePort closing it and the server binding it.
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
        port_ = FreePort();
        Start();
    }
    if (!running_)
        unavailable_ = QStringLiteral("the PostgreSQL server did not start (%1): %2")
                           .arg(kPackage, unavailable_);
}

PgServer::~PgServer() {
    // The members are destroyed after this body, so the server is down before dir_ deletes its
    // data. Nothing is kept, so the quick immediate mode will do.
    if (running_) Stop(true);
}

QString PgServer::Bin(const QString& tool) const { return bin_ + QLatin1Char('/') + tool; }

bool PgServer::Run(const QString& program, const QStringList& args, QString* output,
                   int timeoutMs) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (runAs_.isEmpty()) {
        p.start(program, args);
    } else {
        // setpriv replaces itself with the program, so the exit code checked below is the
        // program's own.
        p.start(QStringLiteral("setpriv"),
                QStringList{QStringLiteral("--reuid=") + runAs_, QStringLiteral("--regid=") + runAs_,
                            QStringLiteral("--clear-groups"), program} +
                    args);
    }
    const bool finished = p.waitForStarted() && p.waitForFinished(timeoutMs);
    // The process is reaped before its output is read, so a timeout still yields what it printed.
    if (!finished) p.kill(), p.waitForFinished();
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PgServer::Start() {
    if (running_) return true;
    const QString opts = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off"
                                        " -c max_connections=200")
                             .arg(port_)
                             .arg(dir_.path());
    // pg_ctl waits up to 30 seconds for the server to answer, less than Run's 60, so its own
    // message about a slow start reaches unavailable_. port_ is unchanged by a restart, so clients
    // can reconnect.
    running_ = Run(Bin(QStringLiteral("pg_ctl")),
                   {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-l"),
                    dir_.filePath(QStringLiteral("log")), QStringLiteral("-w"), QStringLiteral("-t"),
                    QStringLiteral("30"), QStringLiteral("-o"), opts, QStringLiteral("start")},
                   &unavailable_);
    if (running_) unavailable_.clear();
    return running_;
}

bool PgServer::Stop(bool immediate) {
    if (!running_) return true;
    const bool ok = Run(Bin(QStringLiteral("pg_ctl")),
                        {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")),
                         QStringLiteral("-m"),
                         immediate ? QStringLiteral("immediate") : QStringLiteral("fast"),
                         QStringLiteral("-w"), QStringLiteral("stop")});
    // A failed stop leaves running_ true, so the destructor tries again.
    running_ = !ok;
    return ok;
}

bool PgServer::Psql(const QString& sql, const QString& database, QString* output) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A host that begins with a slash is taken as a socket folder. ON_ERROR_STOP turns a failed
    // statement into a non-zero exit, and -q, -A and -t leave bare values that TerminateBackends
    // can parse.
    p.start(Bin(QStringLiteral("psql")),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
             QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
             dir_.path(), QStringLiteral("-p"), QString::number(port_), QStringLiteral("-U"),
             QString::fromLatin1(kOwner), QStringLiteral("-d"), database});
    if (!p.waitForStarted()) return false;
    p.write(sql.toUtf8());
    // psql reads its script until end of input; left open, it would wait until the timeout.
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(60000);
    if (output) *output = QString::fromUtf8(p.readAll()).trimmed();
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PgServer::CreateDatabase(const QString& name) const {
    // CREATE DATABASE cannot run in a transaction block; from standard input psql sends the two
    // statements separately.
    return Psql(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE);"
                               " CREATE DATABASE \"%1\";")
                    .arg(name));
}

bool PgServer::SetPassword(const QString& role, const QString& password) const {
    return Psql(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname ="
                               " '%1') THEN CREATE ROLE \"%1\" LOGIN; END IF; END $$;"
                               " ALTER ROLE \"%1\" LOGIN PASSWORD '%2';")
                    .arg(role, password));
}

QString PgServer::WritePassFile(const QStringList& roles, const QString& password) const {
    const QString path = dir_.filePath(QStringLiteral("pgpass"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    for (const QString& role : roles)
        // Any port of 127.0.0.1: a test may put a forwarder of its own before the server.
        f.write(QStringLiteral("127.0.0.1:*:*:%1:%2\n").arg(role, password).toUtf8());
    f.close();
    // libpq ignores a password file that others may read.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Set for the whole test process, so connections and child programs started later see it, and
    // a second call replaces the earlier roles.
    qputenv("PGPASSFILE", QFile::encodeName(path));
    return path;
}

// Returns -1 when the query fails, so 0 means there was no backend to end. Leaving out its own pid
// matters when `database` is "postgres", where the query itself runs.
int PgServer::TerminateBackends(const QString& database) const {
    QString out;
    if (!Psql(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
                             " WHERE datname = '%1' AND pid <> pg_backend_pid();")
                  .arg(database),
              QStringLiteral("postgres"), &out))
        return -1;
    return out.toInt();
}

PgServer* PgServer::Shared(QString* why) {
    static std::unique_ptr<PgServer> server = std::make_unique<PgServer>();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        *why = QStringLiteral("Qt's PostgreSQL driver is missing (Debian package libqt6sql6-psql)");
        return nullptr;
    }
    // A failed setup is not retried: later tests get the same reason at once.
    if (!server->unavailable().isEmpty()) {
        *why = server->unavailable();
        return nullptr;
    }
    if (!server->running() && !server->Start()) {
        *why = server->unavailable();
        return nullptr;
    }
    return server.get();
}

}  // namespace ws::test
