// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/answersender.h"

#include "classserver/serverschema.h"
#include "classserver/servertexts.h"
#include "progress/outbox.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <set>

namespace ws {

namespace {

// SQLSTATE classes the server gives a row it will not take: data exceptions, integrity
// constraints, a raised exception (a check trigger), a policy or privilege refusal. Any
// other failure is the link's or the server's, not the row's.
bool RowRefused(const QSqlError& e) {
    const QString state = e.nativeErrorCode();
    return state.startsWith(QLatin1String("22")) || state.startsWith(QLatin1String("23")) ||
           state.startsWith(QLatin1String("P0")) || state == QLatin1String("42501");
}

}  // namespace

AnswerSender::AnswerSender(ServerConfig config, Outbox& queue)
    : config_(std::move(config)), queue_(queue) {
    static std::atomic<int> serial{0};
    connection_ = QStringLiteral("ws_sender_%1").arg(serial++);
}

AnswerSender::~AnswerSender() { Drop(); }

void AnswerSender::Drop() {
    if (!QSqlDatabase::contains(connection_)) return;
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
    classId_ = 0;
}

bool AnswerSender::Connect(QString* error) {
    if (classId_ != 0 && QSqlDatabase::database(connection_, false).isOpen()) return true;
    Drop();
    // The handles go before Drop() removes the connection.
    const bool ok = [&] {
        QSqlDatabase d = config_.Connection(connection_);
        if (!d.open()) {
            *error = ServerTexts::OpenFailed(d);
            return false;
        }
        if (!ServerSchema::Ready(d, error)) return false;
        QSqlQuery q(d);
        q.prepare(QStringLiteral("SELECT id FROM wordstudy.school_class WHERE name = ?"));
        q.addBindValue(config_.className);
        if (!q.exec() || !q.next()) {
            *error = q.lastError().type() != QSqlError::NoError
                         ? ServerTexts::CannotConnect(q.lastError().text())
                         : ServerTexts::ClassUnknown(config_.className, config_.user);
            return false;
        }
        classId_ = q.value(0).toLongLong();
        return true;
    }();
    if (!ok) Drop();
    return ok;
}

AnswerSender::Outcome AnswerSender::Insert(const std::vector<QueuedAnswer>& items, QString* error) {
    QSqlDatabase d = QSqlDatabase::database(connection_, false);
    const auto failed = [&](const QSqlError& e) {
        *error = e.text().trimmed();
        d.rollback();
        return RowRefused(e) ? Outcome::Refused : Outcome::LinkLost;
    };
    if (!d.transaction()) return failed(d.lastError());
    QSqlQuery round(d), answer(d);
    // No conflict target: with one the server would need a policy to read existing rows by,
    // and the computers may not read.
    if (!round.prepare(QStringLiteral(
            "INSERT INTO wordstudy.study_round (uid, class_id, learner, pack, computer, activity,"
            " book, unit, word_count, started_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
            " ON CONFLICT DO NOTHING")) ||
        !answer.prepare(QStringLiteral(
            "INSERT INTO wordstudy.answer (uid, round_uid, class_id, answered_at, section,"
            " english, chinese, outcome, seconds_left, familiar)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING")))
        return failed(round.lastError().isValid() ? round.lastError() : answer.lastError());
    std::set<QString> rounds;
    for (const QueuedAnswer& item : items) {
        if (rounds.insert(item.roundUid).second) {
            for (const QVariant& v :
                 {QVariant(item.roundUid), QVariant(classId_), QVariant(item.learner),
                  QVariant(item.pack), QVariant(queue_.computer()),
                  QVariant(ActivityCode(item.round.activity)), QVariant(item.round.book),
                  QVariant(item.round.unit), QVariant(item.round.wordCount),
                  QVariant(item.roundStarted)})
                round.addBindValue(v);
            if (!round.exec()) return failed(round.lastError());
        }
        for (const QVariant& v :
             {QVariant(item.uid), QVariant(item.roundUid), QVariant(classId_),
              QVariant(item.answer.time), QVariant(item.answer.section),
              QVariant(item.answer.english), QVariant(item.answer.chinese),
              QVariant(OutcomeCode(item.answer.outcome)),
              item.answer.secondsLeft ? QVariant(*item.answer.secondsLeft)
                                      : QVariant(QMetaType::fromType<int>()),
              QVariant(item.answer.familiar)})
            answer.addBindValue(v);
        if (!answer.exec()) return failed(answer.lastError());
    }
    if (beforeCommit) beforeCommit();
    if (!d.commit()) return failed(d.lastError());
    return Outcome::Committed;
}

SendResult AnswerSender::SendBatch(bool withRefused) {
    SendResult result;
    const std::vector<QueuedAnswer> items = queue_.Next(kBatch, withRefused);
    if (items.empty()) return result;
    if (!Connect(&result.error)) {
        result.reached = false;
        return result;
    }
    const auto committed = [&](const std::vector<QueuedAnswer>& sent) {
        std::vector<qint64> ids;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const QueuedAnswer& item : sent) {
            ids.push_back(item.id);
            result.longestWaitMs = std::max(result.longestWaitMs, item.queued.msecsTo(now));
        }
        // Should the local delete fail, the answers go again and the server skips them; the
        // send stops here so a store that cannot be written is not sent to for ever.
        if (!queue_.Remove(ids)) {
            result.reached = false;
            result.error = ServerTexts::QueueUnwritable();
        }
        result.sent += qint64(ids.size());
    };
    QString why;
    switch (Insert(items, &why)) {
    case Outcome::Committed:
        committed(items);
        return result;
    case Outcome::LinkLost:
        result.reached = false;
        result.error = ServerTexts::CannotConnect(why);
        Drop();
        return result;
    case Outcome::Refused:
        break;
    }
    // One of them is refused: each alone, so the rest arrive.
    for (const QueuedAnswer& item : items) {
        switch (Insert({item}, &why)) {
        case Outcome::Committed:
            committed({item});
            break;
        case Outcome::Refused:
            queue_.MarkRefused(item.id, why);
            if (result.refused++ == 0) result.error = why;
            break;
        case Outcome::LinkLost:
            result.reached = false;
            result.error = ServerTexts::CannotConnect(why);
            Drop();
            return result;
        }
    }
    return result;
}

SendResult AnswerSender::SendAll(bool withRefused) {
    SendResult total;
    // Refused answers are tried once: the first pass takes them, later ones skip them.
    bool refusedToo = withRefused;
    for (;;) {
        const SendResult r = SendBatch(refusedToo);
        total.sent += r.sent;
        total.refused += r.refused;
        total.longestWaitMs = std::max(total.longestWaitMs, r.longestWaitMs);
        if (total.error.isEmpty()) total.error = r.error;
        if (!r.reached) {
            total.reached = false;
            total.error = r.error;
            return total;
        }
        if (r.sent == 0 && r.refused == 0) return total;
        if (r.refused > 0) refusedToo = false;
    }
}

bool AnswerSender::RefreshLearners(QString* error) {
    if (!Connect(error)) return false;
    QStringList names;
    const bool read = [&] {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.prepare(QStringLiteral("SELECT name FROM wordstudy.learner WHERE class_id = ? ORDER BY name"));
        q.addBindValue(classId_);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
        while (q.next()) names << q.value(0).toString();
        return true;
    }();
    if (!read) {
        Drop();
        return false;
    }
    return queue_.KeepLearners(names);
}

}  // namespace ws
