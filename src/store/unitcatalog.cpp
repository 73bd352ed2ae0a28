// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/unitcatalog.h"

#include "store/appsettings.h"
#include "store/moduledb2.h"
#include "store/plaindatabase.h"
#include "store/storeerror.h"
#include "store/tablereader.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace ws {

namespace {

// A whole number that fits a 16-bit integer; anything else can never be the book, unit
// or section the unit query asks for.
std::optional<int16_t> WholeNumber(const std::optional<QString>& v) {
    if (!v) return std::nullopt;
    bool ok = false;
    const int n = v->trimmed().toInt(&ok);
    // Checked before the narrowing cast: 40000 parses as an int but would wrap to -25536. Empty
    // text and "1.5" fail the parse and end here too.
    if (!ok || n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(n);
}

// Gives -1 instead of throwing, so that ReadBooks can test all three columns and report them in
// one message.
int ColumnIndex(const DbRow& row, const char* name) {
    for (int i = 0; i < row.columns.size(); ++i)
        if (row.columns[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

UnitCatalog::UnitCatalog(ModuleDB2& db) : db_(db) {}

std::vector<BookUnits> UnitCatalog::ReadBooks() {
    const QString scrambled = db_.WordDatabasePath();
    std::vector<DbRow> rows;
    {
        PlainDatabase plain(db_.crypto(), scrambled, db_.PlainPathOf(scrambled));
        rows = db_.reader().Read(plain.path(), db_.settings().DatabasePassword,
                                 QStringLiteral("select Book, Unit, Section from LJYWORD"));
        // A Read that throws skips this line and leaves the scrambling to the guard's destructor.
        plain.Scramble();
    }
    // Keyed by book, then unit: the map's order keeps the units of one book together and
    // ascending, which the grouping at the end relies on.
    std::map<std::pair<int16_t, int16_t>, UnitWordCount> units;
    if (!rows.empty()) {
        // Every row of one read carries the same columns.
        const int book = ColumnIndex(rows.front(), "Book");
        const int unit = ColumnIndex(rows.front(), "Unit");
        const int section = ColumnIndex(rows.front(), "Section");
        if (book < 0 || unit < 0 || section < 0)
            throw StoreError(QCoreApplication::translate("store", "%1: the table LJYWORD lacks the column Book, Unit "
                                            "or Section.")
                                 .arg(QFileInfo(scrambled).fileName()));
        for (const DbRow& row : rows) {
            const auto b = WholeNumber(row.values[static_cast<size_t>(book)]);
            const auto u = WholeNumber(row.values[static_cast<size_t>(unit)]);
            // Without a usable book or unit the row counts nowhere; a bad section costs it only
            // its section count.
            if (!b || !u) continue;
            UnitWordCount& counts = units[{*b, *u}];
            counts.Unit = *u;
            ++counts.Words;
            const auto s = WholeNumber(row.values[static_cast<size_t>(section)]);
            // Sections 1 to 3 go to indexes 0 to 2. A Null or a 4 is still in Words, so Words can
            // exceed the sum of Sections.
            if (s && *s >= 1 && *s <= 3) ++counts.Sections[static_cast<size_t>(*s - 1)];
        }
    }
    std::vector<BookUnits> books;
    for (const auto& [key, counts] : units) {
        // Keys (1,1), (1,2), (2,1) open a book at the first and third, giving book 1 two units and
        // book 2 one.
        if (books.empty() || books.back().Book != key.first) books.push_back({key.first, {}});
        books.back().Units.push_back(counts);
    }
    return books;
}

}  // namespace ws
