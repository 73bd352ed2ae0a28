// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libpq opened by name at the first link to a class's server, not linked: with it come some
// twenty libraries (GnuTLS, OpenSSL, Kerberos, LDAP, SASL…) that every start, on a computer
// of no class too, would otherwise load and relocate before the first window. Only the
// functions the link uses are resolved; libpq's own header gives their types.

#include <libpq-fe.h>

#include <QString>

namespace ws {

struct PqLibrary {
    static constexpr const char* kName = "libpq.so.5";

    // Resolved once per process; null with the reason in `error` when it cannot be.
    static const PqLibrary* Load(QString* error);

    decltype(&::PQconnectStartParams) connectStartParams;
    decltype(&::PQconnectPoll) connectPoll;
    decltype(&::PQstatus) status;
    decltype(&::PQfinish) finish;
    decltype(&::PQsocket) socket;
    decltype(&::PQerrorMessage) errorMessage;
    decltype(&::PQsetnonblocking) setnonblocking;
    decltype(&::PQsendQueryParams) sendQueryParams;
    decltype(&::PQflush) flush;
    decltype(&::PQconsumeInput) consumeInput;
    decltype(&::PQisBusy) isBusy;
    decltype(&::PQgetResult) getResult;
    decltype(&::PQresultStatus) resultStatus;
    decltype(&::PQntuples) ntuples;
    decltype(&::PQnfields) nfields;
    decltype(&::PQgetisnull) getisnull;
    decltype(&::PQgetvalue) getvalue;
    decltype(&::PQresultErrorField) resultErrorField;
    decltype(&::PQresultErrorMessage) resultErrorMessage;
    decltype(&::PQclear) clear;
};

}  // namespace ws
