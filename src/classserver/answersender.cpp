// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/answersender.h"

#include "classserver/serverschema.h"
#include "classserver/servertexts.h"
#include "progress/outbox.h"

#include <QVariant>

#include <set>

namespace ws {

namespace {

// SQLSTATE classes the server gives a row it will not take: data exceptions, integrity
// constraints, a raised exception (a check trigger), a policy or privilege refusal. Any
// other failure is the link's or the server's, not the row's.
bool RowRefused(const QString& state) {
    return state.startsWith(QLatin1String("22")) || state.startsWith(QLatin1String("23")) ||
           state.startsWith(QLatin1String("P0")) || state == QLatin1String("42501");
}

// The server's round_arrives trigger: this round id is another round there.
const QLatin1String kRoundTaken("WS001");

}  // namespace

AnswerSender::AnswerSender(ServerConfig config, Outbox& queue)
    : config_(std::move(config)), queue_(queue), link_(config_, breaker_) {}

AnswerSender::~AnswerSender() { Drop(); }

void AnswerSender::Stop() {
    stopped_ = true;
    breaker_.Break();
}

void AnswerSender::Drop() {
    link_.Close();
    classId_ = 0;
}

bool AnswerSender::Connect(QString* error) {
    if (stopped_) {
        *error = ServerTexts::Closing();
        return false;
    }
    if (connected()) return true;
    Drop();
    if (!link_.Open(error)) return false;
    const auto failed = [&](const QString& why) {
        *error = why;
        Drop();
        return false;
    };
    // The computers cannot upgrade the server's tables: that is the administrator's
    // --init-server.
    ServerReply r = link_.Exec("SELECT CASE WHEN to_regclass('wordstudy.schema_version') IS NULL"
                               " THEN 0 ELSE (SELECT max(version) FROM wordstudy.schema_version) END");
    if (!r.ok || r.rows.empty()) return failed(ServerTexts::CannotConnect(r.error));
    const int version = r.rows[0][0].toInt();
    if (version > ServerSchema::kVersion) return failed(ServerTexts::SchemaNewer(version));
    if (version < ServerSchema::kVersion) return failed(ServerTexts::SchemaOld());
    r = link_.Exec("SELECT id FROM wordstudy.school_class WHERE name = $1", {config_.className});
    if (!r.ok) return failed(ServerTexts::CannotConnect(r.error));
    if (r.rows.empty()) return failed(ServerTexts::ClassUnknown(config_.className, config_.user));
    classId_ = r.rows[0][0].toLongLong();
    return true;
}

AnswerSender::Outcome AnswerSender::Insert(const std::vector<QueuedAnswer>& items, QString* error,
                                           qint64* takenRound) {
    const auto failed = [&](const ServerReply& r) {
        *error = r.error;
        if (r.linkLost) return Outcome::LinkLost;
        link_.Exec("ROLLBACK");
        if (r.state == kRoundTaken) return Outcome::RoundTaken;
        return RowRefused(r.state) ? Outcome::Refused : Outcome::LinkLost;
    };
    ServerReply r = link_.Exec("BEGIN");
    if (!r.ok) return failed(r);
    std::set<QString> rounds;
    for (const QueuedAnswer& item : items) {
        if (stopped_) {
            *error = ServerTexts::Closing();
            return Outcome::LinkLost;
        }
        if (rounds.insert(item.roundUid).second) {
            // No conflict target: with one the server would need a policy to read existing
            // rows by, and the computers may not read. The server's trigger skips a round it
            // has with the same content and refuses one with other content.
            r = link_.Exec(
                "INSERT INTO wordstudy.study_round (uid, class_id, learner, learner_uid, pack,"
                " computer, activity, book, unit, word_count, started_at)"
                " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) ON CONFLICT DO NOTHING",
                {item.roundUid, classId_, item.learner, item.learnerUid, item.pack,
                 queue_.computer(), ActivityCode(item.round.activity), item.round.book,
                 item.round.unit, item.round.wordCount, item.roundStarted});
            if (!r.ok) {
                *takenRound = item.roundId;
                return failed(r);
            }
        }
        r = link_.Exec("INSERT INTO wordstudy.answer (uid, round_uid, class_id, answered_at,"
                       " section, english, chinese, outcome, seconds_left, familiar)"
                       " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) ON CONFLICT DO NOTHING",
                       {item.uid, item.roundUid, classId_, item.answer.time, item.answer.section,
                        item.answer.english, item.answer.chinese, OutcomeCode(item.answer.outcome),
                        item.answer.secondsLeft ? QVariant(*item.answer.secondsLeft) : QVariant(),
                        item.answer.familiar});
        if (!r.ok) return failed(r);
    }
    if (beforeCommit) beforeCommit();
    r = link_.Exec("COMMIT");
    if (!r.ok) return failed(r);
    return Outcome::Committed;
}

SendResult AnswerSender::SendBatch(bool withRefused) {
    SendResult result;
    std::vector<QueuedAnswer> items = queue_.Next(kBatch, withRefused);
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
    const auto lost = [&](const QString& why) {
        result.reached = false;
        result.error = stopped_ ? ServerTexts::Closing() : ServerTexts::CannotConnect(why);
        Drop();
        return result;
    };
    // A round the server has with other content (this store copied from another computer,
    // or restored) gets a new id here and the batch goes again; each renewal makes an id
    // the server has never seen, so a batch is renewed at most once per round in it.
    QString why;
    qint64 taken = 0;
    for (size_t renewed = 0;; ++renewed) {
        const Outcome outcome = Insert(items, &why, &taken);
        if (outcome == Outcome::Committed) {
            committed(items);
            return result;
        }
        if (outcome == Outcome::LinkLost) return lost(why);
        if (outcome != Outcome::RoundTaken || renewed >= items.size() || !queue_.RenewRound(taken))
            break;
        items = queue_.Next(kBatch, withRefused);
    }
    // One of them is refused: each alone, so the rest arrive.
    for (const QueuedAnswer& item : items) {
        switch (Insert({item}, &why, &taken)) {
        case Outcome::Committed:
            committed({item});
            break;
        case Outcome::Refused:
        case Outcome::RoundTaken:
            queue_.MarkRefused(item.id, why);
            if (result.refused++ == 0) result.error = why;
            break;
        case Outcome::LinkLost:
            return lost(why);
        }
    }
    return result;
}

SendResult AnswerSender::SendAll(bool withRefused) {
    SendResult total;
    // Refused answers are tried once: the first pass takes them, later ones skip them.
    bool refusedToo = withRefused;
    // With 450 answers waiting and none refused, the passes send 200, 200 and 50; a fourth finds
    // nothing and ends the loop.
    for (;;) {
        const SendResult r = SendBatch(refusedToo);
        total.sent += r.sent;
        total.refused += r.refused;
        total.longestWaitMs = std::max(total.longestWaitMs, r.longestWaitMs);
        if (total.error.isEmpty()) total.error = r.error;
        if (!r.reached) {
            total.reached = false;
            // The reason for a lost link replaces an earlier refusal's message, because the caller
            // needs to know why the sending stopped.
            total.error = r.error;
            return total;
        }
        if (r.sent == 0 && r.refused == 0) return total;
        // If this stayed true, the next pass would fetch the refused answers again and the loop
        // might never reach an empty pass.
        if (r.refused > 0) refusedToo = false;
    }
}

bool AnswerSender::RefreshLearners(QString* error) {
    if (!Connect(error)) return false;
    const ServerReply r =
        link_.Exec("SELECT name FROM wordstudy.learner WHERE class_id = $1 ORDER BY name", {classId_});
    if (!r.ok) {
        *error = r.linkLost ? ServerTexts::CannotConnect(r.error) : ServerTexts::ServerFailed(r.error);
        if (r.linkLost) Drop();
        return false;
    }
    QStringList names;
    for (const auto& row : r.rows) names << row[0].toString();
    return queue_.KeepLearners(names);
}

}  // namespace ws
