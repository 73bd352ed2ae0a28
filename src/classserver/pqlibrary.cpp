// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/pqlibrary.h"

#include "platform/loadedlibrary.h"

#include <QCoreApplication>

#include <memory>

namespace ws {

namespace {

// Opens libpq by name at run time and fills a table of its functions, all or nothing. Load runs
// Resolve through a function-local static, so the first caller does the lookups and later callers
// get the same table or the same stored reason. A failure is kept as well: a library installed
// while the program runs is found only after a restart.
std::unique_ptr<PqLibrary> Resolve(QString* why) {
    const LoadedLibrary* lib = LoadedLibrary::Open(PqLibrary::kName, why);
    if (!lib) return nullptr;
    auto pq = std::make_unique<PqLibrary>();
    PqLibrary& p = *pq;
    QString missing;
    // The single & runs each lookup even after one has failed, where && would stop at the first.
    // The order of the lookups is not fixed by the language, so none may depend on another.
    const bool all = lib->Find("PQconnectStartParams", p.connectStartParams, &missing) &
                     lib->Find("PQconnectPoll", p.connectPoll, &missing) &
                     lib->Find("PQstatus", p.status, &missing) &
                     lib->Find("PQfinish", p.finish, &missing) &
                     lib->Find("PQsocket", p.socket, &missing) &
                     lib->Find("PQerrorMessage", p.errorMessage, &missing) &
                     lib->Find("PQsetnonblocking", p.setnonblocking, &missing) &
                     lib->Find("PQsendQueryParams", p.sendQueryParams, &missing) &
                     lib->Find("PQflush", p.flush, &missing) &
                     lib->Find("PQconsumeInput", p.consumeInput, &missing) &
                     lib->Find("PQisBusy", p.isBusy, &missing) &
                     lib->Find("PQgetResult", p.getResult, &missing) &
                     lib->Find("PQresultStatus", p.resultStatus, &missing) &
                     lib->Find("PQntuples", p.ntuples, &missing) &
                     lib->Find("PQnfields", p.nfields, &missing) &
                     lib->Find("PQgetisnull", p.getisnull, &missing) &
                     lib->Find("PQgetvalue", p.getvalue, &missing) &
                     lib->Find("PQresultErrorField", p.resultErrorField, &missing) &
                     lib->Find("PQresultErrorMessage", p.resultErrorMessage, &missing) &
                     lib->Find("PQclear", p.clear, &missing);
    if (all) return pq;
    *why = QCoreApplication::translate("classserver", "%1 has no %2")
               .arg(QString::fromLatin1(PqLibrary::kName), missing);
    return nullptr;
}

}  // namespace

const PqLibrary* PqLibrary::Load(QString* error) {
    // Function-local statics start once, thread-safely: the sending thread and a command
    // line's run may both be first.
    static QString why;
    // `why` must be declared before this line, since Resolve writes into it. It is written only
    // during this one initialisation, so later calls can read it without a lock.
    static const std::unique_ptr<PqLibrary> pq = Resolve(&why);
    if (!pq && error) *error = why;
    return pq.get();
}

}  // namespace ws
