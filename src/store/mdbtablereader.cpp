// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/mdbtablereader.h"

#include <mdbsql.h>
#include <mdbtools.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <memory>

#include "jet/jet4header.h"
#include "files/nofollow.h"
#include "store/storeerror.h"
#include "files/uniquefd.h"

namespace ws {

namespace {

constexpr int kRowOffsetMask = 0x1fff;  // the low bits of a row offset; the rest are flags

// Offsets into the catalog's table-definition page (page 2) of a Jet 4 file.
constexpr int kTdefNextPage = 4;
constexpr int kTdefTableType = 40;
constexpr int kTdefColumnCount = 45;
constexpr int kTdefUsageMap = 55;
constexpr unsigned char kSystemTable = 0x53;
constexpr int kDataRowCount = 12;
constexpr int kDataRowOffsets = 14;

struct HandleCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
// The query object borrows the handle, which is closed on its own. libmdbsql 1.0 moves the
// conditions to the table it reads and never frees them there.
struct SqlFreer {
    void operator()(MdbSQL* s) const {
        if (s->cur_table && s->cur_table->sarg_tree) {
            mdb_sql_free_tree(s->cur_table->sarg_tree);
            s->cur_table->sarg_tree = nullptr;
        }
        s->mdb = nullptr;
        mdb_sql_exit(s);
    }
};
using Handle = std::unique_ptr<MdbHandle, HandleCloser>;
using Table = std::unique_ptr<MdbTableDef, TableFreer>;
using Sql = std::unique_ptr<MdbSQL, SqlFreer>;

[[noreturn]] void Fail(const QString& path, const QString& what) {
    throw StoreError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), what));
}

quint32 U32(const QByteArray& b, int at) {
    quint32 v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return qFromLittleEndian(v);
}
quint16 U16(const QByteArray& b, int at) {
    quint16 v = 0;
    std::memcpy(&v, b.constData() + at, 2);
    return qFromLittleEndian(v);
}

int ColumnIndex(MdbTableDef* table, const char* name) {
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        if (g_ascii_strcasecmp(col->name, name) == 0) return static_cast<int>(i);
    }
    return -1;
}

// Buffers bound to the columns a read wants (by table index); reads the fetched row with
// its Null marks. mdbtools converts only bound columns to text, so a query of a few
// columns skips the rest. mdbtools binds a Null and an empty text both as "", so the row's
// null mask is read again with mdb_crack_row.
class BoundRow {
public:
    BoundRow(MdbTableDef* table, const std::vector<int>& bind) : table_(table) {
        const size_t size = table->entry->mdb->bind_size;
        buffers_.resize(table->num_cols);
        lengths_.assign(table->num_cols, 0);
        for (int i : bind) {
            buffers_[static_cast<size_t>(i)].assign(size + 1, '\0');
            mdb_bind_column(table, i + 1, buffers_[static_cast<size_t>(i)].data(),
                            &lengths_[static_cast<size_t>(i)]);
        }
    }
    ~BoundRow() {
        for (unsigned i = 0; i < table_->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, i));
            col->bind_ptr = nullptr;
            col->len_ptr = nullptr;
        }
    }
    BoundRow(const BoundRow&) = delete;
    BoundRow& operator=(const BoundRow&) = delete;


    // The values of the row mdb_fetch_row has just read, for columns `wanted`.
    std::vector<std::optional<QString>> Values(const std::vector<int>& wanted) const {
        const std::vector<bool> nulls = NullMarks();
        std::vector<std::optional<QString>> out;
        out.reserve(wanted.size());
        for (int i : wanted) {
            if (nulls[static_cast<size_t>(i)])
                out.emplace_back(std::nullopt);
            else
                out.emplace_back(QString::fromUtf8(buffers_[static_cast<size_t>(i)].data(),
                                                   lengths_[static_cast<size_t>(i)]));
        }
        return out;
    }

private:
    std::vector<bool> NullMarks() const {
        const unsigned n = table_->num_cols;
        std::vector<bool> nulls(n);
        for (unsigned i = 0; i < n; ++i)
            nulls[i] = lengths_[i] == 0;  // if the row cannot be read again
        MdbHandle* mdb = table_->entry->mdb;
        int start = 0;
        size_t size = 0;
        if (table_->cur_row == 0 ||
            mdb_find_row(mdb, static_cast<int>(table_->cur_row) - 1, &start, &size) != 0)
            return nulls;
        std::vector<MdbField> fields(n);
        if (mdb_crack_row(table_, start & kRowOffsetMask, size, fields.data()) < 0) return nulls;
        for (unsigned i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned>(fields[i].colnum);
            if (c >= n) continue;
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, c));
            // A Yes/No column keeps its value in the null mask and is never Null.
            nulls[c] = col->col_type != MDB_BOOL && fields[i].is_null;
        }
        return nulls;
    }

    MdbTableDef* table_;
    std::vector<std::vector<char>> buffers_;
    std::vector<int> lengths_;
};

// A table whose data pages lie past the end of the file would read as fewer rows without a
// word of warning.
void CheckDataPages(const QString& path, MdbTableDef* table, qint64 pages) {
    MdbHandle* mdb = table->entry->mdb;
    if (!table->usage_map)
        Fail(path, QCoreApplication::translate("store", "The database is damaged: table '%1' has no page map.")
                       .arg(QString::fromUtf8(table->name)));
    guint32 page = 0;
    for (qint64 seen = 0; seen <= pages; ++seen) {
        const gint32 next =
            mdb_map_find_next(mdb, table->usage_map, static_cast<unsigned>(table->map_sz), page);
        if (next <= 0) return;
        if (next >= pages || static_cast<guint32>(next) <= page)
            Fail(path, QCoreApplication::translate("store", "The database is damaged: table '%1' lies beyond the end "
                                      "of the file.")
                           .arg(QString::fromUtf8(table->name)));
        page = static_cast<guint32>(next);
    }
}

bool HasTable(MdbHandle* mdb, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE &&
            g_ascii_strcasecmp(entry->object_name, utf8.constData()) == 0)
            return true;
    }
    return false;
}

int FindUnknownColumn(MdbSargNode* node, gpointer data) {
    // Column names of the conditions stay in `parent` until they are resolved to `col`.
    if (mdb_is_relational_op(node->op) && node->parent && !node->col)
        *static_cast<QString*>(data) = QString::fromUtf8(static_cast<const char*>(node->parent));
    return 0;
}

QString ColumnName(MdbTableDef* table, int i) {
    return QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i))->name);
}

QString MissingTable(const QString& name) {
    return QCoreApplication::translate("store", 
               "The Microsoft Jet database engine cannot find the input table or "
               "query '%1'.")
        .arg(name);
}

std::vector<DbRow> ReadTable(const QString& path, MdbHandle* mdb, const QString& name,
                             qint64 pages) {
    if (!HasTable(mdb, name)) Fail(path, MissingTable(name));
    QByteArray utf8 = name.toUtf8();
    Table table(mdb_read_table_by_name(mdb, utf8.data(), MDB_TABLE));
    if (!table) Fail(path, MissingTable(name));
    if (!mdb_read_columns(table.get()))
        Fail(path, QCoreApplication::translate("store", "cannot read the columns of '%1'.").arg(name));
    CheckDataPages(path, table.get(), pages);
    QStringList columns;
    std::vector<int> wanted;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        columns << ColumnName(table.get(), static_cast<int>(i));
        wanted.push_back(static_cast<int>(i));
    }
    BoundRow bound(table.get(), wanted);
    std::vector<DbRow> rows;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) rows.push_back({columns, bound.Values(wanted)});
    return rows;
}

std::vector<DbRow> ReadQuery(const QString& path, MdbHandle* mdb, const QString& query,
                             qint64 pages) {
    // libmdbsql reports a missing table on stderr; ask the catalog first.
    const QString queried = MdbTableReader::QueriedTable(query);
    if (!queried.isEmpty() && !HasTable(mdb, queried)) Fail(path, MissingTable(queried));

    Sql sql(mdb_sql_init());
    if (!sql) Fail(path, QCoreApplication::translate("store", "cannot start a query."));
    sql->mdb = mdb;
    const QByteArray text = query.toUtf8();
    if (!mdb_sql_run_query(sql.get(), text.constData()) || !sql->cur_table) {
        const QString reason = QString::fromUtf8(sql->error_msg).trimmed();
        Fail(path, reason.isEmpty() ? QCoreApplication::translate("store", "the query failed.") : reason);
    }
    MdbTableDef* table = sql->cur_table;
    // libmdbsql drops a condition on a column the table lacks, which would select every row.
    if (table->sarg_tree) {
        QString unknown;
        mdb_sql_walk_tree(table->sarg_tree, FindUnknownColumn, &unknown);
        if (!unknown.isEmpty())
            Fail(path, QCoreApplication::translate("store", "No value given for one or more required parameters "
                                      "(no column \"%1\").")
                           .arg(unknown));
    }
    CheckDataPages(path, table, pages);
    QStringList columns;
    std::vector<int> wanted;
    for (unsigned i = 0; i < sql->num_columns; ++i) {
        auto* c = static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
        const int index = ColumnIndex(table, c->name);
        if (index < 0)
            Fail(path, QCoreApplication::translate("store", "no column \"%1\".").arg(QString::fromUtf8(c->name)));
        columns << ColumnName(table, index);
        wanted.push_back(index);
    }
    BoundRow bound(table, wanted);
    std::vector<DbRow> rows;
    while (mdb_sql_fetch_row(sql.get(), table)) rows.push_back({columns, bound.Values(wanted)});
    return rows;
}

// The pages the catalog's usage map names must lie in the file: a file cut short (the
// likeliest damage) is then an error before mdbtools reads past its end.
void CheckCatalogPages(const QString& path, QFile& file, const QByteArray& tdef, qint64 pages) {
    const auto damaged = [&] {
        Fail(path, QCoreApplication::translate("store", "The database is damaged: the catalog lies beyond the end of "
                                  "the file."));
    };
    const quint32 ref = U32(tdef, kTdefUsageMap);
    const quint32 mapPage = ref >> 8;
    const int mapRow = static_cast<int>(ref & 0xff);
    if (mapPage == 0 || mapPage >= pages || !file.seek(qint64(mapPage) * jet4::kPageSize))
        damaged();
    const QByteArray page = file.read(jet4::kPageSize);
    if (page.size() != jet4::kPageSize || page[0] != 0x01 || mapRow >= U16(page, kDataRowCount))
        damaged();
    const int start = U16(page, kDataRowOffsets + 2 * mapRow) & kRowOffsetMask;
    const int end = mapRow == 0 ? jet4::kPageSize
                                : U16(page, kDataRowOffsets + 2 * (mapRow - 1)) & kRowOffsetMask;
    if (start < kDataRowOffsets || end > jet4::kPageSize || end - start < 5) damaged();
    const QByteArray map = page.mid(start, end - start);
    if (map[0] == 0) {  // a bitmap of pages from a first page on
        const quint32 first = U32(map, 1);
        for (int i = 0; i < (map.size() - 5) * 8; ++i)
            if ((map[5 + i / 8] >> (i % 8)) & 1 && qint64(first) + i >= pages) damaged();
    } else if (map[0] == 1) {  // pages that each hold such a bitmap
        for (int at = 1; at + 4 <= map.size(); at += 4)
            if (U32(map, at) >= pages) damaged();
    } else {
        damaged();
    }
}

// The database file itself, never a link's target: a link in its place is a missing file.
int OpenDatabase(const QString& plainPath) {
    const int fd = nofollow::OpenFile(plainPath);
    if (fd < 0 && (errno == ENOENT || errno == ELOOP))
        Fail(plainPath, QCoreApplication::translate("store", "Could not find file."));
    if (fd < 0) Fail(plainPath, files::Reason(errno));
    return fd;
}

qint64 CheckOpenFile(const QString& plainPath, int fd, const QString& password) {
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        Fail(plainPath, file.errorString());
    const qint64 size = file.size();
    const QByteArray page0 = file.read(jet4::kPageSize);
    if (page0.size() < jet4::kMagicLength ||
        std::memcmp(page0.constData(), jet4::kMagic, jet4::kMagicLength) != 0)
        Fail(plainPath, QCoreApplication::translate("store", "Unrecognized database format (no Jet database header)."));
    if (static_cast<unsigned char>(page0[jet4::kVersionOffset]) != 1)
        Fail(plainPath, QCoreApplication::translate("store", "Unrecognized database format (not a Jet 4 database)."));
    if (size % jet4::kPageSize != 0 || size < 3 * jet4::kPageSize)
        Fail(plainPath, QCoreApplication::translate("store", "The database is damaged: its length of %1 bytes is not a "
                                       "whole number of 4096-byte pages.")
                            .arg(size));
    const qint64 pages = size / jet4::kPageSize;
    if (!file.seek(2 * jet4::kPageSize)) Fail(plainPath, file.errorString());
    const QByteArray tdef = file.read(jet4::kPageSize);
    if (tdef.size() != jet4::kPageSize || tdef[0] != 0x02 || tdef[1] != 0x01 ||
        static_cast<unsigned char>(tdef[kTdefTableType]) != kSystemTable ||
        U16(tdef, kTdefColumnCount) == 0 || U16(tdef, kTdefColumnCount) > 255 ||
        U32(tdef, kTdefNextPage) >= static_cast<quint32>(pages))
        Fail(plainPath, QCoreApplication::translate("store", "The database is damaged: page 2 is not the catalog's "
                                       "table definition."));
    CheckCatalogPages(plainPath, file, tdef, pages);
    const QString stored = jet4::ReadPassword(page0);
    // A database without a password opens with any; one with a password needs it exactly.
    if (!stored.isEmpty() && stored != password)
        Fail(plainPath, QCoreApplication::translate("store", "Not a valid password."));
    return pages;
}

}  // namespace

QString MdbTableReader::QueriedTable(const QString& query) {
    // Word characters and blanks as the query text has always been read: ASCII ones only.
    const auto isWord = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
               u == '_';
    };
    const auto isBlank = [](QChar c) {
        const char16_t u = c.unicode();
        return u == ' ' || (u >= '\t' && u <= '\r');
    };
    const qsizetype n = query.size();
    for (qsizetype i = 0; i + 4 <= n; ++i) {
        if (i > 0 && isWord(query[i - 1])) continue;
        if (QStringView(query).mid(i, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) != 0)
            continue;
        qsizetype j = i + 4;
        if (j >= n || !isBlank(query[j])) continue;
        while (j < n && isBlank(query[j])) ++j;
        const auto nameFrom = [&](qsizetype k) {
            qsizetype end = k;
            while (end < n && !isBlank(query[end]) && query[end] != QLatin1Char(']')) ++end;
            return query.mid(k, end - k);
        };
        // "[name", else, as the bracket itself may be all there is, the text from the blank on.
        if (j < n && query[j] == QLatin1Char('[')) {
            const QString name = nameFrom(j + 1);
            if (!name.isEmpty()) return name;
        }
        const QString name = nameFrom(j);
        if (!name.isEmpty()) return name;
    }
    return {};
}

qint64 MdbTableReader::CheckFile(const QString& plainPath, const QString& password) {
    const UniqueFd fd(OpenDatabase(plainPath));
    return CheckOpenFile(plainPath, fd.get(), password);
}

std::vector<DbRow> MdbTableReader::Read(const QString& plainPath, const QString& password,
                                        const QString& source) {
    const UniqueFd fd(OpenDatabase(plainPath));
    const qint64 pages = CheckOpenFile(plainPath, fd.get(), password);
    // mdbtools opens by name: hand it the file already checked, not whatever the name
    // leads to by now.
    const QByteArray opened = "/proc/self/fd/" + QByteArray::number(fd.get());
    const QByteArray name =
        ::access(opened.constData(), R_OK) == 0 ? opened : QFile::encodeName(plainPath);
    Handle mdb(mdb_open(name.constData(), MDB_NOFLAGS));
    if (!mdb) Fail(plainPath, QCoreApplication::translate("store", "mdbtools cannot open the database."));
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        Fail(plainPath, QCoreApplication::translate("store", "The database is damaged: its catalog cannot be read."));
    const QString trimmed = source.trimmed();
    if (trimmed.startsWith(QLatin1String("select"), Qt::CaseInsensitive) &&
        (trimmed.size() == 6 || trimmed[6].isSpace()))
        return ReadQuery(plainPath, mdb.get(), trimmed, pages);
    return ReadTable(plainPath, mdb.get(), trimmed, pages);
}

}  // namespace ws
