// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A computer's link to its class's server, on libpq itself rather than Qt's driver, for two
// reasons: values go as bound parameters (Qt's driver writes them into the EXECUTE text,
// where pg_stat_activity shows them to every session of the same role, and the computers
// of a class share one role), and every wait can be broken from another thread, so closing
// the program never waits on a link that stopped answering.

#include "classserver/serverconfig.h"

#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>
#include <vector>

struct pg_conn;

namespace ws {

class WaitBreaker;
struct PqLibrary;

struct ServerReply {
    bool ok = false;
    // No answer: the link broke, timed out, or the wait was broken. Otherwise a refusal,
    // with its SQLSTATE.
    bool linkLost = false;
    QString state;
    QString error;
    std::vector<std::vector<QVariant>> rows;  // text values; null as a null QVariant
};

class ServerLink {
public:
    static constexpr std::chrono::seconds kConnectTimeout{5};
    // The server ends a statement after 15 s; a link that gives no answer at all ends here.
    static constexpr std::chrono::seconds kReplyTimeout{20};

    ServerLink(ServerConfig config, const WaitBreaker& breaker);
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    bool Open(QString* error);
    bool IsOpen() const;
    void Close();

    // One statement with its values bound ($1, $2, …): text, numbers, booleans, UTC times;
    // a null QVariant is NULL.
    ServerReply Exec(const char* sql, const std::vector<QVariant>& values = {});

private:
    bool Wait(bool read, bool write, std::chrono::steady_clock::time_point deadline,
              QString* error);

    ServerConfig config_;
    const WaitBreaker& breaker_;
    const PqLibrary* pq_ = nullptr;  // set by the first Open, before any connection
    pg_conn* conn_ = nullptr;
};

}  // namespace ws
