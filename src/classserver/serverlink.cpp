// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/serverlink.h"

#include "classserver/pqlibrary.h"
#include "classserver/servertexts.h"
#include "platform/socketwait.h"

#include <QByteArray>
#include <QDateTime>

namespace ws {

namespace {

// Runs bound-parameter SQL over libpq's asynchronous calls, so that waiting for the socket happens
// in Wait, under a deadline and a breaker, and not inside libpq. Open loads the library, drives
// the connection handshake and switches the link to non-blocking; Exec needs that done first, then
// sends, flushes and collects results into a ServerReply. Values travel as text both ways, and the
// helpers here turn QVariants into that text and libpq's messages into QStrings. A non-null conn_
// implies that pq_ is set, which the other methods rely on.
QByteArray ParameterText(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toUTC().toString(Qt::ISODateWithMs).toUtf8();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? "true" : "false";
    return v.toString().toUtf8();
}

// Copies the message, so the result outlives the connection or result that owns `text`; trimming
// drops the newline libpq puts at the end.
QString Words(const char* text) { return QString::fromUtf8(text).trimmed(); }

}  // namespace

// The breaker is kept by reference and must outlive the link.
ServerLink::ServerLink(ServerConfig config, const WaitBreaker& breaker)
    : config_(std::move(config)), breaker_(breaker) {}

ServerLink::~ServerLink() { Close(); }

// Reads the state libpq holds locally and sends nothing, so a server that vanished silently still
// counts as open until a later call fails.
bool ServerLink::IsOpen() const { return conn_ && pq_->status(conn_) == CONNECTION_OK; }

void ServerLink::Close() {
    if (conn_) pq_->finish(conn_);
    conn_ = nullptr;
}

bool ServerLink::Wait(bool read, bool write, std::chrono::steady_clock::time_point deadline,
                      QString* error) {
    // The socket is asked for at each wait because libpq may replace it while connecting, for
    // instance when it moves on to another address.
    switch (WaitForSocket(pq_->socket(conn_), read, write, breaker_, deadline)) {
    case SocketWait::Ready:
        return true;
    case SocketWait::TimedOut:
        *error = ServerTexts::NoAnswer();
        return false;
    case SocketWait::Broken:
        *error = ServerTexts::Closing();
        return false;
    case SocketWait::Failed:
        *error = Words(pq_->errorMessage(conn_));
        return false;
    }
    return false;
}

bool ServerLink::Open(QString* error) {
    if (IsOpen()) return true;
    // A connection that went bad is still allocated; it is freed here, while pq_ is the library
    // that made it.
    Close();
    QString missing;
    pq_ = PqLibrary::Load(&missing);
    if (!pq_) {
        *error = ServerTexts::CannotConnect(missing);
        return false;
    }
    // Each value as its own parameter: nothing from the file is pasted into a connection
    // string. No password: libpq reads it from PGPASSFILE / ~/.pgpass or a service file.
    const QByteArray host = config_.host.toUtf8(), port = QByteArray::number(config_.port),
                     dbname = config_.dbname.toUtf8(), user = config_.user.toUtf8(),
                     sslmode = config_.sslmode.toUtf8();
    // Keys and values pair up by position and both end in nullptr, so an entry added to one needs
    // its partner at the same place in the other. UTF8 has to match the toUtf8 and fromUtf8
    // conversions in this class.
    const char* keys[] = {"host", "port", "dbname", "user", "sslmode", "application_name",
                          "client_encoding", "keepalives", "keepalives_idle",
                          "keepalives_interval", "keepalives_count", "tcp_user_timeout",
                          "options", nullptr};
    const char* values[] = {host.constData(), port.constData(), dbname.constData(),
                            user.constData(), sslmode.constData(), "wordstudy", "UTF8", "1", "5",
                            "2", "3", "10000",
                            "-c statement_timeout=15000 -c client_min_messages=warning", nullptr};
    // The final 0 turns off dbname expansion: a dbname containing "=" stays a plain name instead
    // of being parsed as a connection string.
    conn_ = pq_->connectStartParams(keys, values, 0);
    if (!conn_ || pq_->status(conn_) == CONNECTION_BAD) {
        *error = ServerTexts::CannotConnect(conn_ ? Words(pq_->errorMessage(conn_)) : QString());
        // Even a failed attempt must be finished; the error text was copied just before, since
        // this frees it.
        Close();
        return false;
    }
    // One deadline covers the whole handshake: after waits of 2 s and 2 s, a third has only 1 s
    // left of the 5.
    const auto deadline = std::chrono::steady_clock::now() + kConnectTimeout;
    // libpq asks callers to begin as if the last poll had wanted to write.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK) {
        QString why;
        if (state == PGRES_POLLING_FAILED) why = Words(pq_->errorMessage(conn_));
        else if (Wait(state == PGRES_POLLING_READING, state == PGRES_POLLING_WRITING, deadline, &why))
            state = pq_->connectPoll(conn_);
        if (!why.isEmpty()) {
            *error = ServerTexts::CannotConnect(why);
            Close();
            return false;
        }
    }
    // Without this, sending a large statement could block inside libpq, out of the breaker's
    // reach.
    pq_->setnonblocking(conn_, 1);
    return true;
}

ServerReply ServerLink::Exec(const char* sql, const std::vector<QVariant>& values) {
    ServerReply reply;
    // Assumed until results have been read, so each early return below reports a lost link.
    reply.linkLost = true;
    if (!IsOpen()) {
        reply.error = ServerTexts::CannotConnect(QString());
        return reply;
    }
    std::vector<QByteArray> texts;
    std::vector<const char*> params;
    // `params` points into these arrays, which must stay alive and unchanged until the send call
    // returns.
    texts.reserve(values.size());
    for (const QVariant& v : values) {
        // Only a null QVariant becomes NULL; an empty string is sent as empty text.
        if (v.isNull()) {
            params.push_back(nullptr);
            continue;
        }
        texts.push_back(ParameterText(v));
        params.push_back(texts.back().constData());
    }
    const auto deadline = std::chrono::steady_clock::now() + kReplyTimeout;
    if (!pq_->sendQueryParams(conn_, sql, int(params.size()), nullptr, params.data(), nullptr,
                           nullptr, 0)) {
        reply.error = Words(pq_->errorMessage(conn_));
        return reply;
    }
    for (;;) {
        const int flushed = pq_->flush(conn_);
        if (flushed < 0) {
            reply.error = Words(pq_->errorMessage(conn_));
            return reply;
        }
        if (flushed == 0) break;
        // Reading is awaited too: a server blocked on sending to us may not take the rest of the
        // statement until its output is consumed.
        if (!Wait(true, true, deadline, &reply.error)) return reply;
        if (!pq_->consumeInput(conn_)) {
            reply.error = Words(pq_->errorMessage(conn_));
            return reply;
        }
    }
    bool answered = false;
    for (;;) {
        // getResult would block while libpq is busy, so input is gathered through Wait first.
        while (pq_->isBusy(conn_)) {
            if (!Wait(true, false, deadline, &reply.error)) return reply;
            if (!pq_->consumeInput(conn_)) {
                reply.error = Words(pq_->errorMessage(conn_));
                return reply;
            }
        }
        PGresult* result = pq_->getResult(conn_);
        // Results must be read up to this null, or libpq refuses the next statement.
        if (!result) break;
        answered = true;
        const ExecStatusType status = pq_->resultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            reply.ok = true;
            for (int r = 0; r < pq_->ntuples(result); ++r) {
                std::vector<QVariant> row;
                for (int c = 0; c < pq_->nfields(result); ++c)
                    row.push_back(pq_->getisnull(result, r, c)
                                      ? QVariant()
                                      : QVariant(QString::fromUtf8(pq_->getvalue(result, r, c))));
                reply.rows.push_back(std::move(row));
            }
        } else if (reply.error.isEmpty()) {
            reply.ok = false;
            const char* state = pq_->resultErrorField(result, PG_DIAG_SQLSTATE);
            reply.state = state ? QString::fromLatin1(state) : QString();
            reply.error = Words(pq_->resultErrorMessage(result));
        }
        pq_->clear(result);
    }
    // A statement the server answered with an error is a refusal; a link that died has no
    // SQLSTATE of the statement's own.
    reply.linkLost = !answered || (!reply.ok && (reply.state.isEmpty() || pq_->status(conn_) != CONNECTION_OK));
    // With no result at all, the connection's own message is the remaining source for the reason.
    if (reply.linkLost && reply.error.isEmpty()) reply.error = Words(pq_->errorMessage(conn_));
    return reply;
}

}  // namespace ws
