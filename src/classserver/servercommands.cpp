// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/servercommands.h"

#include "classserver/answersender.h"
#include "classserver/classreport.h"
#include "classserver/serverconfig.h"
#include "classserver/serverinit.h"
#include "classserver/servertexts.h"
#include "progress/outbox.h"
#include "progress/progressstore.h"

#include <QFileInfo>
#include <QSqlError>

namespace ws {

namespace {

// Runs the server tasks of the command line: sending queued answers, setting up a class and
// writing its report. Each command first gets its settings through Config, which prints the reason
// itself, so a command only has to return 1. Sending works from the local store and its queue,
// while the other two open a named Qt connection and remove it at the end. An empty error text
// from loading means that there is no config file, which has its own message.
std::optional<ServerConfig> Config(QTextStream& err) {
    QString error;
    std::optional<ServerConfig> config = ServerConfig::LoadDefault(&error);
    if (!config) err << (error.isEmpty() ? ServerTexts::NoConfig() : error) << Qt::endl;
    return config;
}

}  // namespace

int SyncCommand(const QString& storePath, QTextStream& out, QTextStream& err) {
    const std::optional<ServerConfig> config = Config(err);
    if (!config) return 1;
    QString error;
    if (!QFileInfo::exists(storePath)) {
        // Nothing recorded here yet, but a sync that never reached the server is none.
        Outbox none(storePath);
        AnswerSender sender(*config, none);
        if (!sender.Reach(&error)) {
            err << error << Qt::endl;
            return 1;
        }
        out << ServerTexts::Sent(0) << Qt::endl;
        return 0;
    }
    // Opened first so an older file is upgraded before the queue reads it.
    ProgressStore store(storePath);
    if (!store.Open()) {
        err << QStringLiteral("成绩记录 %1 无法打开：%2").arg(storePath, store.LastError())
            << Qt::endl;
        return 1;
    }
    Outbox queue(storePath);
    if (!queue.Open(&error)) {
        err << QStringLiteral("成绩记录 %1 无法打开：%2").arg(storePath, error) << Qt::endl;
        return 1;
    }
    AnswerSender sender(*config, queue);
    // `reached` tells only whether the server could be talked to. Answers it refused don't show
    // here but in the queue's count below.
    const SendResult r = sender.SendAll(true);
    if (!r.reached) {
        err << r.error << Qt::endl;
        return 1;
    }
    // Also with nothing to send: a run that never reached the server is no sync (and the
    // class's learner list is brought up to date).
    if (!sender.RefreshLearners(&error)) {
        err << error << Qt::endl;
        return 1;
    }
    // What is still queued decides the exit status, not how many were sent: with 10 answers queued
    // and 3 refused, `left` is 3, the first reason is printed and the run ends with 1. Comparing
    // with != 0 makes a negative count a failure too.
    const qint64 left = queue.Count();
    if (left != 0) {
        // value(0) gives an empty string when the list is empty, where indexing would be out of
        // range.
        const QStringList why = queue.Refusals(1);
        err << ServerTexts::Refused(int(left), why.value(0)) << Qt::endl;
        return 1;
    }
    out << ServerTexts::Sent(r.sent) << Qt::endl;
    return 0;
}

int InitServerCommand(QTextStream& out, QTextStream& err) {
    const std::optional<ServerConfig> config = Config(err);
    if (!config) return 1;
    const QString name = QStringLiteral("ws_init_server");
    int status = 1;
    {
        // The block ends the life of `d` before removeDatabase below, which needs every copy of
        // the connection gone. A statement timeout of 0 switches PostgreSQL's limit off, so
        // waiting for another administrator's set-up lock is not cut short.
        QSqlDatabase d = config->Connection(name, {}, 0);
        // No user: libpq's own default (PGUSER, else the login name).
        d.setUserName(QString());
        if (!d.open()) {
            err << ServerTexts::OpenFailed(d) << Qt::endl;
        } else {
            QString error;
            // The braces fill the set-up by position: class name, computers' role, teacher's role,
            // reading right. Swapping the two role strings would still compile.
            if (InitServer(d, {config->className, config->user, config->teacherRole, config->teacherReadsSchool},
                           &error)) {
                out << QStringLiteral("班级“%1”已建好：电脑用角色 %2，教师用角色 %3。"
                                      "请用 psql 的 \\password 给这两个角色设密码。")
                           .arg(config->className, config->user, config->teacherRole)
                    << Qt::endl;
                status = 0;
            } else {
                err << error << Qt::endl;
            }
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}

int ClassReportCommand(const QString& csvPath, QTextStream& out, QTextStream& err) {
    const std::optional<ServerConfig> config = Config(err);
    if (!config) return 1;
    const QString name = QStringLiteral("ws_class_report_csv");
    int status = 1;
    {
        QSqlDatabase d = config->Connection(name);
        if (!d.open()) {
            err << ServerTexts::OpenFailed(d) << Qt::endl;
        } else {
            QString error;
            // The reader keeps its own copy of the connection, so it too has to stay inside this
            // block, ahead of removeDatabase.
            ClassReportReader reader(d, config->className);
            const std::optional<ClassReport> report = reader.Read(&error);
            if (!report) {
                err << error << Qt::endl;
            } else if (!WriteClassReportCsv(csvPath, *report)) {
                err << QStringLiteral("无法写入 %1。").arg(csvPath) << Qt::endl;
            } else {
                out << QStringLiteral("班级“%1”的成绩（%2 个学生）已写入 %3。")
                           .arg(report->className)
                           .arg(report->learners.size())
                           .arg(csvPath)
                    << Qt::endl;
                status = 0;
            }
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}

}  // namespace ws
