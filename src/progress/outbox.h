// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outbox: the answers of the local progress store that have not reached the class's
// server yet, and what the class's server said of them and of its learners. It has a
// connection of its own, for the thread that sends.
// The queue lives in the store's own file and is filled by a trigger inside the answer's
// own transaction, so an answer is never kept without being queued, whatever writes it and
// however the program ends. An answer leaves the queue only once the server has committed
// it; one the server refuses stays, marked with the server's words.

#include "progress/answer.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ws {

struct QueuedAnswer {
    qint64 id = 0;  // the local answer's id
    qint64 roundId = 0;  // the local round's id
    QString uid, roundUid;
    QString learner, learnerUid, pack;
    RoundKey round;
    QDateTime roundStarted;
    Answer answer;
    QDateTime queued;
};

class Outbox {
public:
    // `storePath`: the progress store's file, opened and upgraded by ProgressStore first.
    explicit Outbox(QString storePath);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // Joins the store to a class the first time (every answer already kept is queued) and
    // checks the queue's trigger is in place.
    bool Open(QString* error);
    const QString& computer() const { return computer_; }

    // The oldest queued answers; refused ones only with `withRefused`.
    std::vector<QueuedAnswer> Next(int limit, bool withRefused) const;
    bool Remove(const std::vector<qint64>& ids);
    bool MarkRefused(qint64 id, const QString& why);
    // Gives the local round a new cross-computer id, for one the server has as another
    // round. False where the store keeps no round ids of its own.
    bool RenewRound(qint64 roundId);
    qint64 Count() const;
    qint64 RefusedCount() const;
    // The refusals' words, oldest first.
    QStringList Refusals(int limit) const;

    // The class's learners as the server last listed them; each also becomes a learner of
    // the store, for the learner window.
    bool KeepLearners(const QStringList& names);
    QStringList Learners() const;

private:
    QSqlDatabase db() const;
    bool Exec(const QString& sql, QString* error);

    QString path_;
    QString connection_;
    QString computer_;
    // Where the store keeps cross-computer ids of its rounds and learners: a column, or NULL.
    QString roundUidSql_, learnerUidSql_;
    bool open_ = false;
};

}  // namespace ws
