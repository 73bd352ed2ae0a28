// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Jet 4 (Access 2000) database file writer: the header page, the system catalog, the
// tables' definitions, data pages, indexes and usage maps, laid out in one pass.

#include "jet/jetschema.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace ws::jet {

struct DatabaseOptions {
    QString password;         // at most 20 characters; empty for none
    double creationDate = 0;  // days since 1899-12-30, local time; 0 for now
};

// Days since 1899-12-30 as Access counts them.
double AccessDate(const QDateTime& when);

class Jet4Writer {
public:
    explicit Jet4Writer(DatabaseOptions options);

    // A user table; its rows are stored in the order given.
    void AddTable(Table table);

    // The whole file. Throws std::invalid_argument when a value or table does not fit.
    QByteArray Build() const;

private:
    DatabaseOptions options_;
    std::vector<Table> tables_;
};

}  // namespace ws::jet
