// SPDX-License-Identifier: GPL-3.0-or-later
// The README's school set-up, run as a new administrator would type it: its code blocks,
// taken from the README itself, against a server of the test's own. Only the server's
// address and port are changed (to 127.0.0.1 and the test server's); `sudo -u postgres`
// reaches the test server as its owner.
#include "pgserver.h"

#include "progress/answerlog.h"
#include "progress/progressstore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace ws {
namespace {

struct Block {
    enum { Conf, PassFile, Commands } kind;
    QStringList lines;
};

// The indented code blocks of the README's section on a school server, in order.
std::vector<Block> SetUpBlocks() {
    QFile f(QStringLiteral(WS_SOURCE_DIR "/README.md"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("\n## A class on a school server"));
    const qsizetype end = text.indexOf(QStringLiteral("\n**What happens offline.**"), start);
    std::vector<Block> blocks;
    QStringList current;
    const auto close = [&] {
        if (current.isEmpty()) return;
        static const QRegularExpression passLine(QStringLiteral("^[^ :]+:[0-9]+:[^:]+:[^:]+:[^:]+$"));
        Block b{Block::Commands, current};
        if (current.first() == QLatin1String("[server]")) b.kind = Block::Conf;
        else if (current.size() == 1 && passLine.match(current.first()).hasMatch()) b.kind = Block::PassFile;
        blocks.push_back(b);
        current.clear();
    };
    for (const QString& line : text.mid(start, end - start).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("       ")) && !line.trimmed().isEmpty()) {
            current << line.mid(7);
        } else {
            close();
        }
    }
    close();
    return blocks;
}

class ReadmeSetUp : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        server_ = test::PgServer::Shared(&why);
        ASSERT_TRUE(server_) << why.toStdString();
        // The commands find the server's programs, and the two the README names.
        Shim(QStringLiteral("sudo"),
             QStringLiteral("#!/bin/sh\n[ \"$1\" = -u ] && shift 2\n"
                            "PGHOST='%1' PGPORT=%2 PGUSER=%3 exec \"$@\"\n")
                 .arg(server_->socketFolder())
                 .arg(server_->port())
                 .arg(QString::fromLatin1(test::PgServer::kOwner)));
        Shim(QStringLiteral("wordstudy"),
             QStringLiteral("#!/bin/sh\nexec '" WS_BINARY_DIR "/app/wordstudy' \"$@\"\n"));
    }
    void Shim(const QString& name, const QString& script) {
        QFile f(shims_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString Here(QString text) const {
        return text.replace(QStringLiteral("10.0.0.5"), QStringLiteral("127.0.0.1"))
            .replace(QStringLiteral(":5432:"), QStringLiteral(":%1:").arg(server_->port()))
            .replace(QStringLiteral("port=5432"), QStringLiteral("port=%1").arg(server_->port()));
    }
    // One command in `home` (or as the server's administrator, for `sudo`), the passwords it
    // asks for typed on its input.
    void Run(const QString& command, const QString& home) {
        QString typed;
        static const QRegularExpression asks(QStringLiteral("(?:--pwprompt (\\S+)|\\\\password (\\w+))"));
        if (const auto m = asks.match(command); m.hasMatch()) {
            const QString role = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            ASSERT_TRUE(passwords_.count(role)) << "no password for " << role.toStdString();
            typed = passwords_[role] + QLatin1Char('\n') + passwords_[role] + QLatin1Char('\n');
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* key : {"PGPASSFILE", "PGHOST", "PGPORT", "PGUSER", "PGDATABASE"})
            env.remove(QString::fromLatin1(key));
        // The README's server listens on PostgreSQL's own port, which psql takes unsaid.
        env.insert(QStringLiteral("PGPORT"), QString::number(server_->port()));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), home + QStringLiteral("/etc"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("PATH"), shims_.path() + QLatin1Char(':') + server_->binFolder() +
                                               QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home);
        // No terminal: the prompts read what is typed here.
        p.start(QStringLiteral("setsid"), {QStringLiteral("--wait"), QStringLiteral("bash"),
                                           QStringLiteral("-c"), Here(command)});
        p.write(typed.toUtf8());
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(60000)) << command.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << command.toStdString() << "\n"
                                   << p.readAllStandardOutput().toStdString()
                                   << p.readAllStandardError().toStdString();
    }

    test::PgServer* server_ = nullptr;
    QTemporaryDir shims_;
    std::map<QString, QString> passwords_;  // as the README's password files give them
};

TEST_F(ReadmeSetUp, TheSchoolStepsWorkAsWritten) {
    const std::vector<Block> blocks = SetUpBlocks();
    ASSERT_GE(blocks.size(), 8u);
    for (const Block& b : blocks)
        if (b.kind == Block::PassFile) {
            const QStringList f = b.lines.first().split(QLatin1Char(':'));
            passwords_[f[3]] = f[4];
        }
    QString conf;
    QTemporaryDir computers;
    QString home = computers.filePath(QStringLiteral("server"));
    QDir().mkpath(home);
    int homes = 0;
    bool answered = false;
    for (const Block& b : blocks) {
        switch (b.kind) {
        case Block::Conf:
            conf = b.lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
            break;
        case Block::PassFile: {
            // Each password file is another computer's: the administrator's, a class
            // computer's, the teacher's (whose server.conf names the teacher's role).
            home = computers.filePath(QStringLiteral("computer%1").arg(++homes));
            QDir().mkpath(home + QStringLiteral("/.config/wordstudy"));
            const QString role = b.lines.first().split(QLatin1Char(':'))[3];
            QString own = conf;
            if (own.contains(QStringLiteral("teacher=") + role))
                own.replace(QRegularExpression(QStringLiteral("(?m)^user=.*$")), QStringLiteral("user=") + role);
            QFile c(home + QStringLiteral("/.config/wordstudy/server.conf"));
            ASSERT_TRUE(c.open(QIODevice::WriteOnly));
            c.write(Here(own).toUtf8());
            c.close();
            QFile pass(home + QStringLiteral("/.pgpass"));
            ASSERT_TRUE(pass.open(QIODevice::WriteOnly));
            pass.write(Here(b.lines.first() + QLatin1Char('\n')).toUtf8());
            pass.close();
            pass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            break;
        }
        case Block::Commands:
            for (const QString& command : b.lines) {
                // A class computer sends what a child answered there.
                if (command.contains(QStringLiteral("--sync")) && !answered) {
                    const QString data = home + QStringLiteral("/.local/share/wordstudy");
                    QDir().mkpath(data);
                    ProgressStore store(data + QStringLiteral("/progress.sqlite"));
                    ASSERT_TRUE(store.Open());
                    ProgressRound round{RoundKey{Activity::UnitTest, 1, 1, 4}, {}};
                    for (Outcome o : {Outcome::Right, Outcome::Right, Outcome::Wrong, Outcome::Right})
                        ASSERT_TRUE(store.log().Record(round, Answer{QDateTime::currentDateTimeUtc(), 1,
                                                                     QStringLiteral("cat"), QStringLiteral("猫"),
                                                                     o, {}, false, {}}));
                    answered = true;
                }
                Run(command, home);
                if (HasFailure()) return;
            }
            break;
        }
    }
    ASSERT_TRUE(answered);
    // The teacher's CSV, written where the teacher's command ran.
    QFile csv(home + QStringLiteral("/三年二班.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("\"75%\"")));
}

}  // namespace
}  // namespace ws
