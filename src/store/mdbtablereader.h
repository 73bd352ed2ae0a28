// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

#include "store/tablereader.h"

namespace ws {

// TableReader over mdbtools (libmdb, libmdbsql). mdbtools trusts the files it reads, so
// every file is checked first: the Jet 4 head, a length of whole 4 KiB pages and the
// catalog's table-definition page; then the password against the header.
class MdbTableReader : public TableReader {
public:
    std::vector<DbRow> Read(const QString& plainPath, const QString& password,
                            const QString& source) override;

    // The checks made before a file reaches mdbtools (header, length, catalog page,
    // password). Throws StoreError naming the file and the fault; returns the page count.
    static qint64 CheckFile(const QString& plainPath, const QString& password);

    // The table a query reads: the name after its first word "from" (any case) and the
    // blanks after it, in square brackets or not; empty when there is none. A plain scan: the
    // regular-expression engine would be loaded into every start-up for this one look.
    static QString QueriedTable(const QString& query);
};

}  // namespace ws
